// Item cards filled from rewards and items, their labels and badges, the merge-list looks and taps; the rarity
// table's pictures; gear names and icon ids.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "items/equipment_localization.h"
#include "items/item_icon_resolver.h"
#include "items/item_registry_fixture.h"
#include "items/rarity_set_up.h"
#include "items/view/ui_card_item.h"
#include "support/expect_log.h"
#include "ui/hud/hud_fixture.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

using namespace marlow;

// Each test builds its cards in a live HUD scene and reads their state back through public fields
// and getters. The item registry is filled before the test and emptied after it, because cards
// look up definitions, icons and frames by item code. Plain and Gear may be called in one test, as
// each call builds its own row and canvas.
class ItemCards : public hudtest::HudFixture {
protected:
    void SetUp() override { registry.SetUp(); }
    void TearDown() override { registry.TearDown(); }

    // ItemRegistryTest is itself a test fixture, so it needs a TestBody before it can be created
    // as an ordinary member. The using lines make its SetUp and TearDown callable from here, which
    // lets the card fixture borrow the registry without a second fixture base.
    struct Registry : testsupport::ItemRegistryTest {
        void TestBody() override {}
        using ItemRegistryTest::SetUp;
        using ItemRegistryTest::TearDown;
    } registry;

    // Builds a card under a new canvas root and runs one frame before handing it over, so a test
    // never fills a card that has yet to start. The returned reference points into the scene and
    // holds as long as the card's node does.
    template <class Card>
    Card& Make(Card& (*build)(engine::Node&, float)) {
        engine::Node& root = world.ActiveScene().CreateNode("Row");
        root.Add<engine::ui::Canvas>();
        Card& card = build(root.AddChild("Slot"), 184);
        Frame(); // start-up
        return card;
    }
    UI_CardItem& Plain() { return Make<UI_CardItem>(&BuildCardItem); }
    UI_InventoryGearCard& Gear() { return Make<UI_InventoryGearCard>(&BuildInventoryGearCard); }

    // Rarity defaults to None, so in most of these tests the frame cannot come from the reward
    // itself and has to be found by the card.
    static RewardData Reward(RewardType type, std::string code, float value, Rarity rarity = Rarity::None) {
        RewardData reward;
        reward.RewardType = type;
        reward.CodeReward = std::move(code);
        reward.RewardValue = value;
        reward.Rarity = rarity;
        return reward;
    }
    // Looks at the node's own switch, not its parents'. A missing node counts as inactive, so a
    // false result does not prove that the node exists.
    static bool Active(const engine::Ref<engine::Node>& node) { return node && node->ActiveSelf(); }
    // Drawn: the label switched on, on an object that is on.
    static bool Showing(const engine::ui::Graphic* graphic) {
        // Stricter than Active: a label that is enabled under a switched-off parent does not
        // count, since nobody would see it.
        return graphic && graphic->Enabled() && graphic->GetNode().ActiveInHierarchy();
    }
};

// A fractional amount is rounded before the card decides what to show. A tie goes to the even
// number: 2.5 gives x2 and 3.5 gives x4. 0.4 rounds to 0 and hides the card, while exactly 1 keeps
// the card but drops its label.
TEST_F(ItemCards, RewardAmountsRoundHalfToEvenAndBelowOneHideTheCard) {
    UI_CardItem& card = Plain();
    struct Case {
        float value;
        bool shown;
        std::string text;
    } cases[] = {{2.5f, true, "x2"}, {3.5f, true, "x4"}, {0.4f, false, ""}, {1.0f, true, ""}};
    for (const auto& c : cases) {
        // Starting from a visible card with a label makes the hidden and label-less cases prove
        // that the second SetData switches things off, and not that they were off from the start.
        card.SetData(Reward(RewardType::Resource, "Gem", 5)); // shown before
        card.SetData(Reward(RewardType::Resource, "Gem", c.value));
        EXPECT_EQ(card.IsShown(), c.shown) << c.value;
        if (c.shown) {
            EXPECT_EQ(Showing(card.textQuantity.Get()), !c.text.empty()) << c.value;
            if (!c.text.empty()) EXPECT_EQ(card.textQuantity->Text(), c.text);
        }
    }
    // Large amounts go through the shared gold format after the x, so the expected text is built
    // with the same formatter and survives a change of that format.
    card.SetData(Reward(RewardType::Resource, "Coin", 1500));
    EXPECT_EQ(card.textQuantity->Text(), "x" + Extensions_Number::FormatGold(int64_t(1500)));
    EXPECT_EQ(card.IconSprite(), "items/Coin.svg");
    EXPECT_TRUE(Showing(card.imageItem.Get()));
    EXPECT_EQ(card.FrameSprite(), SpriteStoreConfig::TryGetGeneralTierFrame(Rarity::Common));
    // The image was on for the coin just before, so it has to be turned off here; otherwise the
    // card would keep the coin's picture for an unknown code.
    card.SetData(Reward(RewardType::Resource, "NoSuchThing", 2)); // no picture for it
    EXPECT_FALSE(Showing(card.imageItem.Get()));
}

