#include "map/templates/map_templates.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <numbers>
#include <string>

#include "combat/battle/group_unit.h"
#include "combat/units/notify_ai.h"
#include "engine/render/atlas.h"
#include "engine/render/box_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/text_mesh.h"
#include "map/elevator_controller.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "map/templates/map_box_builder.h"
#include "map/templates/map_furniture.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_theme_looks.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

using namespace maptemplates;
using G = MapTemplateGeometry;

constexpr float T = G::WallThickness;
constexpr float Cavity = G::BoxDepth - G::WallThickness;

// Sprites over the room draw in this order: light, fog, cover, highlight, the emoticon line.
constexpr int LightOrder = 1, FogOrder = 4, CoverOrder = 5, HighlightOrder = 6, TextOrder = 8;
// Distance of each overlay in front of the open face, so none of them share a depth.
constexpr float FogZ = -0.01f, CoverZ = -0.02f, HighlightZ = -0.03f, TextZ = -0.05f;
// Design units of a sprite's picture to one world unit; the pictures' corners are 24 design units.
constexpr float SpriteDesignPerUnit = 256;
constexpr float SpriteCorner = 28;
constexpr float EmoticonSize = 0.42f;
// The rival's and the boss's name under their icon: no smaller than the smallest text at the run's zoom.
constexpr float NotifyNameSize = 0.2f;
constexpr float NotifyNameOutline = 0.016f;
// The pool of light under a lamp: a faint veil, so walls of every colour still read through it.
constexpr float LightConeAlpha = 0.3f;
constexpr float DoorHeight = 5.2f; // decoration units
// How far from a heal room's west end a lift in its west cell reaches, and from where one in its east cell begins.
constexpr float HealLiftClearWest = 3.9f;
constexpr float HealLiftClearEast = 4.3f;
constexpr float HealBedMinStretch = 3;
constexpr float HealBedWidth = 5;

glm::quat DecorFrameRotation() { return glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0)); }

engine::SpriteRenderer& AddSprite(engine::Node& parent, std::string name, const std::string& picture, glm::vec3 at,
                                  glm::vec2 size, int order, bool sliced) {
    engine::Node& node = parent.AddChild(std::move(name));
    node.SetLocalPosition(at);
    auto& sprite = node.Add<engine::SpriteRenderer>();
    const glm::vec4 border = sliced ? glm::vec4(SpriteCorner) : glm::vec4(0);
    const glm::vec2 design{128, picture.find("cone") != std::string::npos ? 256 : 128};
    engine::render::Region region = engine::render::PictureStore::Main().Get(picture, design, border);
    sprite.SetSprite(region);
    const float pixelsPerDesign = region.PixelSize.x > 0 ? region.PixelSize.x / design.x : 1;
    sprite.SetPixelsPerUnit(pixelsPerDesign * SpriteDesignPerUnit);
    if (sliced) {
        sprite.SetMode(engine::render::DrawMode::Sliced);
        sprite.SetSize(size);
    } else {
        sprite.SetPixelsPerUnit(region.PixelSize.x / std::max(size.x, 0.0001f));
    }
    sprite.SetSortingOrder(order);
    return sprite;
}

void RegisterProp(const std::string& path, PropBuilder build, const ThemeLook& look) {
    engine::World::RegisterTemplate(path, [build = std::move(build), &look](engine::Node& root) { build(root, look); });
}

// ---- the room

