// The characters who stand on the map without fighting: the survivor waiting for rescue, the travelling merchant,
// the sage who teaches a free skill, the courier with a gift, the dealer of trade-offs and the gunsmith.
// All wear the NPC rig (the hero's proportions, pictures of their own) and loop its idle and run; the survivor also
// carries its two speech bubbles, a call for help and a thank-you, which the rescue rooms show and hide.
#include <glm/vec3.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/render/atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/map_walker_npc.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"

namespace marlow {
namespace {

constexpr std::string_view NpcRig = "rigs/npc.json";
// As tall as the squad's hero: the same rig proportions at the same scale.
constexpr float NpcFigureScale = 0.8f;

void BuildNpc(engine::Node& root, std::string_view unitId, std::string_view skin) {
    root.SetName(std::string(unitId));
    // The figure under "Model", as for every unit; the character turns it toward the camera on creation.
    engine::Node& model = root.AddChild("Model");
    model.SetLocalScale(glm::vec3(NpcFigureScale, NpcFigureScale, 1));
    auto& figure = model.Add<engine::RigPlayer>();
    model.Add<engine::RigRenderer>();
    if (figure.SetRig(std::string(NpcRig))) figure.SetSkin(skin);
    auto& npc = root.Add<NpcUnit>();
    npc.unitId = std::string(unitId);
    npc.skeletonAnimation = engine::Ref<engine::RigPlayer>(figure);
}

// Over the survivor's head, a little to its front, in world units; drawn above the rooms and figures.
constexpr glm::vec3 SpeechBubbleOffset{0.28f, 1.12f, -0.05f};
constexpr float SpeechBubbleWorldSize = 0.5f;
constexpr glm::vec2 SpeechBubbleDesignSize{128, 128};
constexpr int SpeechBubbleSortingOrder = 12;

void AddSpeechBubble(engine::Node& root, const char* name, const char* picture) {
    engine::Node& bubble = root.AddChild(name);
    bubble.SetLocalPosition(SpeechBubbleOffset);
    // The picture turns against the survivor's own turn, so it never shows mirrored.
    engine::Node& content = bubble.AddChild("Content");
    auto& sprite = content.Add<engine::SpriteRenderer>();
    const engine::render::Region region = engine::render::PictureStore::Main().Get(picture, SpeechBubbleDesignSize);
    sprite.SetSprite(region);
    if (region) sprite.SetPixelsPerUnit(std::max(region.PixelSize.x, 1.0f) / SpeechBubbleWorldSize);
    sprite.SetPivot({0.5f, 0});
    sprite.SetSortingOrder(SpeechBubbleSortingOrder);
    bubble.SetActive(false);
}

// The id of a character's template: what follows "Units/".
std::string_view UnitIdOf(std::string_view path) { return path.substr(path.find('/') + 1); }

} // namespace

void RegisterNpcTemplates() {
    const std::pair<std::string_view, std::string_view> characters[] = {
        {MapTemplatePaths::NpcRescueSurvivor, "Survivor"}, {MapTemplatePaths::NpcMerchant, "Merchant"},
        {MapTemplatePaths::NpcFreeSkill, "Sage"},          {MapTemplatePaths::NpcGiftGiver, "GiftGiver"},
        {MapTemplatePaths::NpcDealer, "Dealer"},           {MapTemplatePaths::NpcGunsmith, "Gunsmith"},
    };
    for (auto [path, skin] : characters)
        engine::World::RegisterTemplate(std::string(path), [path, skin](engine::Node& root) {
            BuildNpc(root, UnitIdOf(path), skin);
            if (path == MapTemplatePaths::NpcRescueSurvivor) {
                AddSpeechBubble(root, "HelpBubble", "map/rescue/help_bubble.svg");
                AddSpeechBubble(root, "ThankBubble", "map/rescue/thank_bubble.svg");
            }
        });
}

} // namespace marlow
