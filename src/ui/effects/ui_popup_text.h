// A floating text on the screen layer for what a squad receives during a run ("+12"), moved every frame on game
// time: it rises (drifting sideways when asked), swells, shrinks, fades and goes back to its pool.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/pool_object.h"

namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

enum class PopupTextType { None = 0, Exp = 1, Damage = 2, CritDamage = 3, Heal = 4 };

class UI_PopupText : public engine::Component, public IPoolObject, public IPrefab {
public:
    static constexpr float DISAPPEAR_TIMER_MAX = 1.0f;

    engine::Ref<engine::ui::Label> textMesh;
    float disappearTimer = 0;
    float scaleSpeed = 1;
    float HeightFly = 60;       // screen units a second
    float horizontalDrift = 60; // screen units a second, at most, either way
    glm::vec4 textColor{1};
    glm::vec2 moveVector{0};

    void Setup(const std::string& value, glm::vec4 color, bool isRandomHorizontalDrift);
    static glm::vec4 GetColorType(PopupTextType type);

    void OnSpawn() override {}
    void OnDespawn() override {}
    void OnCreated() override {}

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ui::RectTransform> rectTransform;
};

// Registers the pooled template "Prefab/Pool/UI_PopupText".
void RegisterPopupTextTemplate();

} // namespace marlow
