#include "run/templates/run_effect_templates.h"

#include <glm/vec3.hpp>

#include <string>

#include "engine/anim/clip.h"
#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "ui/effects/small_effects.h"

namespace marlow {
namespace {

// The rotors' loop, played from the moment the helicopter comes out of the pool.
constexpr std::string_view RotorAnimation = "fly";
// Above the roof's props and the squad's figures standing on the top floor.
constexpr int HelicopterSortingOrder = 40;
// It lands towards the front of the roof, before the tanks and vents that stand in its middle, and a little larger
// than a squad's figure is to a floor.
constexpr glm::vec3 FigureOffset{0, 0, -0.35f};
constexpr float FigureScale = 1.2f;

void BuildHelicopter(engine::Node& root) {
    root.SetName("Helicopter");
    auto& clip = root.Add<engine::ClipPlayer>();
    // The landing clip moves "Visual"; the figure hangs under it.
    engine::Node& visual = root.AddChild("Visual");
    engine::Node& body = visual.AddChild("Body");
    body.SetLocalPosition(FigureOffset);
    body.SetLocalScale(glm::vec3(FigureScale, FigureScale, 1));
    auto& figure = body.Add<engine::RigPlayer>();
    auto& renderer = body.Add<engine::RigRenderer>();
    renderer.SetSortingOrder(HelicopterSortingOrder);
    if (figure.SetRig(std::string(RunEffectTemplates::HelicopterRig)) && figure.SetSkin("Helicopter"))
        figure.SetAnimation(RotorAnimation, true);
    auto& helicopter = root.Add<Helicopter>();
    helicopter.bodyAnimator = engine::Ref<engine::ClipPlayer>(clip);
    helicopter.visualRoot = engine::Ref<engine::Node>(visual);
}

} // namespace

void RunEffectTemplates::Register() {
    const std::string helicopter(Helicopter);
    if (!engine::World::HasTemplate(helicopter)) engine::World::RegisterTemplate(helicopter, BuildHelicopter);
}

} // namespace marlow
