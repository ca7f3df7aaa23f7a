/*
 * Drives the frame rate readout and the debug shape helpers through a World whose frames the tests
 * step by hand, so each test chooses how much time passes. Shapes become entries in
 * engine::DebugLines, a list that lives outside the World: World::Frame drops entries whose
 * duration has run out, and a renderer capture turns the rest into pixels. Because the list
 * outlives a test, the fixture empties it before each one.
 */
#include <gtest/gtest.h>

#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/render/debug_lines.h"
#include "engine/render/light.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "foundation/core/debug_draw_utils.h"
#include "foundation/core/debug_info_utils.h"
#include "platform/window.h"
#include "support/expect_log.h"

namespace {

class DebugTest : public testing::Test {
protected:
    DebugTest() { engine::DebugLines::Clear(); }
    // Builds a node with the readout and a child label, and connects the two before any frame
    // runs. The scene owns both, so the label pointer is good only as long as the world.
    marlow::DebugInfoUtils& Readout(bool developmentBuild) {
        auto& node = world.ActiveScene().CreateNode("Readout");
        auto& readout = node.Add<marlow::DebugInfoUtils>(developmentBuild);
        label = &node.AddChild("Label").Add<engine::ui::Label>();
        readout.fpsText = engine::Ref<engine::ui::Label>(label);
        return readout;
    }
    engine::World world;
    engine::ui::Label* label = nullptr;
};

// The circle points carry rounding error, so they are compared within a small distance and not
// exactly.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; }

// Whether a pixel within two of a screen point (y up) passes the test; read-back rows run from the top.
template <class Test>
bool PixelNear(const std::vector<uint8_t>& rgba, glm::ivec2 size, glm::vec3 screen, Test test) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // Turns the upward y into a row counted from the top: in a picture 160 high, y 0 is
            // row 159 and y 159 is row 0.
            const int x = int(screen.x) + dx, y = size.y - 1 - (int(screen.y) + dy);
            // Near a border part of the 5 by 5 square falls outside the picture; reading it would
            // run past the buffer.
            if (x < 0 || y < 0 || x >= size.x || y >= size.y) continue;
            const uint8_t* p = &rgba[(size_t(y) * size_t(size.x) + size_t(x)) * 4];
            if (test(glm::u8vec4(p[0], p[1], p[2], p[3]))) return true;
        }
    return false;
}
// Loose bounds accept a slightly blended line pixel, while white or grey, with its channels alike,
// matches neither colour.
bool Green(glm::u8vec4 p) { return p.g > 200 && p.r < 80 && p.b < 80; }
bool Red(glm::u8vec4 p) { return p.r > 200 && p.g < 80 && p.b < 80; }

} // namespace

TEST_F(DebugTest, TheReadoutShowsTheAverageOncePerInterval) {
    auto& readout = Readout(true);
    // Three frames of 0.25 s make 0.75 s, too short for an update. The fourth brings the total to
    // 1 s, and 4 frames in 1 s give 4.
    for (int frame = 1; frame <= 3; ++frame) {
        world.Frame(0.25, false);
        EXPECT_EQ(label->Text(), "") << frame;
    }
    world.Frame(0.25, false);
    EXPECT_EQ(label->Text(), "Average FPS: 4");
    EXPECT_FLOAT_EQ(readout.AverageFps(), 4);
    world.GetClock().SetTimeScale(0); // a frozen game still counts real frames
    for (int frame = 0; frame < 5; ++frame)
        world.Frame(0.2, false);
    EXPECT_EQ(label->Text(), "Average FPS: 5");
    // Three frames make 0.9 s, so the update waits for the fourth at 1.2 s. The average divides by
    // the time really passed: 4 / 1.2 = 3.333.
    for (int frame = 0; frame < 4; ++frame)
        world.Frame(0.3, false);
    EXPECT_NEAR(readout.AverageFps(), 3.333f, 1e-3f);
    EXPECT_EQ(label->Text(), "Average FPS: 3") << "rounded to a whole number";
}

TEST_F(DebugTest, AReleaseBuildHidesTheLabelAndNeverUpdatesIt) {
    Readout(false);
    for (int frame = 0; frame < 8; ++frame)
        world.Frame(0.25, false);
    EXPECT_FALSE(label->GetNode().ActiveSelf());
    EXPECT_EQ(label->Text(), "");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "only in development builds"));

    // This readout gets no label, and one frame is enough for it to warn.
    world.ActiveScene().CreateNode().Add<marlow::DebugInfoUtils>(true);
    world.Frame(0.25, false);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "FPSUtils: No Text component assigned."));
}

