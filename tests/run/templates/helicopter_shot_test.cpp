// The escape helicopter of a won run drawn offscreen over a built building: high in the sky as it comes in, then
// standing on the roof with its rotors turning.
#include <gtest/gtest.h>

#include <cstdlib>

#include "campaign/run/campaign_run_context.h"
#include "engine/anim/clip.h"
#include "engine/anim/rig.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/light.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "map/environment_building_config.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "run/run_scene.h"
#include "run/templates/run_effect_templates.h"
#include "ui/effects/small_effects.h"

namespace {

constexpr glm::ivec2 ShotSize{540, 960};

TEST(HelicopterShot, ItComesDownOutOfTheSkyAndStandsOnTheRoof) {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = ShotSize}, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->EnsureContext(error)) << error;
    // One reader serves the picture, rig and clip stores, all reached through static accessors and
    // so shared beyond this test.
    auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
    auto& pictures = engine::render::PictureStore::Main();
    pictures.Clear();
    // Scales against a height of 1920, so the 960 pixels of the shot give 0.5.
    pictures.SetScale(float(ShotSize.y) / 1920.0f);
    pictures.SetReader(read);
    engine::RigLibrary::Main().SetReader(read);
    engine::ClipLibrary::Main().SetReader(read);
    marlow::EnvironmentBuildingConfig::ResetCache();
    marlow::RegisterMapTemplates();

    engine::World world;
    // Declared after the window and the world, so it is destroyed before them, while both still
    // exist.
    engine::render::SceneRenderer renderer(*window);
    renderer.Attach(world);
    marlow::AddRunObjects(world.ActiveScene());
    // Lets the run objects go through a first frame before the map manager is looked up.
    world.Frame(1.0 / 60, false);
    marlow::MapManager* map = marlow::MapManager::Instance();
    ASSERT_NE(map, nullptr);
    map->LoadBackGroud("LevelMap1");
    auto context = std::make_shared<marlow::CampaignRunContext>();
    context->MapSeed = 321;
    context->ThemeType = marlow::ThemeType::Apartment;
    ASSERT_TRUE(map->SetUpMap(6, 8, context));
    // As at a win: every room hidden, the camera over the roof.
    map->HiddenAllRooms();
    glm::vec3 roof;
    ASSERT_TRUE(map->TryGetBuildingWorldRooftopCenter(roof));
    engine::Node& camera = world.ActiveScene().CreateNode("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<engine::Camera>().SetFieldOfView(60);
    camera.SetWorldPosition({roof.x, roof.y + 0.8f, -7});
    camera.Add<engine::Light>().SetKind(engine::LightKind::Ambient);

    engine::Node* node = world.Instantiate(std::string(marlow::RunEffectTemplates::Helicopter));
    ASSERT_NE(node, nullptr);
    // The node stands on the roof from the start. The descent is the local height of visualRoot
    // above it, which is what the checks below read.
    node->SetWorldPosition(roof);
    auto* helicopter = node->Get<marlow::Helicopter>();
    ASSERT_NE(helicopter, nullptr);
    helicopter->PlayLanding();

    const char* dir = std::getenv("MARLOW_SHOT_DIR");
    // Checks only that the picture can be captured and saved; its content is left to the eye. The
    // slash is added just for the directory from the environment, as TempDir already ends in a
    // separator: "out" gives out/helicopter_landed.png.
    auto shot = [&](const std::string& name) {
        std::vector<uint8_t> pixels;
        glm::ivec2 size{};
        EXPECT_TRUE(renderer.Capture(pixels, size));
        const std::string path = (dir ? std::string(dir) + "/" : testing::TempDir()) + name + ".png";
        EXPECT_TRUE(engine::render::SavePng(path, size, pixels, error)) << error;
    };
    // Half a second into the landing; the 150 frames further down bring it to three seconds, by
    // when the helicopter rests 0.2 above its node.
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0 / 60, false);
    ASSERT_NE(helicopter->visualRoot.Get(), nullptr);
    EXPECT_GT(helicopter->visualRoot->LocalPosition().y, 1.0f) << "still coming in";
    shot("helicopter_coming_in");
    for (int i = 0; i < 150; ++i)
        world.Frame(1.0 / 60, false);
    EXPECT_NEAR(helicopter->visualRoot->LocalPosition().y, 0.2f, 1e-3f) << "on the roof";
    shot("helicopter_landed");

    // The picture store outlives the test, so its reader, its pictures and the halved scale are
    // undone here.
    pictures.SetReader(nullptr);
    pictures.Clear();
    pictures.SetScale(1);
    engine::ClipLibrary::Main().SetReader(nullptr);
    marlow::EnvironmentBuildingConfig::ResetCache();
}

} // namespace
