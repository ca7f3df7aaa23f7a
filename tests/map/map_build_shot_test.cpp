// A built map drawn offscreen with the game's own set-up: the themed rooms, the outer walls, roof and basement earth,
// in front of the dusk backdrop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "campaign/run/campaign_run_context.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/light.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "map/environment_building_config.h"
#include "map/level_map.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "run/run_scene.h"

namespace {

// Half of a 1080 by 1920 screen on each side, so the picture store below gets a scale of 960 /
// 1920 = 0.5.
constexpr glm::ivec2 ShotSize{540, 960};

// A theme and the backdrop its chapter names.
struct ThemeBackdrop {
    marlow::ThemeType Theme;
    const char* LevelMapId;
};

// Each parameter is a case of its own, with its own window, world and saved picture.
class MapBuildShot : public testing::TestWithParam<ThemeBackdrop> {};

TEST_P(MapBuildShot, ABuiltMapStandsInFrontOfTheDuskBackdrop) {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = ShotSize}, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->EnsureContext(error)) << error;
    auto& pictures = engine::render::PictureStore::Main();
    pictures.Clear();
    pictures.SetScale(float(ShotSize.y) / 1920.0f);
    pictures.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    // The themes are cached for the whole process. Dropping them here makes this build read the
    // current store and not a document an earlier test left behind.
    marlow::EnvironmentBuildingConfig::ResetCache();
    marlow::EnvironmentParkingThemeConfig::ResetCache();
    marlow::RegisterMapTemplates();

    // Locals are destroyed in reverse order: the renderer goes before the world it is attached to,
    // and the window goes last.
    engine::World world;
    engine::render::SceneRenderer renderer(*window);
    renderer.Attach(world);
    marlow::AddRunObjects(world.ActiveScene());
    world.Frame(1.0 / 60, false);
    marlow::MapManager* map = marlow::MapManager::Instance();
    ASSERT_NE(map, nullptr);
    // The backdrop must be there before the build, because SetUpMap lines its ground up with the
    // bottom of the building's ground floor.
    map->LoadBackGroud(GetParam().LevelMapId);
    auto context = std::make_shared<marlow::CampaignRunContext>();
    // No layout is handed over, so the building is generated from this seed. Keeping it fixed
    // gives the same rooms on every run.
    context->MapSeed = 321;
    context->ThemeType = GetParam().Theme;
    context->FloorConfig.MinDepthFromGround = 2;
    ASSERT_TRUE(map->SetUpMap(6, 8, context));
    // Guards the picture checks below, which would say little about a building with hardly any
    // rooms.
    EXPECT_GE(map->AllRoomMaps().size(), 10u);
    // Every room lifted its cover, as once visited, so that the picture shows the theme's rooms.
    for (const auto& room : map->AllRoomMaps())
        room->HideFogCoverSprite(true, false);

    // The centre of the occupied cells, not of the whole 6 by 8 grid: holes in the outline would
    // otherwise leave the building off the middle of the picture.
    glm::vec3 centre;
    ASSERT_TRUE(map->TryGetBuildingOccupiedWorldCenter(centre));
    engine::Node& camera = world.ActiveScene().CreateNode("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<engine::Camera>().SetFieldOfView(60);
    camera.SetWorldPosition({centre.x, centre.y, -16});
    camera.Add<engine::Light>().SetKind(engine::LightKind::Ambient);
    for (int i = 0; i < 3; ++i)
        world.Frame(1.0 / 60, false);

    std::vector<uint8_t> pixels;
    glm::ivec2 size{};
    ASSERT_TRUE(renderer.Capture(pixels, size));
    const char* dir = std::getenv("MARLOW_SHOT_DIR");
    const std::string name = "map_built_" + engine::EnumName(GetParam().Theme);
    // TempDir already ends in a separator, so only the directory from the environment gets a
    // slash. The theme in the name keeps the cases from overwriting each other.
    const std::string path = (dir ? std::string(dir) + "/" : testing::TempDir()) + name + ".png";
    EXPECT_TRUE(engine::render::SavePng(path, size, pixels, error)) << error;
    // The sky fills the top corner and the earth the bottom one: the backdrop is there around the building.
    auto at = [&](int x, int y) {
        // Four bytes a pixel, row after row: at a width of 540, pixel (8, 8) starts at byte (8 *
        // 540 + 8) * 4 = 17312. The fourth byte is left out of the comparison.
        const size_t i = (size_t(y) * size.x + size_t(x)) * 4;
        return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
    };
    EXPECT_NE(at(8, 8), at(8, size.y - 8));
    EXPECT_NE(at(8, 8), glm::ivec3(0));

    // The picture store and the theme caches outlive this test, so they are emptied and the scale
    // goes back to 1 for whichever test runs next.
    pictures.SetReader(nullptr);
    pictures.Clear();
    pictures.SetScale(1);
    marlow::EnvironmentBuildingConfig::ResetCache();
    marlow::EnvironmentParkingThemeConfig::ResetCache();
}

INSTANTIATE_TEST_SUITE_P(Themes, MapBuildShot,
                         testing::Values(ThemeBackdrop{marlow::ThemeType::Apartment, "LevelMap1"},
                                         ThemeBackdrop{marlow::ThemeType::Hospital, "LevelMap2"},
                                         ThemeBackdrop{marlow::ThemeType::Office, "LevelMap3"},
                                         ThemeBackdrop{marlow::ThemeType::PoliceStation, "LevelMap4"},
                                         ThemeBackdrop{marlow::ThemeType::School, "LevelMap5"}));

} // namespace
