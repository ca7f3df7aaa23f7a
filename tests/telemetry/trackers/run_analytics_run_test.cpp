// A whole campaign run in the real run controller with the analytics manager started, watching what the run's
// trackers send: the run's start and end, its rooms in pairs and one exit when the app goes to the background.
#include <gtest/gtest.h>

#include "../../publisher_sdk/core/sdk_test_support.h"
#include "../../run/view/run_screen_fixture.h"
#include "battlebag/battle_bag_item_so.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/game/game_manager.h"
#include "items/reward_data.h"
#include "map/ai/ai_controller.h"
#include "map/room_map.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/hud_battle.h"
#include "run/view/popup_game_result.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "ui/effects/ui_popup_text.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

using testsupport::KSEvent;
using testsupport::KSInitState;
using testsupport::KSInitStateMachine;

class RunAnalytics : public testing::RunScreenFixture {
protected:
    RunAnalytics() {
        testsupport::ResetSdkState();
        testsupport::KSMainThreadDispatcher::Bootstrap();
        KSEvent::Tracking::LogEventWithParams.Add([this](const std::string& name, const testsupport::KSParams& params) {
            sent.push_back(name);
            logged.push_back({name, params});
        });
        KSEvent::InitEvent::ConsentInitComplete.Add([](bool) { KSInitStateMachine::SetReady(KSInitState::Ads); });
        KSEvent::Tracking::OnInitTracking.Add([](bool, bool) { KSInitStateMachine::SetReady(KSInitState::Analystic); });
        KSEvent::InitEvent::FirebaseReady = true;
        world.ActiveScene().CreateNode("KSSDK").Add<testsupport::KSSDK>();
        KSEvent::InitEvent::FirebaseInitComplete();
        Frames(3);
        auto& analytics = world.ActiveScene().CreateNode("FirebaseManager").Add<FirebaseManager>();
        analytics.FirebaseRemoteconfig = false;
        Frames(1);
        analytics.Init();
        Frames(4);

        BattleBagItemSO::ReloadFromResources();
        RegisterPopupTextTemplate();
        RegisterGameResultViews();
        RunAnalyticsTracker::Create();
        data->Energy = 100;
    }
    ~RunAnalytics() override {
        KSEvent::Tracking::LogEventWithParams.Clear();
        RunEndGrantedRewards::Reset();
    }

    int Count(const std::string& name) const { return static_cast<int>(std::ranges::count(sent, name)); }
    std::vector<std::string> RunEvents() const {
        std::vector<std::string> run;
        for (const std::string& name : sent)
            if (name.starts_with("run_") || name.starts_with("room_")) run.push_back(name);
        return run;
    }

    // A parameter of the last event of that name, "<absent>" without one.
    std::string Last(const std::string& name, const std::string& key) const {
        for (auto it = logged.rbegin(); it != logged.rend(); ++it)
            if (it->Name == name) return testsupport::Text(it->Parameters, key);
        return "<absent>";
    }
    std::vector<std::string> Actions() const {
        std::vector<std::string> actions;
        for (const auto& event : logged)
            if (event.Name == "gameplay_action") actions.push_back(testsupport::Text(event.Parameters, "action"));
        return actions;
    }
    void Play(std::shared_ptr<MapInfo> mapInfo = std::make_shared<MapInfo>()) {
        mapInfo->SizeBagWidth = 5;
        mapInfo->SizeBagHeight = 4;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
    }

    std::vector<std::string> sent;
    std::vector<testsupport::LoggedEvent> logged;
};

