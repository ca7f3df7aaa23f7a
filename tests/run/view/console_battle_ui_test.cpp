// The battle damage meter: the squad's row and its weapons ranked by damage, per turn over at least one turn, and
// damage from outside the squad left out.
#include <gtest/gtest.h>

#include "../run_fixture.h"
#include "combat/battle/battle_instance.h"
#include "engine/ui/label.h"
#include "run/view/console_battle_ui.h"
#include "telemetry/trackers/run_analytics_tracker.h"

namespace marlow {
namespace {

TEST(DpsLogText, RanksAmountsAndSharesReadAsTheMeterWritesThem) {
    const std::vector<std::pair<int, std::string>> ranks{{1, "1st"},   {2, "2nd"},   {3, "3rd"},    {4, "4th"},
                                                         {11, "11th"}, {12, "12th"}, {13, "13th"},  {21, "21st"},
                                                         {22, "22nd"}, {23, "23rd"}, {111, "111th"}};
    for (const auto& [rank, text] : ranks)
        EXPECT_EQ(UI_DpsLog::Ordinal(rank), text) << rank;
    EXPECT_EQ(UI_DpsLog::AmountText(120.5f, "/t"), "120/t");
    EXPECT_EQ(UI_DpsLog::ShareText(0), "0%");
    EXPECT_EQ(UI_DpsLog::ShareText(0.4567f), "45.7%");
    EXPECT_EQ(UI_DpsLog::ShareText(1), "100%");
}

class DamageMeter : public testing::RunFixture {
protected:
    DamageMeter() {
        RegisterConsoleBattleTemplates();
        engine::Node& node = world.FindFirst<engine::ui::Canvas>()->GetNode().AddChild("ConsoleBattle");
        meter = &node.Add<ConsoleBattleUI>();
        for (auto* list : {&meter->totalDmgContainer, &meter->dpsDmgContainer})
            *list = engine::Ref<engine::Node>(node.AddChild("List"));
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    }
    ConsoleBattleUI* meter = nullptr;
};

TEST_F(DamageMeter, TheSquadsDamageIsRankedPerTurnOverAtLeastOneTurnAndOthersAreLeftOut) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Leader(), nullptr);
    BattleInstance battle;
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
    meter->RecordDamage(main->Leader(), -5);
    EXPECT_FLOAT_EQ(meter->GetTotalDps(), 120);

    meter->EndBattle();
    meter->RecordDamage(main->Leader(), 50);
    EXPECT_FALSE(meter->IsTracking());
    EXPECT_FLOAT_EQ(meter->Rows().front().TotalDamage, 120) << "the rows stay until the next battle";
}

TEST_F(DamageMeter, PaletteColoursGoToOneRowEachThenAHueIsGenerated) {
    const auto palette = ConsoleBattleUI::DefaultFillColors();
    ASSERT_EQ(palette.size(), 12u);
    EXPECT_EQ(meter->AssignUniqueFillColor(ConsoleBattleUI::PlayerSourceKey), meter->playerFillColor);
    EXPECT_EQ(meter->AssignUniqueFillColor("Pistol"), palette[0]);
    // With every palette colour in use the hue follows the number of weapon rows: none yet gives hue 0, a red.
    meter->fillColors.assign(1, meter->playerFillColor);
    meter->BeginBattle(nullptr);
    ASSERT_TRUE(std::ranges::none_of(meter->Rows(),
                                     [](const auto& row) { return row.TypeKey != ConsoleBattleUI::PlayerSourceKey; }));
    const glm::vec4 generated = meter->AssignUniqueFillColor("Rifle");
    EXPECT_NEAR(generated.r, 0.92f, 0.001f);
    EXPECT_NEAR(generated.g, 0.92f * 0.45f, 0.001f);
    EXPECT_NEAR(generated.b, 0.92f * 0.45f, 0.001f);
}

} // namespace
} // namespace marlow
