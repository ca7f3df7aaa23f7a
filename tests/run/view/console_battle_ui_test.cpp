// The battle damage meter: the squad's row and its weapons ranked by damage, per turn over at least one turn, and
// damage from outside the squad left out; values and places that move over the animation asset's durations; each
// weapon's icon from its bag item.
#include <gtest/gtest.h>

#include "../run_fixture.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "combat/battle/battle_instance.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "items/rarity_set_up.h"
#include "run/view/console_battle_ui.h"
#include "telemetry/trackers/run_analytics_tracker.h"

namespace marlow {
namespace {

// The numbers 11, 12, 13 and 111 take "th" although they end in 1, 2 or 3, while 21, 22 and 23 go
// back to "st", "nd" and "rd". A rule that looked only at the last digit would fail on the teens.
TEST(DpsLogText, RanksAmountsAndSharesReadAsTheMeterWritesThem) {
    const std::vector<std::pair<int, std::string>> ranks{{1, "1st"},   {2, "2nd"},   {3, "3rd"},    {4, "4th"},
                                                         {11, "11th"}, {12, "12th"}, {13, "13th"},  {21, "21st"},
                                                         {22, "22nd"}, {23, "23rd"}, {111, "111th"}};
    for (const auto& [rank, text] : ranks)
        EXPECT_EQ(UI_DpsLog::Ordinal(rank), text) << rank;
    // The amount is written whole, and its half is dropped: 120.5 reads 120. Shares round
    // differently, as the ties below show.
    EXPECT_EQ(UI_DpsLog::AmountText(120.5f, "/t"), "120/t");
    EXPECT_EQ(UI_DpsLog::ShareText(0), "0%");
    // A share is a fraction of 1: 0.4567 is 45.67 percent, written with one decimal as 45.7%. The
    // two ends, 0 and 1, carry no decimal.
    EXPECT_EQ(UI_DpsLog::ShareText(0.4567f), "45.7%");
    EXPECT_EQ(UI_DpsLog::ShareText(1), "100%");
    // 0.0625 and 0.8125 are exact in binary, so 6.25 and 81.25 are true ties. Rounding half to
    // even would give 6.2% and 81.2% instead.
    EXPECT_EQ(UI_DpsLog::ShareText(0.0625f), "6.3%") << "a tie goes away from zero";
    EXPECT_EQ(UI_DpsLog::ShareText(0.8125f), "81.3%");
}

class DamageMeter : public testing::RunFixture {
protected:
    // Builds the meter by hand under the scene's canvas: templates first, then the component with
    // its two lists, then a started run whose main player owns the squad and the bag. No battle is
    // begun here, so each test can arm the hero or set the animation asset before it calls
    // BeginBattle.
    DamageMeter() {
        RegisterConsoleBattleTemplates();
        engine::Node& node = world.FindFirst<engine::ui::Canvas>()->GetNode().AddChild("ConsoleBattle");
        meter = &node.Add<ConsoleBattleUI>();
        // Both lists are set up alike. The layout places rows 4 units apart but neither resizes
        // nor stretches them, so a row keeps its own size and only its position changes with rank.
        for (auto* list : {&meter->totalDmgContainer, &meter->dpsDmgContainer}) {
            engine::Node& container = node.AddChild("List");
            engine::ui::RectTransform::Of(container).SetSizeDelta({404, 400});
            auto& layout = container.Add<engine::ui::VerticalLayoutGroup>();
            layout.SetSpacing(4);
            layout.SetChildControl(false, false);
            layout.SetChildForceExpand(false, false);
            *list = engine::Ref<engine::Node>(container);
        }
        data->Energy = 100;
        BattleBagItemSO::ReloadFromResources();
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    }
    // The bag definitions are reached through static calls and outlive this fixture, so they are
    // replaced with an empty set for the tests that follow.
    ~DamageMeter() override { BattleBagItemSO::UseDefinitions({}); }

