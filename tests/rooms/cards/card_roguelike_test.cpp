// Power-up cards: the description with its coloured values, thresholds and the weapons it names, the tier stars,
// the learned-skills frames, groups and tooltip placement, and a card pick with nothing to offer.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "engine/render/atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "platform/resource_store.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/cards/view/popup_skills_learned.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"

namespace {

using marlow::PowerUpConfig;
using marlow::PowerUpPerlevel;
using marlow::Rarity;
using marlow::RewardPowerUp;
using marlow::UI_CardRoguelike;

// Builds one tier, always Rare, which is how the slot test tells a power-up with tiers from one
// without. A value2 or threshold left at 0 counts as unset: the description then falls back to 3
// hits or to 30%.
std::shared_ptr<PowerUpPerlevel> Tier(float value, float value2 = 0, float threshold = 0) {
    auto tier = std::make_shared<PowerUpPerlevel>();
    tier->rarity = Rarity::Rare;
    tier->value = value;
    tier->value2 = value2;
    tier->lowHpThresholdPercent = threshold;
    return tier;
}

// Puts a small catalogue of power-ups in the global config before the test body runs and takes it
// out afterwards. Cards, learned slots and the popup look their power-ups up by id, so an id used
// in a test has to be added here, unless the test is about a missing one.
class Cards : public hudtest::HudFixture {
protected:
    Cards() {
        marlow::RegisterCardViews();
        auto catalogue = std::make_shared<marlow::ConfigDict<PowerUpConfig>>();
        // Adds a power-up whose tiers grow by a tenth: with three tiers, "Sharp" holds 0.1, 0.2
        // and 0.3, so its level 1 reads 10%. With tiers at 0 the list stays empty, which is the
        // case "NoTiers" is there for.
        auto add = [&](const std::string& id, std::string description, int tiers) {
            auto config = std::make_shared<PowerUpConfig>();
            config->Id = id;
            config->DisplayName = id;
            config->Description = std::move(description);
            config->statType = marlow::StatType::CritChance;
            config->Weight = 1;
            for (int i = 0; i < tiers; ++i)
                config->powerUpPerlevelConfigs.push_back(Tier(0.1f * float(i + 1)));
            (*catalogue)[id] = config;
            // The catalogue holds this same object, so fields the caller sets on the result
            // afterwards, such as Beneficiaries or Icon, show up in the catalogue too.
            return config;
        };
        add("Sharp", "Crit chance {#}.", 3);
        add("NoTiers", "Nothing.", 0);
        add("ForBoth", "Both.", 1)->Beneficiaries = {"Pistol", "Rifle"};
        // Both fields name the weapon: the group and the label read "Rifle" with no Beneficiaries
        // set, and the card leaves its name empty because the power-up depends on a weapon.
        auto forRifle = add("ForRifle", "Rifle.", 1);
        forRifle->TargetBuff = forRifle->ConditionUnlock = "Rifle";
        add("Everyone", "All.", 1)->Beneficiaries = {"ALL"};
        add("Serrated", "Bleed.", 1)->Icon = "Serrated";
        marlow::ConfigManager::SetPowerUpConfig(catalogue);
    }
    // The config is set through a static call and would outlast the fixture, so it is cleared here
    // to keep these power-ups out of the next test.
    ~Cards() override { marlow::ConfigManager::SetPowerUpConfig(nullptr); }

