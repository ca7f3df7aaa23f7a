// The lines a real run writes to the battle screen's event log: the rival's entry (also when it is in the building
// before the screen shows), a refused tap on a fight, the rival seen walking nearby, and the experience of a won
// fight, whose level-up cards wait until the XP bar has filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "map/ai/ai_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "run/view/console_log_ui.h"
#include "run/view/hud_battle.h"
#include "run_screen_fixture.h"

namespace marlow::testing {
namespace {

class BattleLog : public RunScreenFixture {
protected:
    BattleLog() {
        run->aiPrefab = std::string(RunSquadTemplates::Rival);
        data->Energy = 100;
    }
    ~BattleLog() override {
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    void Play(int rivalEntryTurn) {
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->IsOtherPlayerMechanicEnabled = true;
        mapInfo->MinTurnSpawnOtherPlayer = rivalEntryTurn;
        mapInfo->MaxTurnSpawnOtherPlayer = rivalEntryTurn + 1;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        ASSERT_TRUE(run->IsPlaying());
        hud = HUDBattle::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->consoleLog.Get(), nullptr);
    }
    // Every line the log has typed so far, in full, oldest first.
    std::vector<std::string> Lines() {
        for (int i = 0; i < 8 * 60; ++i)
            world.Frame(1.0 / 60, false);
        std::vector<std::string> lines;
        for (const auto& line : hud->consoleLog->Lines())
            if (const engine::ui::Label* label = line ? line->textLog.Get() : nullptr) lines.push_back(label->Text());
        return lines;
    }
    bool HasLine(const std::string& text) {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    HUDBattle* hud = nullptr;
};

TEST_F(BattleLog, TheRivalsEntryIsWrittenOnceTheScreenShowsAndByTheTurnItCameIn) {
    // Already in the building when the squad arrives: the screen that shows afterwards still has the line.
    Play(-1);
    ASSERT_NE(run->AIInstance(), nullptr);
    EXPECT_TRUE(HasLine(Loc::F("log_someone_already_here", "Someone")));
    run->ReturnToMainMenu();

    // Walking in after its turn, while the screen shows.
    MatchingPlayerModule::StoreMatch({.DisplayName = "Kestrel"});
    Play(2);
    ASSERT_EQ(run->AIInstance(), nullptr);
    run->MainPlayer()->CurrentTurnCount = 3;
    ASSERT_TRUE(run->TrySpawnBotPlayer());
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), Loc::F("log_someone_entered", "Kestrel"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.back()), 1);
}

TEST_F(BattleLog, ARefusedTapOnAFightAndARivalSeenNearbyAreWritten) {
    Play(-1);
    auto* rival = dynamic_cast<AIController*>(run->AIInstance());
    ASSERT_NE(rival, nullptr);
    RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
    ASSERT_NE(manager, nullptr);
    RoomMap* fought = rival->CurrRoom();
    fought->IsRoomHasBattle = true;
    EXPECT_TRUE(manager->TryBlockRoomTap(fought));
    fought->IsRoomHasBattle = false;
    EXPECT_TRUE(HasLine(Loc::Get("log_battle_in_progress")));

    // In turn-based mode a rival the player can see that sets off tells of itself.
    manager->UnregisterAI(rival);
    manager->DisableRealtime();
    rival->SetTurnInitMove(0);
    rival->CurrentTurnCount = 0;
    ASSERT_TRUE(rival->CanShowIconNotify());
    rival->SetGroupUnitState(StateGroupUnit::Moving);
    EXPECT_TRUE(HasLine(Loc::Get("log_something_nearby")));
    manager->ClearRealtimeOverride();
}

TEST_F(BattleLog, AWonFightWritesItsExperienceAndItsCardsWaitForTheBar) {
    Play(5);
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    bool granted = false;
    bool barBusyAtGrant = true;
    bool sawBarBusy = false;
    run->GrantMainPlayerBattleExpWithFly(
        main, 30, "log_enemy_defeated",
        [&] {
            granted = true;
            barBusyAtGrant = hud->IsBattleXpGainPresentationActive();
        },
        main->CurrRoom());
    for (int i = 0; i < 10 * 60 && !granted; ++i) {
        world.Frame(1.0 / 60, false);
        sawBarBusy = sawBarBusy || hud->IsBattleXpGainPresentationActive();
    }
    ASSERT_TRUE(granted);
    EXPECT_TRUE(sawBarBusy) << "the bar fills before the grant goes on";
    EXPECT_FALSE(barBusyAtGrant) << "the cards and the rest of the grant come once the bar has filled";
    EXPECT_TRUE(HasLine(Loc::Get("log_enemy_defeated") + ": +"));
}

TEST_F(BattleLog, TheNewestLineStandsInsideTheLogOnceMoreLinesCameThanFit) {
    Play(5);
    // The log has room for two rows; the third and the fourth line push the older ones out at the top.
    for (const char* text : {"First line", "Second line", "Third line", "Fourth line"})
        hud->AddLog(text);
    const std::vector<std::string> typed = Lines();
    ASSERT_EQ(typed.size(), 4u);
    ASSERT_EQ(typed.back(), "Fourth line");
    const auto box = engine::ui::RectTransform::Of(hud->consoleLog->GetNode()).WorldCorners();
    auto span = [](const engine::Node& node) {
        const auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
        return std::pair{corners[0].y, corners[1].y};
    };
    const auto lines = hud->consoleLog->Lines();
    const auto [newestBottom, newestTop] = span(lines.back()->GetNode());
    EXPECT_GE(newestBottom, box[0].y - 0.5f) << "the newest line stands inside the log, not under it";
    EXPECT_LE(newestTop, box[1].y + 0.5f);
    const auto [oldestBottom, oldestTop] = span(lines.front()->GetNode());
    EXPECT_GT(oldestTop, box[1].y) << "the oldest line has moved up out of the log";
    EXPECT_GT(oldestBottom, newestTop);
}

} // namespace
} // namespace marlow::testing
