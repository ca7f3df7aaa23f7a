// Scene objects that animate themselves with no caller: a constant spin, a constant drift, a bob on water, and an
// on/off emission flicker driven by a shared config (objects with the same config and offset flicker in step).
// Ambient decor moves on game time.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class BoxRenderer;
class SpriteRenderer;
} // namespace engine

namespace marlow {

// Degrees a second about each enabled axis, in the object's own space.
class Generic_SimpleRotate : public engine::Component {
public:
    bool rotX = false;
    float rotXSpeed = 50;
    bool rotY = false;
    float rotYSpeed = 50;
    bool rotZ = false;
    float rotZSpeed = 50;

protected:
    void Update() override;
};

// Units a second along each enabled axis, in the object's own space.
class Generic_SimpleTranslate : public engine::Component {
public:
    bool moveX = false;
    float moveXSpeed = 2;
    bool moveY = false;
    float moveYSpeed = 2;
    bool moveZ = false;
    float moveZSpeed = 2;

protected:
    void Update() override;
};

class Generic_WaterBob : public engine::Component {
public:
    float bobbingHeight = 0.08f;
    float bobbingSpeed = 1.5f;   // radians a second of game time
    float rotationAmount = 0.8f; // degrees
    bool randomOffset = true;
    glm::vec2 randomRange{0.1f, 1};
    glm::vec3 startPos{0};
    glm::quat startRotation{1, 0, 0, 0};

protected:
    void Start() override;
    void Update() override;

private:
    double startTime_ = 0;
};

// Shared by many flickering objects.
struct FlickerConfig {
    glm::vec4 emissionColor{1, 1, 1, 1};
    float minIntensity = 0;  // not below 0
    float maxIntensity = 3;  // not below 0
    float cycleDuration = 1; // seconds, not below 0.01
    float onRatio = 0.5f;    // 0..1
    float phaseOffset = 0;   // seconds
};

// Switches an object's emission between the config's two intensities on game time. The emission is its renderer's
// own (an emission material, the light added where the picture is opaque); neither the renderer's colour nor the
// shared config is changed.
class EmissionFlicker : public engine::Component {
public:
    std::shared_ptr<const FlickerConfig> config;
    engine::Ref<engine::SpriteRenderer> targetRenderer; // the one on the same object when unset
    bool flickerEnabled = true;
    static constexpr const char* emissionID = "_EmissionColor";

    // The intensity at a game time (seconds since start).
    float IntensityAt(double gameTime) const;
    // The emission colour that the renderer shows now.
    glm::vec4 EmissionColor() const { return block_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Initialise();
    void Apply();
    glm::vec4 block_{0};
};

} // namespace marlow
