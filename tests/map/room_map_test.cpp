/*
 * Checks the plain state a room keeps: limits on its set-up values, its own copy of the rewards,
 * the squads inside it, and the division of its width into columns. Each test gets a fresh room,
 * writes through the setters and reads back through the public fields and queries. No map, run or
 * template is needed for any of this.
 */
#include <gtest/gtest.h>

#include "combat/battle/group_unit.h"
#include "engine/scene/scene.h"
#include "items/reward_data.h"
#include "map/room_map.h"

using marlow::RoomBattleDifficulty;
using marlow::RoomMap;

namespace {

class Room : public ::testing::Test {
protected:
    engine::World world;
    RoomMap& room = world.ActiveScene().CreateNode("Room").Add<RoomMap>();
    RoomMap& neighbour = world.ActiveScene().CreateNode("Neighbour").Add<RoomMap>();
};

TEST_F(Room, SetUpValuesOutsideTheirRangeAreClamped) {
    room.SetRoomPaletteIndex(-2);
    // The heal share is limited to 1, a full heal, and the rest time cannot go below 0 minutes.
    room.SetHealRoomMechanic(1.5f, -10);
    room.SetLayoutPowerMultiplier(-3);
    EXPECT_EQ(room.RoomPaletteIndex, 0);
    EXPECT_EQ(room.HealPercentOfMaxHp, 1.0f);
    EXPECT_EQ(room.HealRestDurationMinutes, 0);
    // The multiplier is read back through the value meant for saving, so a negative one does not
    // reach a save either.
    EXPECT_EQ(room.LayoutEnemyStatScaleForSave(), 0.0f);

    room.SetBattleDifficulty(RoomBattleDifficulty::Hard, 40);
    EXPECT_EQ(room.BattleDifficultyTargetHpLossPercent, 40);
    // Without a difficulty there is no HP loss to aim at.
    room.SetBattleDifficulty(RoomBattleDifficulty::None, 40);
    EXPECT_EQ(room.BattleDifficultyTargetHpLossPercent, 0);
}

TEST_F(Room, RunRewardsAreTheRoomsOwnCopies) {
    std::vector<marlow::RewardData> rolled(1);
    rolled[0].CodeReward = "Coin";
    rolled[0].RewardValue = 5;
    room.SetRunRewards(&rolled);
    ASSERT_EQ(room.RoomRunRewards().size(), 1u);
    // Changed after the hand-over: if the room still pointed into this vector, it would now report
    // 99.
    rolled[0].RewardValue = 99;
    EXPECT_EQ(room.RoomRunRewards()[0]->RewardValue, 5);
    EXPECT_EQ(room.RoomRunRewards()[0]->CodeReward, "Coin");

    // A null list is allowed and empties the rewards that were there.
    room.SetRunRewards(nullptr);
    EXPECT_FALSE(room.HasReward());
}

TEST_F(Room, ASquadCountsOnceAndTwoSquadsFillTheRoom) {
    auto& first = world.ActiveScene().CreateNode("First").Add<marlow::GroupUnit>();
    auto& second = world.ActiveScene().CreateNode("Second").Add<marlow::GroupUnit>();
    room.AssignPlayerInstance(&first);
    // Assigning a squad that is already inside must not take up the second place, or the room
    // would look full with one squad in it.
    room.AssignPlayerInstance(&first);
    EXPECT_EQ(room.GroupsInNode().size(), 1u);
    EXPECT_TRUE(room.IsNodeMapAvailable());
    room.AssignPlayerInstance(&second);
    EXPECT_FALSE(room.IsNodeMapAvailable());
    room.UnAssignPlayerInstance(&first);
    EXPECT_TRUE(room.IsNodeMapAvailable());
}

TEST_F(Room, CellBoundariesSplitTheBoxEvenlyAcrossItsSpan) {
    // Both end columns belong to the room, so 3 to 5 is three cells, each 6 / 3 = 2 wide. Local x
    // runs from -3 to 3, and the middle column's centre falls on 0.
    room.SetGridData(0, 3, 5);
    room.OuterWidthX = 6;
    EXPECT_FLOAT_EQ(room.CellWidthLocal(), 2);
    EXPECT_FLOAT_EQ(room.WestBoundaryLocalX(3), -3);
    EXPECT_FLOAT_EQ(room.GetCellCenterLocalX(4), 0);
    EXPECT_FLOAT_EQ(room.EastBoundaryLocalX(5), 3);
}

} // namespace
