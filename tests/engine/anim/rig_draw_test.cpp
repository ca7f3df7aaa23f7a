// Draws the squad rig offscreen in its animations and skins, and checks the colours where the parts should be.
#include <gtest/gtest.h>

#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "platform/resource_store.h"
#include "platform/window.h"

using namespace engine;

namespace {

constexpr glm::ivec2 Size{1200, 400};

// Reads one RGBA pixel at a screen point. Screen y counts up from the bottom while the rows are
// stored from the top, so y is flipped: with a height of 400, screen y 0 is row 399 and screen y
// 399 is row 0. The point has to lie inside the picture, as the index is not checked.
glm::u8vec4 PixelAt(const std::vector<uint8_t>& pixels, glm::ivec2 size, glm::vec2 screen) {
    const int x = int(screen.x), y = size.y - 1 - int(screen.y);
    const size_t at = (size_t(y) * size.x + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

struct Figure {
    const char* Skin;
    const char* Weapon;
    const char* Animation;
    float Time;
};

} // namespace

TEST(RigDrawing, TheSquadRigDrawsEachSkinAndAnimation) {
    std::string error;
    // The window comes first because the renderer is built on it.
    auto window = platform::Window::Open({.FixedSize = Size}, error);
    ASSERT_TRUE(window) << error;
    World world;
    render::SceneRenderer renderer(*window);
    auto& pictures = render::PictureStore::Main();
    // The picture store and the rig library are shared objects, so they are set up here and
    // cleared again at the end.
    pictures.Clear();
    pictures.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    pictures.SetScale(1);
    RigLibrary::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });

    Node& eye = world.ActiveScene().CreateNode("Camera");
    eye.SetLocalPosition({0, 1.1f, -10});
    auto& camera = eye.Add<Camera>();
    camera.SetKind(render::Projection::Orthographic);
    camera.SetOrthographicSize(1.8f);
    camera.SetBackgroundColor({0.29f, 0.27f, 0.52f, 1});

    // The order matters: the colour checks below pick figures by index, 0 for the idle hero, 4 for
    // the hit hero and 6 for the idle monster.
    const Figure figures[] = {
        {"hero", "pistol", "idle", 0.8f}, {"hero", "bat", "run", 0.12f},    {"hero", "bat", "attack", 0.15f},
        {"hero", "bat", "attack", 0.26f}, {"hero", "", "hit", 0.08f},       {"hero", "pistol", "die", 0.6f},
        {"monster", "", "idle", 0.0f},    {"monster", "", "attack", 0.24f},
    };
    std::vector<RigPlayer*> players;
    float x = -4.0f;
    for (const auto& figure : figures) {
        Node& node = world.ActiveScene().CreateNode(figure.Animation);
        node.SetLocalPosition({x, 0, 0});
        x += 1.1f;
        auto& player = node.Add<RigPlayer>();
        ASSERT_TRUE(player.SetRig("rigs/squad.json"));
        ASSERT_TRUE(player.SetSkin(figure.Skin, figure.Weapon));
        // SetAnimation returns the new entry, whose time is set directly. Advancing by zero then
        // applies the pose at that time without moving past it.
        player.SetAnimation(figure.Animation, false)->Time = figure.Time;
        player.Advance(0);
        node.Add<RigRenderer>();
        players.push_back(&player);
    }
    world.GetClock().SetTimeScale(0); // hold the poses
    world.Frame(0.016, false);

    std::vector<uint8_t> pixels;
    glm::ivec2 size;
    ASSERT_TRUE(renderer.Capture(pixels, size));
    ASSERT_TRUE(render::SavePng(testing::TempDir() + "squad_rig.png", size, pixels, error)) << error;
    EXPECT_LE(renderer.Stats().DrawCalls, 2); // every part of every figure from one atlas page

    const Camera& main = *Camera::Main();
    // Follows a point from a part's own space to a pixel: the part's World matrix takes it into
    // rig units, dividing by PixelsPerUnit gives node units, the node places it in the world, and
    // the camera projects it to the screen. The part must exist in the rig, since its index is
    // used directly.
    auto colourAt = [&](RigPlayer& player, const char* part, glm::vec2 local) {
        const RigDefinition& rig = *player.Rig();
        const auto& pose = player.Pose().Parts[size_t(rig.FindPart(part))];
        glm::vec2 inRig(pose.World * glm::vec3(local, 1));
        glm::vec3 world = player.GetNode().TransformPoint(glm::vec3(inRig / rig.PixelsPerUnit, 0));
        return PixelAt(pixels, size, glm::vec2(main.WorldToScreenPoint(world)));
    };
    // The hero's cap is red and its shirt blue; the monster's head is green.
    glm::u8vec4 cap = colourAt(*players[0], "hat", {-20, 30});
    EXPECT_GT(cap.r, 200);
    EXPECT_LT(cap.g, 130);
    glm::u8vec4 shirt = colourAt(*players[0], "torso", {12, 40});
    EXPECT_GT(shirt.b, 200);
    EXPECT_LT(shirt.r, 120);
    glm::u8vec4 monster = colourAt(*players[6], "head", {-50, 60});
    EXPECT_GT(monster.g, 180);
    EXPECT_LT(monster.r, 140);
    // The hit flash tints the whole hero red.
    glm::u8vec4 flashed = colourAt(*players[4], "torso", {12, 40});
    // Compares the same spot on the same skin without the flash, so the check does not depend on
    // the shirt's exact colour.
    EXPECT_GT(flashed.r, shirt.r + 40);
    RigLibrary::Main().Clear();
    pictures.Clear();
}
