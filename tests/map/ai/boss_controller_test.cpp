// The boss on the map: its entry at a distance, hidden until reached, its chase and icon, the rooms it walks
// through, its meeting with a rival, and its return after a restart as strong as it entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../../run/run_fixture.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_loader_so.h"
#include "foundation/player/game_resource.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/save/in_progress_run_save_data.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/templates/run_squad_templates.h"

namespace marlow::testing {
namespace {

// A run on a map without a boss room (such a room keeps the roaming boss away), due for the boss from turn one.
class BossOnTheMap : public RunFixture {
protected:
    BossOnTheMap() {
        world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
        run->bossPrefab = std::string(RunSquadTemplates::Boss);
        data->Energy = 100;
        PlayWithoutBossRoom();
    }
    // Without a boss unit when the building goes up, no room becomes the boss room; the roaming boss then gets its
    // unit and comes from turn one.
    void PlayWithoutBossRoom() {
        // The MapInfo stays shared with the run, so what is written to it after PlayInternal still
        // counts when the boss is due. Only the empty BossUnitId has to be in place before the
        // call.
        auto info = std::make_shared<MapInfo>();
        info->BossUnitId.clear();
        run->PlayInternal(Context("Chapter_Apartment", info));
        main = run->MainPlayer();
        // Turn 1 is the first that lets the boss in: Spawn sets the turn to exactly that, and a
        // turn count of 0 is still refused.
        info->BossFirstAppearTurn = 1;
        info->BossSpawnMinGraphDistance = 2;
        info->BossUnitId = "Enemy_Boss";
    }
    ~BossOnTheMap() override {
        // The clock and the milestones are static and outlive the fixture; left set, they could
        // scale the boss of the next test.
        BuildingTimeRunState::SetIsActive(false);
        BuildingTimeMilestoneRunState::Clear();
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    // Asks for the boss on turn 1 and gives nullptr when the run refuses or the boss is of another
    // type. It overwrites the turn count of the player in main, so main has to belong to the
    // current run.
    BossController* Spawn() {
        main->CurrentTurnCount = 1;
        if (!run->TrySpawnBossFromMainTurnIfConfigured()) return nullptr;
        return dynamic_cast<BossController*>(run->BossInstance());
    }
    // Counts instead of searching, so that a group listed twice in one room is told apart from one
    // listed properly: 1 is right, 0 means it is not there, 2 is a double entry.
    static int TimesListed(const RoomMap* room, const GroupUnit* group) {
        const auto groups = room->GroupsInNode();
        return static_cast<int>(std::count_if(groups.begin(), groups.end(),
                                              [&](const engine::Ref<GroupUnit>& g) { return g.Get() == group; }));
    }
    static bool Shown(const GroupUnit* group) {
        return group->Leader() && group->Leader()->IsMapGameplayVisualVisible();
    }
    static float MaxHealth(const GroupUnit* group) { return group->Leader()->Stats->Health.GetMaxValue(); }
    // A neighbour of the room other than the main player's.
    RoomMap* NeighbourOf(RoomMap* room) const {
        // Gives the first fit and skips empty links. A room whose only neighbour is the player's
        // room gives nullptr, so the result needs a check.
        for (const auto& ref : room->NeightBors())
            if (ref && ref.Get() != room && ref.Get() != main->CurrRoom()) return ref.Get();
        return nullptr;
    }
    // Game seconds pass until the condition holds; false when they ran out first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // At most 60 fixed frames a second: 20 seconds are 1200 frames. The condition is tested
        // before each frame, so one that already holds costs no time.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            world.Frame(1.0 / 60, false);
        return done();
    }

