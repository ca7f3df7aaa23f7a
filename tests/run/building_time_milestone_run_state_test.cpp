// The clock's milestones in a run: when they fire, how much stronger they make the enemies, and where cleared rooms
// fill with enemies again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "foundation/config/config_manager.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run_fixture.h"

namespace marlow {
namespace {

// The respawn chance defaults to 0, so a milestone only changes enemy stats unless a test asks for
// more.
std::shared_ptr<BuildingTimeMilestoneEntry> At(int hour, int minute, float factor, float respawnChance = 0) {
    auto entry = std::make_shared<BuildingTimeMilestoneEntry>();
    entry->Hour = hour;
    entry->Minute = minute;
    entry->EnemyStatMultiplier = factor;
    entry->RoomRespawnChance = respawnChance;
    return entry;
}

// Plays a real run and keeps the player's spawn room as doorRoom, the room in which each simulated
// step arrives. Tests call Use to restart the clock and the milestones, then walk with Step or
// StepsToNextMilestone.
class Milestones : public testing::RunFixture {
protected:
    Milestones() {
        data->Energy = 100;
        mapInfo = std::make_shared<MapInfo>();
        // Any pool will do, so the first is taken. The check keeps begin() from being read on an
        // empty map; the ID then stays empty, and the respawn test asserts that it is not.
        if (!ConfigManager::PoolGenEnemyConfig().empty())
            mapInfo->GenerateEnemyID = ConfigManager::PoolGenEnemyConfig().begin()->first;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        doorRoom = SpawnRoom();
    }
    ~Milestones() override {
        // The config and the milestone state are static and would otherwise carry over into the
        // next test.
        ConfigManager::SetBuildingTimeConfig(nullptr);
        BuildingTimeMilestoneRunState::Clear();
    }
    // The run starts again on the clock with these milestones.
    void Use(std::vector<std::shared_ptr<BuildingTimeMilestoneEntry>> milestones) {
        auto config = std::make_shared<BuildingTimeConfig>();
        config->Milestones = std::move(milestones);
        // The config goes in before both starts, so that the clock and the milestone state begin
        // from the same settings.
        ConfigManager::SetBuildingTimeConfig(config);
        BuildingTimeRunState::InitForRun();
        BuildingTimeMilestoneRunState::InitForRun(1234);
    }
    // One room segment walked, then the arrival: true when a milestone fired.
    bool Step() {
        // The clock moves before the arrival is checked, so a 06:10 milestone fires on the first
        // step from 06:00.
        BuildingTimeRunState::AdvanceOneTimeUnit();
        return BuildingTimeMilestoneRunState::TryTriggerMilestoneOnArrivalForInstantPath(doorRoom, run);
    }
    // The segments walked until a milestone fired, or -1 within a day.
    int StepsToNextMilestone() {
        // 144 segments of ten minutes make 1440 minutes, one full day. The walk stops at the step
        // that fired, so the next call counts from that milestone and not from the entry.
        for (int steps = 1; steps <= 144; ++steps)
            if (Step()) return steps;
        return -1;
    }
    std::vector<RoomMap*> OtherRooms() const {
        std::vector<RoomMap*> rooms;
        for (const auto& ref : map->AllRoomMaps())
            if (RoomMap* room = ref.Get(); room && room != doorRoom) rooms.push_back(room);
        return rooms;
    }
    // Gives the base maximum health of the first agent with stats in the room's layout group. 0
    // means that there is no room, no group or no such agent, which is why callers assert a value
    // above 0 before comparing.
    static float FirstEnemyMaxHp(RoomMap* room) {
        GroupUnit* squad = room ? room->TryGetLayoutEnemyGroup() : nullptr;
        if (!squad) return 0;
        for (const auto& member : squad->ListUnits())
            if (auto* agent = dynamic_cast<Agent*>(member.Get()); agent && agent->Stats)
                return agent->Stats->Health.BaseValue();
        return 0;
    }

    std::shared_ptr<MapInfo> mapInfo;
};

TEST_F(Milestones, TheyFireInClockOrderFromTheEntryTimeAndMultiplyTheirFactors) {
    ASSERT_NE(doorRoom, nullptr);
    // The later milestone is listed first on purpose: the firing order must come from the clock
    // and not from the list.
    Use({At(8, 0, 2), At(7, 0, 1.5f)});
    EXPECT_EQ(StepsToNextMilestone(), 6) << "07:00 comes first, on the arrival after the sixth segment";
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier(), 1.5f);
    EXPECT_EQ(StepsToNextMilestone(), 6) << "then 08:00, six segments later";
    // The factors multiply: 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier(), 3);
    EXPECT_EQ(BuildingTimeMilestoneRunState::GetNextMilestoneIndexForSave(), 2);
    EXPECT_EQ(StepsToNextMilestone(), -1) << "each fires once";

