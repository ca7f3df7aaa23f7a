#include <gtest/gtest.h>

#include "engine/render/debug_lines.h"
#include "engine/scene/scene.h"
#include "foundation/core/debug_draw_utils.h"
#include "foundation/core/debug_info_utils.h"
#include "support/expect_log.h"

namespace {

class DebugTest : public testing::Test {
protected:
    DebugTest() { engine::DebugLines::Clear(); }
    marlow::DebugInfoUtils& Readout(bool developmentBuild) {
        auto& node = world.ActiveScene().CreateNode("Readout");
        auto& readout = node.Add<marlow::DebugInfoUtils>(developmentBuild);
        readout.fpsText = engine::Ref<engine::Node>(node.AddChild("Label"));
        return readout;
    }
    engine::World world;
};

bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; }

} // namespace

TEST_F(DebugTest, TheReadoutShowsTheAverageOncePerInterval) {
    auto& readout = Readout(true);
    for (int frame = 1; frame <= 3; ++frame) {
        world.Frame(0.25, false);
        EXPECT_EQ(readout.ShownText(), "") << frame;
    }
    world.Frame(0.25, false);
    EXPECT_EQ(readout.ShownText(), "Average FPS: 4");
    EXPECT_FLOAT_EQ(readout.AverageFps(), 4);
    world.GetClock().SetTimeScale(0); // a frozen game still counts real frames
    for (int frame = 0; frame < 5; ++frame)
        world.Frame(0.2, false);
    EXPECT_EQ(readout.ShownText(), "Average FPS: 5");
}

TEST_F(DebugTest, AReleaseBuildHidesTheLabelAndNeverUpdatesIt) {
    auto& readout = Readout(false);
    for (int frame = 0; frame < 8; ++frame)
        world.Frame(0.25, false);
    EXPECT_FALSE(readout.fpsText->ActiveSelf());
    EXPECT_EQ(readout.ShownText(), "");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "only in development builds"));

    world.ActiveScene().CreateNode().Add<marlow::DebugInfoUtils>(true);
    world.Frame(0.25, false);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "FPSUtils: No Text component assigned."));
}

TEST_F(DebugTest, ShapesAreDrawnAsLinesThatLastTheirDuration) {
    marlow::DebugDrawUtils::DrawCircle2D({1, 2, 3}, 2, 4, glm::vec4(1));
    const auto& square = engine::DebugLines::Active();
    ASSERT_EQ(square.size(), 4u);
    std::vector<glm::vec3> corners{{3, 2, 3}, {1, 4, 3}, {-1, 2, 3}, {1, 0, 3}, {3, 2, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(square[i].From, corners[i])) << i;
        EXPECT_TRUE(Near(square[i].To, corners[i + 1])) << i;
    }
    marlow::DebugDrawUtils::DrawCircle2D({}, 1, 0, glm::vec4(1));
    EXPECT_EQ(engine::DebugLines::Active().size(), 4u) << "no segments, no lines";

    world.Frame(1.0 / 60, false);
    EXPECT_TRUE(engine::DebugLines::Active().empty()) << "a zero duration lasts one frame";

    world.GetClock().SetMaxDeltaTime(1);
    marlow::DebugDrawUtils::DrawCube({0, 0, 0}, {2, 4, 6}, glm::vec4(1), 1, false);
    marlow::DebugDrawUtils::DrawSphere({0, 0, 0}, 1, 8, glm::vec4(1), 1);
    const auto& shapes = engine::DebugLines::Active();
    ASSERT_EQ(shapes.size(), 12u + 3 * 8);
    EXPECT_EQ(shapes[0].From, glm::vec3(-1, -2, -3));
    EXPECT_EQ(shapes[0].To, glm::vec3(1, -2, -3));
    EXPECT_EQ(shapes[11].To, glm::vec3(-1, 2, 3)) << "the last edge joins c3 and c7";
    EXPECT_FALSE(shapes[0].DepthTest);
    EXPECT_TRUE(Near(shapes[12 + 8].From, {0, 0, 1})) << "the second circle starts on the z axis";
    world.Frame(0.5, false);
    EXPECT_EQ(engine::DebugLines::Active().size(), 36u);
    world.Frame(0.5, false);
    EXPECT_TRUE(engine::DebugLines::Active().empty());
}
