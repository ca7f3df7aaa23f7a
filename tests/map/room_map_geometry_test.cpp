/*
 * Checks the measurements of a room's box and the points derived from them: cavity depth, floor
 * points, gate anchors, stored gates, and the layout of plates, sprites and touch box. The sizes
 * hang together through a wall thickness of 0.1, which is taken off the outer size to get the
 * inner one. Width, height and grid span must be set before positions are asked for. The last two
 * tests run the two ways of setting a room up, one that reads its size from existing parts and one
 * that places the plates itself.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/box_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "items/reward_data.h"
#include "map/room_map.h"
#include "support/expect_log.h"

using marlow::RoomConnectionEdge;
using marlow::RoomMap;

namespace {

class RoomBox : public ::testing::Test {
protected:
    engine::World world;
    engine::Node& roomNode = world.ActiveScene().CreateNode("Room");
    RoomMap& room = roomNode.Add<RoomMap>();
    RoomMap& other = world.ActiveScene().CreateNode("Other").Add<RoomMap>();

    // Creates a plate and enters it in the room's face table under the given index. A second call
    // with the same index makes the slot point to the newer plate.
    engine::Node& Face(engine::Node& parent, int index, glm::vec3 meshSize) {
        engine::Node& face = parent.AddChild("Face" + std::to_string(index));
        face.Add<engine::BoxRenderer>().SetSize(meshSize);
        room.hollowBoxFaces[static_cast<size_t>(index)] = engine::Ref<engine::Node>(&face);
        return face;
    }
};

TEST_F(RoomBox, DepthComesFromTheShellSettings) {
    // In each row the span is the cavity plus the 0.1 back wall. The settings decide which of the
    // two is given and which is derived.
    struct Case {
        float outerDepth, wallHeight;
        bool fixedShell;
        float cavity, span;
    } cases[] = {
        {0, 1, true, 0.9f, 1.0f},     // the defaults
        {1.5f, 1, true, 1.4f, 1.5f},  // an outer depth wins over the wall height
        {0, 1, false, 1.0f, 1.1f},    // the wall height is the cavity; the back wall adds to the box
        {0, 0.05f, true, 0.0f, 0.1f}, // never below zero
    };
    // All three settings are written for each case, since the same room is used throughout and
    // would otherwise carry values over from the row before.
    for (const Case& c : cases) {
        room.hollowBoxOuterDepthZ = c.outerDepth;
        room.wallHeightZ = c.wallHeight;
        room.wallHeightZIsFixedShellDepthZ = c.fixedShell;
        EXPECT_NEAR(room.GetCavityHeightZ(), c.cavity, 1e-6f) << c.outerDepth << " " << c.wallHeight;
        EXPECT_NEAR(room.HollowBoxSpanLocalZ(), c.span, 1e-6f) << c.outerDepth << " " << c.wallHeight;
    }
}

TEST_F(RoomBox, SquadsStandOnTheInnerFloorHalfwayIntoTheCavity) {
    roomNode.SetWorldPosition({2, 3, 0});
    room.OuterWidthX = 4;
    room.OuterHeightY = 2;
    const glm::vec3 centre = room.GetCenterFloorStandPoint();
    EXPECT_NEAR(centre.x, 2, 1e-5f);
    EXPECT_NEAR(centre.y, 3 - 0.9f, 1e-5f); // half the height less the floor slab
    // The default cavity is 0.9 deep, and half of that is 0.45. The open face lies at z = 0, so
    // depth grows from there towards the back wall.
    EXPECT_NEAR(centre.z, 0.45f, 1e-5f);
    EXPECT_NEAR(room.GetOpenFaceFloorStandPoint().z, 0, 1e-5f);

    // Upside down, the lowest inner corner is still the floor.
    roomNode.SetLocalEuler({0, 0, 180});
    EXPECT_NEAR(room.GetWorldFloorStandPoint(0.5f, 0.5f, true).y, 3 - 0.9f, 1e-5f);

    // A gate's walk point keeps the gate's x and z and stands on the floor.
    roomNode.SetLocalEuler({0, 0, 0});
    // The gate is given at y = 3.5, above the room's centre. That height is dropped for the
    // floor's: 3 - 0.9 = 2.1.
    const glm::vec3 walk = room.GetWorldGateWalkPosition({3.9f, 3.5f, 0.7f});
    EXPECT_NEAR(walk.x, 3.9f, 1e-5f);
    EXPECT_NEAR(walk.y, 2.1f, 1e-5f);
    EXPECT_NEAR(walk.z, 0.7f, 1e-5f);
}

TEST_F(RoomBox, GateAnchorsSitOnTheWallsOfTheRoomsOwnColumns) {
    // Columns 2 and 3 share a width of 4, so each cell is 2 wide and their centres lie at x = -1
    // and x = 1.
    room.SetGridData(1, 2, 3);
    room.OuterWidthX = 4;
    room.OuterHeightY = 2;
    struct Case {
        int col;
        RoomConnectionEdge edge;
        bool found;
        glm::vec3 anchor;
    } cases[] = {
        {2, RoomConnectionEdge::West, true, {-2, -1, 1}},   {3, RoomConnectionEdge::East, true, {2, -1, 1}},
        {3, RoomConnectionEdge::North, true, {1, 0.9f, 1}}, {2, RoomConnectionEdge::South, true, {-1, -0.9f, 1}},
        {4, RoomConnectionEdge::East, false, {0, 0, 0}},    {2, RoomConnectionEdge::None, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with a value no case expects: a refused request must set the anchor to zero and
        // not leave it as it was.
        glm::vec3 anchor{9, 9, 9};
        EXPECT_EQ(room.TryGetGateAnchor(c.col, c.edge, anchor), c.found) << c.col;
        EXPECT_NEAR(glm::distance(anchor, c.anchor), 0, 1e-5f) << c.col;
    }
    // A room whose columns run backwards still counts one cell wide.
    room.SetGridData(0, 5, 4);
    EXPECT_FLOAT_EQ(room.CellWidthLocal(), 4);
}

TEST_F(RoomBox, StoredGatesAnswerTheOneNearestTheHintWithHeightWeighingAQuarter) {
    glm::vec3 gate;
    EXPECT_FALSE(room.TryGetStoredGateWorldToward(&other, {0, 0, 0}, gate));
    room.RegisterGateWorldTowardNeighbor(&other, {5, 5, 5});
    // With one gate stored the hint makes no difference, however far away it is.
    ASSERT_TRUE(room.TryGetStoredGateWorldToward(&other, {-100, 0, 0}, gate));
    EXPECT_EQ(gate, glm::vec3(5, 5, 5));

    // Registering adds to the gates already kept for a neighbour, so the earlier one must go
    // before the next comparison.
    room.ClearRuntimeGatePositions();
    room.RegisterGateWorldTowardNeighbor(&other, {1, 0, 0});
    room.RegisterGateWorldTowardNeighbor(&other, {-1, 0, 0});
    // Distances are compared squared: 1.8 * 1.8 = 3.24, and a quarter of it is 0.81, less than the
    // 1 of the two side gates. Without the weighting this gate would be the farthest.
    room.RegisterGateWorldTowardNeighbor(&other, {0, 1.8f, 0}); // 0.81 away once weighed
    ASSERT_TRUE(room.TryGetStoredGateWorldToward(&other, {0, 0, 0}, gate));
    EXPECT_EQ(gate, glm::vec3(0, 1.8f, 0));
    room.ClearRuntimeGatePositions();
    room.RegisterGateWorldTowardNeighbor(&other, {1, 0, 0});
    room.RegisterGateWorldTowardNeighbor(&other, {-1, 0, 0});
    ASSERT_TRUE(room.TryGetStoredGateWorldToward(&other, {0, 0, 0}, gate));
    EXPECT_EQ(gate, glm::vec3(1, 0, 0)); // equal distances: the first registered
}

TEST_F(RoomBox, AnAuthoredRoomTakesItsSizeFromTheBackPlateAndClearsWhatTheLastMapLeft) {
    engine::Node& model = roomNode.AddChild("Model");
    room.modelHolder = engine::Ref<engine::Node>(&model);
    engine::Node& back = Face(model, RoomMap::FaceBack, {1, 1, 0.1f});
    // The size is the plate's mesh times its scale, without the sign: 1 * 4 = 4 wide and 1 * 2 = 2
    // high, although the scale is mirrored in y.
    back.SetLocalScale({4, -2, 1});
    // The other plates start switched off, so the check further down shows that the set-up turns
    // them on.
    for (int i = RoomMap::FaceEast; i < RoomMap::FaceCount; ++i)
        Face(model, i, {1, 1, 1}).SetActive(false);
    engine::Node& preview = roomNode.AddChild("Preview");
    room.previewSpriteRendererHolder = engine::Ref<engine::Node>(&preview);
    for (auto* slot : {&room.hidenSpriteRenderer, &room.selectSpriteRenderer, &room.fogSpriteRenderer}) {
        engine::Node& sprite = preview.AddChild("Sprite");
        sprite.Add<engine::SpriteRenderer>();
        *slot = engine::Ref<engine::Node>(&sprite);
    }
    engine::Node& touch = preview.AddChild("Touch");
    touch.Add<engine::BoxRenderer>();
    room.listenerTouchBox = engine::Ref<engine::Node>(&touch);
    engine::Node& notice = preview.AddChild("Notice");
    room.spawnRoomNotify = engine::Ref<engine::Node>(&notice);
    // A holder that only wraps a face is kept; last map's gates and doors, loose under the room or its model, go,
    // and so does anything else loose there, even a part the room names: the template nests its parts under holders.
    engine::Node& wrapper = roomNode.AddChild("Wrapper");
    // Takes over the north slot from the plate made under the model, so the face the room now
    // refers to is the one inside the wrapper.
    Face(wrapper, RoomMap::FaceNorth, {1, 1, 1});
    engine::Node& oldGate = roomNode.AddChild("OldGate");
    engine::Node& oldDoor = model.AddChild("OldDoor");
    engine::Node& looseText = roomNode.AddChild("LooseText");
    room.depthRoomText = engine::Ref<engine::Node>(&looseText);

    // The exit flag and the rewards are set by the map build before the set-up runs, so they must
    // survive it. The visited mark, battle flag, heal values and gates below belong to play and
    // must not.
    room.SetExitRoomFlag(true);
    std::vector<marlow::RewardData> loot(1);
    room.SetRunRewards(&loot);
    room.SetIsVisited(true);
    room.IsRoomHasBattle = true;
    room.SetHealRoomMechanic(0.9f, 5);
    room.RegisterGateWorldTowardNeighbor(&other, {1, 1, 1});
    // The 7 and 9 are fallback sizes. They differ from the plate's 4 and 2, so using them by
    // mistake would show.
    room.InitFromAuthoredPrefab(false, 7, 9, 3, false);

    EXPECT_FLOAT_EQ(room.OuterWidthX, 4);
    EXPECT_FLOAT_EQ(room.OuterHeightY, 2);
    EXPECT_EQ(room.Depth(), 3);
    // The nodes are marked for destruction and can still be read here.
    EXPECT_TRUE(oldGate.IsDestroying());
    EXPECT_TRUE(oldDoor.IsDestroying());
    EXPECT_TRUE(looseText.IsDestroying());
    for (engine::Node* kept : {&model, &preview, &wrapper, &back, &notice})
        EXPECT_FALSE(kept->IsDestroying()) << kept->Name();
    for (int i = RoomMap::FaceEast; i < RoomMap::FaceCount; ++i)
        EXPECT_TRUE(room.hollowBoxFaces[static_cast<size_t>(i)]->ActiveSelf()) << i;
    // An unvisited room starts covered, with highlight, fog and notice off.
    EXPECT_TRUE(room.hidenSpriteRenderer->ActiveSelf());
    EXPECT_FALSE(room.selectSpriteRenderer->ActiveSelf());
    EXPECT_FALSE(room.fogSpriteRenderer->ActiveSelf());
    EXPECT_FALSE(notice.ActiveSelf());
    // The touch box fills the cavity: 4 - 0.2 and 2 - 0.2 for a wall on either side, 0.9 deep, and
    // centred at half that depth.
    EXPECT_EQ(touch.LocalPosition(), glm::vec3(0, 0, 0.45f));
    EXPECT_NEAR(glm::distance(touch.Get<engine::BoxRenderer>()->Size(), glm::vec3(3.8f, 1.8f, 0.9f)), 0, 1e-5f);
    // The run state of the last map is gone; what the build sets per room stays.
    EXPECT_FALSE(room.IsVisited);
    EXPECT_FALSE(room.IsRoomHasBattle);
    // Back from the 0.9 set above to the default share.
    EXPECT_FLOAT_EQ(room.HealPercentOfMaxHp, 0.25f);
    glm::vec3 gate;
    EXPECT_FALSE(room.TryGetStoredGateWorldToward(&other, {}, gate));
    EXPECT_TRUE(room.IsExitRoom());
    EXPECT_TRUE(room.HasReward());

    // Without a back plate mesh the fallbacks give the size; an exit room starts uncovered.
    room.hollowBoxFaces[RoomMap::FaceBack].Reset();
    room.InitFromAuthoredPrefab(true, 6, -1, 0, true);
    EXPECT_FLOAT_EQ(room.OuterWidthX, 6);
    EXPECT_FLOAT_EQ(room.OuterHeightY, 0);
    EXPECT_FALSE(room.hidenSpriteRenderer->ActiveSelf());
    EXPECT_TRUE(room.IsOpenDoor);
}

TEST_F(RoomBox, ACodeLaidRoomPlacesItsFivePlatesAroundTheCavity) {
    for (int i = 0; i < RoomMap::FaceCount; ++i)
        Face(roomNode, i, {2, 2, 2});
    for (auto* slot : {&room.hidenSpriteRenderer, &room.selectSpriteRenderer, &room.previewSpriteRendererHolder}) {
        engine::Node& node = roomNode.AddChild("Sprite");
        *slot = engine::Ref<engine::Node>(&node);
    }
    room.Init(false, 4, 2, 0, false);
    const engine::Node& back = *room.hollowBoxFaces[RoomMap::FaceBack];
    // The back plate is 0.1 thick and ends at the outer depth of 1, so its centre is at 1 - 0.05 =
    // 0.95.
    EXPECT_NEAR(glm::distance(back.LocalPosition(), glm::vec3(0, 0, 0.95f)), 0, 1e-5f);
    // Plates are sized by scaling their mesh. With a mesh of 2 each way, the scale is half the
    // wanted size: 4 / 2, 2 / 2 and 0.1 / 2.
    EXPECT_NEAR(glm::distance(back.LocalScale(), glm::vec3(2, 1, 0.05f)), 0, 1e-5f);
    const engine::Node& east = *room.hollowBoxFaces[RoomMap::FaceEast];
    // The side plates lie inside the outer size: half the width less half a wall is 2 - 0.05 =
    // 1.95, and the floor follows the same rule with 1 - 0.05. Both are centred over the full
    // depth of 1.
    EXPECT_NEAR(glm::distance(east.LocalPosition(), glm::vec3(1.95f, 0, 0.5f)), 0, 1e-5f);
    const engine::Node& floor = *room.hollowBoxFaces[RoomMap::FaceSouth];
    EXPECT_NEAR(glm::distance(floor.LocalPosition(), glm::vec3(0, -0.95f, 0.5f)), 0, 1e-5f);
    // A sprite without a picture is scaled to the room.
    EXPECT_EQ(room.hidenSpriteRenderer->LocalScale(), glm::vec3(4, 2, 1));
    EXPECT_TRUE(room.hidenSpriteRenderer->ActiveSelf());
    EXPECT_FALSE(room.selectSpriteRenderer->ActiveSelf());
}

} // namespace
