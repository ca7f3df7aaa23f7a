// The boss on the map: its entry at a distance, hidden until reached, its chase and icon, and its return after a
// restart as strong as it entered.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../run/run_fixture.h"
#include "combat/stats/combat_stats.h"
#include "map/ai/boss_controller.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/templates/run_squad_templates.h"

namespace marlow::testing {
namespace {

// A run on a map without a boss room (such a room keeps the roaming boss away), due for the boss from turn one.
class BossOnTheMap : public RunFixture {
protected:
    BossOnTheMap() {
        run->bossPrefab = std::string(RunSquadTemplates::Boss);
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        main = run->MainPlayer();
        if (const auto& info = run->CurrMapInfor()) {
            info->BossFirstAppearTurn = 1;
            info->BossSpawnMinGraphDistance = 2;
            info->BossUnitId = "Enemy_Boss";
        }
    }
    ~BossOnTheMap() override {
        BuildingTimeRunState::SetIsActive(false);
        BuildingTimeMilestoneRunState::Clear();
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    BossController* Spawn() {
        main->CurrentTurnCount = 1;
        if (!run->TrySpawnBossFromMainTurnIfConfigured()) return nullptr;
        return dynamic_cast<BossController*>(run->BossInstance());
    }
    static int TimesListed(const RoomMap* room, const GroupUnit* group) {
        const auto groups = room->GroupsInNode();
        return static_cast<int>(std::count_if(groups.begin(), groups.end(),
                                              [&](const engine::Ref<GroupUnit>& g) { return g.Get() == group; }));
    }
    static bool Shown(const GroupUnit* group) {
        return group->Leader() && group->Leader()->IsMapGameplayVisualVisible();
    }
    static float MaxHealth(const GroupUnit* group) { return group->Leader()->Stats->Health.GetMaxValue(); }

    PlayerInstance* main = nullptr;
};

TEST_F(BossOnTheMap, EntersHiddenAtTheGivenDistanceOnceAndChasesAStrongerPlayer) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->CurrRoom(), nullptr);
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

TEST_F(BossOnTheMap, ComesBackAfterARestartAsStrongAsItEnteredDuringAMilestone) {
    BuildingTimeRunState::SetIsActive(true);
    BuildingTimeMilestoneRunState::RestoreForRun(0, 2.0f, {}, 0);
    BossController* boss = Spawn();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(run->BossSpawnEnemyStatMultiplier(), std::optional<float>(2.0f));
    const float health = MaxHealth(boss);
    const int roomId = boss->CurrRoom()->LayoutRoomId;
    // A later milestone raises the enemies, not the boss that is already out.
    BuildingTimeMilestoneRunState::RestoreForRun(1, 3.0f, {}, 0);
    InProgressRunSaveSystem::CaptureCheckpointCore();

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
    EXPECT_EQ(boss->CurrRoom(), run->MainPlayer()->CurrRoom());
    EXPECT_TRUE(boss->MapVisualsRevealedToMain());
    EXPECT_TRUE(Shown(boss));
    EXPECT_EQ(boss->TurnInitMove, 2);
    EXPECT_TRUE(boss->HasMoved());
}

} // namespace
} // namespace marlow::testing