    // Belongs to the current run. After a return to the menu or a resume it has to be read again
    // from MainPlayer.
    PlayerInstance* main = nullptr;
};

// A boss whose fighter cannot be made does not stand in the building as an empty squad: it is taken back, and the
// run does not try it again.
TEST_F(BossOnTheMap, ABossWhoseFighterCannotBeMadeIsTakenBackAndNotTriedAgain) {
    run->CurrMapInfor()->BossUnitId = "NoSuchBoss";
    testsupport::AllowLoggedError("No unit found: NoSuchBoss");
    EXPECT_EQ(Spawn(), nullptr);
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[GamePlayManager] Failed to spawn boss unit 'NoSuchBoss'."));
    EXPECT_EQ(run->BossInstance(), nullptr);
    EXPECT_EQ(run->AIControllers().size(), 0u);
    EXPECT_EQ(run->AllPlayerInstances().size(), 1u) << "only the main squad plays";
    // A good id again, so the second refusal can come only from the try already being spent.
    run->CurrMapInfor()->BossUnitId = "Enemy_Boss";
    EXPECT_EQ(Spawn(), nullptr) << "the boss is tried once per run";
}

// Follows one boss from the refusal on turn 0 to the refusal of a second one. The chase is checked
// twice, because it depends on the follow switch and not on the player's strength.
TEST_F(BossOnTheMap, EntersHiddenAtTheGivenDistanceOnceAndChasesAStrongerPlayer) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->CurrRoom(), nullptr);
    // Turn 0 is below BossFirstAppearTurn. This refusal must not spend the run's one try, for
    // Spawn succeeds right after it.
    main->CurrentTurnCount = 0;
    EXPECT_FALSE(run->TrySpawnBossFromMainTurnIfConfigured()) << "not before its turn";
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->CurrRoom(), nullptr);
    int steps = -1;
    ASSERT_TRUE(map->TryGetShortestRoomGraphDistance(main->CurrRoom(), boss->CurrRoom(), steps));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(TimesListed(boss->CurrRoom(), boss), 1);
    EXPECT_FALSE(boss->MapVisualsRevealedToMain());
    EXPECT_FALSE(Shown(boss)) << "hidden until the player reaches it";
    run->RefreshNonMainAndStrayEnemyVisuals();
    EXPECT_FALSE(Shown(boss));
    EXPECT_TRUE(boss->CanShowIconNotify()) << "its icon shows across the building while the squad is hidden";
    EXPECT_EQ(run->BossSpawnEnemyStatMultiplier(), std::optional<float>(1.0f)) << "the clock is off";
    const auto& bots = run->AIControllers();
    EXPECT_TRUE(std::any_of(bots.begin(), bots.end(), [&](const auto& b) { return b.Get() == boss; }));

    main->Leader()->Stats->Health.SetBaseValue(MaxHealth(boss) * 100);
    EXPECT_TRUE(boss->CheckCanChasePlayer()) << "the boss never weighs powers";
    boss->SetFollowMainPlayer(false);
    EXPECT_FALSE(boss->CheckCanChasePlayer());

    main->CurrentTurnCount = 5;
    EXPECT_FALSE(run->TrySpawnBossFromMainTurnIfConfigured()) << "one boss a run";
}

// The default MapInfo is passed as it is, without clearing BossUnitId first, and the building then
// gets a boss room. That room takes the place of the roaming boss.
TEST_F(BossOnTheMap, ABuildingWithABossRoomNeverSendsIt) {
    EXPECT_FALSE(BossRoomRunState::IsActive());
    run->ReturnToMainMenu();
    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    // The player of the ended run no longer counts; the turn has to be set on the new one.
    main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(BossRoomRunState::IsActive()) << "the boss waits in its room";
    main->CurrentTurnCount = 500;
    EXPECT_FALSE(run->TrySpawnBossFromMainTurnIfConfigured());
    EXPECT_EQ(run->BossInstance(), nullptr);
}

// SetCurrRoom keeps the rooms' group lists in step by itself: it takes the boss out of the old
// room and lists it in the new one. The second half turns the reveal on and off again and checks
// that drawing follows it.
TEST_F(BossOnTheMap, KeepsTheRoomListsItselfAndShowsOnceRevealed) {
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    RoomMap* first = boss->CurrRoom();
    boss->SetCurrRoom(first);
    EXPECT_EQ(TimesListed(first, boss), 1) << "the same room again lists it once";
    RoomMap* next = nullptr;
    for (const auto& ref : first->NeightBors())
        if (ref && ref.Get() != main->CurrRoom()) next = ref.Get();
    ASSERT_NE(next, nullptr);
    boss->SetCurrRoom(next);
    EXPECT_EQ(TimesListed(first, boss), 0);
    EXPECT_EQ(TimesListed(next, boss), 1);

    boss->RevealMapVisualsToMain();
    EXPECT_TRUE(boss->MapVisualsRevealedToMain());
    EXPECT_TRUE(Shown(boss));
    run->RefreshNonMainAndStrayEnemyVisuals();
    EXPECT_TRUE(Shown(boss)) << "the visibility refresh keeps a revealed boss shown";
    boss->HideBossMapVisualsUntilRevealed();
    EXPECT_FALSE(Shown(boss));

    // In the player's room the icon goes: the squads meet.
    boss->SetCurrRoom(main->CurrRoom());
    EXPECT_FALSE(boss->CanShowIconNotify());
}

