// The icons over a fighter for the status effects it suffers (a bleed with its stack count, a stun), shown only in
// the battles the player watches.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "combat/effects/status_effect_type.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Node;
namespace ui {
class Canvas;
class Label;
class RectTransform;
} // namespace ui
} // namespace engine

namespace marlow {

class StatusEffectController;
class UnitBase;

// One effect's icon.
class UI_StatusEffectIcon : public engine::Component {
public:
    StatusEffectType effectType = StatusEffectType::None;
    engine::Ref<engine::ui::Label> stackText;

    StatusEffectType EffectType() const { return effectType; }
    void SetVisible(bool visible);
    // The number shows only from 2 stacks on.
    void SetStackCount(int count);
};

class UI_UnitStatusEffects : public engine::Component {
public:
    static constexpr const char* TemplateName = "UI_UnitStatusEffects";

    // ---- set by the template
    engine::Ref<engine::Node> visualContainer;
    std::vector<engine::Ref<UI_StatusEffectIcon>> effectIcons;
    glm::vec2 screenOffset{0, 14};
    float screenScale = 1;
    // 0 or less: the battle camera settings' field of view.
    float referenceVerticalFovAtDesign = -1;

    void Setup(UnitBase* unit);
    void SetBattleVisible(bool value);
    void RefreshDisplay();
    // Unbinds and goes back to the pool.
    void RemoveDisplay();
    bool BattleVisible() const { return battleVisible_; }
    static bool IsEffectActive(const StatusEffectController* effects, StatusEffectType type);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Unsubscribe();

    engine::Ref<UnitBase> unitOwner_;
    engine::Ref<engine::Node> targetTransform_;
    std::shared_ptr<StatusEffectController> subscribed_;
    glm::vec3 worldOffset_{0};
    engine::Ref<engine::ui::RectTransform> rectTransform_;
    engine::Ref<engine::ui::Canvas> canvas_;
    engine::Ref<engine::Camera> cam_;
    bool battleVisible_ = false;
};

// Registers the widget's pooled template (once).
void RegisterUnitStatusEffectsTemplate();

} // namespace marlow
