// A pooled floating text that shows a value change over a bag cell: it zooms in, rises and fades, on real time.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/pool_object.h"

namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class UI_BattleBagBuffValueText : public engine::Component, public IPoolObject {
public:
    static constexpr const char* TemplatePath = "Pool/UI_BattleBagBuffValueText";

    engine::Ref<engine::ui::Label> label;
    float zoomDuration = 0.18f;
    float floatUpDistance = 55;
    float floatDuration = 0.55f;
    float fadeDuration = 0.22f;

    // Restarts from scale 0 with the text; the object goes back to its pool at the end.
    void Play(const std::string& text, glm::vec3 color);
    // Pool hooks: taking and making do nothing; a copy taken back stops its animation.
    void OnSpawn() override {}
    void OnCreated() override {}
    void OnDespawn() override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::RectTransform> _rect;
    engine::tween::SequenceTween _activeSequence;
};

} // namespace marlow
