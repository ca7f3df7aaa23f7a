// Draws a small building of each theme and of the underground parking offscreen (to $MARLOW_SHOT_DIR when set, else
// the test's temporary folder) for a look beside the game's style sheet, and checks that the themes' walls differ and
// that an unvisited room is covered while a frontier room glows through its cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/room_map.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"
#include "support/offscreen_shots.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

using namespace marlow;
using G = MapTemplateGeometry;

constexpr int Columns = 4;

// The building seen through a perspective camera in front of it, lit by a white ambient light; the stand-in
// screen's buttons are put away.
class MapThemeShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override {
        RegisterMapTemplates();
        SpriteStoreConfig::InstallInlineSpriteResolver();
    }
    void SetUp() override {
        OffscreenShots::SetUp();
        if (HasFatalFailure()) return;
        world.ActiveScene().Root().Find("Home")->SetActive(false);
        camera = engine::Camera::Main();
        ASSERT_TRUE(camera);
        camera->GetNode().SetLocalPosition({Columns * G::CellWidth / 2 - 0.5f, 3.6f, -14.5f});
        camera->SetFieldOfView(40);
        camera->SetFarClip(100);
        auto& light = world.ActiveScene().CreateNode("Ambient").Add<engine::Light>();
        light.SetKind(engine::LightKind::Ambient);
        light.SetColor({1, 1, 1});
    }

    // A room at its grid place, as the map puts it: centred on its columns, at its row's height.
    RoomMap& Room(engine::Node& building, const std::string& path, int row, int startCol, int span) {
        engine::Node* node = world.Instantiate(path, &building);
        EXPECT_TRUE(node) << path;
        node->SetLocalPosition({(startCol + (startCol + span - 1)) / 2.0f * G::CellWidth, row * G::CellHeight, 0});
        auto* room = node->Get<RoomMap>();
        room->SetGridData(row, startCol, startCol + span - 1);
        return *room;
    }
    void Prop(RoomMap& room, const std::string& path, int cell) {
        engine::Node* prop = world.Instantiate(path, room._roomVisualRoot.Get());
        ASSERT_TRUE(prop) << path;
        prop->SetLocalPosition(room.GetDecorationFloorPivotLocal(cell, 0));
    }
    // A doorway between two rooms of a row: each wall becomes its doorway.
    void Doorway(RoomMap& west, RoomMap& east, const std::string& left, const std::string& right) {
        west.hollowBoxFaces[RoomMap::FaceEast]->SetActive(false);
        engine::Node* a = world.Instantiate(right, west.modelHolder.Get());
        a->SetLocalPosition({-west.CellSpan() * G::CellWidth / west.modelHolder->LocalScale().x, 0, 0});
        east.hollowBoxFaces[RoomMap::FaceWest]->SetActive(false);
        world.Instantiate(left, east.modelHolder.Get());
    }
    void Visit(RoomMap& room) { room.GetVisualByStatus(true); }

    // Three floors of the theme over a parking row, a roof on top; notes where to look at a wall and a cover.
    engine::Node& Building(ThemeType theme) {
        engine::Node& building = world.ActiveScene().CreateNode("Building");
        using P = MapTemplatePaths;
        RoomMap& lounge = Room(building, P::Room(theme, 2, 0), 3, 0, 2);
        RoomMap& frontier = Room(building, P::Room(theme, 2, 1), 3, 2, 2);
        RoomMap& hall = Room(building, P::Room(theme, 4, 2), 2, 0, 4);
        RoomMap& study = Room(building, P::Room(theme, 3, 0), 1, 0, 3);
        RoomMap& parking = Room(building, P::ParkingRoom(4, 1), 0, 0, 4);
        Room(building, P::Room(theme, 2, 2), 1, 3, 2).GetNode().SetActive(false);
        for (RoomMap* room : {&lounge, &hall, &study, &parking})
            Visit(*room);
        // The lounge is a heal stop with a lift in its west cell.
        world.Instantiate(P::HealRoomVisual(theme, 1), lounge.modelHolder.Get());
        engine::Node* loungeLift = world.Instantiate(P::Elevator(theme), &lounge.GetNode());
        loungeLift->SetLocalPosition({-G::CellWidth / 2, -G::CellHeight / 2 + G::WallThickness, 0});
        Doorway(lounge, frontier, P::GateHorizontalLeft(theme, 1), P::GateHorizontalRight(theme, 0));
        Prop(hall, P::Decoration2x(theme, 2), 0);
        Prop(hall, P::Decoration1x(theme, 0), 2);
        Prop(hall, P::Decoration1x(theme, 2), 2);
        Prop(hall, P::Decoration1x(theme, 1), 3);
        Prop(hall, P::Decoration1x(theme, 3), 3);
        Prop(study, P::Decoration2x(theme, 1), 0);
        engine::Node* lift = world.Instantiate(P::Elevator(theme), &study.GetNode());
        lift->SetLocalPosition({G::CellWidth, -G::CellHeight / 2 + G::WallThickness, 0});
        Prop(parking, P::ParkingDecoration2x(0), 0);
        Prop(parking, P::ParkingDecoration1x(0), 2);
        Prop(parking, P::ParkingDecoration1x(2), 2);
        Prop(parking, P::ParkingDecoration1x(1), 3);
        frontier.SetVisualCategory(RoomVisualCategory::Threat, true);
        frontier.SetSelectHighlightVisible(true);
        for (int c = 0; c < Columns; ++c) {
            engine::Node* roof = world.Instantiate(std::string(P::Roof), &building);
            roof->SetLocalPosition({c * G::CellWidth, 3 * G::CellHeight + G::CellHeight / 2, 0});
        }
        engine::Node* antenna = world.Instantiate(std::string(P::RoofProps[0]), &building);
        antenna->SetLocalPosition({1 * G::CellWidth, 3.5f * G::CellHeight, 0});
        lounge.SetVisualCategory(RoomVisualCategory::Reward, true);
        // What the highlight carries in play: the entry arrow at its west edge, and the key and lock markers.
        const auto picture = engine::render::PictureStore::Main().Get(std::string(P::EntryArrowSprite), {128, 128});
        frontier.ShowReachableEntryArrow(picture, 0.35f, {-0.72f, -0.55f, 0}, -90); // entered from the west
        hall.SetDepthRoomEmoticonText("<sprite name=key> <sprite name=unlock>");
        wallAt = ToPixel(lounge.GetNode().WorldPosition() + glm::vec3(0.2f, 0.75f, G::BoxDepth - G::WallThickness));
        frontierAt = ToPixel(frontier.GetNode().WorldPosition() + glm::vec3(0, 0.3f, 0));
        for (int i = 0; i < 5; ++i)
            world.Frame(1.0 / 60, false);
        return building;
    }

    glm::ivec2 ToPixel(glm::vec3 world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        return {int(screen.x), ShotSize.y - 1 - int(screen.y)};
    }
    static glm::ivec3 ColorAt(const std::vector<uint8_t>& pixels, glm::ivec2 at) {
        return glm::ivec3(PixelAt(pixels, glm::clamp(at, glm::ivec2(0), ShotSize - 1)));
    }

    engine::Camera* camera = nullptr;
    glm::ivec2 wallAt{}, frontierAt{};
};

TEST_F(MapThemeShots, EveryThemeHasWallsOfItsOwnAndCoversItsUnvisitedRooms) {
    std::vector<glm::ivec3> walls;
    for (const auto& entry : engine::EnumEntries<ThemeType>()) {
        engine::Node& building = Building(entry.Value);
        const auto pixels = Shot("map_theme_" + std::string(entry.Name));
        const glm::ivec3 wall = ColorAt(pixels, wallAt);
        for (const glm::ivec3& other : walls) {
            const glm::ivec3 d = glm::abs(wall - other);
            EXPECT_GT(d.r + d.g + d.b, 40) << entry.Name << " looks like an earlier theme";
        }
        walls.push_back(wall);
        // The frontier room's cover is the ink-dark well, not its wall.
        const glm::ivec3 covered = ColorAt(pixels, frontierAt);
        EXPECT_LT(covered.r + covered.g + covered.b, 300) << entry.Name;
        building.Destroy();
        world.Frame(1.0 / 60, false);
    }
}

} // namespace