// Every way the main player reaches the boss shows it; the player walking elsewhere does not.
struct RevealCase {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores only and
    // must not repeat.
    const char* name;
    bool revealed;
    // A plain function pointer: the lambdas can capture nothing, so all they need comes in as
    // arguments.
    void (*reach)(GamePlayManager& run, PlayerInstance& main, BossController& boss, RoomMap& elsewhere);
};

class BossReveal : public BossOnTheMap, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(BossReveal, ShowsTheBossOnlyOnceThePlayerReachesIt) {
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    RoomMap* elsewhere = NeighbourOf(main->CurrRoom());
    ASSERT_NE(elsewhere, nullptr);
    // The player's neighbour could be the very room of the boss, and walking there would then
    // count as reaching it. The boss is moved on to a room that is neither this one nor the
    // player's.
    if (elsewhere == boss->CurrRoom()) boss->SetCurrRoom(NeighbourOf(elsewhere));
    ASSERT_NE(boss->CurrRoom(), elsewhere);
    ASSERT_FALSE(Shown(boss));
    GetParam().reach(*run, *main, *boss, *elsewhere);
    // The refresh comes between the event and the checks, so a reveal has to survive it and a
    // hidden boss must not slip through.
    run->RefreshNonMainAndStrayEnemyVisuals();
    EXPECT_EQ(boss->MapVisualsRevealedToMain(), GetParam().revealed);
    EXPECT_EQ(Shown(boss), GetParam().revealed);
}

// The first six cases each use one way of meeting, alone, so that none can lean on another. The
// last two make the full walk of gate, room change and entry into a third room and must reveal
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, BossReveal,
    ::testing::Values(RevealCase{"PlayerCrossesIntoItsRoom", true,
                                 [](GamePlayManager& run, PlayerInstance& main, BossController& boss, RoomMap&) {
                                     // The gate is raised before the room changes: at this point
                                     // the player still stands in its old room, and that is
                                     // already enough.
                                     run.RaiseRoomEnterGate(&main, main.CurrRoom(), boss.CurrRoom());
                                 }},
                      RevealCase{"PlayerArrivesInItsRoom", true,
                                 [](GamePlayManager& run, PlayerInstance& main, BossController& boss, RoomMap&) {
                                     main.SetCurrRoom(boss.CurrRoom());
                                     run.EnterNode(&main, boss.CurrRoom());
                                 }},
                      RevealCase{"PlayerIsPutInItsRoom", true,
                                 [](GamePlayManager& run, PlayerInstance& main, BossController& boss, RoomMap&) {
                                     run.ApplyRoomProgress(&main, boss.CurrRoom());
                                 }},
                      RevealCase{"ItCrossesIntoThePlayersRoom", true,
                                 [](GamePlayManager& run, PlayerInstance& main, BossController& boss, RoomMap&) {
                                     run.RaiseRoomEnterGate(&boss, boss.CurrRoom(), main.CurrRoom());
                                 }},
                      RevealCase{"ItArrivesInThePlayersRoom", true,
                                 [](GamePlayManager& run, PlayerInstance& main, BossController& boss, RoomMap&) {
                                     boss.SetCurrRoom(main.CurrRoom());
                                     run.EnterNode(&boss, main.CurrRoom());
                                 }},
                      RevealCase{"ABattleShowsItsSides", true,
                                 [](GamePlayManager& run, PlayerInstance&, BossController& boss, RoomMap&) {
                                     run.RevealBattleParticipantGroup(&boss);
                                 }},
                      RevealCase{"PlayerWalksElsewhere", false,
                                 [](GamePlayManager& run, PlayerInstance& main, BossController&, RoomMap& elsewhere) {
                                     run.RaiseRoomEnterGate(&main, main.CurrRoom(), &elsewhere);
                                     main.SetCurrRoom(&elsewhere);
                                     run.EnterNode(&main, &elsewhere);
                                 }},
                      RevealCase{"ItWalksElsewhere", false,
                                 [](GamePlayManager& run, PlayerInstance&, BossController& boss, RoomMap& elsewhere) {
                                     run.RaiseRoomEnterGate(&boss, boss.CurrRoom(), &elsewhere);
                                     boss.SetCurrRoom(&elsewhere);
                                     run.EnterNode(&boss, &elsewhere);
                                 }}),
    [](const ::testing::TestParamInfo<RevealCase>& info) { return std::string(info.param.name); });

