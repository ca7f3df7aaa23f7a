/*
 * Checks how arrows that point to reachable rooms get their direction, position and rotation. An
 * offset between two points is first reduced to one of four directions, and the pose functions
 * then place the arrow a margin away along it, either in the local space of a preview node or in
 * the world. In the expected rotations up is 0 degrees, right -90, left 90 and down 180.
 */
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "layoutgen/roles/room_reachable_entry_arrow_layout.h"

namespace {

using marlow::RoomReachableEntryArrowLayout;
using Cardinal = RoomReachableEntryArrowLayout::CardinalDirection;

TEST(RoomReachableEntryArrowLayout, DeltasQuantizeToCardinals) {
    const struct {
        glm::vec3 Delta;
        bool Ok;
        Cardinal Expected;
    } cases[] = {
        {{2, -2, 0}, true, Cardinal::Right}, // a tie goes to the horizontal axis
        {{-3, 1, 9}, true, Cardinal::Left},  // z does not count
        {{0.1f, 4, 0}, true, Cardinal::Up},  {{0, -0.5f, 0}, true, Cardinal::Down}, {{0, 0, 5}, false, Cardinal::Up},
    };
    for (const auto& c : cases) {
        Cardinal direction;
        glm::vec3 unit;
        EXPECT_EQ(RoomReachableEntryArrowLayout::TryQuantizeDeltaToCardinal(c.Delta, direction, unit), c.Ok);
        // Checked for the refused case too: an offset without x or y returns false and leaves the
        // direction at Up.
        EXPECT_EQ(direction, c.Expected);
    }
    Cardinal direction;
    glm::vec3 unit;
    // A smaller first row gives Up and a larger one Down; equal rows have no vertical direction.
    EXPECT_TRUE(RoomReachableEntryArrowLayout::TryResolveVerticalEntryCardinalFromRows(1, 3, direction, unit));
    EXPECT_EQ(direction, Cardinal::Up);
    EXPECT_TRUE(RoomReachableEntryArrowLayout::TryResolveVerticalEntryCardinalFromRows(4, 3, direction, unit));
    EXPECT_EQ(direction, Cardinal::Down);
    EXPECT_FALSE(RoomReachableEntryArrowLayout::TryResolveVerticalEntryCardinalFromRows(3, 3, direction, unit));
}

TEST(RoomReachableEntryArrowLayout, ArrowsOnPreviewsAndInTheWorld) {
    engine::World world;
    engine::Node& preview = world.ActiveScene().CreateNode("preview");
    preview.SetLocalPosition({10, 5, 0});
    glm::vec3 position;
    float rotation;
    ASSERT_TRUE(RoomReachableEntryArrowLayout::TryComputeLocalArrowOnPreview(
        &preview, {12, 5, 0}, {0, 5, 0}, {10, 5, 0}, 0.25f, position, rotation, {0, 0}, {0.5f, 1}));
    // World x 12 is 2 in a preview standing at 10, the margin to the right makes it 2.25, and the
    // offset {0.5, 1} is added last.
    EXPECT_EQ(position, glm::vec3(2.25f + 0.5f, 1, 0));
    EXPECT_FLOAT_EQ(rotation, -90);
    EXPECT_FALSE(RoomReachableEntryArrowLayout::TryComputeLocalArrowOnPreview(nullptr, {}, {}, {1, 0, 0}, 0.25f,
                                                                              position, rotation));

    // A preview turned so that the world's up has no share in its plane still points along the world direction.
    preview.SetLocalEuler({90, 0, 0});
    ASSERT_TRUE(RoomReachableEntryArrowLayout::TryApplyLocalArrowOnPreview(&preview, {10, 5, 0}, Cardinal::Up, 1, {},
                                                                           {}, position, rotation));
    // Compared with a tolerance because the quarter turn goes through floating-point trigonometry.
    EXPECT_NEAR(position.y, 1, 1e-5);
    EXPECT_FLOAT_EQ(rotation, 0);

    ASSERT_TRUE(RoomReachableEntryArrowLayout::TryComputeLocalArrowOnPreviewVertical(&preview, Cardinal::Down, 0.2f,
                                                                                     position, rotation));
    EXPECT_EQ(position, glm::vec3(0.2f, 0.5f, 0));
    EXPECT_FLOAT_EQ(rotation, 180);
    // The vertical variant refuses a sideways direction.
    EXPECT_FALSE(RoomReachableEntryArrowLayout::TryComputeLocalArrowOnPreviewVertical(&preview, Cardinal::Left, 0,
                                                                                      position, rotation));

    ASSERT_TRUE(
        RoomReachableEntryArrowLayout::TryComputeArrowWorldPose({3, 4, 1}, {5, 4, 1}, 0.5f, position, rotation));
    // The arrow points left, from x 5 to x 3, and goes half a unit past 3; its z is -0.045
    // although both points lie at 1.
    EXPECT_EQ(position, glm::vec3(2.5f, 4, -0.045f));
    EXPECT_FLOAT_EQ(rotation, 90);
}

} // namespace
