// The level backdrops "Prefab/LevelMaps/LevelMap1" to "LevelMap5", one for each building theme: an evening sky
// over that street's skyline, with earth of the theme's colour beside and under the basement.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/atlas.h"
#include "engine/render/box_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/level_map.h"
#include "map/level_map_templates.h"
#include "map/templates/map_template_paths.h"

namespace marlow {

namespace {

// World units. The sky stands well behind the deepest room; the earth sits just in front of the rooms' open face.
constexpr float SkyWidth = 48;
constexpr float SkyHeight = 36;
constexpr float SkyDepthZ = 9;
constexpr float EarthDepthZ = -0.02f;
// How far the side earth reaches out from the building, and how deep the ground under it goes.
constexpr float SideEarthReach = 40;
constexpr float BottomEarthWidth = 90;
constexpr float BottomEarthDepth = 30;
// Pavement thickness as a share of the strip it tops (strips are stretched to the basement's height).
constexpr float PavementShare = 0.03f;
constexpr std::string_view PavementPicture = "map/backdrop/pavement.svg";

constexpr glm::vec4 Rgb(uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1};
}

// The moon stands just in front of the sky; the backdrop keeps its place and size in the view every frame, this is
// only its size before the first.
constexpr float MoonSize = 3.6f;
constexpr float MoonDepthZ = SkyDepthZ - 0.05f;
// The sky is drawn before everything else in the world: the camera looks down a little, so that by the depth of its
// middle the tall sky would count as nearer than the moon in front of it.
constexpr int SkySortingOrder = -1;

// What sets one backdrop apart from another: its sky picture, the colour of its earth, which continues the street
// at the sky's foot, and a moon of its own over the roof when it has one.
struct BackdropStyle {
    std::string_view Id;
    std::string_view Sky;
    glm::vec4 Earth;
    std::string_view Moon = {};
};

constexpr std::array<BackdropStyle, 5> Backdrops = {{
    {MapTemplatePaths::DefaultLevelMapId, "map/backdrop/dusk_sky.svg", Rgb(0x2a2246),
     "map/backdrop/dusk_moon.svg"},                                // apartments
    {"LevelMap2", "map/backdrop/hospital_sky.svg", Rgb(0x183247)}, // hospital
    {"LevelMap3", "map/backdrop/office_sky.svg", Rgb(0x2c2450)},   // offices
    {"LevelMap4", "map/backdrop/police_sky.svg", Rgb(0x1d2150)},   // police station
    {"LevelMap5", "map/backdrop/school_sky.svg", Rgb(0x3a2258)},   // school
}};

// The backdrop's pieces are templates of their own, so that the backdrop can copy them into extra strips.
std::string PieceTemplate(const BackdropStyle& style, std::string_view piece) {
    return std::string(LevelMapPiecesFolder) + std::string(style.Id) + "/" + std::string(piece);
}

// A strip of earth beside the basement: its root sits on the building's edge, the earth reaches outward, the
// pavement tops it at the ground line. West strips reach toward -x.
void BuildSideStrip(engine::Node& root, const BackdropStyle& style, bool west) {
    const float outward = west ? -0.5f : 0.5f;
    engine::Node& earth = root.AddChild("Earth");
    earth.SetLocalPosition({outward, 0, 0});
    auto& quad = earth.Add<engine::QuadRenderer>();
    quad.SetSize({1, 1});
    quad.SetColor(style.Earth);
    engine::Node& pavement = root.AddChild("Pavement");
    pavement.SetLocalPosition({outward, 0.5f, -0.01f});
    auto& sprite = pavement.Add<engine::SpriteRenderer>();
    sprite.SetSprite(engine::render::PictureStore::Main().Get(std::string(PavementPicture), {256, 32}));
    sprite.SetSize({1, PavementShare});
    sprite.SetPivot({0.5f, 1});
    root.SetLocalScale({SideEarthReach, 1, 1});
}

// The ground under the building; its root is the top edge, the earth hangs below it.
void BuildGroundBottom(engine::Node& root, const BackdropStyle& style) {
    engine::Node& earth = root.AddChild("Earth");
    earth.SetLocalPosition({0, -0.5f, 0});
    auto& quad = earth.Add<engine::QuadRenderer>();
    quad.SetSize({1, 1});
    quad.SetColor(style.Earth);
    root.SetLocalScale({BottomEarthWidth, BottomEarthDepth, 1});
}

void BuildLevelMap(engine::Node& root, const BackdropStyle& style) {
    auto& level = root.Add<LevelMap>();

    engine::Node& background = root.AddChild("background");
    background.SetLocalPosition({0, 0, SkyDepthZ});
    auto& sky = background.Add<engine::SpriteRenderer>();
    sky.SetSprite(engine::render::PictureStore::Main().Get(std::string(style.Sky), {1200, 900}));
    sky.SetSize({SkyWidth, SkyHeight});
    // The city's foot dips below the ground line, behind the earth, so that no gap shows from any height.
    sky.SetPivot({0.5f, 0.14f});
    sky.SetSortingOrder(SkySortingOrder);
    level.background = engine::Ref<engine::Node>(&background);
    level.spriteRenderer = engine::Ref<engine::SpriteRenderer>(&sky);

    if (!style.Moon.empty()) {
        engine::Node& moon = root.AddChild("moon");
        moon.SetLocalPosition({0, 0, MoonDepthZ});
        auto& picture = moon.Add<engine::SpriteRenderer>();
        picture.SetSprite(engine::render::PictureStore::Main().Get(std::string(style.Moon), {140, 140}));
        picture.SetSize({MoonSize, MoonSize});
        level.moon = engine::Ref<engine::Node>(&moon);
    }

    engine::Node* left = root.GetWorld().Instantiate(PieceTemplate(style, "GroundLeft"), &root);
    engine::Node* right = root.GetWorld().Instantiate(PieceTemplate(style, "GroundRight"), &root);
    engine::Node* bottom = root.GetWorld().Instantiate(PieceTemplate(style, "GroundBottom"), &root);
    for (engine::Node* piece : {left, right, bottom}) {
        glm::vec3 p = piece->LocalPosition();
        piece->SetLocalPosition({p.x, p.y, EarthDepthZ});
    }
    left->SetName("groundLeft");
    right->SetName("groundRight");
    bottom->SetName("groundBottom");
    level.groundLeft = engine::Ref<engine::Node>(left);
    level.groundRight = engine::Ref<engine::Node>(right);
    level.groundBottom = engine::Ref<engine::Node>(bottom);
}

} // namespace

void RegisterLevelMapTemplates() {
    if (engine::World::HasTemplate(std::string(MapTemplatePaths::LevelMap1))) return;
    for (const BackdropStyle& style : Backdrops) {
        engine::World::RegisterTemplate(PieceTemplate(style, "GroundLeft"),
                                        [&style](engine::Node& root) { BuildSideStrip(root, style, true); });
        engine::World::RegisterTemplate(PieceTemplate(style, "GroundRight"),
                                        [&style](engine::Node& root) { BuildSideStrip(root, style, false); });
        engine::World::RegisterTemplate(PieceTemplate(style, "GroundBottom"),
                                        [&style](engine::Node& root) { BuildGroundBottom(root, style); });
        engine::World::RegisterTemplate(std::string(MapTemplatePaths::LevelMapsFolder) + std::string(style.Id),
                                        [&style](engine::Node& root) { BuildLevelMap(root, style); });
    }
}

} // namespace marlow
