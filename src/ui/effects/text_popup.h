// Floating texts moved on the fixed 1/30 s tick: the damage, heal, shield and miss numbers over units in battle
// (TextDamage) and a simpler drifting text (TextFly). Both are pooled templates under "Prefab/Pool/"; a caller
// spawns one at the unit and calls Setup, and the tick registry returns it to its pool when it is done.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"
#include "foundation/core/object_on_tick.h"

namespace engine {
class TextMesh;
}

namespace marlow {

class TextPopupBase : public ObjectOnTick {
public:
    // The object's own text when the template leaves it unset.
    engine::Ref<engine::TextMesh> textMesh;

    // Transparent black (a colour nobody set) shows as opaque white.
    static glm::vec4 ApplyColorRule(glm::vec4 color);

protected:
    void Awake() override;
    engine::TextMesh* Text() const { return textMesh.Get(); }
};

class TextDamage : public TextPopupBase {
public:
    float LifeTime = 1;       // seconds from appearance to removal
    float RandomRange = 1.5f; // horizontal spread, world units
    float HeightFly = 2;      // rise, world units
    float MaxScale = 1.5f;    // at the end of the pop
    float PopDuration = 0.2f;

    // fontSize 0 or less keeps the template's size; a fly sign of +1 or -1 sends it right or left, 0 anywhere up.
    void Setup(const std::string& text, glm::vec4 color, float fontSize = 0, int horizontalFlySign = 0);
    glm::vec3 BuildMoveVector(int horizontalFlySign) const;

    void OnCreated() override;
    void OnTick(float tickTime) override;

    glm::vec4 textColor{1};
    glm::vec3 initialPosition{0};
    glm::vec3 targetPosition{0};
    float elapsedTime = 0;
    float defaultFontSize = 0;
};

class TextFly : public TextPopupBase {
public:
    float Timer = 0.5f; // seconds before the fade starts
    float RandomRange = 1.5f;
    float HeightFly = 2;

    void Setup(const std::string& text, glm::vec4 color);
    void OnTick(float tickTime) override;

    glm::vec4 textColor{1};
    glm::vec3 moveVector{0};
    float timeTick = 0;
    glm::vec3 TargetPosition{0};
};

// Registers the pooled templates "Prefab/Pool/TextDamage" and "Prefab/Pool/TextFly".
void RegisterTextPopupTemplates();

} // namespace marlow
