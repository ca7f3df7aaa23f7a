/*
 * Moves and lights ambient scene objects frame by frame. The spin and the drift add a step scaled
 * by the frame time to the node's present pose, so they stack with other movers. The bob and the
 * flicker are computed from the clock instead, so uneven frames build up no error.
 */
#include "ui/effects/decor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {

// Keeps the division by the cycle length in IntensityAt away from zero.
constexpr float MinCycleSeconds = 0.01f;
// Each axis turns about its own vector; x and z point the way the decor was drawn for.
constexpr glm::vec3 XAxis{-1, 0, 0};
constexpr glm::vec3 YAxis{0, 1, 0};
constexpr glm::vec3 ZAxis{0, 0, -1};

} // namespace

void Generic_SimpleRotate::Update() {
    const float dt = engine::Clock::Main().DeltaTime();
    glm::vec3 degrees{0};
    if (rotX) degrees += XAxis * rotXSpeed * dt;
    if (rotY) degrees += YAxis * rotYSpeed * dt;
    if (rotZ) degrees += ZAxis * rotZSpeed * dt;
    if (degrees == glm::vec3(0)) return;
    engine::Node& node = GetNode();
    // The step multiplies on the right, which turns the node about its own, already turned axes;
    // swapped, it would turn about the parent's.
    node.SetLocalRotation(node.LocalRotation() * engine::Node::EulerToQuat(degrees));
}

void Generic_SimpleTranslate::Update() {
    const float dt = engine::Clock::Main().DeltaTime();
    glm::vec3 move{0};
    if (moveX) move += XAxis * moveXSpeed * dt;
    if (moveY) move += YAxis * moveYSpeed * dt;
    if (moveZ) move += ZAxis * moveZSpeed * dt;
    if (move == glm::vec3(0)) return;
    // Along its own axes, in world units: a scaled parent does not change the speed.
    engine::Node& node = GetNode();
    node.SetWorldPosition(node.WorldPosition() + node.WorldRotation() * move);
}

void Generic_WaterBob::Start() {
    startPos = GetNode().WorldPosition();
    startRotation = GetNode().WorldRotation();
    startTime_ = engine::Clock::Main().Time();
    // Two separate draws, added once to the set values: the defaults become a speed of 1.6 to 2.5
    // and a sway of 0.9 to 1.8 degrees.
    if (randomOffset) {
        bobbingSpeed += engine::Random::Range(randomRange.x, randomRange.y);
        rotationAmount += engine::Random::Range(randomRange.x, randomRange.y);
    }
}

void Generic_WaterBob::Update() {
    const float t = float(engine::Clock::Main().Time() - startTime_);
    // Only the height is replaced, so another mover can still carry the object sideways.
    glm::vec3 position = GetNode().WorldPosition();
    position.y = startPos.y + bobbingHeight * std::sin(t * bobbingSpeed);
    GetNode().SetWorldPosition(position);
    const glm::vec3 sway{rotationAmount * std::sin(t * bobbingSpeed * 0.5f),
                         rotationAmount * std::sin(t * bobbingSpeed * 0.7f),
                         rotationAmount * std::sin(t * bobbingSpeed * 0.9f)};
    GetNode().SetWorldRotation(startRotation * engine::Node::EulerToQuat(sway));
}

float EmissionFlicker::IntensityAt(double gameTime) const {
    if (!config) return 0;
    const float low = std::max(0.0f, config->minIntensity);
    const float high = std::max(0.0f, config->maxIntensity);
    // Switched off means steadily bright, not dark.
    if (!flickerEnabled) return high;
    const double t = gameTime + config->phaseOffset;
    const double cycle = std::max(MinCycleSeconds, config->cycleDuration);
    // Rounding down keeps the phase positive for a negative time: -0.25 in a 1 second cycle gives
    // 0.75.
    const double phase = std::clamp(t - cycle * std::floor(t / cycle), 0.0, cycle);
    return phase < cycle * std::clamp(config->onRatio, 0.0f, 1.0f) ? high : low;
}

void EmissionFlicker::OnEnable() {
    Initialise();
    Apply();
}

void EmissionFlicker::Update() { Apply(); }

void EmissionFlicker::Initialise() {
    // A renderer set beforehand wins over the node's own.
    if (!targetRenderer)
        if (auto* own = GetNode().Get<engine::SpriteRenderer>())
            targetRenderer = engine::Ref<engine::SpriteRenderer>(*own);
}

void EmissionFlicker::Apply() {
    engine::SpriteRenderer* renderer = targetRenderer.Get();
    if (!renderer || !config) return;
    block_ = config->emissionColor * IntensityAt(engine::Clock::Main().Time());
    // The renderer's own emission only: its colour, and the shared config, stay as they are.
    renderer->SetMaterial({.Kind = engine::render::Effect::Emission, .Param = block_});
}

} // namespace marlow