TEST_F(RunAnalytics, ARunLogsItsStartPairedRoomsOneExitInTheBackgroundAndItsEnd) {
    auto mapInfo = std::make_shared<MapInfo>();
    mapInfo->SizeBagWidth = 5;
    mapInfo->SizeBagHeight = 4;
    run->PlayInternal(Context("Chapter_Apartment", mapInfo));
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(GameplayEventTracker::SessionActive());
    const std::string runId = GameplayEventTracker::CurrentRunId();
    EXPECT_EQ(runId.size(), 8u);
    EXPECT_EQ(Count("run_start"), 1);
    // The tracker's own object, one that lives across scenes, adds the playing time.
    engine::Node* tracker = world.PersistentScene().Root().Find("RunAnalyticsTracker");
    ASSERT_NE(tracker, nullptr);
    EXPECT_NE(tracker->Get<RunAnalyticsTracker>(), nullptr);
    RunAnalyticsTracker::Create();
    EXPECT_EQ(world.FindFirst<RunAnalyticsTracker>(), tracker->Get<RunAnalyticsTracker>()) << "made once";
    const float played = RunAnalyticsTracker::PlaySeconds;
    Frames(30);
    EXPECT_GT(RunAnalyticsTracker::PlaySeconds, played);

    // The squad walks into a neighbouring room: its action opens a room session, its completion closes it.
    RoomMap* spawn = main->CurrRoom();
    ASSERT_NE(spawn, nullptr);
    RoomMap* next = nullptr;
    for (const auto& room : spawn->NeightBors())
        if (!next && room && !room->IsEventRoom() && !room->IsHealRoom) next = room.Get();
    ASSERT_NE(next, nullptr) << "the spawn room has a neighbour to walk into";
    // A room with coins left in it, as a rolled loot room holds them.
    auto coins = std::make_shared<RewardData>();
    coins->CodeReward = "Coin";
    coins->RewardValue = 10;
    next->AppendReward(coins);
    run->RaiseRoomEnterState(main, next);
    EXPECT_EQ(RunAnalyticsTracker::GetRoomCount(next), 1);
    EXPECT_EQ(RunAnalyticsTracker::GetRoomCount(spawn), 0);
    EXPECT_EQ(Count("room_start"), 1);
    // A card picked here names the room as the room events do: its analytics type and its order in the run.
    RoomMap* standing = main->CurrRoom();
    main->SetCurrRoom(next);
    main->Roguelike()->ApplyPowerUp({"Vitamins_Common", 1});
    main->SetCurrRoom(standing);
    EXPECT_EQ(Last("roguelike_upgrade", "room_type"), run->GetRunEndRoomTypeForAnalytics(next));
    EXPECT_EQ(Last("roguelike_upgrade", "room_type"), Last("room_start", "room_type"));
    EXPECT_EQ(Last("roguelike_upgrade", "room_count"), "1");
    for (int i = 0; i < 20 * 60 && Count("room_end") == 0; ++i) {
        if (!run->IsMainPlayerRoomCompleted(next) && !run->IsMainPlayerInCombatFlow())
            run->NotifyPlayerRoomCompleted(main, next);
        Frames(1);
    }
    EXPECT_EQ(Count("room_end"), 1);

    // The squad's battle level, as the exit and the end both report it.
    main->Roguelike()->RestoreLevelAndXp(3, 0);
    // A focus loss alone (a system dialog over the game) sends nothing.
    world.SetFocused(false);
    EXPECT_EQ(Count("run_exit"), 0);
    // Two switches to the background without coming back send one exit; back in front, the run goes on.
    world.SetPaused(true);
    RunAnalyticsTracker::SendRunExit();
    EXPECT_EQ(Count("run_exit"), 1);
    world.SetPaused(false);
    world.SetFocused(true);

    run->TriggerPlayerExtract();
    for (int i = 0; i < 6 * 60 && Count("run_end") == 0; ++i)
        Frames(1);
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"run_start", "room_start", "room_end", "run_exit", "run_end"}));
    EXPECT_EQ(Last("run_exit", "player_level"), "3");
    EXPECT_EQ(Last("run_end", "player_level"), "3") << "the end and the exit are one record";
    EXPECT_FALSE(GameplayEventTracker::SessionActive()) << "the trace ends with the run-end analytics";
    EXPECT_EQ(GameplayEventTracker::CurrentRunId(), "");
    EXPECT_EQ(Last("gameplay_action", "run_id"), runId) << "the trace's events carry the run's id";
}

TEST_F(RunAnalytics, AResumedRunKeepsItsTotalsAndTraceAndADeclinedOneReportsItsAbandon) {
    Play();
    ASSERT_NE(run->MainPlayer(), nullptr);
    RunAnalyticsTracker::SetTotals(42, 55, 2, 17);
    InProgressRunSaveSystem::CaptureRunEntryCheckpoint();
    std::optional<InProgressRunSaveData> save = InProgressRunSaveSystem::GetSave();
    ASSERT_TRUE(save);
    EXPECT_FLOAT_EQ(save->AnalyticsPlaySeconds, 42);
    EXPECT_EQ(save->AnalyticsMinPlayerHpPercent, 55);
    EXPECT_EQ(save->AnalyticsBattleRoomsVisited, 2);
    EXPECT_FLOAT_EQ(save->AnalyticsLastBattleDps, 17);
    EXPECT_EQ(save->AnalyticsPlayerHpPercent, 100);
    EXPECT_EQ(save->AnalyticsLastRoomType, run->GetRunEndRoomTypeForAnalytics(run->MainPlayer()->CurrRoom()));
    ASSERT_EQ(save->AnalyticsRoomIds.size(), 1u) << "the spawn room";
    // Play after the checkpoint is kept by the next profile write.
    RunAnalyticsTracker::PlaySeconds = 50;
    GameManager::Instance()->SaveGameNow();
    EXPECT_FLOAT_EQ(InProgressRunSaveSystem::GetSave()->AnalyticsPlaySeconds, 50);

    // The app is killed and started again: the tracker begins empty, the resume gives it the run's totals.
    run->ReturnToMainMenuKeepUnfinishedRun();
    RunAnalyticsTracker::BeginRun();
    InProgressRunSaveSystem::ResumeSavedRun();
    ASSERT_TRUE(run->IsPlaying());
    EXPECT_FLOAT_EQ(RunAnalyticsTracker::PlaySeconds, 50);
    EXPECT_EQ(RunAnalyticsTracker::MinPlayerHpPercent, 55);
    EXPECT_EQ(RunAnalyticsTracker::BattleRoomsVisited, 2);
    EXPECT_EQ(RunAnalyticsTracker::GetRoomCount(run->MainPlayer()->CurrRoom()), 0);
    EXPECT_TRUE(GameplayEventTracker::SessionActive()) << "the resumed run is traced";

    // Declined on the next start, it ends as abandoned with what it had.
    run->ReturnToMainMenuKeepUnfinishedRun();
    InProgressRunSaveSystem::DeclineSavedRun();
    EXPECT_FALSE(InProgressRunSaveSystem::HasUnfinishedRun());
    EXPECT_EQ(Count("run_end"), 1);
    EXPECT_EQ(Last("run_end", "run_result"), "abandon");
    EXPECT_EQ(Last("run_end", "run_duration"), "50");
}

