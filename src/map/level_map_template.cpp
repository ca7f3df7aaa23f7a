// The level backdrop "Prefab/LevelMaps/LevelMap1": a dusk sky over a street, earth beside and under the basement.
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
constexpr glm::vec4 EarthColor{0x2a / 255.0f, 0x22 / 255.0f, 0x46 / 255.0f, 1};

constexpr std::string_view SkyPicture = "map/backdrop/dusk_sky.svg";
constexpr std::string_view PavementPicture = "map/backdrop/pavement.svg";

// A strip of earth beside the basement: its root sits on the building's edge, the earth reaches outward, the
// pavement tops it at the ground line. West strips reach toward -x.
void BuildSideStrip(engine::Node& root, bool west) {
    const float outward = west ? -0.5f : 0.5f;
    engine::Node& earth = root.AddChild("Earth");
    earth.SetLocalPosition({outward, 0, 0});
    auto& quad = earth.Add<engine::QuadRenderer>();
    quad.SetSize({1, 1});
    quad.SetColor(EarthColor);
    engine::Node& pavement = root.AddChild("Pavement");
    pavement.SetLocalPosition({outward, 0.5f, -0.01f});
    auto& sprite = pavement.Add<engine::SpriteRenderer>();
    sprite.SetSprite(engine::render::PictureStore::Main().Get(std::string(PavementPicture), {256, 32}));
    sprite.SetSize({1, PavementShare});
    sprite.SetPivot({0.5f, 1});
    root.SetLocalScale({SideEarthReach, 1, 1});
}

void BuildGroundLeft(engine::Node& root) { BuildSideStrip(root, true); }
void BuildGroundRight(engine::Node& root) { BuildSideStrip(root, false); }

// The ground under the building; its root is the top edge, the earth hangs below it.
void BuildGroundBottom(engine::Node& root) {
    engine::Node& earth = root.AddChild("Earth");
    earth.SetLocalPosition({0, -0.5f, 0});
    auto& quad = earth.Add<engine::QuadRenderer>();
    quad.SetSize({1, 1});
    quad.SetColor(EarthColor);
    root.SetLocalScale({BottomEarthWidth, BottomEarthDepth, 1});
}

void BuildLevelMap1(engine::Node& root) {
    auto& level = root.Add<LevelMap>();

    engine::Node& background = root.AddChild("background");
    background.SetLocalPosition({0, 0, SkyDepthZ});
    auto& sky = background.Add<engine::SpriteRenderer>();
    sky.SetSprite(engine::render::PictureStore::Main().Get(std::string(SkyPicture), {1200, 900}));
    sky.SetSize({SkyWidth, SkyHeight});
    // The city's foot dips below the ground line, behind the earth, so that no gap shows from any height.
    sky.SetPivot({0.5f, 0.14f});
    level.background = engine::Ref<engine::Node>(&background);
    level.spriteRenderer = engine::Ref<engine::SpriteRenderer>(&sky);

    engine::Node* left = root.GetWorld().Instantiate(std::string(LevelMapGroundLeftTemplate), &root);
    engine::Node* right = root.GetWorld().Instantiate(std::string(LevelMapGroundRightTemplate), &root);
    engine::Node* bottom = root.GetWorld().Instantiate(std::string(LevelMapGroundBottomTemplate), &root);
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
    engine::World::RegisterTemplate(std::string(LevelMapGroundLeftTemplate), BuildGroundLeft);
    engine::World::RegisterTemplate(std::string(LevelMapGroundRightTemplate), BuildGroundRight);
    engine::World::RegisterTemplate(std::string(LevelMapGroundBottomTemplate), BuildGroundBottom);
    engine::World::RegisterTemplate(std::string(MapTemplatePaths::LevelMap1), BuildLevelMap1);
}

} // namespace marlow