// Random blueprints have no item definition, yet the card must still be shown. ConfigItem stays
// null, so code that reads it after SetData has to allow for that.
TEST_F(ItemCards, ARewardWithoutDefinitionTakesItsIconAndDisplayRarityFrame) {
    UI_CardItem& card = Plain();
    card.SetData(Reward(RewardType::BlueprintRandom, "BlueprintRandom", 3));
    EXPECT_TRUE(card.IsShown());
    EXPECT_EQ(card.ConfigItem(), nullptr);
    EXPECT_EQ(card.IconSprite(), "items/BlueprintRandom.svg");
    EXPECT_EQ(card.FrameSprite(), "ui/frame_blue.svg"); // Rare, its display rarity
    EXPECT_EQ(card.textQuantity->Text(), "x3");
    // A resource code without a definition: the inline sprite name of its type.
    card.SetData(Reward(RewardType::Resource, "hammer", 2));
    EXPECT_EQ(card.IconSprite(), "items/Trophy.svg");
    // Bag loot shows the bag item's picture, and a chest its chest item's.
    card.SetData(Reward(RewardType::Pickable, "Rifle", 1));
    EXPECT_EQ(card.IconSprite(), "items/bag/Rifle.svg");
    card.SetData(Reward(RewardType::Chest, "CHEST_3", 1));
    EXPECT_EQ(card.IconSprite(), "items/bag/Chest_3.svg");
}

// The rarity picture is moved off the root into its own child, and imageBg is pointed at the
// child's image. The root keeps an image with HitImageAlpha, there to catch pointer rays.
TEST_F(ItemCards, TheFrameMovesToAChildOnceAndTheRootOnlyTakesTaps) {
    UI_CardItem& card = Plain();
    card.SetData(Reward(RewardType::Resource, "Gem", 5));
    ASSERT_TRUE(card.RarityFrameDetached());
    engine::Node* frame = card.GetNode().Find(UI_CardItem::RarityFrameChildName);
    ASSERT_NE(frame, nullptr);
    // Index 0 puts the frame before its siblings, so that the icon and labels are drawn over it.
    EXPECT_EQ(frame->SiblingIndex(), 0u);
    EXPECT_EQ(card.imageBg.Get(), frame->Get<engine::ui::Image>());
    ASSERT_NE(card.RootHitImage(), nullptr);
    EXPECT_FLOAT_EQ(card.RootHitImage()->Color.a, UI_CardItem::HitImageAlpha);
    EXPECT_TRUE(card.RootHitImage()->RaycastTarget);
    // A second fill must reuse the child made by the first. The count by name below would give 2
    // if each SetData detached the frame again.
    card.SetData(Reward(RewardType::Resource, "Coin", 5));
    size_t frames = 0;
    for (size_t i = 0; i < card.GetNode().ChildCount(); ++i)
        frames += card.GetNode().Child(i).Name() == UI_CardItem::RarityFrameChildName;
    EXPECT_EQ(frames, 1u);
    // Both the root image and the canvas group have to let go of the pointer; either one left on
    // could still take rays meant for something behind the card.
    card.SetPointerInteractionEnabled(false);
    EXPECT_FALSE(card.RootHitImage()->RaycastTarget);
    EXPECT_FALSE(card.canvasGroup->BlocksRaycasts());
}

