/*
 * Registers the scene template for the heart puff, a short one-shot particle effect.
 * RegisterTemplates must run before the effect can be created by its path, and the world then has
 * BuildHeartPuff fill the root node.
 */
#include "rooms/roguelike/roguelike_effects.h"

#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "ui/effects/small_effects.h"
#include "ui/kit/widgets.h"

namespace marlow::RoguelikeEffects {

namespace {

// In front of the battle units, like the weapons' hit effects.
constexpr int EffectSortingOrder = 50;

// Hearts that rise from the hero and fade.
void BuildHeartPuff(engine::Node& root) {
    auto& particles = root.Add<engine::ParticleSystem>();
    engine::ParticleSettings& s = particles.Settings();
    s.Loop = false;
    s.Duration = 0.05f;
    // With no steady rate and no loop, the emission rests on the single burst below.
    s.RatePerSecond = 0;
    s.Bursts = {{0, 10}};
    s.Lifetime = {0.5f, 0.8f};
    s.Speed = {0.4f, 1.1f};
    s.ConeAngle = 70;
    s.StartSize = {0.08f, 0.14f};
    s.EndSizeFactor = 0.4f;
    s.StartColor = glm::vec4(1);
    s.EndColor = {1, 1, 1, 0};
    s.AngularSpeed = {-90, 90};
    particles.SetSprite(kit::Picture("effects/heart.svg", {64, 64}));
    particles.SetSortingOrder(EffectSortingOrder);
    root.Add<ParticlePool>();
}

} // namespace

void RegisterTemplates() {
    // The check lets RegisterTemplates be called again without registering the path twice.
    if (!engine::World::HasTemplate(HeartPuffPath)) engine::World::RegisterTemplate(HeartPuffPath, BuildHeartPuff);
}

} // namespace marlow::RoguelikeEffects
