/*
 * Animates a node's scale on press and release with one routine at a time. A new press or release
 * replaces the running routine, and ScaleTowards starts from the scale the node has at that
 * moment, so a quick release turns back midway without a jump. Both targets derive from the scale
 * stored in Awake, so repeated presses do not add up.
 */
#include "ui/widgets/ui_click_scale.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"

namespace marlow {

// Closer than this to the target, the scale snaps to it.
constexpr float ArriveDistance = 0.01f;

void UI_ClickScale::EnsureOn(engine::ui::Button* button) {
    if (!button) return;
    engine::Node& node = button->GetNode();
    if (node.Get<UI_ClickScale>()) return;
    button->PressedScale = 1;
    node.Add<UI_ClickScale>();
}

void UI_ClickScale::EnsureOn(std::span<engine::ui::Button* const> buttons) {
    for (engine::ui::Button* button : buttons)
        EnsureOn(button);
}

void UI_ClickScale::Awake() { LocalSaceCurrent = GetNode().LocalScale(); }

void UI_ClickScale::StopScaling() {
    scaleCoroutine.Stop();
    scaleCoroutine = {};
}

void UI_ClickScale::OnPointerDown(engine::input::PointerEvent&) {
    StopScaling();
    scaleCoroutine = StartRoutine(ScaleTowards(LocalSaceCurrent * scaleOnPress));
}

void UI_ClickScale::OnPointerUp(engine::input::PointerEvent&) {
    StopScaling();
    if (!IsActiveAndEnabled()) {
        GetNode().SetLocalScale(LocalSaceCurrent);
        return;
    }
    scaleCoroutine = StartRoutine(ScaleTowards(LocalSaceCurrent));
}

void UI_ClickScale::OnDisable() {
    scaleCoroutine = {};
    // Without this, a node disabled in mid-press would come back shrunk.
    GetNode().SetLocalScale(LocalSaceCurrent);
}

engine::Routine UI_ClickScale::ScaleTowards(glm::vec3 target) {
    engine::Node& node = GetNode();
    while (true) {
        const glm::vec3 now = node.LocalScale();
        if (glm::distance(now, target) <= ArriveDistance) {
            node.SetLocalScale(target);
            co_return;
        }
        // At speed 10 a frame of 0.02 s gives t = 0.2, a fifth of the remaining gap. The clamp
        // keeps a frame longer than 0.1 s from overshooting the target.
        const float t = std::clamp(animationSpeed * engine::Clock::Main().UnscaledDeltaTime(), 0.0f, 1.0f);
        node.SetLocalScale(glm::mix(now, target, t));
        co_await engine::NextFrame{};
    }
}

} // namespace marlow
