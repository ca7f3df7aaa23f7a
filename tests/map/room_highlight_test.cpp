/*
 * Checks how the map marks the rooms a player can go to next: which rooms glow, where the entry
 * arrow sits on a room's preview and which way it points. The fixture keeps one map manager and
 * one player in a small world, and each of its tests adds rooms to it. Links, gates, the current
 * room and the visited rooms have to be set before the map is asked, because its answers come from
 * them. The last two tests build their own world to look at the arrow component alone and at the
 * objects a run is made of.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/ui_room_reachable_entry_arrow.h"
#include "platform/resource_store.h"
#include "run/player_instance.h"
#include "run/run_scene.h"

using marlow::MapManager;
using marlow::RoomMap;

namespace {

// Rooms 4 x 2 world units with a selection sprite the size of the room, linked both ways where told.
class Frontier : public ::testing::Test {
protected:
    // Grid cell and world position are passed separately and nothing here ties them together, so
    // callers must keep them consistent. A room spans two columns over 4 units, so column 2
    // belongs at x = 4, and one row is 2 units high, so row 1 belongs at y = 2.
    RoomMap& MakeRoom(const char* name, int row, int col, glm::vec3 at) {
        engine::Node& node = world.ActiveScene().CreateNode(name);
        node.SetWorldPosition(at);
        auto& room = node.Add<RoomMap>();
        room.SetGridData(row, col, col + 1);
        room.OuterWidthX = 4;
        room.OuterHeightY = 2;
        engine::Node& select = node.AddChild("Select");
        select.SetLocalScale({4, 2, 1});
        select.Add<engine::SpriteRenderer>();
        room.selectSpriteRenderer = engine::Ref<engine::Node>(&select);
        return room;
    }
    static void Link(RoomMap& a, RoomMap& b) {
        a.NeightBors().emplace_back(&b);
        b.NeightBors().emplace_back(&a);
    }
    // Asks for the arrow on the way from the player's current room into the target, so SetCurrRoom
    // must have been called first.
    bool Arrow(RoomMap& target, glm::vec3& position, float& rotation) {
        return map.TryResolveReachablePreviewEntryArrow(&player, player.CurrRoom(), &target, position, rotation);
    }

    // The world must stay declared before the map and the player: members are initialised in this
    // order, and both references are to components created inside it.
    engine::World world;
    MapManager& map = world.ActiveScene().CreateNode("Map").Add<MapManager>();
    marlow::PlayerInstance& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
};

TEST_F(Frontier, OnlyUnvisitedRoomsNextToAVisitedOneGlow) {
    RoomMap& hall = MakeRoom("Hall", 0, 0, {0, 0, 0});
    RoomMap& kitchen = MakeRoom("Kitchen", 0, 2, {4, 0, 0});
    RoomMap& attic = MakeRoom("Attic", 0, 4, {8, 0, 0});
    Link(hall, kitchen);
    Link(kitchen, attic);
    player.SetCurrRoom(&hall);
    player.AssignVisitedRoomMap(&hall);
    EXPECT_FALSE(map.IsUnvisitedRoomOnFrontier(&player, &hall)); // visited
    EXPECT_TRUE(map.IsUnvisitedRoomOnFrontier(&player, &kitchen));
    EXPECT_FALSE(map.IsUnvisitedRoomOnFrontier(&player, &attic)); // two rooms away
    // The frontier runs around every visited room, not only the one the squad stands in.
    player.AssignVisitedRoomMap(&kitchen);
    EXPECT_TRUE(map.IsUnvisitedRoomOnFrontier(&player, &attic));
}

TEST_F(Frontier, AShaftEntryPutsTheArrowOnTheEdgeItComesThroughAtTheGatesColumn) {
    RoomMap& lobby = MakeRoom("Lobby", 1, 0, {0, 2, 0});
    RoomMap& cellar = MakeRoom("Cellar", 0, 0, {0, 0, 0});
    RoomMap& loft = MakeRoom("Loft", 2, 0, {0, 4, 0});
    Link(lobby, cellar);
    Link(lobby, loft);
    // Each gate lies 1 unit right of its room's centre. In a room 4 wide that is 1 / 4 = 0.25 in
    // preview units, the x both arrows are expected at.
    for (RoomMap* target : {&cellar, &loft})
        target->RegisterGateWorldTowardNeighbor(&lobby, target->GetNode().WorldPosition() + glm::vec3(1, 0, 1));
    player.SetCurrRoom(&lobby);
    player.AssignVisitedRoomMap(&lobby);

    glm::vec3 position;
    // Starts at a value that is not an expected answer, so the check for 0 below proves that the
    // rotation was written.
    float rotation = 1;
    ASSERT_TRUE(Arrow(loft, position, rotation)); // from below: the bottom edge, pointing up
    EXPECT_NEAR(glm::distance(position, glm::vec3(0.25f, -0.5f, 0)), 0, 1e-5f);
    EXPECT_EQ(rotation, 0);
    ASSERT_TRUE(Arrow(cellar, position, rotation)); // from above: the top edge, pointing down
    EXPECT_NEAR(glm::distance(position, glm::vec3(0.25f, 0.5f, 0)), 0, 1e-5f);
    EXPECT_EQ(rotation, 180);
}

TEST_F(Frontier, ASideEntryFromTheWestPointsRightInsetFromTheDoorway) {
    RoomMap& hall = MakeRoom("Hall", 0, 0, {0, 0, 0});
    RoomMap& kitchen = MakeRoom("Kitchen", 0, 2, {4, 0, 0});
    Link(hall, kitchen);
    // Both rooms register the same world point, x = 2, which is the hall's east wall and the
    // kitchen's west wall. Seen from the kitchen's centre it is -2, and -2 / 4 gives -0.5.
    hall.RegisterGateWorldTowardNeighbor(&kitchen, {2, -1, 1});
    kitchen.RegisterGateWorldTowardNeighbor(&hall, {2, -1, 1});
    map.reachablePreviewEntryArrowConfig.borderInset = 0.08f;
    map.reachablePreviewEntryArrowConfig.rightArrowLocalOffset = {0.1f, 0.2f};
    player.SetCurrRoom(&hall);
    player.AssignVisitedRoomMap(&hall);

    glm::vec3 position;
    float rotation = 0;
    ASSERT_TRUE(Arrow(kitchen, position, rotation));
    // The doorway's floor point in the preview is (-0.5, -0.45); inset to the right, then the right-hand offset.
    EXPECT_NEAR(glm::distance(position, glm::vec3(-0.5f + 0.08f + 0.1f, -0.45f + 0.2f, 0)), 0, 1e-5f);
    // An arrow at 0 points up, so a quarter turn clockwise makes it point right, into the room.
    EXPECT_EQ(rotation, -90);
    EXPECT_TRUE(map.ShouldShowReachablePreviewEntryArrow(&player, &hall, &kitchen));
    EXPECT_FALSE(map.ShouldShowReachablePreviewEntryArrow(&player, &hall, &hall));
}

TEST(EntryArrow, ShowsOnlyWithAPictureAndNeverShrinksToNothing) {
    engine::World world;
    engine::Node& preview = world.ActiveScene().CreateNode("Preview");
    auto& previewSprite = preview.Add<engine::SpriteRenderer>();
    // Values other than the arrow should end up with by chance: it must take over the layer and
    // draw one order above the preview, 4 + 1 = 5.
    previewSprite.SetSortingOrder(4);
    previewSprite.SetSortingLayer(2);
    auto& arrow = marlow::UI_RoomReachableEntryArrow::CreateUnder(preview);
    engine::Node& node = arrow.GetNode();
    ASSERT_TRUE(arrow.spriteRenderer);
    engine::SpriteRenderer& own = *arrow.spriteRenderer;
    EXPECT_EQ(node.Parent(), &preview);
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_EQ(own.SortingLayer(), 2);
    EXPECT_EQ(own.SortingOrder(), 5);

    // An empty picture, a scale of 0 and a z of 7 are all inputs the arrow must correct: the
    // renderer is switched off, the scale is raised to 0.01 and z is flattened to 0, while x, y
    // and the angle pass through.
    arrow.ShowLocal({}, 0, {0.3f, -0.5f, 7}, 90);
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_FALSE(own.Enabled()); // no picture, nothing drawn
    EXPECT_EQ(node.LocalPosition(), glm::vec3(0.3f, -0.5f, 0));
    EXPECT_EQ(node.LocalScale(), glm::vec3(0.01f));
    EXPECT_NEAR(node.LocalEuler().z, 90, 1e-3f);
    arrow.Hide();
    EXPECT_FALSE(node.ActiveSelf());
}

TEST(EntryArrow, TheRunsMapShowsArrowsWithAShippedPicture) {
    engine::World world;
    marlow::AddRunObjects(world.ActiveScene());
    // The pointer has to be checked before the configuration is read through it, hence the fatal
    // assertion below.
    MapManager* map = world.ActiveScene().Root().GetInChildren<MapManager>(true);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->reachablePreviewEntryArrowConfig.IsValid());
    EXPECT_TRUE(platform::ResourceStore::Main().Exists(map->reachablePreviewEntryArrowConfig.ArrowSprite()));
}

} // namespace
