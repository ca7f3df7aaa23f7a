/*
 * Builds a small icon widget from a template and keeps it placed over a unit on screen. Setup ties
 * it to the unit and subscribes RefreshDisplay to the unit's status effect controller, while
 * LateUpdate handles position and scale. The icons appear only if battleVisible_ is set, the unit
 * does not skip battle visuals and at least one effect is active. Setup clears battleVisible_, so
 * SetBattleVisible(true) has to come after it.
 */
#include "run/view/ui_unit_status_effects.h"

#include <string>

#include "combat/effects/status_effect_controller.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "run/view/hp_bar.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr glm::vec2 IconSize{64, 64};
constexpr float IconGap = 6;
// Above the HP bar that rides over the same head.
constexpr glm::vec2 WidgetSize{2 * IconSize.x + IconGap, IconSize.y};

// RefreshDisplay walks widget.effectIcons, so an icon must be added to that list to be shown at
// all. Each one starts hidden.
void AddIcon(engine::Node& container, UI_UnitStatusEffects& widget, StatusEffectType type, const char* picture,
             float x) {
    engine::Node& node = container.AddChild(std::string("Icon_") + std::string(engine::EnumName(type)));
    engine::ui::RectTransform::Of(node).Place({0.5f, 0.5f}, {x, 0}, IconSize);
    auto& image = node.Add<engine::ui::Image>();
    image.Sprite = kit::Picture(picture, IconSize);
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    auto& icon = node.Add<UI_StatusEffectIcon>();
    icon.effectType = type;
    auto& count = kit::Label(node, "", {.at = kit::BottomRight(-6, -8), .width = 40, .size = 28, .heavy = true});
    count.GetNode().SetName("Stack");
    icon.stackText = engine::Ref<engine::ui::Label>(count);
    count.GetNode().SetActive(false);
    widget.effectIcons.emplace_back(icon);
    node.SetActive(false);
}

void BuildUnitStatusEffects(engine::Node& root) {
    root.SetName(UI_UnitStatusEffects::TemplateName);
    engine::ui::RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, WidgetSize);
    auto& widget = root.Add<UI_UnitStatusEffects>();
    engine::Node& visual = root.AddChild("Visual");
    engine::ui::RectTransform::Of(visual).Stretch();
    widget.visualContainer = engine::Ref<engine::Node>(visual);
    // Half is (64 + 6) / 2 = 35. Centres at -35 and 35 make the icons span -67 to -3 and 3 to 67,
    // which leaves the gap of 6 and fills the widget's width of 134.
    const float half = (IconSize.x + IconGap) / 2;
    AddIcon(visual, widget, StatusEffectType::Blood, "ui/status_bleed.svg", -half);
    AddIcon(visual, widget, StatusEffectType::Stun, "ui/status_stun.svg", half);
    // Hiding is done on this child, not on the root: the widget component sits on the root, and
    // disabling it would end the subscription through OnDisable.
    visual.SetActive(false);
}

} // namespace

void RegisterUnitStatusEffectsTemplate() {
    const std::string path = std::string(PrefabManager::Folder) + UI_UnitStatusEffects::TemplateName;
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, BuildUnitStatusEffects);
}

void UI_StatusEffectIcon::SetVisible(bool visible) { GetNode().SetActive(visible); }

void UI_StatusEffectIcon::SetStackCount(int count) {
    engine::ui::Label* text = stackText.Get();
    if (!text) return;
    text->GetNode().SetActive(count > 1);
    if (count > 1) text->SetText(std::to_string(count));
}

// An icon for another effect type needs its own case here, or it stays hidden. A null controller
// counts as no effect.
bool UI_UnitStatusEffects::IsEffectActive(const StatusEffectController* effects, StatusEffectType type) {
    if (!effects) return false;
    switch (type) {
    case StatusEffectType::Stun:
        return effects->IsStunned();
    case StatusEffectType::Blood:
        return effects->CountActiveBloodStacks() > 0;
    default:
        return false;
    }
}