// The same null item means two things. A plain card disappears, while a gear card stays as an
// opaque empty cell so that the inventory grid keeps its shape.
TEST_F(ItemCards, NoItemHidesAPlainCardAndShowsAnEmptyGearCell) {
    UI_CardItem& plain = Plain();
    // Filling the card first gives the null call something to clear, as happens when a list reuses
    // its cards.
    plain.SetData(ItemData::Create("Gem", 3), true);
    plain.SetData(nullptr, true);
    EXPECT_FALSE(plain.IsShown());
    for (auto* node : {&plain.IconCheck, &plain.IconNoti, &plain.lockPanel, &plain.inUsePanel, &plain.sGradeIcon})
        EXPECT_FALSE(Active(*node));

    UI_InventoryGearCard& gear = Gear();
    // The shotgun sets a box, an icon and a type mark, and each of them has to be gone once the
    // cell is empty.
    gear.SetData(ItemData::Create("Weapon_2_Shotgun"), true);
    gear.SetData(nullptr, true);
    EXPECT_TRUE(gear.IsShown());
    EXPECT_FLOAT_EQ(gear.canvasGroup->Alpha(), 1);
    EXPECT_EQ(gear.FrameSprite(), SpriteStoreConfig::GetInventoryEmptySlotBox());
    EXPECT_EQ(gear.IconSprite(), "");
    EXPECT_FALSE(gear.imageEquipmentType->GetNode().ActiveSelf());
    EXPECT_FALSE(Active(gear.equipedFrame));
    EXPECT_FALSE(gear.sEpicIcon->GetNode().ActiveSelf());
}

// A default RewardData hides the card and returns early: the type frame left by the shotgun is
// still in place afterwards. Code that shows such a card again must fill it first.
TEST_F(ItemCards, SpareCardsOfTheLastRowWithNoRewardStayHiddenAndUntouched) {
    UI_InventoryGearCard& gear = Gear();
    gear.SetData(Reward(RewardType::Item, "Weapon_2_Shotgun", 1, Rarity::EpicPlus1));
    ASSERT_TRUE(gear.IsShown());
    const std::string typeFrame = gear.TypeFrameSprite();
    gear.SetData(RewardData{});
    EXPECT_FALSE(gear.IsShown());
    EXPECT_EQ(gear.TypeFrameSprite(), typeFrame);
    // The overview path has the same early exit, so an empty reward must not leave the card in
    // overview mode either.
    gear.SetRewardOverviewData(RewardData{});
    EXPECT_FALSE(gear.IsShown());
    EXPECT_FALSE(gear.RewardOverviewMode());
}

// The two kinds differ at the value 1. A plain card hides both level 1 and quantity 1. A gear card
// hides level 1 until SetShowLevelText asks for it, and prints x1 for a stackable item such as a
// gem, though not for a piece of gear.
TEST_F(ItemCards, LevelAndQuantityLabelsFollowTheCardKind) {
    UI_CardItem& plain = Plain();
    plain.SetData(ItemData::Create("Weapon_2_Shotgun", 1, Rarity::None, 1), true);
    EXPECT_FALSE(Showing(plain.textLevelItem.Get()));
    EXPECT_FALSE(Showing(plain.textQuantity.Get()));
    plain.SetData(ItemData::Create("Weapon_2_Shotgun", 1, Rarity::None, 2), true);
    EXPECT_TRUE(Showing(plain.textLevelItem.Get()));
    EXPECT_EQ(plain.textLevelItem->Text(), "Lv.2");

    UI_InventoryGearCard& gear = Gear();
    gear.SetData(ItemData::Create("Weapon_2_Shotgun", 1, Rarity::None, 1), true);
    EXPECT_FALSE(Showing(gear.textLevelItem.Get()));
    // Takes effect at once on the item already set, with no further SetData.
    gear.SetShowLevelText(true);
    EXPECT_EQ(gear.textLevelItem->Text(), "Lv.1");
    EXPECT_FALSE(Showing(gear.textQuantity.Get())); // one piece of gear
    gear.SetData(ItemData::Create("Gem", 1), true);
    ASSERT_TRUE(Showing(gear.textQuantity.Get()));
    EXPECT_EQ(gear.textQuantity->Text(), "x1");
}

