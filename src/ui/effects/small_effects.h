// Small presentation pieces: a pooled particle effect that returns to its pool when it stops, the pooled escape
// helicopter that replays its landing, a one-shot shine over a UI image, and the publisher of the real time that
// shaders read.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"
#include "foundation/core/pool_object.h"

namespace engine {
class ClipPlayer;
class Node;
class ParticleSystem;
} // namespace engine
namespace engine::ui {
class Image;
}

namespace marlow {

// Goes back to its pool once its particle system has stopped and its last particle died.
class ParticlePool : public engine::Component {
protected:
    void Update() override;

private:
    bool wasAlive_ = false;
};

// The pooled escape helicopter that lands on the roof when a run is won: its figure under "Visual", moved by the
// landing clip at FlyClipPath.
class Helicopter : public engine::Component, public IPoolObject {
public:
    // The clip the body plays as it lands (its state "HelicopterFly").
    static constexpr const char* FlyStateHash = "HelicopterFly";
    static constexpr const char* FlyClipPath = "rigs/helicopter/HelicopterFly.clip.json";

    engine::Ref<engine::ClipPlayer> bodyAnimator; // the one on the same object when unset
    engine::Ref<engine::Node> visualRoot;         // the child "Visual" when unset

    void PlayLanding();

    void OnSpawn() override { PlayLanding(); }
    void OnDespawn() override {}
    void OnCreated() override {}

protected:
    void Awake() override;
};

class UIImageShinyFlash {
public:
    static constexpr const char* FlashStartTimeId = "_FlashStartTime";
    static constexpr const char* UnscaledTimeId = "_UnscaledTime";

    // Shows the shine material (its start set to now) on the image for `duration` real seconds, then gives the
    // image its own material back. The template is a Shine material: its band's duration and width.
    static engine::Routine PlayOneShot(engine::Ref<engine::ui::Image> image, engine::render::Material shine,
                                       float duration);
};

// Publishes "_UnscaledTime" and "_UnscaledDeltaTime" every frame; one instance that outlives scene loads.
class ShaderVariableManager : public engine::Component {
public:
    static ShaderVariableManager* Instance() { return _instance.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    inline static engine::Ref<ShaderVariableManager> _instance;
};

} // namespace marlow