TEST_F(RunAnalytics, ASquadThatStandsStillIsReportedStuckAtMostThreeTimes) {
    Play();
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    // The run controller's monitor looks every five game seconds; real time runs with the frames.
    auto seconds = [this](double total) {
        for (double t = 0; t < total; t += 0.25)
            world.Frame(0.25, false);
    };
    seconds(80);
    EXPECT_EQ(Count("player_stuck"), 0) << "no report before ninety seconds without progress";
    seconds(40);
    EXPECT_EQ(Count("player_stuck"), 3) << "a run reports at most three times";
    EXPECT_EQ(Last("player_stuck", "stuck_reason"), "no_progress");
    EXPECT_EQ(Last("player_stuck", "last_action"), "run_start");
    EXPECT_EQ(Last("player_stuck", "run_id"), GameplayEventTracker::CurrentRunId());
    EXPECT_EQ(Last("player_stuck", "room_depth"), std::to_string(main->CurrRoom()->Depth()));
    run->ReturnToMainMenu();
}

TEST_F(RunAnalytics, TheRivalsDecisionsAreTraced) {
    run->aiPrefab = std::string(RunSquadTemplates::Rival);
    auto mapInfo = std::make_shared<MapInfo>();
    mapInfo->IsOtherPlayerMechanicEnabled = true;
    mapInfo->MinTurnSpawnOtherPlayer = -1;
    mapInfo->MaxTurnSpawnOtherPlayer = 0;
    Play(mapInfo);
    ASSERT_NE(run->AIInstance(), nullptr);
    ASSERT_TRUE(run->UseRealtimeMapAI());
    // A building without enemies: the rival only thinks, walks and loots.
    for (const auto& room : map->AllRoomMaps())
        if (room) room->SetRoomEnemiesEncounterSuppressed(true);
    for (int i = 0; i < 10 * 60; ++i)
        Frames(1);
    const std::vector<std::string> actions = Actions();
    for (const char* action : {"ai_think_scheduled", "ai_think_computed", "ai_think_complete", "ai_choose_destination"})
        EXPECT_NE(std::ranges::find(actions, action), actions.end()) << action;

    // Decimals round a tie away from zero: 1 of 8 is 0.125, a quarter second 0.25.
    auto* rival = dynamic_cast<AIController*>(run->AIInstance());
    ASSERT_NE(rival, nullptr);
    GameplayEventTracker::TrackBattleTimeFromCombatPower(rival, run->MainPlayer(), 1, 8, 0.25f);
    EXPECT_EQ(Last("gameplay_action", "detail"), "vs=Player power=1v8 even=0.13 0.3s");
    GameplayEventTracker::TrackThinkingScheduled(rival, 2.25f, "arrived");
    EXPECT_EQ(Last("gameplay_action", "detail"), "2.3s reason=arrived");

    // A room with its rewards still listed is depleted for the rival once it is visited.
    RoomMap* room = rival->CurrRoom();
    ASSERT_NE(room, nullptr);
    room->IsVisited = true;
    room->rewardExpCache = 0;
    room->RoomRunRewards().push_back(
        std::make_shared<RewardData>(RewardData{.RewardType = RewardType::Resource, .CodeReward = "Gold"}));
    ASSERT_TRUE(room->HasReward());
    GameplayEventTracker::TrackNoLegalMoveRetry(rival, room);
    EXPECT_EQ(Last("gameplay_action", "action"), "ai_no_legal_move");
    EXPECT_EQ(Last("gameplay_action", "detail"), "depleted=True");
    run->ReturnToMainMenu();
}

} // namespace
} // namespace marlow