void BuildRoom(engine::Node& root, const ThemeLook& look, int palette, int span, bool parking) {
    const float w = span * G::CellWidth;
    const float h = G::CellHeight;
    const glm::vec4 wall = look.Walls[palette];
    auto& room = root.Add<RoomMap>();
    room.GroupUnitPrefab = EnemySquadTemplatePath;
    room.wallThickness = T;
    room.wallHeightZ = G::BoxDepth;
    room.wallHeightZIsFixedShellDepthZ = true;

    // Faces: the back plate sets the room's size; walls and slabs stop at it, so no two faces share a plane.
    engine::Node& shell = root.AddChild("Shell");
    room.hollowBoxFaces[RoomMap::FaceBack] = AddBox(shell, "Back", {0, 0, Cavity + T / 2}, {w, h, T}, wall).GetNode();
    room.hollowBoxFaces[RoomMap::FaceEast] =
        AddBox(shell, "East", {w / 2 - T / 2, 0, Cavity / 2}, {T, h - 2 * T, Cavity}, Shade(wall, 0.78f)).GetNode();
    room.hollowBoxFaces[RoomMap::FaceWest] =
        AddBox(shell, "West", {-(w / 2 - T / 2), 0, Cavity / 2}, {T, h - 2 * T, Cavity}, Shade(wall, 0.78f)).GetNode();
    room.hollowBoxFaces[RoomMap::FaceNorth] =
        AddBox(shell, "North", {0, h / 2 - T / 2, Cavity / 2}, {w, T, Cavity}, look.Ceiling).GetNode();
    room.hollowBoxFaces[RoomMap::FaceSouth] =
        AddBox(shell, "South", {0, -(h / 2 - T / 2), Cavity / 2}, {w, T, Cavity}, look.Floor).GetNode();
    // The slabs' front edges read as the building's floors.
    AddBox(shell, "Skirting", {0, -h / 2 + T + 0.05f, Cavity - 0.02f}, {w - 2 * T, 0.1f, 0.04f}, look.Trim);
    if (parking) {
        AddBox(shell, "WallStripe", {0, -h / 2 + T + 0.45f, Cavity - 0.01f}, {w - 2 * T, 0.12f, 0.02f},
               look.Furniture[3]);
        for (int c = 0; c < span; ++c)
            AddBox(shell, "Bay" + std::to_string(c), {-w / 2 + (c + 0.5f) * G::CellWidth, -h / 2 + T + 0.003f, 0.45f},
                   {0.04f, 0.006f, 0.7f}, look.Furniture[3]);
    }
    // A lamp in each cell's ceiling and its pool of light.
    for (int c = 0; c < span; ++c) {
        const float x = -w / 2 + (c + 0.5f) * G::CellWidth;
        AddBox(shell, "Lamp" + std::to_string(c), {x, h / 2 - T - 0.04f, Cavity * 0.45f}, {0.36f, 0.08f, 0.24f},
               Shade(look.Light, 1.0f));
        auto& cone = AddSprite(shell, "LightCone" + std::to_string(c), "map/light_cone.svg",
                               {x, h / 2 - T - 0.08f - 0.55f, Cavity * 0.45f}, {0.9f, 1.1f}, LightOrder, false);
        cone.SetColor({look.Light.r, look.Light.g, look.Light.b, LightConeAlpha});
    }

    // Gates, exit doors, heal visuals and furniture hang from frames at the west wall with -x running east.
    engine::Node& visual = root.AddChild("Visual");
    visual.SetLocalPosition({-w / 2, -h / 2 + T, 0});
    visual.SetLocalRotation(DecorFrameRotation());
    visual.SetLocalScale(glm::vec3(DecorScale));
    room._roomVisualRoot = visual;
    engine::Node& model = root.AddChild("Model");
    model.SetLocalPosition({-w / 2, -h / 2 + T, 0});
    model.SetLocalRotation(DecorFrameRotation());
    model.SetLocalScale(glm::vec3(DecorScale));
    room.modelHolder = model;

    // Every overlay hangs under the preview holder: set-up clears whatever else lies loose in the room.
    engine::Node& preview = root.AddChild("Preview");
    room.previewSpriteRendererHolder = preview;
    auto& fog = AddSprite(preview, "Fog", "map/room_fog.svg", {0, 0, FogZ}, {w, h}, FogOrder, true);
    fog.GetNode().SetActive(false);
    room.fogSpriteRenderer = fog.GetNode();
    auto& cover = AddSprite(preview, "Cover", "map/room_cover.svg", {0, 0, CoverZ}, {w, h}, CoverOrder, true);
    room.hidenSpriteRenderer = cover.GetNode();
    auto& highlight =
        AddSprite(preview, "Highlight", "map/room_highlight.svg", {0, 0, HighlightZ}, {w, h}, HighlightOrder, true);
    highlight.GetNode().SetActive(false);
    room.selectSpriteRenderer = highlight.GetNode();

    engine::Node& line = preview.AddChild("Emoticon");
    line.SetLocalPosition({0, 0, TextZ});
    auto& text = line.Add<engine::TextMesh>();
    text.SetFont(engine::text::FontStyle::Title);
    text.SetSize(EmoticonSize);
    text.SetPivot({0.5f, 0.5f});
    text.SetSortingOrder(TextOrder);
    text.SetSpriteAsset(SpriteStoreConfig::InlineSpriteAsset());
    line.SetActive(false);
    room.depthRoomText = line;

    auto& notice = AddSprite(preview, "SpawnNotice", "map/spawn_notice.svg", {0, h * 0.25f, TextZ}, {0.5f, 0.5f},
                             TextOrder, false);
    notice.GetNode().SetActive(false);
    room.spawnRoomNotify = notice.GetNode();

    // The tap target: an invisible box filling the cavity, part of the shell.
    engine::Node& touch = shell.AddChild("TouchBox");
    touch.SetLocalPosition({0, 0, Cavity / 2});
    auto& box = touch.Add<engine::BoxRenderer>();
    box.SetSize({w - 2 * T, h - 2 * T, Cavity});
    engine::render::BoxShape shape = box.Shape();
    shape.Faces = 0;
    box.SetShape(shape);
    room.listenerTouchBox = touch;
}

