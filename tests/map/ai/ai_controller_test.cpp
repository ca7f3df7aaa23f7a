/*
 * Plays a real run with a rival squad and checks how that rival chooses rooms, waits, fights and
 * loots. The fixture starts the run and keeps pointers to the rival, the main player and the
 * realtime manager. Most tests then place the rival beside the main player with its clock stopped,
 * set battle flags and loot on the rooms by hand, and ask for a single decision. A few let frames
 * pass instead, to watch whole walks and delays. Room flags and the manager's realtime override
 * are shared state, so tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../../run/run_fixture.h"
#include "combat/units/agent.h"
#include "map/ai/ai_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/ai/realtime_map_log.h"
#include "telemetry/trackers/gameplay_event_tracker.h"

namespace marlow::testing {
namespace {

// A run with the rival in the building beside the main player's spawn room.
class RivalDecisions : public RunFixture {
protected:
    // The map settings and the energy must be in place before PlayInternal, and the pointers can
    // be read only after it. GoogleTest's fatal assertions can't be used in a constructor, so a
    // rival that didn't appear stays null here and each test checks for it first.
    RivalDecisions() {
        run->aiPrefab = std::string(RunSquadTemplates::Rival);
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->IsOtherPlayerMechanicEnabled = true;
        mapInfo->MinTurnSpawnOtherPlayer = -1;
        mapInfo->MaxTurnSpawnOtherPlayer = 0;
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        rival = dynamic_cast<AIController*>(run->AIInstance());
        main = run->MainPlayer();
        manager = RealtimeMapAIManager::Instance();
    }
    ~RivalDecisions() override {
        // A test may have ended the run already, so the return to the menu is made only while it
        // still plays.
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    // Puts the rival, its own clock stopped, in a neighbour of the main player's room that has other neighbours.
    RoomMap* StandBesideMain() {
        // Without this the manager could move the rival on its own as soon as frames pass. A test
        // that needs the clock has to get the rival an agent again.
        if (manager) manager->UnregisterAI(rival);
        RoomMap* mainRoom = main->CurrRoom();
        for (const auto& ref : mainRoom->NeightBors()) {
            RoomMap* room = ref.Get();
            if (room && room != mainRoom && room->NeightBors().size() >= 2) {
                // The rival is set down directly, without a walk, so the room has to be entered
                // among its visited rooms by hand as well.
                rival->AssignVisitedRoomMap(room);
                rival->SetCurrRoom(room);
                return room;
            }
        }
        // No neighbour fits, so callers must check for null before they use the room.
        return nullptr;
    }
    // Leaves nothing to pick up: the room counts as visited, its rewards are gone and its stored
    // experience is zero.
    static void Empty(RoomMap& room) {
        room.SetIsVisited(true);
        room.RoomRunRewards().clear();
        room.rewardExpCache = 0;
    }
    static bool Has(const std::vector<RoomMap*>& rooms, const RoomMap* room) {
        return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
    }

    AIController* rival = nullptr;
    PlayerInstance* main = nullptr;
    RealtimeMapAIManager* manager = nullptr;
};

TEST_F(RivalDecisions, LegalNeighboursLeaveOutFightsAndTheMainPlayersRoomUnlessItIsAllowed) {
    ASSERT_NE(rival, nullptr);
    RoomMap* start = StandBesideMain();
    ASSERT_NE(start, nullptr);
    RoomMap* mainRoom = main->CurrRoom();
    std::vector<RoomMap*> legal = rival->CollectLegalAdjacentRooms(start, false);
    EXPECT_FALSE(Has(legal, mainRoom));
    EXPECT_TRUE(Has(rival->CollectLegalAdjacentRooms(start, true), mainRoom));
    // This is a single random pick, so it supports the list checks above but couldn't replace
    // them.
    EXPECT_NE(rival->PickRandomLegalAdjacentRoom(start), mainRoom);

    // The list must hold a room before front() may be called on it.
    ASSERT_FALSE(legal.empty());
    RoomMap* fought = legal.front();
    // A fight closes a room in both modes: the flag that lets the main player's room in doesn't
    // open a room with a battle.
    fought->IsRoomHasBattle = true;
    EXPECT_FALSE(Has(rival->CollectLegalAdjacentRooms(start, false), fought));
    EXPECT_FALSE(Has(rival->CollectLegalAdjacentRooms(start, true), fought));
    fought->IsRoomHasBattle = false;
}

TEST_F(RivalDecisions, TheExploreTargetIsTheNearestUnvisitedRoomThatIsNeitherForbiddenNorFought) {
    ASSERT_NE(rival, nullptr);
    RoomMap* start = StandBesideMain();
    ASSERT_NE(start, nullptr);
    std::vector<RoomMap*> forbidden{main->CurrRoom()};
    RoomMap* first = start->GetRandomNeighborToVisitExcluding(rival, forbidden);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, main->CurrRoom());
    EXPECT_FALSE(rival->IsVisitedNodeMap(first));

    // A fight in it, the room forbidden or already visited: the rival looks elsewhere, the same way each time.
    first->IsRoomHasBattle = true;
    // The result may be null when no other room is left. The comparisons below hold in that case
    // too, as null also differs from the first room.
    RoomMap* elsewhere = start->GetRandomNeighborToVisitExcluding(rival, forbidden);
    first->IsRoomHasBattle = false;
    EXPECT_NE(elsewhere, first);
    // Forbidding the room must lead to the same choice as a fight in it did, which shows that both
    // reasons rule it out alike and that the choice is repeatable.
    forbidden.push_back(first);
    EXPECT_EQ(start->GetRandomNeighborToVisitExcluding(rival, forbidden), elsewhere);
    // The ban is lifted again so that the visited mark alone has to keep the room out.
    forbidden.pop_back();
    rival->AssignVisitedRoomMap(first);
    EXPECT_NE(start->GetRandomNeighborToVisitExcluding(rival, forbidden), first);
}

TEST_F(RivalDecisions, AHemmedInRivalStepsIntoTheMainPlayersRoomOnlyFromAnEmptiedRoom) {
    ASSERT_NE(rival, nullptr);
    RoomMap* start = StandBesideMain();
    ASSERT_NE(start, nullptr);
    RoomMap* mainRoom = main->CurrRoom();
    for (const auto& ref : start->NeightBors())
        if (ref && ref.Get() != mainRoom) ref->IsRoomHasBattle = true;
    // Confirms the trap before the escape is tested: with the other neighbours fought over, the
    // main player's room is the one way left.
    ASSERT_TRUE(rival->CollectLegalAdjacentRooms(start, false).empty());

    // An unvisited room with experience in it still holds loot, so the rival must stay. The
    // strategy is passed in and changed only when an escape is found, which is why it must still
    // read Explore.
    start->SetIsVisited(false);
    start->rewardExpCache = 5;
    std::string strategy = "Explore";
    EXPECT_TRUE(rival->TryFindPathWhenStuckDepletedRoom(start, map, strategy).empty()) << "loot is left here";
    EXPECT_EQ(strategy, "Explore");

    Empty(*start);
    const std::vector<RoomMap*> path = rival->TryFindPathWhenStuckDepletedRoom(start, map, strategy);
    // The path begins with the room the rival stands in, followed by the single step into the main
    // player's room.
    EXPECT_EQ(path, (std::vector<RoomMap*>{start, mainRoom}));
    EXPECT_EQ(strategy, "StuckEscapeViaPlayer");
    for (const auto& ref : start->NeightBors())
        if (ref) ref->IsRoomHasBattle = false;
}

TEST_F(RivalDecisions, RoomsHoldLootUntilVisitedAndARivalWithAPlainLeaderNeverChases) {
    ASSERT_NE(rival, nullptr);
    RoomMap* room = StandBesideMain();
    ASSERT_NE(room, nullptr);
    Empty(*room);
    EXPECT_FALSE(rival->HasLootRemainingInRoom(room));
    EXPECT_TRUE(rival->IsCurrentRoomDepletedForLoot());
    room->SetIsVisited(false);
    room->rewardExpCache = 3;
    EXPECT_TRUE(rival->HasLootRemainingInRoom(room));
    room->rewardExpCache = 0;
    // A reward without any content is enough: what counts is that the list isn't empty. The
    // experience was set to 0 first, so the reward alone decides.
    room->AppendReward(std::make_shared<RewardData>());
    EXPECT_TRUE(rival->HasLootRemainingInRoom(room));
    // The reward is still in the list here, yet the visited mark outweighs it.
    room->SetIsVisited(true);
    EXPECT_FALSE(rival->HasLootRemainingInRoom(room)) << "a visited room was looted already";
    EXPECT_FALSE(rival->HasLootRemainingInRoom(nullptr));

    auto* leader = dynamic_cast<Agent*>(rival->Leader());
    ASSERT_NE(leader, nullptr);
    // Turning this off on the leader is enough to rule out a chase, wherever the main player
    // stands.
    leader->SmartAgent = false;
    EXPECT_FALSE(rival->CheckCanChasePlayer());
}

TEST_F(RivalDecisions, ARefusedInitialMoveStillUsesItsCount) {
    ASSERT_NE(rival, nullptr);
    RoomMap* start = StandBesideMain();
    ASSERT_NE(start, nullptr);
    rival->SetTurnInitMove(2);
    // Every way out is fought over: the move is refused.
    for (const auto& ref : start->NeightBors())
        if (ref) ref->IsRoomHasBattle = true;
    // True means that an initial move was due, not that the rival moved. The count drops from 2 to
    // 1 while the rival stays where it is, so a blocked rival can't try forever.
    EXPECT_TRUE(rival->CheckTurnInitMove());
    EXPECT_EQ(rival->TurnInitMove, 1);
    EXPECT_EQ(rival->CurrRoom(), start);
    rival->SetTurnInitMove(0);
    // With a count of 0 no initial move is due, and the answer is false.
    EXPECT_FALSE(rival->CheckTurnInitMove());
    for (const auto& ref : start->NeightBors())
        if (ref) ref->IsRoomHasBattle = false;
}

// Taking turns, a rival with another initial move picks its next room as its walk ends and goes on there; it stands
// still in that room at the end.
TEST_F(RivalDecisions, TakingTurnsARivalWithAnotherInitialMoveGoesOnToItsNextRoom) {
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(manager, nullptr);
    // Forces turn taking, so that the end of the walk and not a thinking delay starts the next
    // move.
    manager->DisableRealtime();
    world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
    for (const auto& room : map->AllRoomMaps())
        if (room) room->SetRoomEnemiesEncounterSuppressed(true);
    RoomMap* start = StandBesideMain();
    ASSERT_NE(start, nullptr);
    RoomMap* next = nullptr;
    // The last condition keeps the first neighbour that fits; later ones don't replace it.
    for (const auto& ref : start->NeightBors())
        if (ref && ref.Get() != start && ref.Get() != main->CurrRoom() && !next) next = ref.Get();
    ASSERT_NE(next, nullptr);
    // One move is left over for the end of the walk below, which is what should carry the rival
    // past the next room.
    rival->SetTurnInitMove(1);
    run->MovePlayerInPath(rival, {start, next}, next, false);
    // Waits at most 1200 frames, 20 seconds at 60 frames a second. Both conditions are needed:
    // between the end of the first walk and the start of the second the rival isn't moving, but
    // its count may still be above 0.
    for (int frame = 0; frame < 60 * 20 && (run->IsPlayerInMapMovement(rival) || rival->TurnInitMove > 0); ++frame)
        Frames(1);
    EXPECT_EQ(rival->TurnInitMove, 0);
    EXPECT_TRUE(rival->IsVisitedNodeMap(next));
    EXPECT_NE(rival->CurrRoom(), next) << "the initial move took it on";
    EXPECT_NE(rival->CurrRoom(), start);
    EXPECT_FALSE(run->IsPlayerInMapMovement(rival));
    EXPECT_EQ(rival->CurrentStateCharacter, StateGroupUnit::Idle);
    manager->ClearRealtimeOverride();
}

TEST_F(RivalDecisions, BattleAndThinkingTimesFollowPowersAndTheBag) {
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(manager, nullptr);
    // The expected times below rest on the configuration's default values, so changing those
    // defaults changes this test.
    manager->SetConfig(std::make_shared<const RealtimeMapAIConfig>());
    auto& enemies = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
    struct Case {
        int rivalPower, enemyPower;
        float seconds;
    };
    // The figures fit 1.5 seconds plus 1.5 times the enemy's power over the rival's: 100 against
    // 50 gives 1.5 + 0.75 = 2.25. Two powers of zero must give the plain 1.5 and not an invalid
    // number.
    for (const Case& c : {Case{100, 100, 3.0f}, Case{100, 50, 2.25f}, Case{0, 0, 1.5f}})
        EXPECT_FLOAT_EQ(manager->GetBattleTimeSeconds(rival, &enemies, c.rivalPower, c.enemyPower), c.seconds)
            << c.rivalPower << " vs " << c.enemyPower;
    EXPECT_EQ(manager->GetBattleTimeSeconds(rival, main, 100, 100), 0) << "a fight with the main player never delays";
    auto& other = world.ActiveScene().CreateNode("OtherRival").Add<AIController>();
    EXPECT_EQ(manager->GetBattleTimeSeconds(rival, &other, 100, 100), 0) << "rival against rival resumes at once";
    EXPECT_EQ(manager->GetBattleTimeSeconds(rival, nullptr, 1, 1), 0);

    EXPECT_FLOAT_EQ(manager->GetThinkingTimeSeconds(rival, false), 2.0f) << "an empty room: the shortest thought";
    // Without a value the manager has to judge the room itself, so only the range of 2 to 4
    // seconds can be checked.
    const float thinking = manager->GetThinkingTimeSeconds(rival, std::nullopt);
    EXPECT_GE(thinking, 2.0f);
    EXPECT_LE(thinking, 4.0f);
    EXPECT_EQ(manager->GetGroupCombatPower(nullptr), 0);
    EXPECT_EQ(manager->GetGroupCombatPower(&enemies), 0);
    EXPECT_EQ(manager->GetGroupCombatPower(rival), rival->GetCombatPower());
}

TEST_F(RivalDecisions, RegisteringTwiceKeepsOneAgentAndTheSwitchOffRegistersNothing) {
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(manager, nullptr);
    RealtimeMapAIAgent* agent = manager->EnsureAgent(rival);
    ASSERT_NE(agent, nullptr);
    manager->RegisterAI(rival);
    EXPECT_EQ(manager->GetAgent(rival), agent);
    std::vector<RealtimeMapAIAgent*> agents;
    // Comparing pointers wouldn't reveal a second component left on the node, so the components
    // themselves are counted.
    rival->GetNode().GetAll<RealtimeMapAIAgent>(agents);
    EXPECT_EQ(agents.size(), 1u);

    // The rival is taken out before realtime is switched off; otherwise the null below could not
    // show that RegisterAI did nothing.
    manager->UnregisterAI(rival);
    EXPECT_EQ(manager->GetAgent(rival), nullptr);
    manager->DisableRealtime();
    manager->RegisterAI(rival);
    EXPECT_EQ(manager->GetAgent(rival), nullptr);
    EXPECT_FALSE(manager->HandleAIEnterNode(rival, rival->CurrRoom()));
    EXPECT_FALSE(manager->TryBlockRoomTap(rival->CurrRoom()));
    manager->ClearRealtimeOverride();
}

TEST_F(RivalDecisions, ARivalArrivingAtAFightWaitsHiddenAndIsLetInOnceItEnds) {
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(manager, nullptr);
    RoomMap* room = StandBesideMain();
    ASSERT_NE(room, nullptr);
    room->IsRoomHasBattle = true;
    EXPECT_TRUE(manager->TryBlockRoomTap(room));
    // True means that the manager has taken over the arrival and keeps the rival waiting.
    EXPECT_TRUE(manager->HandleAIEnterNode(rival, room));
    EXPECT_TRUE(RealtimeMapAIRoomCombat::IsWaiting(rival));
    EXPECT_FALSE(rival->Leader()->IsMapGameplayVisualVisible());
    Frames(5);
    EXPECT_TRUE(RealtimeMapAIRoomCombat::IsWaiting(rival)) << "the fight goes on";

    // The room is emptied before the battle flag falls, so that the rival finds neither loot nor a
    // fight when it is let in.
    Empty(*room);
    room->IsRoomHasBattle = false;
    Frames(3);
    EXPECT_FALSE(RealtimeMapAIRoomCombat::IsWaiting(rival));
    // Let in, it found the room empty and thinks again.
    ASSERT_NE(manager->GetAgent(rival), nullptr);
    // StandBesideMain had unregistered the rival, so an agent found here shows that the arrival
    // gave it a clock again.
    EXPECT_TRUE(manager->GetAgent(rival)->IsDelaying());
}

TEST_F(RivalDecisions, TheRivalThinksTwoToFourSecondsBetweenRoomsAndLootsThem) {
    ASSERT_NE(rival, nullptr);
    ASSERT_TRUE(run->UseRealtimeMapAI());
    world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
    // A building without enemies: the rival only walks, thinks and loots.
    for (const auto& room : map->AllRoomMaps())
        if (room) room->SetRoomEnemiesEncounterSuppressed(true);
    std::vector<double> moves;
    RoomMap* last = rival->CurrRoom();
    const size_t visitedAtStart = rival->VisitedNodeMaps().size();
    double seconds = 0;
    // Up to 1200 frames of a sixtieth of a second each, or 20 seconds, ending early if the run no
    // longer has a rival.
    for (int frame = 0; frame < 60 * 20 && rival && run->AIInstance(); ++frame) {
        Frames(1);
        seconds += 1.0 / 60;
        if (rival->CurrRoom() != last) {
            last = rival->CurrRoom();
            moves.push_back(seconds);
        }
    }
    ASSERT_NE(run->AIInstance(), nullptr) << "the rival fell in its first rooms";
    // The loop below starts at index 2, so with fewer than three moves it would check nothing and
    // still pass.
    ASSERT_GE(moves.size(), 3u);
    // After its grace move a rival never leaves a room before it thought for at least the shortest time.
    for (size_t i = 2; i < moves.size(); ++i)
        EXPECT_GE(moves[i] - moves[i - 1], 2.0) << "move " << i;
    // Room changes alone could come from walking to and fro, so the rival must also have added at
    // least three rooms to those it has visited.
    EXPECT_GT(rival->VisitedNodeMaps().size(), visitedAtStart + 2);
    bool looted = false;
    for (const auto& visited : rival->VisitedNodeMaps())
        if (visited && visited->IsVisited && visited->RoomRunRewards().empty()) looted = true;
    EXPECT_TRUE(looted);
}

TEST_F(RivalDecisions, TheMapLogNamesEachKindOfSquad) {
    ASSERT_NE(rival, nullptr);
    auto& enemies = world.ActiveScene().CreateNode("Rats").Add<GroupUnit>();
    // A player squad that isn't the run's main player: its role must come from its type and not
    // from a comparison with that player.
    auto& stray = world.ActiveScene().CreateNode("Stray").Add<PlayerInstance>();
    EXPECT_EQ(RealtimeMapLog::GetActorRole(main), "Player");
    EXPECT_EQ(RealtimeMapLog::GetActorRole(rival), "AI Player");
    EXPECT_EQ(RealtimeMapLog::GetActorRole(&stray), "Player");
    // The actor's text is its role followed by the name of its node in brackets, while
    // GetActorRole gives the role alone.
    EXPECT_EQ(RealtimeMapLog::FormatActor(&enemies), "Room Enemy(Rats)");
    EXPECT_EQ(RealtimeMapLog::FormatActor(nullptr), "Unknown(null)");
    // The gameplay trace names them alike, by what each squad is: a rival that is not the run's current one (a
    // second rival, or one already beaten) is still an AI player.
    auto& otherRival = world.ActiveScene().CreateNode("Other rival").Add<AIController>();
    using marlow::GameplayEventTracker;
    EXPECT_EQ(GameplayEventTracker::GetActorRole(main), "Player");
    EXPECT_EQ(GameplayEventTracker::GetActorRole(rival), "AI Player");
    EXPECT_EQ(GameplayEventTracker::FormatActor(&otherRival), "AI Player(Other rival)");
    EXPECT_EQ(GameplayEventTracker::GetActorRole(&stray), "Player");
    EXPECT_EQ(GameplayEventTracker::FormatActor(&enemies), "Room Enemy(Rats)");
    EXPECT_EQ(GameplayEventTracker::GetActorRole(nullptr), "Unknown");
}

TEST_F(RivalDecisions, TheRunsEndStopsTheRivalsClock) {
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(manager, nullptr);
    RealtimeMapAIAgent* agent = manager->EnsureAgent(rival);
    ASSERT_NE(agent, nullptr);
    // Starts a delay on purpose, since the check after the extraction would prove nothing about an
    // agent that was idle anyway.
    agent->ScheduleThinkingAfterRoom(std::nullopt);
    ASSERT_TRUE(agent->IsDelaying());
    ASSERT_TRUE(run->CanPlayerExtract());
    run->TriggerPlayerExtract();
    // The agent must survive the end of the run as the same object, with just its delay cancelled.
    EXPECT_EQ(manager->GetAgent(rival), agent) << "paused, not dropped";
    EXPECT_FALSE(agent->IsDelaying()) << "no rival thinks on or walks once the run is over";
}

} // namespace
} // namespace marlow::testing
