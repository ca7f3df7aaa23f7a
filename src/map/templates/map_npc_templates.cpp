// The characters who stand on the map without fighting: the survivor waiting for rescue, the travelling merchant and
// the sage who teaches a free skill.
// Both wear the NPC rig (the hero's proportions, pictures of their own) and loop its idle and run.
#include <glm/vec3.hpp>

#include <string>
#include <string_view>

#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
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

// The id of a character's template: what follows "Units/".
std::string_view UnitIdOf(std::string_view path) { return path.substr(path.find('/') + 1); }

} // namespace

void RegisterNpcTemplates() {
    const std::pair<std::string_view, std::string_view> characters[] = {
        {MapTemplatePaths::NpcRescueSurvivor, "Survivor"},
        {MapTemplatePaths::NpcMerchant, "Merchant"},
        {MapTemplatePaths::NpcFreeSkill, "Sage"},
    };
    for (auto [path, skin] : characters)
        engine::World::RegisterTemplate(std::string(path),
                                        [path, skin](engine::Node& root) { BuildNpc(root, UnitIdOf(path), skin); });
}

} // namespace marlow