// ---- doorways, exit doors, heal visuals (in the west-wall frame, decoration units)

// A side wall with a door opening at mid-depth; west (x from 0 to -wall) or east (x from 0 to +wall).
void BuildDoorway(engine::Node& root, const ThemeLook& look, int palette, bool east) {
    const float x = east ? DecorWall / 2 : -DecorWall / 2;
    const glm::vec4 wall = Shade(look.Walls[palette], 0.78f);
    const float front = 1.0f, back = 1.0f, opening = DecorDepth - front - back;
    Furniture(root, Frame, "WallBack", x, 0, 0, {DecorWall, DecorHeight, back}, wall);
    Furniture(root, Frame, "WallFront", x, 0, DecorDepth - front, {DecorWall, DecorHeight, front}, wall);
    Furniture(root, Frame, "Lintel", x, DoorHeight, back, {DecorWall, DecorHeight - DoorHeight, opening}, wall);
    Furniture(root, Frame, "FrameTop", x, DoorHeight - 0.2f, back, {DecorWall * 1.3f, 0.2f, opening}, look.Trim);
}

// An exit through a side wall: the wall with a green-lit door leading out.
void BuildSideExitDoor(engine::Node& root, const ThemeLook& look, int palette, bool east) {
    const float x = east ? DecorWall / 2 : -DecorWall / 2;
    const glm::vec4 wall = Shade(look.Walls[palette], 0.78f);
    Furniture(root, Frame, "Wall", x, 0, 0, {DecorWall, DecorHeight, DecorDepth}, wall);
    const float inner = east ? -0.06f : 0.06f;
    Furniture(root, Frame, "Door", x + inner * 2, 0, 0.7f, {DecorWall * 0.6f, DoorHeight, 2.2f}, Rgb(0x2f9647));
    Furniture(root, Frame, "DoorFrame", x + inner, DoorHeight, 0.6f, {DecorWall, 0.3f, 2.4f}, look.Trim);
    Furniture(root, Frame, "ExitSign", x + inner * 3, DoorHeight + 0.4f, 1.4f, {0.1f, 0.5f, 0.9f}, Rgb(0x5fd35f));
}

// Heal stops two cells wide: a bed under a red cross and a first-aid kit, kept clear of the cell where an elevator
// stands (west for variants 1 and 3, east for 2 and 3). With lifts at both ends only a kit and a cross fit between.
void BuildHealRoomVisual(engine::Node& root, const ThemeLook& look, int variant) {
    const bool liftWest = variant == 1 || variant == 3;
    const bool liftEast = variant == 2 || variant == 3;
    // The free stretch of the two cells, decoration units (a lift with its frame and panel takes 0.24 to 3.9 of
    // its cell).
    const float west = liftWest ? -HealLiftClearWest : -DecorWall;
    const float east = liftEast ? -HealLiftClearEast : -2 * G::DecorUnitsPerCell + DecorWall;
    const float free = west - east;
    const float mid = (west + east) / 2;
    const glm::vec4 red = Rgb(0xff5a5f);
    if (free >= HealBedMinStretch) {
        Bed(root, look, mid, std::min(HealBedWidth, free - 0.6f), Rgb(0xf4f7fb), Rgb(0x45a8ff));
        Furniture(root, Frame, "Cross", mid, 4.3f, 0, {1.3f, 0.4f, 0.12f}, red);
        Furniture(root, Frame, "CrossV", mid, 3.85f, 0, {0.4f, 1.3f, 0.12f}, red);
        const float kit = liftWest ? east + 0.6f : west - 0.6f;
        Furniture(root, Frame, "Kit", kit, 0, 0.9f, {0.8f, 0.6f, 0.6f}, Rgb(0xffffff));
        Furniture(root, Frame, "KitCross", kit, 0.2f, 1.5f, {0.4f, 0.2f, 0.02f}, red);
        return;
    }
    // Between two lifts: a slim medicine cabinet, its cross above the lifts' frames.
    Furniture(root, Frame, "Cabinet", mid, 0, 0.05f, {0.7f, 2.6f, 0.8f}, Rgb(0xffffff));
    Furniture(root, Frame, "CabinetCross", mid, 1.5f, 0.85f, {0.4f, 0.14f, 0.02f}, red);
    Furniture(root, Frame, "CabinetCrossV", mid, 1.37f, 0.85f, {0.14f, 0.4f, 0.02f}, red);
    Furniture(root, Frame, "Cross", mid, 6.05f, 0, {0.8f, 0.26f, 0.12f}, red);
    Furniture(root, Frame, "CrossV", mid, 5.78f, 0, {0.26f, 0.8f, 0.12f}, red);
}