    // The hero carries these bag weapons (level 1 each), and the meter's rows for them.
    std::vector<Weapon*> Arm(const std::vector<std::string>& ids) {
        // Replaces whatever the bag held, one item per cell along the first row, and then has the
        // player rebuild its weapons from it. Call it before BeginBattle, which makes the rows for
        // the weapons the squad carries. The returned pointers own nothing.
        PlayerInstance* main = run->MainPlayer();
        auto bag = BattleBagManager::ExistingInstance()->GetBagDataForPlayer(main);
        EXPECT_NE(bag, nullptr);
        // A function that returns a value cannot use ASSERT_NE, so the failure is recorded above
        // and the empty list stops the caller at its own size check.
        if (!bag) return {};
        bag->items.clear();
        int x = 0;
        for (const std::string& id : ids)
            bag->items.push_back(std::make_shared<BattleBagItemData>(id, BagCell{x++, 0}, 0, 1));
        main->SyncWeaponsFromBattleBagData();
        std::vector<Weapon*> weapons;
        if (auto* hero = dynamic_cast<Agent*>(main->Leader()))
            for (const auto& weapon : hero->GetListWeapons())
                if (weapon) weapons.push_back(weapon.Get());
        return weapons;
    }
    // The leader's damage goes under one fixed key, while a weapon's key holds its instance id, so
    // two weapons of the same type would have separate rows. The result is null when no row
    // matches, and it points into the meter's own rows.
    const ConsoleBattleUI::SourceRow* RowOf(const UnitBase* source) const {
        const std::string key = source == run->MainPlayer()->Leader() ? std::string(ConsoleBattleUI::PlayerSourceKey)
                                                                      : fmt::format("Weapon:{}", source->InstanceId());
        for (const auto& row : meter->Rows())
            if (row.Key == key) return &row;
        return nullptr;
    }
    static glm::vec2 At(const UI_DpsLog* view) {
        return engine::ui::RectTransform::Of(view->GetNode()).AnchoredPosition();
    }
    ConsoleBattleUI* meter = nullptr;
};

TEST_F(DamageMeter, TheSquadsDamageIsRankedPerTurnOverAtLeastOneTurnAndOthersAreLeftOut) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Leader(), nullptr);
    BattleInstance battle;
    // Less than one turn has passed: dividing by it would give 120 / 0.4 = 300 per turn, where the
    // test expects 120.
    battle.ElapsedTurns = 0.4f;
    meter->BeginBattle(&battle);
    ASSERT_FALSE(meter->Rows().empty());
    EXPECT_EQ(meter->Rows().front().Key, ConsoleBattleUI::PlayerSourceKey);
    const UI_DpsLog* view = meter->Rows().front().DpsRow.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textDps ? view->textDps->Text() : "0/t", "0/t");

    meter->RecordDamage(main->Leader(), 120);
    EXPECT_FLOAT_EQ(meter->GetTotalDps(), 120) << "a battle shorter than one turn divides by 1";
    EXPECT_FLOAT_EQ(RunAnalyticsTracker::LastBattleDps, 120) << "the run's analytics hear the meter";

    // A squad that is not the main player's deals damage the meter does not show.
    auto& stranger = world.ActiveScene().CreateNode("Stranger").Add<UnitBase>();
    meter->RecordDamage(&stranger, 500);
    EXPECT_FLOAT_EQ(meter->GetTotalDps(), 120);
    // Negative damage is ignored, not subtracted: the total stays 120 and does not fall to 115.
    meter->RecordDamage(main->Leader(), -5);
    EXPECT_FLOAT_EQ(meter->GetTotalDps(), 120);

    meter->EndBattle();
    // Damage after the end is dropped, so the row keeps 120 and does not reach 170.
    meter->RecordDamage(main->Leader(), 50);
    EXPECT_FALSE(meter->IsTracking());
    EXPECT_FLOAT_EQ(meter->Rows().front().TotalDamage, 120) << "the rows stay until the next battle";
}

