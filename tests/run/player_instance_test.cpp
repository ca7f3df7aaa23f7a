#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "map/room_map.h"
#include "run/player_instance.h"

namespace {

TEST(PlayerInstance, VisitedRoomsKeepFirstVisitOrderWithoutDuplicates) {
    engine::World world;
    auto& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
    auto& a = world.ActiveScene().CreateNode("A").Add<marlow::RoomMap>();
    auto& b = world.ActiveScene().CreateNode("B").Add<marlow::RoomMap>();
    player.AssignVisitedRoomMap(&a);
    marlow::RoomMap* more[] = {&b, &a, nullptr, &b};
    player.AddListVisitedNodeMaps(more);
    ASSERT_EQ(player.VisitedNodeMaps().size(), 2u);
    EXPECT_EQ(player.VisitedNodeMaps()[0].Get(), &a);
    EXPECT_EQ(player.VisitedNodeMaps()[1].Get(), &b);
    EXPECT_FALSE(player.IsVisitedNodeMap(nullptr));
}

TEST(PlayerInstance, RestoredProgressIsNeverNegative) {
    engine::World world;
    auto& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
    player.RestoreRunProgress(-4, 3);
    EXPECT_EQ(player.CurrentTurnCount, 0);
    EXPECT_EQ(player.RescueMilestoneIndex, 3);
}

} // namespace