// ---- elevators: a shaft frame and three cars (down only, up only, both ways) with two sliding doors

void BuildElevator(engine::Node& root, const ThemeLook& look) {
    // Stands on the floor of one cell, centred on it, against the back wall. The car's origin is its floor anchor,
    // on the outer face of the back wall: the wall's inner face lies one wall thickness in front of it. The posts
    // beside the opening are as wide as a leaf, so that the open doors slide away behind them.
    const float carW = 0.44f, carH = 1.35f, carD = 0.3f;
    const float leafW = carW / 2 - 0.01f;
    const float postW = leafW;
    const float back = -T;
    const float z = back - carD / 2;
    const float front = z - carD / 2;
    const float postX = carW / 2 + postW / 2;
    engine::Node& frame = root.AddChild("Frame");
    AddBox(frame, "FrameTop", {0, carH + 0.05f, z}, {carW + 2 * postW, 0.1f, carD}, look.Trim);
    AddBox(frame, "FrameL", {-postX, carH / 2, z}, {postW, carH, carD}, look.Trim);
    AddBox(frame, "FrameR", {postX, carH / 2, z}, {postW, carH, carD}, look.Trim);
    AddBox(frame, "Inside", {0, carH / 2, back - 0.01f}, {carW, carH, 0.02f}, Rgb(0x4a4685));
    // The call buttons sit on the front of the right post: up in green, down in red.
    const std::pair<const char*, int> models[] = {{"modelDownOnly", -1}, {"modelUpOnly", 1}, {"modelBothWays", 0}};
    for (auto [name, way] : models) {
        engine::Node& model = root.AddChild(name);
        AddBox(model, "Panel", {postX, carH * 0.5f, front - 0.02f}, {0.1f, 0.26f, 0.04f}, Rgb(0x2b2757));
        if (way >= 0)
            AddBox(model, "Up", {postX, carH * 0.5f + 0.06f, front - 0.05f}, {0.06f, 0.06f, 0.02f}, Rgb(0x5fd35f));
        if (way <= 0)
            AddBox(model, "Down", {postX, carH * 0.5f - 0.06f, front - 0.05f}, {0.06f, 0.06f, 0.02f}, Rgb(0xff5a5f));
        model.SetActive(way == 0);
    }
    for (auto [name, side] : {std::pair{"leftDoor", -1.0f}, std::pair{"rightDoor", 1.0f}}) {
        engine::Node& door = root.AddChild(name);
        door.SetLocalPosition({side * carW / 4, carH / 2, front + 0.02f});
        AddBox(door, "Leaf", {0, 0, 0}, {leafW, carH, 0.03f}, Rgb(0xdfe3ee));
        AddBox(door, "Edge", {-side * (leafW / 2 - 0.02f), 0, -0.02f}, {0.03f, carH * 0.8f, 0.01f}, Rgb(0xaab2c8));
    }
    engine::Node& stand = root.AddChild("unitStandInsideElevator");
    stand.SetLocalPosition({0, 0, z});
    auto& car = root.Add<ElevatorController>();
    car.modelDownOnly = engine::Ref<engine::Node>(root.Find("modelDownOnly"));
    car.modelUpOnly = engine::Ref<engine::Node>(root.Find("modelUpOnly"));
    car.modelBothWays = engine::Ref<engine::Node>(root.Find("modelBothWays"));
    car.leftDoor = engine::Ref<engine::Node>(root.Find("leftDoor"));
    car.rightDoor = engine::Ref<engine::Node>(root.Find("rightDoor"));
    car.unitStandInsideElevator = engine::Ref<engine::Node>(stand);
    // Each leaf slides its own width: the opening is clear and the leaf is behind its post.
    car.doorOpenSlideX = carW / 2;
}

