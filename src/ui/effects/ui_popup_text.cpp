/*
 * Carries a screen label through one life each time Setup arms it. Update moves the label, changes
 * its scale and counts the timer down, and once the timer is below zero it fades the label and
 * despawns the node. Setup restores scale, timer, text and colour for reuse but leaves the
 * anchored position alone, so placing the text belongs to the caller.
 */
#include "ui/effects/ui_popup_text.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "ui/effects/text_popup.h"

namespace marlow {

namespace {

constexpr float MinRiseSpeed = 20; // screen units a second
constexpr float FadePerSecond = 3; // alpha
constexpr float SwellUntil = 0.5f; // of the disappear timer: above it the text grows, below it shrinks
constexpr glm::vec2 LabelSize{420, 90};
constexpr float LabelTextSize = 56;

} // namespace

void UI_PopupText::Awake() {
    if (!textMesh)
        if (auto* own = GetNode().Get<engine::ui::Label>()) textMesh = engine::Ref<engine::ui::Label>(*own);
    rectTransform = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(GetNode()));
}

glm::vec4 UI_PopupText::GetColorType(PopupTextType type) {
    switch (type) {
    case PopupTextType::Exp:
        return {0, 1, 1, 1};
    case PopupTextType::Damage:
        return {1, 0.92156863f, 0.015686275f, 1};
    case PopupTextType::CritDamage:
        return {1, 0, 0, 1};
    case PopupTextType::Heal:
        return {0, 1, 0, 1};
    default:
        return {1, 1, 1, 1};
    }
}

void UI_PopupText::Setup(const std::string& value, glm::vec4 color, bool isRandomHorizontalDrift) {
    GetNode().SetLocalScale(glm::vec3(1));
    disappearTimer = DISAPPEAR_TIMER_MAX;
    textColor = TextPopupBase::ApplyColorRule(color);
    if (auto* label = textMesh.Get()) {
        label->SetText(value);
        label->Color = textColor;
    }
    // Drawn once per Setup and not per frame, so the text drifts along a straight line.
    const float drift = isRandomHorizontalDrift ? engine::Random::Range(-horizontalDrift, horizontalDrift) : 0.0f;
    // The floor keeps a HeightFly of zero or less from leaving the text still or sinking: it rises
    // at 20 at the slowest.
    moveVector = {drift, std::max(MinRiseSpeed, HeightFly)};
}

void UI_PopupText::Update() {
    const float dt = engine::Clock::Main().DeltaTime();
    if (auto* rect = rectTransform.Get()) rect->SetAnchoredPosition(rect->AnchoredPosition() + moveVector * dt);
    // With the default speed and a timer of 1, the scale grows from 1 to about 1.5 in half a
    // second and is back near 1 when the timer ends. It goes on shrinking through the fade, to
    // about 0.67.
    const float grow = (disappearTimer > SwellUntil ? 1.0f : -1.0f) * scaleSpeed * dt;
    GetNode().SetLocalScale(GetNode().LocalScale() + glm::vec3(grow, grow, grow));
    disappearTimer -= dt;
    if (disappearTimer >= 0) return;
    auto* label = textMesh.Get();
    if (!label) return;
    // An opaque label takes about a third of a second to fade, so a whole life lasts roughly 1.33
    // s of game time.
    label->Color.a -= FadePerSecond * dt;
    if (label->Color.a < 0) Despawn(GetNode());
}

void RegisterPopupTextTemplate() {
    const std::string path = std::string(PrefabManager::Folder) + "UI_PopupText";
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, [](engine::Node& root) {
        root.SetName("UI_PopupText");
        engine::ui::RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, LabelSize);
        auto& label = root.Add<engine::ui::Label>();
        label.Style.Font = engine::text::FontStyle::Title;
        label.Style.Size = LabelTextSize;
        label.Style.Wrap = false;
        // The label takes no raycasts, so taps reach the controls it floats over.
        label.RaycastTarget = false;
        // Added after the label, because its Awake looks for one on the same node.
        root.Add<UI_PopupText>();
    });
}

} // namespace marlow