TEST_F(DamageMeter, PaletteColoursGoToOneRowEachThenAHueIsGenerated) {
    const auto palette = ConsoleBattleUI::DefaultFillColors();
    ASSERT_EQ(palette.size(), 12u);
    // The squad's colour is a field of its own and uses up no palette entry, so the first weapon
    // type still gets palette[0].
    EXPECT_EQ(meter->AssignUniqueFillColor(ConsoleBattleUI::PlayerSourceKey), meter->playerFillColor);
    EXPECT_EQ(meter->AssignUniqueFillColor("Pistol"), palette[0]);
    // With every palette colour in use the hue follows the number of weapon rows: none yet gives hue 0, a red.
    meter->fillColors.assign(1, meter->playerFillColor);
    meter->BeginBattle(nullptr);
    // Guards the numbers below: a single weapon row would move the hue away from 0.
    ASSERT_TRUE(std::ranges::none_of(meter->Rows(),
                                     [](const auto& row) { return row.TypeKey != ConsoleBattleUI::PlayerSourceKey; }));
    const glm::vec4 generated = meter->AssignUniqueFillColor("Rifle");
    // Hue 0 puts the full brightness of 0.92 in red, and leaves green and blue at 0.92 * 0.45 =
    // 0.414.
    EXPECT_NEAR(generated.r, 0.92f, 0.001f);
    EXPECT_NEAR(generated.g, 0.92f * 0.45f, 0.001f);
    EXPECT_NEAR(generated.b, 0.92f * 0.45f, 0.001f);
}

TEST_F(DamageMeter, ValuesMoveAndRowsSlideOverTheAssetsDurationsAndStandStillWithoutTheAsset) {
    const std::vector<Weapon*> weapons = Arm({"Knife", "Bat"});
    ASSERT_EQ(weapons.size(), 2u);
    auto config = std::make_shared<ConsoleBattleDpsLogAnimConfig>();
    config->valueDuration = 0.3f;
    config->rankDuration = 0.3f;
    meter->AnimConfig = config;
    BattleInstance battle;
    meter->BeginBattle(&battle);
    // The new rows stand at their lists' origin until the layout's next pass places them.
    for (const auto& row : meter->Rows())
        for (const UI_DpsLog* rowView : {row.TotalRow.Get(), row.DpsRow.Get()})
            EXPECT_EQ(rowView->GetNode().LocalPosition(), glm::vec3(0)) << row.Key;
    // Without this pass all rows would share one position, and the places read below as the start
    // and end of the slide would be the same.
    for (engine::Node* list : {meter->totalDmgContainer.Get(), meter->dpsDmgContainer.Get()})
        engine::ui::LayoutRebuilder::ForceRebuild(*list);
    ASSERT_EQ(meter->Rows().size(), 3u) << "the squad and its two weapons";
    // Before any damage every row stands at 0, ranked in key order: the squad's row first.
    for (const auto& row : meter->Rows()) {
        EXPECT_EQ(row.TotalRow->textDps->Text(), "0") << row.Key;
        EXPECT_EQ(row.DpsRow->textDps->Text(), "0/t") << row.Key;
        EXPECT_EQ(row.TotalRow->textRatio->Text(), "0%") << row.Key;
    }
    EXPECT_EQ(RowOf(run->MainPlayer()->Leader())->TotalRow->Rank(), 1);

    // The last-ranked weapon hits: its row rises to first place, sliding there while its values count up.
    const Weapon* striker = weapons[0];
    // Rows without damage are ranked by key, and a weapon's key holds its instance id, so the
    // last-ranked weapon is looked up and not taken from the order in Arm.
    for (const Weapon* weapon : weapons)
        if (RowOf(weapon)->TotalRow->Rank() > RowOf(striker)->TotalRow->Rank()) striker = weapon;
    const UI_DpsLog* view = RowOf(striker)->TotalRow.Get();
    // Both places are read before the hit, because the squad's row leaves first place once the
    // weapon overtakes it.
    const glm::vec2 from = At(view);
    const glm::vec2 top = At(RowOf(run->MainPlayer()->Leader())->TotalRow.Get());
    meter->RecordDamage(const_cast<Weapon*>(striker), 100);
    // The rank changes within the call itself; only the shown amount and the position lag behind.
    EXPECT_EQ(view->Rank(), 1);
    EXPECT_LT(view->DisplayedAmount(), 100) << "the amount counts up";
    EXPECT_EQ(At(view), from) << "the row starts from its old place";
    auto* layout = meter->totalDmgContainer->Get<engine::ui::VerticalLayoutGroup>();
    // An enabled layout would put the rows straight into their final places and override the
    // slide.
    EXPECT_FALSE(layout->Enabled()) << "the list's layout waits for the slide";
    // Ten frames must end inside the 0.3 second slide, and the fifteen after them must carry it
    // past its end. Changing the durations above means changing these counts.
    Frames(10);
    EXPECT_GT(At(view).y, from.y) << "half-way up";
    EXPECT_LT(At(view).y, top.y);
    Frames(15);
    EXPECT_FLOAT_EQ(view->DisplayedAmount(), 100);
    EXPECT_EQ(view->textRatio->Text(), "100%");
    EXPECT_EQ(At(view), top);
    EXPECT_TRUE(layout->Enabled());
    // The layout places children in sibling order, so the row must also be the first child to stay
    // on top once the layout is back on.
    EXPECT_EQ(view->GetNode().SiblingIndex(), 0u);

    // Without the asset the next hit shows at once.
    meter->AnimConfig = nullptr;
    // No frame runs between the hit and the check: 100 + 50 reads 150 at once, and the layout is
    // not left switched off.
    meter->RecordDamage(const_cast<Weapon*>(striker), 50);
    EXPECT_FLOAT_EQ(view->DisplayedAmount(), 150);
    EXPECT_TRUE(layout->Enabled());
}