// ---- shared pieces (world units, centred on their anchor)

void BuildVerticalGate(engine::Node& root, bool up) {
    // A hatch in the slab with a ladder down from it, against the back wall.
    const float y = up ? -0.05f : 0.05f;
    AddBox(root, "Hatch", {0, y, Cavity * 0.5f}, {0.5f, 0.04f, 0.5f}, Rgb(0x2b2757));
    AddBox(root, "Rim", {0, y, Cavity * 0.5f - 0.27f}, {0.56f, 0.06f, 0.04f}, Rgb(0xffc533));
    const float ladderFrom = up ? -(G::CellHeight - 2 * T) : 0;
    for (float side : {-0.18f, 0.18f})
        AddBox(root, "Rail", {side, ladderFrom + (G::CellHeight - 2 * T) / 2, Cavity - 0.05f},
               {0.04f, G::CellHeight - 2 * T, 0.04f}, Rgb(0xaab2c8));
    for (int i = 0; i < 6; ++i)
        AddBox(root, "Rung" + std::to_string(i), {0, ladderFrom + 0.2f + i * 0.28f, Cavity - 0.05f},
               {0.36f, 0.03f, 0.03f}, Rgb(0xaab2c8));
}

void BuildBlockGate(engine::Node& root, glm::vec4 color, bool east, bool blink) {
    // Closes a side wall that leads nowhere (west-wall frame, decoration units).
    const float x = east ? DecorWall / 2 : -DecorWall / 2;
    Furniture(root, Frame, "Wall", x, 0, 0, {DecorWall, DecorHeight, DecorDepth}, Shade(color, 0.8f));
    Furniture(root, Frame, "Plate", x + (east ? -0.05f : 0.05f), 1.0f, 0.8f, {DecorWall, 3.0f, 2.0f}, color);
    if (blink)
        Furniture(root, Frame, "Light", x + (east ? -0.1f : 0.1f), 4.6f, 1.6f, {DecorWall, 0.4f, 0.4f}, Rgb(0xff5a5f));
}

void BuildBoundWall(engine::Node& root, glm::vec3 size) {
    AddBox(root, "Wall", {0, 0, size.z / 2}, size, Rgb(0x4a4685));
    AddBox(root, "Edge", {0, 0, -0.01f}, {size.x + 0.02f, size.y, 0.02f}, Rgb(0x322e63));
}

void BuildRoof(engine::Node& root) {
    AddBox(root, "Slab", {0, 0.06f, G::BoxDepth / 2}, {G::CellWidth, 0.12f, G::BoxDepth + 0.1f}, Rgb(0x747c99));
    AddBox(root, "Parapet", {0, 0.17f, -0.02f}, {G::CellWidth, 0.1f, 0.06f}, Rgb(0xaab2c8));
}

void BuildVerticalExitDoor(engine::Node& root, bool up, float width) {
    // A lit stairwell out through the roof (up) or down to the street below.
    const float y = up ? -0.04f : 0.04f;
    AddBox(root, "Opening", {0, y, Cavity * 0.5f}, {width, 0.04f, 0.6f}, Rgb(0x1b1733));
    AddBox(root, "Rim", {0, y, Cavity * 0.5f - 0.32f}, {width + 0.06f, 0.08f, 0.04f}, Rgb(0x5fd35f));
    AddBox(root, "Arrow", {0, y + (up ? -0.35f : 0.35f), Cavity - 0.05f}, {0.14f, 0.3f, 0.02f}, Rgb(0x5fd35f));
}