void UI_UnitStatusEffects::Setup(UnitBase* unit) {
    // Drops the previous unit's subscription first, so that its events no longer reach a widget
    // that is bound again.
    Unsubscribe();
    unitOwner_ = engine::Ref<UnitBase>(unit);
    targetTransform_ = unit ? engine::Ref<engine::Node>(unit->GetNode()) : engine::Ref<engine::Node>();
    // Lifts the followed point from the unit's position by its Height.
    worldOffset_ = {0, unit ? unit->Height : 0, 0};
    cam_ = engine::Ref<engine::Camera>(engine::Camera::Main());
    canvas_ = engine::Ref<engine::ui::Canvas>(GetNode().GetInParent<engine::ui::Canvas>(true));
    rectTransform_ = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(GetNode()));
    if (unit && unit->Stats && unit->Stats->StatusEffects) {
        // Shared ownership keeps the controller alive until Unsubscribe, so the handler is removed
        // from the same object it was added to, even if the unit has let go of it.
        subscribed_ = unit->Stats->StatusEffects;
        subscribed_->OnEffectsChanged.Add(*this, &UI_UnitStatusEffects::RefreshDisplay);
    }
    battleVisible_ = false;
    RefreshDisplay();
}

void UI_UnitStatusEffects::SetBattleVisible(bool value) {
    battleVisible_ = value;
    RefreshDisplay();
}

// Without a unit or a container it returns early and leaves visibility as it was.
void UI_UnitStatusEffects::RefreshDisplay() {
    UnitBase* unit = unitOwner_.Get();
    engine::Node* container = visualContainer.Get();
    if (!unit || !container) return;
    bool any = false;
    if (battleVisible_ && !unit->SkipVisualBattle) {
        const StatusEffectController* effects = unit->Stats ? unit->Stats->StatusEffects.get() : nullptr;
        for (const auto& ref : effectIcons) {
            UI_StatusEffectIcon* icon = ref.Get();
            if (!icon) continue;
            const bool active = IsEffectActive(effects, icon->EffectType());
            icon->SetVisible(active);
            // Only the bleed icon gets a number. The controller cannot be null here, because
            // IsEffectActive returns false for null and active would not be set.
            if (active && icon->EffectType() == StatusEffectType::Blood)
                icon->SetStackCount(effects->CountActiveBloodStacks());
            any = any || active;
        }
    }
    // Out of a watched battle the icons keep their state; only the container hides.
    container->SetActive(any);
}

void UI_UnitStatusEffects::LateUpdate() {
    KeepUnderBattleBarLayer(GetNode());
    engine::Node* target = targetTransform_.Get();
    // If the target, camera, canvas or rect is gone, the widget stays where it was last placed.
    if (!target || !cam_ || !canvas_ || !rectTransform_) return;
    WorldFollowScreenUI::TrySetLocalPosition(rectTransform_.Get(), canvas_.Get(), cam_.Get(),
                                             target->WorldPosition() + worldOffset_, screenOffset);
    // screenScale multiplies the device and camera factor, so 1 leaves that factor unchanged.
    WorldFollowScreenUI::ApplyUniformScale(&GetNode(), screenScale * WorldFollowScreenUI::ComputeDeviceCameraScale(
                                                                         cam_.Get(), referenceVerticalFovAtDesign));
}

void UI_UnitStatusEffects::OnDisable() { Unsubscribe(); }

// Resetting the pointer makes a repeated call do nothing, as when OnDisable follows RemoveDisplay.
void UI_UnitStatusEffects::Unsubscribe() {
    if (subscribed_) subscribed_->OnEffectsChanged.Remove(*this, &UI_UnitStatusEffects::RefreshDisplay);
    subscribed_.reset();
}

// The references are cleared before the node is despawned, so LateUpdate and RefreshDisplay have
// no unit to act on until the next Setup.
void UI_UnitStatusEffects::RemoveDisplay() {
    Unsubscribe();
    unitOwner_.Reset();
    targetTransform_.Reset();
    Despawn(GetNode());
}

} // namespace marlow