TEST_F(DamageMeter, AWeaponShowsItsBagItemInItsTierFrameAndTheSquadRowItsHeroPanel) {
    const std::vector<Weapon*> weapons = Arm({"Knife"});
    ASSERT_EQ(weapons.size(), 1u);
    BattleInstance battle;
    meter->BeginBattle(&battle);
    const auto* weaponRow = RowOf(weapons[0]);
    ASSERT_NE(weaponRow, nullptr);
    // The type key is the bare bag id, unlike the row's key, which tells one weapon instance from
    // another.
    EXPECT_EQ(weaponRow->TypeKey, "Knife");
    ASSERT_NE(weaponRow->IconItem, nullptr);
    EXPECT_EQ(weaponRow->IconItem, ConsoleBattleUI::ResolveWeaponItem("Knife", weapons[0]));
    EXPECT_TRUE(weaponRow->Icon);
    const UI_DpsLog* view = weaponRow->TotalRow.Get();
    ASSERT_NE(view, nullptr);
    // The weapon icon and the human panel are alternatives: a weapon row shows the first, the
    // squad row the second.
    EXPECT_TRUE(view->iconWeapon->Enabled());
    EXPECT_FALSE(view->panelHuman->ActiveSelf());
    const auto* squadRow = RowOf(run->MainPlayer()->Leader());
    ASSERT_NE(squadRow, nullptr);
    EXPECT_TRUE(squadRow->Icon) << "the squad row falls back to an avatar";
    EXPECT_TRUE(squadRow->TotalRow->panelHuman->ActiveSelf());

    // The bag item is found by type and level, then by the first level, then by the bare id.
    EXPECT_EQ(ConsoleBattleUI::ResolveWeaponItem("Knife", nullptr), BattleBagItemSO::GetFromID("Knife_1"));
    EXPECT_EQ(ConsoleBattleUI::ResolveWeaponItem("NoSuchWeapon", nullptr), nullptr);
}

} // namespace
} // namespace marlow