void RegisterRoomSet(ThemeType theme, const ThemeLook& look, const ThemeProps& props) {
    for (int span = MapTemplatePaths::MinRoomSpan; span <= MapTemplatePaths::MaxRoomSpan; ++span)
        for (int palette = 0; palette < MapTemplatePaths::PaletteCount; ++palette)
            engine::World::RegisterTemplate(
                MapTemplatePaths::Room(theme, span, palette),
                [&look, palette, span](engine::Node& root) { BuildRoom(root, look, palette, span, false); });
    for (int i = 0; i < MapTemplatePaths::Decoration1xCount; ++i)
        RegisterProp(MapTemplatePaths::Decoration1x(theme, i), props.OneCell[i], look);
    for (int i = 0; i < MapTemplatePaths::Decoration2xCount; ++i)
        RegisterProp(MapTemplatePaths::Decoration2x(theme, i), props.TwoCell[i], look);
    for (int i = 0; i < MapTemplatePaths::HealRoomVisualCount; ++i)
        engine::World::RegisterTemplate(MapTemplatePaths::HealRoomVisual(theme, i),
                                        [&look, i](engine::Node& root) { BuildHealRoomVisual(root, look, i); });
    for (int p = 0; p < MapTemplatePaths::PaletteCount; ++p) {
        engine::World::RegisterTemplate(MapTemplatePaths::GateHorizontalLeft(theme, p),
                                        [&look, p](engine::Node& root) { BuildDoorway(root, look, p, false); });
        engine::World::RegisterTemplate(MapTemplatePaths::GateHorizontalRight(theme, p),
                                        [&look, p](engine::Node& root) { BuildDoorway(root, look, p, true); });
        engine::World::RegisterTemplate(MapTemplatePaths::ExitDoorLeft(theme, p),
                                        [&look, p](engine::Node& root) { BuildSideExitDoor(root, look, p, false); });
        engine::World::RegisterTemplate(MapTemplatePaths::ExitDoorRight(theme, p),
                                        [&look, p](engine::Node& root) { BuildSideExitDoor(root, look, p, true); });
    }
    engine::World::RegisterTemplate(MapTemplatePaths::Elevator(theme),
                                    [&look](engine::Node& root) { BuildElevator(root, look); });
}

// The rival's marker: a shield and the squad's name over its leader, both tinted by the power comparison.
void BuildNotifyAI(engine::Node& root) {
    auto& notify = root.Add<NotifyAI>();
    engine::Node& visual = root.AddChild("Visual");
    auto& icon = AddSprite(visual, "Icon", "map/notify_ai.svg", {0, 0.18f, 0}, {0.3f, 0.3f}, TextOrder, false);
    engine::Node& label = visual.AddChild("Name");
    label.SetLocalPosition({0, -0.05f, 0});
    auto& name = label.Add<engine::TextMesh>();
    name.SetFont(engine::text::FontStyle::Title);
    name.SetSize(NotifyNameSize);
    name.SetPivot({0.5f, 0.5f});
    name.SetOutline(NotifyNameOutline);
    name.SetOutlineColor(Rgb(0x1b1733));
    name.SetSortingOrder(TextOrder);
    visual.SetActive(false);
    notify.visualNotify = visual;
    notify.Icon = icon;
    notify.NotyPowerAI = name;
}

// The entry arrow, in the highlight's frame (world units): two fifths of a cell wide, clear of the border, at the
// height of a doorway's middle for a side entry.
constexpr float EntryArrowScale = 0.4f;
constexpr float EntryArrowBorderInset = 0.24f;
constexpr float EntryArrowDoorwayLift = 0.5f;

} // namespace

ReachablePreviewEntryArrowConfig ShippedEntryArrowConfig() {
    ReachablePreviewEntryArrowConfig config;
    config.arrowSprite = std::string(MapTemplatePaths::EntryArrowSprite);
    config.uniformScale = EntryArrowScale;
    config.borderInset = EntryArrowBorderInset;
    config.leftArrowLocalOffset = {0, EntryArrowDoorwayLift};
    config.rightArrowLocalOffset = {0, EntryArrowDoorwayLift};
    return config;
}