// LegendaryPlus2 borrows the box of Legendary, and the plus part of the rarity is told by the
// separate +2 label.
TEST_F(ItemCards, GearShowsItsBoxTypeIconPlusTierAndSpecialMark) {
    UI_InventoryGearCard& gear = Gear();
    gear.SetData(ItemData::Create("Helmet_Cap", 1, Rarity::LegendaryPlus2), true);
    EXPECT_EQ(gear.FrameSprite(), RaritySetUp::GetInventoryGearBox(Rarity::LegendaryPlus2));
    EXPECT_EQ(gear.FrameSprite(), RaritySetUp::GetInventoryGearBox(Rarity::Legendary)); // its visual tier's record
    EXPECT_TRUE(gear.imageEquipmentType->GetNode().ActiveSelf());
    ASSERT_TRUE(gear.textPlusTier->GetNode().ActiveSelf());
    EXPECT_EQ(gear.textPlusTier->Text(), "+2");
    EXPECT_TRUE(gear.sEpicIcon->GetNode().ActiveSelf());
    // The test registry's helmet has no picture: the card shows none and the lookup says so.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Item icon not found: Helmet_Cap"));
    // The same card is refilled, so the +2 label and the special mark of the helmet have to be
    // switched off and not merely left unset.
    gear.SetData(ItemData::Create("Weapon_2_Shotgun", 1, Rarity::Epic), true);
    EXPECT_FALSE(gear.textPlusTier->GetNode().ActiveSelf());
    EXPECT_FALSE(gear.sEpicIcon->GetNode().ActiveSelf());
}

// The states are applied one after another without a clear between them, so each has to undo the
// other: Selected removes the lock and gives clicks back, Unselectable shows no check. Alpha stays
// 1 throughout, because the lock panel and not fading marks a card that can't be picked.
TEST_F(ItemCards, MergeListLooksKeepTheCardOpaque) {
    UI_CardItem& card = Plain();
    card.SetData(ItemData::Create("Weapon_2_Shotgun"), true);
    card.ApplyMergeListSelectionState(MergeListSelectionState::Unselectable);
    EXPECT_TRUE(Active(card.lockPanel));
    EXPECT_FALSE(Active(card.IconCheck));
    EXPECT_FALSE(card.ClickEnabled());
    EXPECT_FLOAT_EQ(card.canvasGroup->Alpha(), 1);
    card.ApplyMergeListSelectionState(MergeListSelectionState::Selected);
    EXPECT_TRUE(Active(card.IconCheck));
    EXPECT_FALSE(Active(card.lockPanel));
    EXPECT_TRUE(card.ClickEnabled());
    // A card that is there just to be looked at drops its check mark even though its state is
    // still Selected.
    card.SetVisualOnly(true);
    EXPECT_FALSE(Active(card.IconCheck));
    card.ClearMergeListSelectionState();
    EXPECT_FALSE(Active(card.lockPanel));
    EXPECT_FLOAT_EQ(card.canvasGroup->Alpha(), 1);
}

// The card works on the caller's item and not on a copy, so the tap's change to isNewItem can be
// read back through the local pointer.
TEST_F(ItemCards, ATapClearsTheNewFlagAndItsBadge) {
    UI_CardItem& card = Plain();
    auto item = ItemData::Create("Gem", 4);
    item->isNewItem = true;
    card.SetData(item, true);
    EXPECT_TRUE(Active(card.IconNoti));
    Tap(CentreOf(card.GetNode()));
    EXPECT_FALSE(item->isNewItem);
    EXPECT_FALSE(Active(card.IconNoti));
    // The flag is raised again to test the other branch: with clicks off, the tap must leave the
    // item marked as new.
    item->isNewItem = true;
    card.SetData(item, true);
    card.SetClickEnabled(false);
    Tap(CentreOf(card.GetNode()));
    EXPECT_TRUE(item->isNewItem);
}

// The slot drives two nodes in opposition: the card is on when there is an item, the empty picture
// when there is none.
TEST_F(ItemCards, AnEquippedSlotShowsItsCardOrTheEmptyPicture) {
    UI_InventoryGearCard& gear = Gear();
    engine::Node& empty = world.ActiveScene().CreateNode("Empty");
    // The slot component sits on the card's parent, so switching the card's node off does not
    // switch off the slot that must turn it on again.
    auto& slot = gear.GetNode().Parent()->Add<UI_EquipedSlot>();
    slot.visualItem = engine::Ref<UI_CardItem>(&gear);
    slot.backGround = engine::Ref(&empty);
    Frame();
    slot.SetData(ItemData::Create("Weapon_2_Shotgun", 1, Rarity::None, 1));
    EXPECT_TRUE(gear.GetNode().ActiveSelf());
    EXPECT_FALSE(empty.ActiveSelf());
    EXPECT_EQ(gear.textLevelItem->Text(), "Lv.1"); // slots show the level
    slot.SetData(nullptr);
    EXPECT_FALSE(gear.GetNode().ActiveSelf());
    EXPECT_TRUE(empty.ActiveSelf());
}

