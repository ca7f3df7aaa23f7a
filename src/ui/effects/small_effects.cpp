/*
 * Runs four small effects off the engine's callbacks: a particle node that despawns itself, a
 * landing that restarts from its first frame, a timed material flash, and a persistent component
 * that feeds the clock to shaders. The flash and the persistent component both write shader
 * globals from the main clock's real time, so neither follows game time. The flash is a routine
 * and spreads its work over frames, while the others finish within each call.
 */
#include "ui/effects/small_effects.h"

#include "engine/anim/clip.h"
#include "engine/core/clock.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader_globals.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "foundation/core/spawn.h"

namespace marlow {

namespace {
constexpr glm::vec3 LandingStart{0, 0.2f, 0};
}

// ---- pooled particles

void ParticlePool::Update() {
    auto* particles = GetNode().Get<engine::ParticleSystem>();
    if (!particles) return;
    // Only the step from alive to not alive despawns. A system that has not been seen alive yet
    // stays where it is, so a fresh spawn does not go straight back.
    const bool alive = particles->IsAlive();
    if (wasAlive_ && !alive) {
        // Cleared first because the pooled component is used again and must see its particles
        // alive before it may despawn once more.
        wasAlive_ = false;
        Despawn(GetNode());
        return;
    }
    wasAlive_ = alive;
}

// ---- escape helicopter

void Helicopter::Awake() {
    if (!bodyAnimator)
        if (auto* own = GetNode().Get<engine::ClipPlayer>()) bodyAnimator = engine::Ref<engine::ClipPlayer>(*own);
    if (!visualRoot)
        if (engine::Node* visual = GetNode().Find("Visual")) visualRoot = engine::Ref<engine::Node>(*visual);
}

void Helicopter::PlayLanding() {
    if (engine::Node* visual = visualRoot.Get()) {
        // Position and rotation (the identity) are put back so that a reused helicopter does not
        // start from the pose its last landing left.
        visual->SetLocalPosition(LandingStart);
        visual->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (engine::ClipPlayer* animator = bodyAnimator.Get()) {
        animator->Stop();
        if (animator->Play(FlyClipPath)) animator->SetTime(0);
    }
}

// ---- shine

engine::Routine UIImageShinyFlash::PlayOneShot(engine::Ref<engine::ui::Image> image, engine::render::Material shine,
                                               float duration) {
    if (!image) co_return;
    engine::Clock& clock = engine::Clock::Main();
    // The shine's start is its own "_FlashStartTime"; its shader reads the global real time against it.
    shine.Kind = engine::render::Effect::Shine;
    shine.Param.x = float(clock.RealTime());
    // The argument only fills a Param.y of zero or less. With Param.y 0.4 and a duration of 1, the
    // shader keeps 0.4 while the loop below holds the material for a second.
    if (shine.Param.y <= 0) shine.Param.y = duration;
    engine::render::ShaderGlobals::SetFloat(FlashStartTimeId, shine.Param.x);
    engine::render::ShaderGlobals::SetFloat(UnscaledTimeId, float(clock.RealTime()));
    image->Material = shine;
    co_await engine::NextFrame{};
    float elapsed = 0;
    while (elapsed < duration) {
        engine::render::ShaderGlobals::SetFloat(UnscaledTimeId, float(engine::Clock::Main().RealTime()));
        elapsed += engine::Clock::Main().UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // The reference is tested again because the image may have gone during the waits.
    if (image) image->Material = {};
}

// ---- real time for shaders

void ShaderVariableManager::Awake() {
    if (_instance && _instance.Get() != this) {
        // A second instance removes itself before it registers, so the first one stays in charge.
        GetNode().Destroy();
        return;
    }
    _instance = engine::Ref<ShaderVariableManager>(*this);
    GetWorld().DontDestroyOnLoad(GetNode());
}

void ShaderVariableManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends here and must not clear the reference to the live
    // instance.
    if (_instance.Get() == this) _instance.Reset();
}

void ShaderVariableManager::Update() {
    const engine::Clock& clock = engine::Clock::Main();
    engine::render::ShaderGlobals::SetFrameTime(float(clock.RealTime()), clock.UnscaledDeltaTime());
}

} // namespace marlow
