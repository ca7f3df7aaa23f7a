/*
 * Builds the effect nodes of weapon attacks in code, registers them as templates, and equips a
 * weapon root with its attack action. AddWeaponAttack is the way in: it makes sure the templates
 * exist, loads the animation asset, and lets the asset's kind choose the effect path and whether a
 * swing trail is built. A spawned tracer starts itself, as ShotTracer launches the projectile on
 * its first update.
 */
#include "combat/anim/weapon_attack_effects.h"

#include "combat/projectiles/projectile.h"
#include "combat/weapons/actions/action_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "ui/effects/small_effects.h"
#include "ui/kit/widgets.h"

namespace marlow::WeaponAttackEffects {

namespace {
// Battle units draw at sorting order 0..; effects sit in front of them.
constexpr int EffectSortingOrder = 50;

// Rate 0 with a single burst at time 0 makes all particles appear together, once. Lifetimes spread
// from 60% to 100% of the given one, so 0.3 gives 0.18 to 0.3 seconds, and the colour fades to
// zero alpha without changing hue.
engine::ParticleSystem& Burst(engine::Node& root, const char* picture, int count, glm::vec2 speed, glm::vec2 size,
                              float lifetime, glm::vec4 color) {
    auto& particles = root.Add<engine::ParticleSystem>();
    engine::ParticleSettings& s = particles.Settings();
    s.Loop = false;
    s.Duration = 0.05f;
    s.RatePerSecond = 0;
    s.Bursts = {{0, count}};
    s.Lifetime = {lifetime * 0.6f, lifetime};
    s.Speed = speed;
    s.ConeAngle = 180;
    s.StartSize = size;
    s.EndSizeFactor = 0.2f;
    s.StartColor = color;
    s.EndColor = {color.r, color.g, color.b, 0};
    s.AngularSpeed = {-360, 360};
    particles.SetSprite(kit::Picture(picture, {64, 64}));
    particles.SetSortingOrder(EffectSortingOrder);
    root.Add<ParticlePool>();
    return particles;
}

void BuildHit(engine::Node& root) {
    Burst(root, "effects/hit_spark.svg", 7, {0.8f, 1.6f}, {0.05f, 0.09f}, 0.3f, glm::vec4(1));
}

void BuildMuzzle(engine::Node& root) {
    Burst(root, "effects/spark.svg", 5, {0.3f, 0.9f}, {0.06f, 0.1f}, 0.15f, glm::vec4(1));
}

void BuildTracer(engine::Node& root) {
    auto& trail = root.Add<engine::TrailRenderer>();
    // At speed 14 a tracer covers about 1.68 units in its 0.12 seconds; keeping trail points for
    // 0.06 seconds limits the streak to about 0.84 units.
    trail.SetTime(0.06f);
    trail.SetStartWidth(0.03f);
    trail.SetEndWidth(0);
    trail.SetStartColor({1, 0.77f, 0.2f, 1});
    trail.SetEndColor({1, 0.77f, 0.2f, 0});
    trail.SetMinVertexDistance(0.01f);
    trail.SetSortingOrder(EffectSortingOrder);
    auto& shot = root.Add<Projectile>();
    // Without a target the life runs from the start: the tracer is gone (back to its pool) when it ends.
    shot.life = TracerLife;
    shot.trailRenderer = engine::Ref<engine::TrailRenderer>(trail);
    root.Add<Projectile_FollowTarget>().projectile = engine::Ref<Projectile>(shot);
    shot.CollectComponents();
    root.Add<ShotTracer>();
    // The flash at the muzzle; its sparks stay where they were born while the tracer flies on.
    auto& flash = root.AddChild("Flash").Add<engine::ParticleSystem>();
    engine::ParticleSettings& s = flash.Settings();
    s.Loop = false;
    s.Duration = 0.05f;
    s.RatePerSecond = 0;
    s.Bursts = {{0, 4}};
    s.Lifetime = {0.06f, 0.1f};
    s.Speed = {0.2f, 0.6f};
    s.ConeAngle = 180;
    s.StartSize = {0.06f, 0.1f};
    s.EndSizeFactor = 0.3f;
    s.EndColor = {1, 1, 1, 0};
    flash.SetSprite(kit::Picture("effects/spark.svg", {64, 64}));
    flash.SetSortingOrder(EffectSortingOrder);
}

void BuildSwingTrail(engine::Node& parent) {
    engine::Node& holder = parent.AddChild("OverheadSwingTrail");
    engine::Node& tip = holder.AddChild("Tip");
    // The tip sits 0.2 units off the holder, so turning the pivot sweeps an arc.
    tip.SetLocalPosition({0.2f, 0, 0});
    auto& trail = tip.Add<engine::TrailRenderer>();
    trail.SetTime(0.18f);
    trail.SetStartWidth(0.09f);
    trail.SetEndWidth(0);
    trail.SetMinVertexDistance(0.01f);
    trail.SetSortingOrder(EffectSortingOrder - 1);
    holder.SetActive(false);
}
} // namespace

void RegisterTemplates() {
    // The three templates are registered together, so finding the first stands for all of them and
    // repeated calls do nothing.
    if (engine::World::HasTemplate(HitPath)) return;
    engine::World::RegisterTemplate(HitPath, BuildHit);
    engine::World::RegisterTemplate(MuzzlePath, BuildMuzzle);
    engine::World::RegisterTemplate(TracerPath, BuildTracer);
}

Action_Weapon& AddWeaponAttack(engine::Node& root, std::string_view assetName, engine::Node* firePoint,
                               float delayAttack) {
    RegisterTemplates();
    auto& action = root.Add<Action_Weapon>();
    action.delayAttack = delayAttack;
    action.animationConfig = WeaponActionAnimationSO::Load(std::string(assetName));
    if (firePoint) action.firePoint = engine::Ref<engine::Node>(*firePoint);
    // With a null config the weapon counts as not shooting: it gets the hit effect and no trail.
    const bool shoots = action.animationConfig && action.animationConfig->IsShoot();
    action.attackFX = shoots ? TracerPath : HitPath;
    if (action.animationConfig && action.animationConfig->IsMeleeOverheadType()) {
        // Without a Weapon component the trail hangs from the root. Build and Find must use the
        // same parent, because Find's result is dereferenced at once.
        auto* weapon = root.Get<Weapon>();
        BuildSwingTrail(weapon ? weapon->IdlePivot() : root);
        action.overheadSwingTrail =
            engine::Ref<engine::Node>(*(weapon ? weapon->IdlePivot() : root).Find("OverheadSwingTrail"));
    }
    if (auto* weapon = root.Get<Weapon>()) weapon->TurnBase_Action = engine::Ref<UnitTurnBase_Action>(action);
    return action;
}

} // namespace marlow::WeaponAttackEffects

namespace marlow {

void ShotTracer::Update() {
    // The flag is set before the projectile is looked up, so a launch is tried once per spawn;
    // OnSpawn clears it for the next use.
    if (launched_) return;
    launched_ = true;
    if (auto* shot = GetNode().Get<Projectile>())
        shot->SetData(0.0f, WeaponAttackEffects::TracerSpeed, GetNode().Forward(), TeamID::None);
}

} // namespace marlow