    // Makes a card from the real template under a "Row" node of its own and fills it for the given
    // level. The scene owns the card, so the reference holds until the row is destroyed; a test
    // that wants the card gone destroys its parent.
    UI_CardRoguelike& Card(const std::string& id, int level) {
        engine::Node* node = world.Instantiate("HUD/Roguelike/CardRoguelike", &world.ActiveScene().CreateNode("Row"));
        auto* card = node->Get<UI_CardRoguelike>();
        card->SetData(RewardPowerUp{id, level, 1});
        return *card;
    }
    // Reads the stars back from the nodes as a pair of shown and lit. A hidden row gives {0, 0}
    // whatever its children say, and a hidden star counts for neither number. "Sharp" at level 2
    // has three active stars, two of them with an active "On" child, hence {3, 2}.
    static std::pair<int, int> Stars(UI_CardRoguelike& card) {
        int shown = 0, lit = 0;
        engine::Node& row = card.starContainer->GetNode();
        if (!row.ActiveSelf()) return {0, 0};
        for (size_t i = 0; i < row.ChildCount(); ++i) {
            engine::Node& star = row.Child(i);
            if (!star.ActiveSelf()) continue;
            ++shown;
            if (star.Find("On")->ActiveSelf()) ++lit;
        }
        return {shown, lit};
    }
};

TEST_F(Cards, DescriptionsWrapValuesAndNameTheirWeapons) {
    PowerUpConfig config;
    config.Description = "Hit {#}, then {#2} below {threshold}.";
    // A crit chance is a fraction shown as a percentage, so 0.25 becomes 25%. The threshold goes
    // through the same conversion and the same size and colour tags.
    config.statType = marlow::StatType::CritChance;
    config.statType2 = marlow::StatType::NONE;
    const auto tier = Tier(0.25f, 0.1f, 0.25f);
    EXPECT_EQ(UI_CardRoguelike::BuildDescription(&config, tier.get(), "yellow", "#88CCFF"),
              "Hit <size=140%><color=yellow>25%</color></size>, then <size=140%><color=yellow>10%</color></size> "
              "below <size=140%><color=yellow>25%</color></size>.")
        << "the second value reads as damage resistance when it names no stat";
    EXPECT_NE(UI_CardRoguelike::BuildDescription(&config, Tier(0.25f).get(), "yellow", "#88CCFF").find(">30%<"),
              std::string::npos)
        << "no threshold set: 30%";

    config.Description = "Heal for {#2} hits.";
    // With this code name {#2} is a count of hits and no longer a percentage. A count of 0 means
    // none was set and shows 3, as the check after the rounding one expects.
    config.PlayerRoguelikeBuffCodeName = "LOW_HP_FIRST_HIT_LIFESTEAL";
    EXPECT_NE(UI_CardRoguelike::BuildDescription(&config, Tier(0.2f, 2.5f).get(), "y", "b").find(">2<"),
              std::string::npos)
        << "2.5 rounds to the even 2";
    EXPECT_NE(UI_CardRoguelike::BuildDescription(&config, Tier(0.2f, 0).get(), "y", "b").find(">3<"),
              std::string::npos);
    EXPECT_EQ(UI_CardRoguelike::BuildDescription(&config, nullptr, "y", "b"), "");

    auto catalogue = marlow::ConfigManager::PowerUpConfig();
    EXPECT_EQ(UI_CardRoguelike::BuildBeneficiaryPrefixLabel((*catalogue)["Everyone"].get()), "All weapons");
    EXPECT_EQ(UI_CardRoguelike::BuildBeneficiaryPrefixLabel((*catalogue)["ForRifle"].get()), "Rifle");
    EXPECT_EQ(UI_CardRoguelike::BuildBeneficiaryPrefixLabel((*catalogue)["Sharp"].get()), "");
    // The weapons' prefix takes the last argument as its colour, while values take the one before
    // it. This text has no placeholder, so the tier's value of 1 appears nowhere.
    EXPECT_EQ(UI_CardRoguelike::BuildDescription((*catalogue)["ForBoth"].get(), Tier(1).get(), "y", "#2F7FD8"),
              "<color=#2F7FD8>[Pistol, Rifle]</color> Both.");
}

TEST_F(Cards, StarsShowEveryTierAndLightThoseReached) {
    // Levels count from 1 while the tiers are a list from 0, so level 2 lights the first two
    // stars.
    EXPECT_EQ(Stars(Card("Sharp", 2)), std::make_pair(3, 2));
    EXPECT_EQ(Stars(Card("Sharp", 5)), std::make_pair(3, 3)) << "a level past the tiers lights them all";
    EXPECT_EQ(Stars(Card("NoTiers", 1)), std::make_pair(0, 0)) << "no tiers: the row hides";
    UI_CardRoguelike& card = Card("Sharp", 1);
    EXPECT_EQ(card.descriptionText->Text(), "Crit chance <size=140%><color=yellow>10%</color></size>.");
    EXPECT_EQ(card.nameText->Text(), "Sharp") << "the name is the document's own";
    UI_CardRoguelike& gated = Card("ForRifle", 1);
    EXPECT_TRUE(gated.nameText->GetNode().ActiveSelf());
    EXPECT_EQ(gated.nameText->Text(), "") << "a card that needs a weapon shows no name";
    EXPECT_EQ(gated.descriptionText->Text().rfind("<color=#88CCFF>[Rifle]</color>", 0), 0u)
        << "its description opens with the weapon's name";
    // The count is held between 0 and the number of tiers: level 0 lights none, and level 4 of 3
    // lights 3.
    EXPECT_EQ(UI_CardRoguelike::GetFilledStarCount(0, 3), 0);
    EXPECT_EQ(UI_CardRoguelike::GetFilledStarCount(4, 3), 3);
}

TEST_F(Cards, APowerUpsPictureIsDrawnAtItsShownSizeAndKeptOnlyWhileACardShowsIt) {
    // One for each power-up met, drawn large: kept in the atlas, each would hold its place for the rest of the game.
    std::weak_ptr<engine::render::Texture> shown;
    {
        UI_CardRoguelike& card = Card("Serrated", 1);
        const engine::render::Region& icon = card.iconImage->Sprite;
        ASSERT_TRUE(icon);
        // A region inside a shared atlas page would be narrower than its texture. Equal widths
        // mean that the picture fills the texture alone, so the texture can go when the card does.
        EXPECT_EQ(icon.Texture->Width(), int(icon.PixelSize.x)) << "a texture of its own";
        EXPECT_EQ(icon.PixelSize, engine::ui::RectTransform::Of(card.iconImage->GetNode()).Size() *
                                      engine::render::PictureStore::Main().Scale())
            << "drawn at the size the card shows it";
        shown = icon.Texture;
        // The row goes and takes the card with it. The check waits for a frame to pass, so that
        // the destroyed nodes have let go of what they held.
        card.GetNode().Parent()->Destroy();
    }
    Frame();
    EXPECT_TRUE(shown.expired());
}

// A group is the list of weapons a power-up names, joined by commas. One that names none, one
// meant for "ALL" and an id not in the catalogue share the group "General", so an unknown skill
// still finds a place in the list.
TEST_F(Cards, LearnedSkillsGroupByTheWeaponsTheyName) {
    using marlow::PopupSkillsLearned;
    EXPECT_EQ(PopupSkillsLearned::ResolveGroup("Sharp"), "General");
    EXPECT_EQ(PopupSkillsLearned::ResolveGroup("Everyone"), "General");
    EXPECT_EQ(PopupSkillsLearned::ResolveGroup("Missing"), "General");
    EXPECT_EQ(PopupSkillsLearned::ResolveGroup("ForBoth"), "Pistol, Rifle");
    EXPECT_EQ(PopupSkillsLearned::ResolveGroup("ForRifle"), "Rifle");
}

TEST_F(Cards, ATooltipStaysOnScreenUnderTheCountLineAndPointsAtItsSlot) {
    auto& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
    player.Init();
    player.Roguelike()->Init();
    // The popup gets its player through these arguments, and the same list is used again for the
    // second showing further down, once the player has learned a skill.
    marlow::HudArgs args;
    args.emplace_back(&player);
    auto* popup = dynamic_cast<marlow::PopupSkillsLearned*>(
        Popups().ShowHUD(marlow::PopupSkillsLearned::HudName, false, true, {}, args));
    ASSERT_NE(popup, nullptr);
    Frame();
    const float emptyHeight = popup->panel->Size().y;
    EXPECT_FLOAT_EQ(emptyHeight, popup->panelMinHeight) << "nothing learned: the smallest panel";

    // The area a bubble may use lies under the count line and inside the screen.
    marlow::UI_SkillLearnedTooltip& tooltip = *popup->tooltip;
    engine::Node& area = tooltip.GetNode();
    // Corner 0 lies at the bottom and corner 1 at the top, so the two checks compare the area's
    // top with the count line's bottom, and the area's bottom with the screen's lower edge at 0.
    const auto areaCorners = engine::ui::RectTransform::Of(area).WorldCorners();
    const auto countCorners = engine::ui::RectTransform::Of(popup->countText->GetNode()).WorldCorners();
    EXPECT_LE(areaCorners[1].y, countCorners[0].y);
    EXPECT_GE(areaCorners[0].y, 0);

    const engine::ui::Rect space = engine::ui::RectTransform::Of(area).LocalRect();
    // Puts a slot of 168 by 168 into the tooltip's area, measured from its lower left corner,
    // shows the tooltip for it and returns the slot's rectangle. Slots from earlier calls stay,
    // but the tooltip follows the one passed last.
    auto place = [&](glm::vec2 at) {
        engine::Node& slot = area.AddChild("Slot");
        engine::ui::RectTransform::Of(slot).Place({0, 0}, at, {168, 168});
        auto& view = slot.Add<marlow::UI_SkillLearnedSlot>();
        view.SetData("Sharp", nullptr);
        tooltip.Show(&view, nullptr);
        return engine::ui::RectTransform::Of(slot).RectInParent();
    };
    // Only 90 units below the area's top there is no room for a bubble above the slot, so it has
    // to flip below. The first check allows one unit of overlap.
    const auto high = place({540, space.Size.y - 90});
    EXPECT_LE(tooltip.bubble->RectInParent().Max().y, high.Min.y + 1) << "below the slot";
    EXPECT_LE(tooltip.bubble->RectInParent().Max().y, space.Max().y) << "never over the count line";
    EXPECT_FLOAT_EQ(tooltip.tail->GetNode().LocalScale().y, -1) << "the tail turns to point up";

    // Centred over a slot this close to the left edge, the bubble would stick out. It is held 12
    // units inside, so its centre sits at 12 plus half its width: a bubble 400 wide would have it
    // at 212, well to the right of the slot at 60.
    place({60, 300});
    EXPECT_FLOAT_EQ(tooltip.bubble->AnchoredPosition().x, 12 + tooltip.bubble->Size().x * 0.5f)
        << "pushed right to keep the margin";
    EXPECT_FLOAT_EQ(tooltip.tail->GetNode().LocalScale().y, 1) << "room above: the bubble sits over the slot";
    EXPECT_LT(tooltip.tail->AnchoredPosition().x, tooltip.bubble->AnchoredPosition().x) << "the tail leans to the slot";

    // The panel grows with the list, up to its largest size.
    popup->Hide(true);
    player.Roguelike()->ApplyPowerUp(RewardPowerUp{"Sharp", 1, 1});
    Popups().ShowHUD(marlow::PopupSkillsLearned::HudName, false, true, {}, args);
    Frame();
    const float oneRow = popup->panel->Size().y;
    // One row may still fit into the smallest panel, so an equal height passes; the unit taken off
    // absorbs rounding.
    EXPECT_GT(oneRow, emptyHeight - 1);
    EXPECT_LT(oneRow, popup->panelMaxHeight) << "one skill: no tall empty panel";
}

TEST_F(Cards, ALearnedSlotWithoutATierShowsTheCommonFrame) {
    engine::render::PictureStore::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    engine::Node* node = world.Instantiate("HUD/SkillsLearned/Slot", &world.ActiveScene().CreateNode("Grid"));
    auto* slot = node->Get<marlow::UI_SkillLearnedSlot>();
    ASSERT_TRUE(slot->rarityCards[Rarity::Common]);
    // Comes before the loop on purpose: the slot now wears the Rare frame, so the ids without a
    // tier must put the common one back and can't pass by leaving the template's frame alone.
    slot->SetData("Sharp", nullptr);
    EXPECT_NE(slot->rarityBG->Sprite.UvMin, slot->rarityCards[Rarity::Common].Get().UvMin)
        << "a Rare tier: the blue frame";
    // Two ways to have no tier: "NoTiers" is in the catalogue with an empty list, "Missing" isn't
    // there at all.
    for (const char* id : {"NoTiers", "Missing"}) {
        slot->SetData(id, nullptr);
        EXPECT_EQ(slot->rarityBG->Sprite.Texture, slot->rarityCards[Rarity::Common].Get().Texture) << id;
        EXPECT_EQ(slot->rarityBG->Sprite.UvMin, slot->rarityCards[Rarity::Common].Get().UvMin) << id;
        EXPECT_EQ(slot->rarityBG->Color, glm::vec4(1)) << id << ": the frame in its own colours, not tinted grey";
    }
}

TEST_F(Cards, ALearnedSkillsPictureIsDrawnAtTheSizeItsSlotShowsIt) {
    engine::render::PictureStore::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    engine::Node* node = world.Instantiate("HUD/SkillsLearned/Slot", &world.ActiveScene().CreateNode("Grid"));
    auto* slot = node->Get<marlow::UI_SkillLearnedSlot>();
    // A copy, not a reference: SetData changes the image's sprite, and a reference would compare
    // the new picture with itself.
    const engine::render::Region before = slot->iconImage->Sprite;
    slot->SetData("Serrated", nullptr);
    ASSERT_TRUE(slot->iconImage->Sprite);
    // Pictures may share a texture, so a different place within the same one also counts as a
    // different picture.
    EXPECT_TRUE(slot->iconImage->Sprite.Texture != before.Texture || slot->iconImage->Sprite.UvMin != before.UvMin)
        << "the slot shows the power-up's own picture, not its template's";
    EXPECT_EQ(slot->iconImage->Sprite.PixelSize, engine::ui::RectTransform::Of(slot->iconImage->GetNode()).Size() *
                                                     engine::render::PictureStore::Main().Scale());
}

TEST_F(Cards, APickWithNothingToOfferNeverOpensOrFreezesTheGame) {
    // No run player, so no roguelike state and no offers: the popup would have no card to tap and no way to close.
    Popups().ShowHUD(marlow::PopupRoguelike::HudName, false, true, {}, {});
    Frame();
    EXPECT_FALSE(Popups().IsHUDShowing(marlow::PopupRoguelike::HudName));
    EXPECT_FLOAT_EQ(world.GetClock().TimeScale(), 1);
}

} // namespace