void RegisterMapTemplates() {
    using P = MapTemplatePaths;
    for (ThemeType theme :
         {ThemeType::Apartment, ThemeType::Hospital, ThemeType::Office, ThemeType::PoliceStation, ThemeType::School})
        RegisterRoomSet(theme, LookOf(theme), PropsOf(theme));

    const ThemeLook& parking = ParkingLook();
    static const ThemeProps parkingProps = ParkingProps();
    for (int span = P::MinRoomSpan; span <= P::MaxRoomSpan; ++span)
        for (int palette = 0; palette < P::PaletteCount; ++palette)
            engine::World::RegisterTemplate(
                P::ParkingRoom(span, palette),
                [&parking, palette, span](engine::Node& root) { BuildRoom(root, parking, palette, span, true); });
    for (int i = 0; i < P::Decoration1xCount; ++i)
        RegisterProp(P::ParkingDecoration1x(i), parkingProps.OneCell[i], parking);
    for (int i = 0; i < P::Decoration2xCount; ++i)
        RegisterProp(P::ParkingDecoration2x(i), parkingProps.TwoCell[i], parking);
    for (int p = 0; p < P::PaletteCount; ++p) {
        engine::World::RegisterTemplate(P::ParkingGateHorizontalLeft(p),
                                        [&parking, p](engine::Node& root) { BuildDoorway(root, parking, p, false); });
        engine::World::RegisterTemplate(P::ParkingGateHorizontalRight(p),
                                        [&parking, p](engine::Node& root) { BuildDoorway(root, parking, p, true); });
        engine::World::RegisterTemplate(P::ParkingExitDoorLeft(p), [&parking, p](engine::Node& root) {
            BuildSideExitDoor(root, parking, p, false);
        });
        engine::World::RegisterTemplate(P::ParkingExitDoorRight(p), [&parking, p](engine::Node& root) {
            BuildSideExitDoor(root, parking, p, true);
        });
    }
    engine::World::RegisterTemplate(std::string(P::ElevatorParking),
                                    [&parking](engine::Node& root) { BuildElevator(root, parking); });
    engine::World::RegisterTemplate(std::string(P::ElevatorDefault),
                                    [](engine::Node& root) { BuildElevator(root, LookOf(ThemeType::Apartment)); });

    engine::World::RegisterTemplate(std::string(P::GateVerticalUp),
                                    [](engine::Node& r) { BuildVerticalGate(r, true); });
    engine::World::RegisterTemplate(std::string(P::GateVerticalDown),
                                    [](engine::Node& r) { BuildVerticalGate(r, false); });
    const std::tuple<std::string_view, std::string_view, uint32_t, bool> blockGates[] = {
        {P::BlockGateBlinkLeft, P::BlockGateBlinkRight, 0x747c99, true},
        {P::BlockGateBlueLeft, P::BlockGateBlueRight, 0x45a8ff, false},
        {P::BlockGateGreenLeft, P::BlockGateGreenRight, 0x5fd35f, false}};
    for (auto [left, right, color, blink] : blockGates) {
        engine::World::RegisterTemplate(
            std::string(left), [color, blink](engine::Node& r) { BuildBlockGate(r, Rgb(color), false, blink); });
        engine::World::RegisterTemplate(
            std::string(right), [color, blink](engine::Node& r) { BuildBlockGate(r, Rgb(color), true, blink); });
    }
    // Outer walls one cell tall and a slab under one cell; the shell stretches them to the building.
    const glm::vec3 sideWall{0.2f, G::CellHeight, G::BoxDepth + 0.1f};
    engine::World::RegisterTemplate(std::string(P::BoundWallLeft),
                                    [sideWall](engine::Node& r) { BuildBoundWall(r, sideWall); });
    engine::World::RegisterTemplate(std::string(P::BoundWallRight),
                                    [sideWall](engine::Node& r) { BuildBoundWall(r, sideWall); });
    engine::World::RegisterTemplate(std::string(P::BoundWallBottom), [](engine::Node& r) {
        BuildBoundWall(r, {G::CellWidth, 0.2f, G::BoxDepth + 0.1f});
    });
    const std::pair<std::string_view, std::function<void(engine::Node&)>> wallDecor[] = {
        {P::BoundWallDecor[0],
         [](engine::Node& r) {
             AddBox(r, "Pipe", {0, 0, -0.06f}, {0.08f, G::CellHeight * 0.9f, 0.08f}, Rgb(0xaab2c8));
         }},
        {P::BoundWallDecor[1],
         [](engine::Node& r) {
             // A fire-hose cabinet: an ink rim, the red door and its glass, the yellow hose behind it.
             AddBox(r, "Rim", {0, 0.4f, -0.035f}, {0.32f, 0.42f, 0.03f}, Rgb(0x1b1733));
             AddBox(r, "Sign", {0, 0.4f, -0.055f}, {0.27f, 0.37f, 0.01f}, Rgb(0xff5a5f));
             AddBox(r, "Glass", {0, 0.45f, -0.062f}, {0.19f, 0.2f, 0.005f}, Rgb(0xdfe3ee));
             AddBox(r, "Hose", {0, 0.45f, -0.066f}, {0.13f, 0.13f, 0.004f}, Rgb(0xffc533));
             AddBox(r, "Handle", {0.09f, 0.28f, -0.062f}, {0.04f, 0.07f, 0.008f}, Rgb(0x1b1733));
         }},
        {P::BoundWallDecor[2], [](engine::Node& r) {
             AddBox(r, "Unit", {0, 0.2f, -0.12f}, {0.3f, 0.26f, 0.2f}, Rgb(0xdfe3ee));
             AddBox(r, "Fan", {0, 0.2f, -0.225f}, {0.2f, 0.2f, 0.01f}, Rgb(0x747c99));
         }}};
    for (const auto& [path, build] : wallDecor)
        engine::World::RegisterTemplate(std::string(path), build);
    engine::World::RegisterTemplate(std::string(P::Roof), BuildRoof);
    const std::pair<std::string_view, std::function<void(engine::Node&)>> roofProps[] = {
        {P::RoofProps[0],
         [](engine::Node& r) {
             AddBox(r, "Mast", {0.2f, 0.55f, 0.5f}, {0.04f, 0.8f, 0.04f}, Rgb(0xaab2c8));
             AddBox(r, "Tip", {0.2f, 0.97f, 0.5f}, {0.08f, 0.06f, 0.08f}, Rgb(0xff5a5f));
         }},
        {P::RoofProps[1],
         [](engine::Node& r) {
             AddBox(r, "Tank", {-0.15f, 0.42f, 0.55f}, {0.45f, 0.5f, 0.4f}, Rgb(0xaab2c8));
             AddBox(r, "Legs", {-0.15f, 0.16f, 0.55f}, {0.35f, 0.1f, 0.3f}, Rgb(0x747c99));
         }},
        {P::RoofProps[2],
         [](engine::Node& r) { AddBox(r, "Vent", {0.1f, 0.3f, 0.4f}, {0.3f, 0.24f, 0.3f}, Rgb(0x8d97ad)); }}};
    for (const auto& [path, build] : roofProps)
        engine::World::RegisterTemplate(std::string(path), build);
    engine::World::RegisterTemplate(std::string(P::EmptyCellCube),
                                    [](engine::Node& r) { AddBox(r, "Cube", {0, 0, 0}, {1, 1, 1}, Rgb(0x4a4685)); });
    engine::World::RegisterTemplate(std::string(P::ExitDoorUp),
                                    [](engine::Node& r) { BuildVerticalExitDoor(r, true, 0.6f); });
    engine::World::RegisterTemplate(std::string(P::ExitDoorDown),
                                    [](engine::Node& r) { BuildVerticalExitDoor(r, false, 0.6f); });
    engine::World::RegisterTemplate(std::string(P::ParkingExitDoorUp),
                                    [](engine::Node& r) { BuildVerticalExitDoor(r, true, 0.7f); });
    engine::World::RegisterTemplate(std::string(P::ParkingExitDoorDown),
                                    [](engine::Node& r) { BuildVerticalExitDoor(r, false, 0.7f); });
    for (size_t i = 0; i < P::ExitDoorUpBySpan.size(); ++i) {
        if (P::ExitDoorUpBySpan[i].empty()) continue;
        const float width = 0.5f + 0.3f * static_cast<float>(i);
        engine::World::RegisterTemplate(std::string(P::ExitDoorUpBySpan[i]),
                                        [width](engine::Node& r) { BuildVerticalExitDoor(r, true, width); });
        engine::World::RegisterTemplate(std::string(P::ExitDoorDownBySpan[i]),
                                        [width](engine::Node& r) { BuildVerticalExitDoor(r, false, width); });
    }
    engine::World::RegisterTemplate(EnemySquadTemplatePath, [](engine::Node& r) { r.Add<GroupUnit>(); });
    engine::World::RegisterTemplate(std::string(P::NotifyAIMarker), BuildNotifyAI);
    engine::World::RegisterTemplate(std::string(P::LootMarker), BuildNotifyLootMarker);
    RegisterNpcTemplates();
}

} // namespace marlow