    // A run from 06:00 fires a 02:00 milestone after a 23:00 one.
    Use({At(2, 0, 2), At(23, 0, 1)});
    // 06:00 to 23:00 is 1020 minutes, or 102 segments; 23:00 to 02:00 is another 180, or 18.
    // Sorted by plain time of day, 02:00 would wrongly come first.
    EXPECT_EQ(StepsToNextMilestone(), 102);
    EXPECT_EQ(StepsToNextMilestone(), 18);
}

TEST_F(Milestones, OneOffTheStepGridNeverFiresAndHoldsBackTheLaterOnes) {
    ASSERT_NE(doorRoom, nullptr);
    // The clock goes from 06:00 to 06:10 and never reads 06:05. Only the next pending milestone is
    // considered, so 07:00 waits behind it and the index stays 0.
    Use({At(6, 5, 2), At(7, 0, 2)});
    EXPECT_EQ(StepsToNextMilestone(), -1);
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier(), 1);
    EXPECT_EQ(BuildingTimeMilestoneRunState::GetNextMilestoneIndexForSave(), 0);
}

TEST_F(Milestones, EnemiesOnTheMapGrowAndEnemiesSpawnedLaterStartStronger) {
    ASSERT_NE(doorRoom, nullptr);
    // Two rooms with enemies: one spawned before the milestone, one after.
    std::vector<RoomMap*> withEnemies;
    for (RoomMap* room : OtherRooms())
        if (!room->RoomRunEnemies().empty() && !room->HasLayoutEnemiesSpawned() && !room->IsEventRoom())
            withEnemies.push_back(room);
    ASSERT_GE(withEnemies.size(), 2u);
    RoomMap* before = withEnemies[0];
    RoomMap* after = withEnemies[1];
    // Spawned before the milestone fires, this group gives the health to compare with.
    before->TrySpawnLayoutRoomEnemiesOnce(doorRoom, run->MainPlayer());
    const float hpBefore = FirstEnemyMaxHp(before);
    ASSERT_GT(hpBefore, 0);

    Use({At(6, 10, 2)});
    ASSERT_TRUE(Step());
    // The living enemies are scaled in place; the room is not spawned again.
    EXPECT_FLOAT_EQ(FirstEnemyMaxHp(before), hpBefore * 2);

    after->TrySpawnLayoutRoomEnemiesOnce(doorRoom, run->MainPlayer());
    const float hpAfter = FirstEnemyMaxHp(after);
    // The same enemy spawned at the room's own scale, without the milestone.
    GroupUnit* squad = after->TryGetLayoutEnemyGroup();
    ASSERT_NE(squad, nullptr);
    auto* first = dynamic_cast<Agent*>(squad->ListUnits().front().Get());
    ASSERT_NE(first, nullptr);
    // The rooms may hold different enemies at different scales, so hpBefore is no measure for the
    // second room. The same unit is spawned at this room's base scale, which leaves the milestone
    // factor out; the room's own enemy must have twice its health.
    auto* plain =
        UnitManager::SpawnAgent<UnitBase>(first->UnitID, glm::vec3(0), nullptr, after->ResolveBaseEnemyStatScale());
    auto* plainAgent = dynamic_cast<Agent*>(plain);
    ASSERT_NE(plainAgent, nullptr);
    EXPECT_FLOAT_EQ(hpAfter, plainAgent->Stats->Health.BaseValue() * 2);
}