// The walk is made by hand as gate, SetCurrRoom, RaiseRoomEnterState. The gate shuts the room's
// enemies off before the boss stands among them, and leaving for the next room gives them back to
// the player.
TEST_F(BossOnTheMap, TheRoomsItWalksThroughKeepTheirEnemiesOutOfItsWayAndStayUnvisited) {
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    RoomMap* from = boss->CurrRoom();
    RoomMap* room = NeighbourOf(from);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->TrySpawnBuildingTimeMilestoneRespawn({{"Enemy_Apartment_Rat", 1}}, {}, 1));
    // Cleared after the spawn, so a visited room at the end could only be the boss's doing.
    room->SetIsVisited(false);
    GroupUnit* enemies = room->TryGetLayoutEnemyGroup();
    ASSERT_NE(enemies, nullptr);
    BossController* found = nullptr;
    EXPECT_FALSE(room->TryGetBossControllerInNode(found));

    run->RaiseRoomEnterGate(boss, from, room);
    EXPECT_TRUE(room->RoomEnemiesEncounterSuppressed) << "enemies do not fight a boss walking through";
    boss->SetCurrRoom(room);
    run->RaiseRoomEnterState(boss, room);
    EXPECT_TRUE(room->TryGetBossControllerInNode(found));
    EXPECT_EQ(found, boss);
    GroupUnit* opponent = nullptr;
    // The enemies are still in the room; it is the boss asking that makes the answer no. The same
    // question for the main player finds them at the end.
    EXPECT_FALSE(room->TryGetOpponent(boss, opponent)) << "the boss never fights a room's own enemies";
    EXPECT_FALSE(room->IsVisited) << "the boss takes nothing and leaves the room as it was";
    EXPECT_EQ(BattleTurnBaseManager::Instance()->ActiveBattleCount(), 0);
    run->RefreshNonMainAndStrayEnemyVisuals();
    EXPECT_FALSE(Shown(enemies)) << "enemies beside the boss are never shown";

    RoomMap* next = NeighbourOf(room);
    ASSERT_NE(next, nullptr);
    run->RaiseRoomEnterGate(boss, room, next);
    boss->SetCurrRoom(next);
    EXPECT_FALSE(room->RoomEnemiesEncounterSuppressed) << "they are back once it has left";
    EXPECT_TRUE(room->TryGetOpponent(main, opponent));
    EXPECT_EQ(opponent, enemies);
}

// No step is made by hand here: the frames alone drive the boss's agent. Two rooms at no more than
// 4 seconds each take 8, so the 20 seconds allowed leave room, and the fight then gets 2 more to
// begin.
TEST_F(BossOnTheMap, ItComesForThePlayerOnItsOwnClockAndItsArrivalStartsTheFight) {
    RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance();
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(ai->UseRealtimeMapAI());
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(ai->GetAgent(boss), nullptr) << "the boss thinks on its own clock";
    main->Leader()->Stats->Health.SetBaseValue(MaxHealth(boss) * 100);
    main->Leader()->Stats->ResetMaxHealth();
    EXPECT_TRUE(boss->CanShowIconNotify());
    EXPECT_FALSE(Shown(boss));
    // Two rooms, each after 2 to 4 seconds of thought.
    ASSERT_TRUE(RunUntil([&] { return boss->CurrRoom() == main->CurrRoom(); }, 20));
    EXPECT_TRUE(boss->MapVisualsRevealedToMain()) << "seen once it stands beside the squad";
    EXPECT_TRUE(Shown(boss));
    ASSERT_TRUE(RunUntil([&] { return run->AreCombatantsEngaged(main, boss); }, 2)) << "its arrival starts the fight";
    EXPECT_FALSE(boss->CanShowIconNotify()) << "no icon while the two fight";
}