// None is not an error: it gives white and no frame, and for a gear box the empty slot picture. A
// plus tier takes the colour of its base tier, as EpicPlus2 does from Epic.
TEST(RaritySprites, FramesAndColoursComeFromTheStoreWithFallbacks) {
    EXPECT_EQ(RaritySetUp::GetRarityHexColor(Rarity::None), "FFFFFF");
    EXPECT_EQ(RaritySetUp::GetRarityColor(Rarity::None), glm::vec4(1));
    EXPECT_EQ(RaritySetUp::GetRarityFrame(Rarity::None), "");
    EXPECT_EQ(RaritySetUp::GetRarityFrame(Rarity::Rare), "ui/frame_blue.svg");
    EXPECT_EQ(RaritySetUp::GetRarityColor(Rarity::EpicPlus2), RaritySetUp::GetRarityColor(Rarity::Epic));
    EXPECT_EQ(RaritySetUp::GetInventoryGearBox(Rarity::None), SpriteStoreConfig::GetInventoryEmptySlotBox());
    // With true, the reward frame is the inventory box and None counts as Common; with false, it
    // is the general tier frame.
    const std::string commonBox = SpriteStoreConfig::GetRarityInfo(Rarity::Common)->InventoryBox;
    EXPECT_EQ(RaritySetUp::GetRewardItemFrame(Rarity::None, true), commonBox);
    EXPECT_EQ(RaritySetUp::GetRewardItemFrame(Rarity::Rare, false),
              SpriteStoreConfig::TryGetGeneralTierFrame(Rarity::Rare));
    // AFK rewards have no frame of their own for Legendary, which uses the Epic one.
    EXPECT_EQ(RaritySetUp::GetAfkRewardFrame(Rarity::Legendary),
              SpriteStoreConfig::TryGetAfkRewardTierFrame(Rarity::Epic));
    // Without the store: white, FFFFFF and no pictures.
    SpriteStoreConfig::Set(std::make_shared<SpriteStoreConfig>());
    EXPECT_EQ(RaritySetUp::GetRarityHexColor(Rarity::Rare), "FFFFFF");
    EXPECT_EQ(RaritySetUp::GetRarityFrame(Rarity::Rare), "");
    EXPECT_EQ(RaritySetUp::GetRewardItemFrame(Rarity::Rare, true), "");
    // The store is shared by the whole process, so the empty one must be dropped before another
    // test reads from it.
    SpriteStoreConfig::Unload();
}

// A name is looked for in steps: the display name if there is one, else the item code, and an
// empty text for no definition at all. An enum value without a name prints as its number.
TEST(GearNames, TextsFallBackToTheDefinitionAndTheMemberName) {
    LocalizationManager::Instance().Load();
    ItemConfig config;
    config.CodeItem = "Weapon_Nameless";
    EXPECT_EQ(EquipmentLocalization::GetName(&config), "Weapon_Nameless");
    config.DisplayName = "Old Bat";
    EXPECT_EQ(EquipmentLocalization::GetName(&config), "Old Bat");
    EXPECT_EQ(EquipmentLocalization::GetName(nullptr), "");
    EXPECT_EQ(EquipmentLocalization::GetTypeName(EquipmentType::Helmet), Loc::Get("equipment_type_helmet"));
    EXPECT_EQ(EquipmentLocalization::GetTypeName(EquipmentType(42)), "42");

    ItemIconResolver::Register("Bat", "items/Weapon_1_Bat.svg");
    // An empty id is not accepted as a key, so a later lookup with an empty id still finds
    // nothing.
    ItemIconResolver::Register("", "items/Coin.svg");
    EXPECT_EQ(ItemIconResolver::GetSprite("Bat"), "items/Weapon_1_Bat.svg");
    EXPECT_EQ(ItemIconResolver::GetSprite(""), "");
    // Overrides outlive the test unless cleared. The lookup after it also shows that Bat had its
    // picture from the override alone.
    ItemIconResolver::ClearOverrides();
    EXPECT_EQ(ItemIconResolver::GetSprite("Bat"), "");
}

} // namespace