TEST_F(Milestones, ClearedRoomsFillAgainOnceAndTheArrivalRoomNever) {
    ASSERT_NE(doorRoom, nullptr);
    ASSERT_FALSE(mapInfo->GenerateEnemyID.empty()) << "the run needs an enemy pool";
    std::vector<RoomMap*> cleared;
    // The checks below match rooms by layout id, so rooms with a negative id are left out, as are
    // event rooms, heal rooms and rooms whose encounter is suppressed.
    for (RoomMap* room : OtherRooms())
        if (!room->IsEventRoom() && !room->IsHealRoom && !room->RoomEnemiesEncounterSuppressed &&
            room->LayoutRoomId >= 0) {
            run->MarkMainPlayerRoomCompletedForRunEnd(room);
            cleared.push_back(room);
        }
    // The arrival room is marked as completed too, so its absence from the respawns can't be put
    // down to its never having been cleared.
    run->MarkMainPlayerRoomCompletedForRunEnd(doorRoom);
    ASSERT_FALSE(cleared.empty());

    // A chance of 1 takes luck out of the respawn, and a factor of 1 leaves the enemy stats as
    // they are.
    Use({At(6, 10, 1, 1), At(6, 20, 1, 1)});
    ASSERT_TRUE(Step());
    const std::vector<int32_t> respawned = BuildingTimeMilestoneRunState::CopyRoomsWithLiveMilestoneRespawnForSave();
    ASSERT_FALSE(respawned.empty());
    EXPECT_EQ(std::count(respawned.begin(), respawned.end(), doorRoom->LayoutRoomId), 0);
    std::vector<size_t> groups;
    for (RoomMap* room : cleared) {
        const bool listed = std::count(respawned.begin(), respawned.end(), room->LayoutRoomId) > 0;
        // Not every cleared room has to be listed, but the list and the rooms with living groups
        // must agree.
        EXPECT_EQ(listed, room->RoomHasLivingEnemyGroup()) << room->LayoutRoomId;
        if (listed) {
            EXPECT_TRUE(room->IsMilestoneTimeRespawnEncounter());
            EXPECT_FALSE(room->HasReward()) << "a respawn brings no loot";
            // The threat sign depends on the fog: it is on just where the room can be seen through
            // it.
            EXPECT_EQ(room->MilestoneThreatEmoticonActive(), room->IsPassedThroughFogVisible());
        }
        // Pushed for every cleared room, listed or not, so that groups[i] belongs to cleared[i] in
        // the loop after the second milestone.
        groups.push_back(room->GroupsInNode().size());
    }

    // The second milestone finds the respawned groups alive: those rooms get no second group.
    ASSERT_TRUE(Step());
    for (size_t i = 0; i < cleared.size(); ++i)
        if (std::count(respawned.begin(), respawned.end(), cleared[i]->LayoutRoomId) > 0)
            EXPECT_EQ(cleared[i]->GroupsInNode().size(), groups[i]) << cleared[i]->LayoutRoomId;

    // Cleared again, a room leaves the set and drops its threat.
    RoomMap* first = map->FindRoomByLayoutId(respawned.front());
    ASSERT_NE(first, nullptr);
    // Reports the completion directly, without a fight, so what follows comes from this call
    // alone.
    BuildingTimeMilestoneRunState::OnMainPlayerCompletedRoom(first);
    const auto left = BuildingTimeMilestoneRunState::CopyRoomsWithLiveMilestoneRespawnForSave();
    EXPECT_EQ(std::count(left.begin(), left.end(), first->LayoutRoomId), 0);
    EXPECT_FALSE(first->MilestoneThreatEmoticonActive());
    EXPECT_FALSE(first->IsMilestoneTimeRespawnEncounter());
}

TEST_F(Milestones, AResumeRestartsTheRespawnStreamFromTheMilestonesFired) {
    ASSERT_NE(doorRoom, nullptr);
    Use({At(7, 0, 2), At(8, 0, 2)});
    // Restores a run with the first milestone behind it, a factor of 2 and two rooms holding live
    // respawns.
    BuildingTimeMilestoneRunState::RestoreForRun(1, 2, {5, 9}, 1234);
    EXPECT_EQ(BuildingTimeMilestoneRunState::GetNextMilestoneIndexForSave(), 1);
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier(), 2);
    EXPECT_EQ(BuildingTimeMilestoneRunState::CopyRoomsWithLiveMilestoneRespawnForSave(), (std::vector<int32_t>{5, 9}));
    // Bad saved values read as a fresh run's.
    BuildingTimeMilestoneRunState::RestoreForRun(-3, 0, {}, 1234);
    // The index -3 becomes 0 and the factor 0 becomes 1; a factor of 0 kept as it is would
    // multiply enemy stats down to nothing.
    EXPECT_EQ(BuildingTimeMilestoneRunState::GetNextMilestoneIndexForSave(), 0);
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier(), 1);
    // The restored run fires the next milestone at its time.
    BuildingTimeMilestoneRunState::RestoreForRun(1, 2, {}, 1234);
    // Restoring the milestones leaves the clock at 06:00. 07:00 counts as fired, so the next is
    // 08:00, 120 minutes or 12 segments away, and its factor makes 2 * 2 = 4.
    EXPECT_EQ(StepsToNextMilestone(), 12);
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier(), 4);
}

TEST_F(Milestones, ARestLandsOnAMilestoneInsideItsWindow) {
    Use({At(7, 5, 2)});
    float unwrapped = 0;
    // 07:05 is minute 425, inside 400 to 430, so a rest can reach a milestone that lies off the
    // ten-minute grid. The window up to 420 ends five minutes short of it.
    EXPECT_TRUE(BuildingTimeMilestoneRunState::TryGetPendingMilestoneInRestWindow(400, 430, unwrapped));
    EXPECT_FLOAT_EQ(unwrapped, 425);
    EXPECT_FALSE(BuildingTimeMilestoneRunState::TryGetPendingMilestoneInRestWindow(360, 420, unwrapped));
    // After midnight of the raw clock the milestone is the next day's.
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::UnwrapMilestoneAtOrAfter(1500, 425), 1440 + 425);
    EXPECT_FLOAT_EQ(BuildingTimeMilestoneRunState::UnwrapMilestoneAtOrAfter(430, 425), 1440 + 425);
}

} // namespace
} // namespace marlow