// Both squads are put into one room by hand and the encounter is started directly. The boss wins
// without a battle, the rival leaves the run, and its 40 coins become a reward in the room.
TEST_F(BossOnTheMap, MeetingTheRivalDefeatsItWithoutABattleAndLeavesItsCoinsInTheRoom) {
    run->aiPrefab = std::string(RunSquadTemplates::Rival);
    ASSERT_TRUE(run->SpawnBotPlayer(0));
    auto* rival = dynamic_cast<AIController*>(run->AIInstance());
    ASSERT_NE(rival, nullptr);
    // Off its clock, the rival moves only when the test moves it; the same goes for the boss
    // below.
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->UnregisterAI(rival);
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->UnregisterAI(boss);
    RoomMap* room = boss->CurrRoom();
    rival->AssignVisitedRoomMap(room);
    rival->SetCurrRoom(room);
    rival->TotalGold->Value = 40;
    const size_t rewardsBefore = room->RoomRunRewards().size();

    run->StartRoomEncounterCombat(rival, boss);
    EXPECT_EQ(BattleTurnBaseManager::Instance()->ActiveBattleCount(), 0) << "no battle runs";
    EXPECT_EQ(run->AIInstance(), nullptr);
    // The rival has left the run by now; its pointer is only compared as an address and must not
    // be followed.
    EXPECT_EQ(TimesListed(room, rival), 0);
    EXPECT_EQ(run->BossInstance(), boss);
    EXPECT_EQ(TimesListed(room, boss), 1);
    ASSERT_EQ(room->RoomRunRewards().size(), rewardsBefore + 1);
    EXPECT_EQ(room->RoomRunRewards().back()->CodeReward, "Coin");
    EXPECT_FLOAT_EQ(room->RoomRunRewards().back()->RewardValue, 40);
    EXPECT_FALSE(room->IsRoomHasBattle);
}

// The one try per run survives the boss's death but not the end of the run. The second half covers
// both endings: a run whose boss was beaten and one left with its boss alive.
TEST_F(BossOnTheMap, ABeatenBossIsGoneForGoodAndANewRunStartsWithoutTheLastRunsBoss) {
    BossController* beaten = Spawn();
    ASSERT_NE(beaten, nullptr);
    beaten->SetGroupUnitState(StateGroupUnit::Dead);
    beaten->RemoveGroupUnit();
    EXPECT_EQ(run->BossInstance(), nullptr);
    const auto save = run->CaptureInProgressRun();
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->BossPlayer) << "a restart does not bring it back";
    EXPECT_FALSE(run->TrySpawnBossFromMainTurnIfConfigured()) << "one boss a run";

    run->ReturnToMainMenu();
    PlayWithoutBossRoom();
    ASSERT_NE(Spawn(), nullptr);
    run->ReturnToMainMenu();
    EXPECT_EQ(run->BossInstance(), nullptr) << "the boss went back to the pool with its run";
    PlayWithoutBossRoom();
    ASSERT_TRUE(run->IsPlaying());
    EXPECT_NE(Spawn(), nullptr) << "the next run gets its own boss";
}

