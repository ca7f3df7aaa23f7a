// The backdrop's moon is as far off as a moon: wherever the camera pans, zooms or looks, it shows at one spot of the
// view (under the run's top bar, right of the clock, left of the sound button) and at one size there, at a phone, a
// tall phone and a wide window.
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/level_map.h"
#include "map/level_map_templates.h"
#include "map/templates/map_template_paths.h"
#include "platform/resource_store.h"

namespace marlow {
namespace {

TEST(LevelMapMoon, StaysAtItsSpotOfTheViewAndItsSizeWhereverTheCameraGoes) {
    engine::render::PictureStore::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    RegisterLevelMapTemplates();
    engine::World world;
    engine::Node& eye = world.ActiveScene().CreateNode("Main Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.Add<engine::Camera>();
    engine::Node* root = world.Instantiate(std::string(MapTemplatePaths::LevelMap1));
    ASSERT_NE(root, nullptr);
    LevelMap* level = root->Get<LevelMap>();
    ASSERT_TRUE(level && level->moon);
    const auto* picture = level->moon->Get<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);

    struct Shape {
        glm::ivec2 Window;
        glm::vec2 Spot; // pixels from the bottom-left
        float Size;     // pixels
    };
    // 540 wide: half a frame unit a pixel; 1280 x 720: a column 405 wide in the middle, 0.375 a unit.
    const Shape shapes[] = {{{540, 960}, {420, 960 - 150}, 130},
                            {{540, 1170}, {420, 1170 - 150}, 130},
                            {{1280, 720}, {437.5f + 315, 720 - 112.5f}, 97.5f}};
    struct Pose {
        glm::vec3 At;
        float FieldOfView;
        glm::vec3 Euler; // degrees: the camera looking up or down
    };
    const Pose poses[] = {{{2, 5, -9}, 40, {0, 0, 0}}, {{-6, 30, -20}, 25, {8, 0, 0}}, {{14, -3, -6}, 60, {-4, 0, 0}}};
    for (const Shape& shape : shapes) {
        camera.SetPixelSize(shape.Window);
        for (const Pose& pose : poses) {
            SCOPED_TRACE(::testing::Message() << shape.Window.x << "x" << shape.Window.y << " at " << pose.At.y);
            eye.SetWorldPosition(pose.At);
            eye.SetLocalRotation(glm::quat(glm::radians(pose.Euler)));
            camera.SetFieldOfView(pose.FieldOfView);
            world.Frame(1.0 / 60, false);
            const glm::vec3 centre = camera.WorldToScreenPoint(level->moon->WorldPosition());
            EXPECT_NEAR(centre.x, shape.Spot.x, 0.5f);
            EXPECT_NEAR(centre.y, shape.Spot.y, 0.5f);
            const glm::vec3 edge =
                camera.WorldToScreenPoint(level->moon->WorldPosition() + glm::vec3(picture->Size().x / 2, 0, 0));
            EXPECT_NEAR(2 * (edge.x - centre.x), shape.Size, 1.0f);
        }
    }
}

} // namespace
} // namespace marlow