TEST_F(DebugTest, ShapesAreDrawnAsLinesThatLastTheirDuration) {
    marlow::DebugDrawUtils::DrawCircle2D({1, 2, 3}, 2, 4, glm::vec4(1));
    const auto& square = engine::DebugLines::Active();
    ASSERT_EQ(square.size(), 4u);
    // The first corner is repeated at the end so that corners[i + 1] also covers the line that
    // closes the loop.
    std::vector<glm::vec3> corners{{3, 2, 3}, {1, 4, 3}, {-1, 2, 3}, {1, 0, 3}, {3, 2, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(square[i].From, corners[i])) << i;
        EXPECT_TRUE(Near(square[i].To, corners[i + 1])) << i;
    }
    marlow::DebugDrawUtils::DrawCircle2D({}, 1, 0, glm::vec4(1));
    EXPECT_EQ(engine::DebugLines::Active().size(), 4u) << "no segments, no lines";

    world.Frame(1.0 / 60, false);
    EXPECT_TRUE(engine::DebugLines::Active().empty()) << "a zero duration lasts one frame";

    // Lets a frame of 0.5 s count in full, so that the two steps below use up the 1 s duration
    // exactly.
    world.GetClock().SetMaxDeltaTime(1);
    marlow::DebugDrawUtils::DrawCube({0, 0, 0}, {2, 4, 6}, glm::vec4(1), 1, false);
    marlow::DebugDrawUtils::DrawSphere({0, 0, 0}, 1, 8, glm::vec4(1), 1);
    const auto& shapes = engine::DebugLines::Active();
    // A cube has 12 edges, and the sphere is three circles of 8 segments each.
    ASSERT_EQ(shapes.size(), 12u + 3 * 8);
    // The size is the full extent, so {2, 4, 6} around the origin starts at half of it, (-1, -2,
    // -3).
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

TEST_F(DebugTest, ShapesShowInTheCameraAndDepthTestedOnesHideBehindGeometry) {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = glm::ivec2(160, 160)}, error);
    ASSERT_TRUE(window) << error;
    engine::render::SceneRenderer renderer(*window);
    auto& eye = world.ActiveScene().CreateNode("Eye");
    eye.SetWorldPosition({0, 0, -6});
    engine::Camera& camera = eye.Add<engine::Camera>();
    camera.SetFieldOfView(50);
    std::vector<uint8_t> pixels;
    glm::ivec2 size;

    // No frame is stepped between drawing and capturing, since that would drop lines without a
    // duration.
    marlow::DebugDrawUtils::DrawCube({0, 0, 0}, {2, 2, 2}, {0, 1, 0, 1});
    ASSERT_TRUE(renderer.Capture(pixels, size));
    // Each point is the middle of one cube edge, on the front, side and back. Only lines are
    // drawn, so the back edge shows through.
    for (glm::vec3 edge : {glm::vec3(0, 1, -1), glm::vec3(-1, 0, -1), glm::vec3(1, 1, 0), glm::vec3(0, -1, 1)})
        EXPECT_TRUE(PixelNear(pixels, size, camera.WorldToScreenPoint(edge), Green)) << edge.x << edge.y << edge.z;
    EXPECT_FALSE(PixelNear(pixels, size, camera.WorldToScreenPoint({0, 0, 0}), Green)) << "no edge crosses the middle";

    // A wall between the camera and the shapes hides the depth-tested cube but not a line drawn over everything.
    world.Frame(1.0 / 60, false);
    auto& wall = world.ActiveScene().CreateNode("Wall");
    wall.SetWorldPosition({0, 0, -3});
    // The wall stands 3 units from the camera and is far wider than the view there, so it covers
    // the whole cube.
    wall.Add<engine::BoxRenderer>().SetSize({20, 20, 0.2f});
    auto& ambient = world.ActiveScene().CreateNode("Ambient").Add<engine::Light>();
    ambient.SetKind(engine::LightKind::Ambient);
    // The cube has to be drawn again because the frame above dropped the first one.
    marlow::DebugDrawUtils::DrawCube({0, 0, 0}, {2, 2, 2}, {0, 1, 0, 1});
    engine::DebugLines::Add({-1, 0, 0}, {1, 0, 0}, {1, 0, 0, 1}, 0, false);
    ASSERT_TRUE(renderer.Capture(pixels, size));
    EXPECT_FALSE(PixelNear(pixels, size, camera.WorldToScreenPoint({0, 1, -1}), Green));
    EXPECT_TRUE(PixelNear(pixels, size, camera.WorldToScreenPoint({0.5f, 0, 0}), Red));
}