// Two multipliers must stay apart: 2 is what the boss entered with, 3 is what enemies get later.
// The save has to carry both, and the boss must come back with 2.
TEST_F(BossOnTheMap, ComesBackAfterARestartAsStrongAsItEnteredDuringAMilestone) {
    BuildingTimeRunState::SetIsActive(true);
    // Set before Spawn, because the boss takes its multiplier at the moment it enters.
    BuildingTimeMilestoneRunState::RestoreForRun(0, 2.0f, {}, 0);
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(run->BossSpawnEnemyStatMultiplier(), std::optional<float>(2.0f));
    // Health and room id are kept as plain values, because the boss and its room are fetched anew
    // after each resume.
    const float health = MaxHealth(boss);
    const int roomId = boss->CurrRoom()->LayoutRoomId;
    // A later milestone raises the enemies, not the boss that is already out.
    BuildingTimeMilestoneRunState::RestoreForRun(1, 3.0f, {}, 0);
    InProgressRunSaveSystem::CaptureCheckpointCore();

    // Twice, because a multiplier applied again on each resume would add up: health at 2 times
    // would come back at 4 times, then at 8.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        run->ReturnToMainMenuKeepUnfinishedRun();
        ASSERT_TRUE(InProgressRunSaveSystem::HasUnfinishedRun());
        InProgressRunSaveSystem::ResumeSavedRun();
        ASSERT_TRUE(run->IsPlaying());
        boss = dynamic_cast<BossController*>(run->BossInstance());
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(boss->CurrRoom(), nullptr);
        EXPECT_EQ(boss->CurrRoom()->LayoutRoomId, roomId);
        EXPECT_FLOAT_EQ(MaxHealth(boss), health);
        EXPECT_EQ(run->BossSpawnEnemyStatMultiplier(), std::optional<float>(2.0f));
        EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier(), 3.0f);
        EXPECT_FALSE(Shown(boss)) << "a restored boss away from the player stays hidden";
        main = run->MainPlayer();
        main->CurrentTurnCount = 9;
        EXPECT_FALSE(run->TrySpawnBossFromMainTurnIfConfigured()) << "no second boss after the restart";
    }
}

// A saved boss whose unit can no longer be made is left out of the resumed run, with an error: no squad without a
// fighter walks the building as the boss, and the run goes on.
TEST_F(BossOnTheMap, ABossWhoseUnitCannotBeMadeAgainIsLeftOutOfTheResumedRun) {
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->Leader(), nullptr);
    const std::string unitId = boss->Leader()->UnitID;
    InProgressRunSaveSystem::CaptureCheckpointCore();
    run->ReturnToMainMenuKeepUnfinishedRun();
    // Erased between the save and the resume: the save still names the unit, but it can no longer
    // be made. A count of 1 shows it was there to begin with.
    ASSERT_EQ(UnitLoaderSO::Instance().dicAgent.erase(unitId), 1u);
    InProgressRunSaveSystem::ResumeSavedRun();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "UnitLoaderSO: No unit found: " + unitId));
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "ResumeInProgressRun: the boss unit could not be spawned."));
    ASSERT_TRUE(run->IsPlaying());
    ASSERT_NE(run->MainPlayer(), nullptr);
    EXPECT_EQ(run->BossInstance(), nullptr);
    for (const auto& controller : run->AIControllers())
        EXPECT_EQ(dynamic_cast<BossController*>(controller.Get()), nullptr);
}

// The counterpart to the boss restored out of sight: here the save puts both in one room, and
// nothing in the test reveals the boss after the resume.
TEST_F(BossOnTheMap, ARestoredBossInThePlayersRoomIsVisibleAtOnceAndKeepsItsTurnState) {
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    boss->SetCurrRoom(main->CurrRoom());
    boss->SetTurnInitMove(2);
    boss->SetHasMoved(true);
    InProgressRunSaveSystem::CaptureCheckpointCore();
    run->ReturnToMainMenuKeepUnfinishedRun();
    InProgressRunSaveSystem::ResumeSavedRun();
    ASSERT_TRUE(run->IsPlaying());
    boss = dynamic_cast<BossController*>(run->BossInstance());
    ASSERT_NE(boss, nullptr);
    // Compared with the resumed run's player, as main still points to the one from before.
    EXPECT_EQ(boss->CurrRoom(), run->MainPlayer()->CurrRoom());
    EXPECT_TRUE(boss->MapVisualsRevealedToMain());
    EXPECT_TRUE(Shown(boss));
    EXPECT_EQ(boss->TurnInitMove, 2);
    EXPECT_TRUE(boss->HasMoved());
}

} // namespace
} // namespace marlow::testing
