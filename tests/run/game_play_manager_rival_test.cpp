/*
 * Takes a rival squad through its life in a run: its entry on a chosen turn, its name from a
 * stored match, its defeat, its visibility and notice icon, and the trace of meeting it. Play()
 * switches the mechanic on with a one-value turn range and starts the run. Entry turn -1 brings
 * the rival in with the start, while 5 leaves the building without one until a test raises the
 * main player's CurrentTurnCount and calls TrySpawnBotPlayer(). The match is stored before Play(),
 * because a rival that enters during the start takes its name there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/battle/battle_instance.h"
#include "combat/units/notify_ai.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "run/save/in_progress_run_save_system.h"
#include "run_fixture.h"
#include "telemetry/trackers/gameplay_event_tracker.h"

namespace marlow::testing {
namespace {

// Reaches the building's pool of unused door rooms, to open one again.
struct DoorPool : MapManager {
    // The pointer is formed through the derived class, which C++ allows even for a protected
    // member. Its type is still a member of MapManager, so it applies to a plain MapManager and no
    // DoorPool object is needed.
    static void Add(MapManager& map, RoomMap& room) { (map.*(&DoorPool::roomDoor)).emplace_back(&room); }
};

// A run whose rival is already in the building when the main player spawns.
class RivalEntry : public RunFixture {
protected:
    RivalEntry() { run->aiPrefab = std::string(RunSquadTemplates::Rival); }

    // Starts a run whose rival may enter once the turn count has passed entryTurn; -1 is passed by
    // a count of zero. A failed ASSERT here leaves this helper but not the calling test, so
    // callers check Rival() or the run for themselves.
    void Play(int entryTurn, std::string unitId = "Player_AI_1") {
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->IsOtherPlayerMechanicEnabled = true;
        // The roll's upper bound is exclusive: the entry turn is exactly this.
        mapInfo->MinTurnSpawnOtherPlayer = entryTurn;
        mapInfo->MaxTurnSpawnOtherPlayer = entryTurn + 1;
        mapInfo->OtherPlayerUnitId = std::move(unitId);
        // Refilled on each call, since a start spends energy and one test starts two runs.
        data->Energy = 100;
        // Every new run lets a rival in again.
        run->SetRivalEnteredThisRun(false);
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        ASSERT_TRUE(run->IsPlaying());
    }
    // Null when no squad has entered and also when the squad is not an AIController, so one null
    // check covers both.
    AIController* Rival() const { return dynamic_cast<AIController*>(run->AIInstance()); }
};

TEST_F(RivalEntry, TheRivalBearsTheMatchedNameAndEntersOnlyOncePerRun) {
    MatchingPlayerModule::StoreMatch({.DisplayName = "Kestrel"});
    Play(-1);
    AIController* rival = Rival();
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->DisplayName(), "Kestrel");
    EXPECT_FALSE(MatchingPlayerModule::HasActiveMatch()) << "the matched profile is used up by the rival";
    EXPECT_TRUE(run->RivalEnteredThisRun());
    ASSERT_EQ(run->AIControllers().size(), 1u);
    EXPECT_NE(rival->CurrRoom(), nullptr);
    EXPECT_NE(rival->CurrRoom(), run->MainPlayer()->CurrRoom());

    // Beaten, the rival leaves; later rooms completed while door rooms remain bring no second rival.
    DoorPool::Add(*map, *rival->CurrRoom());
    rival->SetGroupUnitState(StateGroupUnit::Dead);
    rival->RemoveGroupUnit();
    Frames(1);
    EXPECT_EQ(run->AIInstance(), nullptr);
    EXPECT_TRUE(run->AIControllers().empty());
    // A count of 8 is well past the entry turn of -1, so the turn cannot be what refuses the
    // spawn.
    run->MainPlayer()->CurrentTurnCount = 8;
    EXPECT_FALSE(run->TrySpawnBotPlayer());
    EXPECT_EQ(run->AIInstance(), nullptr);

    // The flag alone holds it back: cleared, as a new run does, the door rooms would let one in.
    run->SetRivalEnteredThisRun(false);
    EXPECT_TRUE(run->TrySpawnBotPlayer());
    run->ReturnToMainMenu();
}

TEST_F(RivalEntry, TheRivalWalksInOnlyAfterItsTurn) {
    Play(5);
    EXPECT_EQ(Rival(), nullptr);
    PlayerInstance* main = run->MainPlayer();
    // The bound is strict: with entry turn 5, a count of 5 still refuses and 6 lets the rival in.
    main->CurrentTurnCount = 5;
    EXPECT_FALSE(run->TrySpawnBotPlayer());
    main->CurrentTurnCount = 6;
    EXPECT_TRUE(run->TrySpawnBotPlayer());
    ASSERT_NE(Rival(), nullptr);
    EXPECT_EQ(Rival()->DisplayName(), "") << "no search, no name: the log and the icon say \"Someone\"";
    run->ReturnToMainMenu();
}

TEST_F(RivalEntry, ARivalYetToComeKeepsTheSearchedNameAcrossARestart) {
    MatchingPlayerModule::StoreMatch({.DisplayName = "Kestrel"});
    Play(5);
    ASSERT_EQ(Rival(), nullptr);
    // Captured while the match is still held, as the saved run is what carries the name past
    // ClearMatch(). The run is then left as unfinished, so that there is something to resume.
    InProgressRunSaveSystem::CaptureCheckpointCore();
    run->ReturnToMainMenuKeepUnfinishedRun();
    MatchingPlayerModule::ClearMatch(); // the app is started again: nothing of the search is left in memory
    InProgressRunSaveSystem::ResumeSavedRun();
    ASSERT_TRUE(run->IsPlaying());
    // The resumed run takes its level's own settings; the rival that walks in later takes the held match's name.
    ASSERT_NE(MatchingPlayerModule::CurrentMatch(), nullptr);
    EXPECT_EQ(MatchingPlayerModule::CurrentMatch()->DisplayName, "Kestrel");
    run->ReturnToMainMenu();
}

TEST_F(RivalEntry, AnEnemyUnitIdForTheRivalSpawnsThePlayerBot) {
    for (const char* id : {"Enemy_AI_1", ""}) {
        // Play() clears the once-per-run flag, so the second id gets a rival too. An enemy's id
        // and an empty one must both end as the player bot.
        Play(-1, id);
        ASSERT_NE(Rival(), nullptr) << id;
        ASSERT_FALSE(Rival()->ListUnits().empty());
        EXPECT_EQ(Rival()->ListUnits().front()->UnitID, "Player_AI_1") << id;
        run->ReturnToMainMenu();
    }
}

TEST_F(RivalEntry, ARivalTemplateWithoutTheControllerIsRefusedWithAWarning) {
    run->aiPrefab = std::string(RunSquadTemplates::MainPlayer);
    Play(-1);
    // The refusal costs the run nothing else: Play() has already asserted that it is playing.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "aiPrefab must have an AIController"));
    EXPECT_EQ(run->AIInstance(), nullptr);
    EXPECT_FALSE(run->RivalEnteredThisRun()) << "a rival that never came may still come";
    run->ReturnToMainMenu();
}

TEST_F(RivalEntry, TheRivalHasANoticeIconAndIsHiddenUntilTheMainPlayerIsNear) {
    Play(-1);
    AIController* rival = Rival();
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(rival->notifyAI.Get(), nullptr);
    ASSERT_TRUE(run->hideNonMainUnitsUntilMainNearby);
    run->RefreshNonMainAndStrayEnemyVisuals();
    ASSERT_NE(rival->Leader(), nullptr);
    EXPECT_FALSE(rival->Leader()->IsMapGameplayVisualVisible()) << "the rival stands in another room";

    RoomMap* mainRoom = run->MainPlayer()->CurrRoom();
    // Changing the room is followed by another refresh, because visibility is worked out there for
    // the rooms the squads stand in at that moment.
    rival->SetCurrRoom(mainRoom);
    run->RefreshNonMainAndStrayEnemyVisuals();
    EXPECT_TRUE(rival->Leader()->IsMapGameplayVisualVisible());
    run->ReturnToMainMenu();
}

TEST_F(RivalEntry, TheRunsSwitchTurnsTheRivalsNoticeIconOff) {
    Play(-1);
    AIController* rival = Rival();
    ASSERT_NE(rival, nullptr);
    NotifyAI* icon = rival->notifyAI.Get();
    ASSERT_NE(icon, nullptr);
    // Before its first step, a rival in another room shows its icon at any distance.
    rival->CurrentTurnCount = 0;
    ASSERT_NE(rival->CurrRoom(), run->MainPlayer()->CurrRoom());
    ASSERT_TRUE(rival->CanShowIconNotify());
    rival->UpdateVisualNotify();
    EXPECT_TRUE(icon->isShow);

    // The switch is read when the icon is updated, so each change is followed by
    // UpdateVisualNotify() before isShow is checked.
    run->showBotRoomNotify = false;
    rival->UpdateVisualNotify();
    EXPECT_FALSE(icon->isShow);
    run->showBotRoomNotify = true;
    rival->UpdateVisualNotify();
    EXPECT_TRUE(icon->isShow);
    run->ReturnToMainMenu();
}

// The main player takes over the rooms of any squad it beats as seen, but only the rival's as done for the run's
// end: the rival looted its rooms, the boss takes nothing from the rooms it crossed.
TEST_F(RivalEntry, OnlyTheRivalsRoomsCountAsDoneWhenTheMainPlayerBeatsASquad) {
    Play(-1);
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(Rival(), nullptr);
    // Holds rooms the main player has not visited. A visited one would pass the visited check
    // below without the battle doing anything. Two are needed, one for each loser.
    std::vector<RoomMap*> others;
    for (const auto& room : map->AllRoomMaps())
        if (room && room.Get() != main->CurrRoom() && !main->IsVisitedNodeMap(room.Get())) others.push_back(room.Get());
    ASSERT_GE(others.size(), 2u);
    auto& boss = world.ActiveScene().CreateNode("Boss").Add<BossController>();
    struct Case {
        PlayerInstance* loser;
        RoomMap* seen;
        bool done;
    };
    for (const Case& c : {Case{&boss, others[0], false}, Case{Rival(), others[1], true}}) {
        SCOPED_TRACE(c.done ? "the rival" : "the boss");
        c.loser->AssignVisitedRoomMap(c.seen);
        // No fight runs: the battle is filled in by hand and given straight to OnBattleEnd(). Its
        // participants hold the main squad's leader alone, with no unit of the loser.
        BattleInstance battle;
        battle.GroupUnitA = engine::Ref<GroupUnit>(*main);
        battle.GroupUnitB = engine::Ref<GroupUnit>(*c.loser);
        battle.Participants.emplace_back(*main->Leader());
        run->OnBattleEnd(battle);
        EXPECT_TRUE(main->IsVisitedNodeMap(c.seen));
        EXPECT_EQ(run->IsMainPlayerRoomCompleted(c.seen), c.done);
    }
    run->ReturnToMainMenu();
}

TEST_F(RivalEntry, AMeetingIsTracedWithWhomTheSquadMetAndTheFightBeforeTheRivalsRoutinesStop) {
    // Set before the run starts. The manager is shared through Instance(), so the override is
    // cleared at the end of the test.
    RealtimeMapAIManager::Instance()->EnableRealtime();
    Play(-1);
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(Rival(), nullptr);
    RoomMap* room = main->CurrRoom();
    auto& rats = world.ActiveScene().CreateNode("Rats").Add<GroupUnit>();
    auto& boss = world.ActiveScene().CreateNode("Boss").Add<BossController>();
    using platform::vendors::GameAnalytics;
    // Gives the first value under the key. The marker makes a missing parameter show up in a
    // failed comparison instead of looking like an empty one.
    auto value = [](const GameAnalytics::Event& event, const char* key) {
        for (const auto& [k, v] : event.Parameters)
            if (k == key) return v;
        return std::string("<absent>");
    };
    for (GroupUnit* opponent :
         {static_cast<GroupUnit*>(&rats), static_cast<GroupUnit*>(Rival()), static_cast<GroupUnit*>(&boss)}) {
        SCOPED_TRACE(opponent->GetNode().Name());
        opponent->SetCurrRoom(room);
        GameAnalytics::ClearRecent();
        run->ProcessMainEnterNodeEncounter(main, room);
        std::vector<std::string> actions;
        std::string met = "<absent>";
        for (const auto& event : GameAnalytics::Recent()) {
            if (event.Name != "gameplay_action") continue;
            actions.push_back(value(event, "action"));
            if (const std::string detail = value(event, "detail"); detail.starts_with("EncounterOpponent"))
                met = detail;
        }
        EXPECT_EQ(met, "EncounterOpponent|" + GameplayEventTracker::FormatActor(opponent));
        if (opponent == Rival()) {
            // Both are positions in the same list, so the comparison below is one of order. If
            // combat_start were missing, start would be the end position, which lies after
            // stopped, and the check would fail.
            const auto start = std::ranges::find(actions, "combat_start");
            const auto stopped = std::ranges::find(actions, "ai_routine_stopped");
            ASSERT_NE(stopped, actions.end());
            EXPECT_LT(start, stopped) << "the fight is traced before the rival's routines stop for it";
        }
        opponent->SetCurrRoom(nullptr);
    }
    run->ReturnToMainMenu();
    RealtimeMapAIManager::Instance()->ClearRealtimeOverride();
}

} // namespace
} // namespace marlow::testing
