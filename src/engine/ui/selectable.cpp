/*
 * Turns pointer events and interactability into one visual state, shown as a tint, an optional
 * sprite swap and a press scale. The handlers record pressed_ and hovered_, then UpdateState works
 * the state out afresh and writes it to the target graphic. Tint and sprite change at once, while
 * Update moves the scale toward its goal frame by frame. A derived control that overrides a
 * handler or a lifecycle method has to call the base one, or this state goes stale.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Drops a held press, so switching back on under the same finger doesn't show Pressed;
    // hovered_ is kept.
    if (!on) pressed_ = false;
    UpdateState();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::For(GetNode()).Interactable; }

Graphic* Selectable::Target() const {
    if (Graphic* graphic = TargetGraphic.Get()) return graphic;
    return GetNode().Get<Graphic>();
}

void Selectable::OnEnable() { UpdateState(true); }

void Selectable::OnDisable() {
    // Cleared first, so that the UpdateState below can't settle on Pressed and shrink the node
    // again.
    pressed_ = hovered_ = false;
    ApplyScale(1);
    scaleNow_ = 1;
    UpdateState(true);
}

void Selectable::OnPointerDown(input::PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateState();
}

void Selectable::OnPointerUp(input::PointerEvent&) {
    pressed_ = false;
    UpdateState();
}

void Selectable::OnPointerEnter(input::PointerEvent&) {
    hovered_ = true;
    UpdateState();
}

void Selectable::OnPointerExit(input::PointerEvent&) {
    hovered_ = false;
    UpdateState();
}

void Selectable::UpdateState(bool instant) {
    // Disabled wins over pressed, and pressed over hovered.
    SelectionState state = SelectionState::Normal;
    if (!IsInteractable())
        state = SelectionState::Disabled;
    else if (pressed_)
        state = SelectionState::Pressed;
    else if (hovered_)
        state = SelectionState::Highlighted;
    const bool changed = state != state_;
    state_ = state;
    if (Graphic* target = Target()) {
        switch (state) {
        case SelectionState::Normal:
            target->SetTint(Colors.Normal);
            break;
        case SelectionState::Highlighted:
            target->SetTint(Colors.Highlighted);
            break;
        case SelectionState::Pressed:
            target->SetTint(Colors.Pressed);
            break;
        case SelectionState::Disabled:
            target->SetTint(Colors.Disabled);
            break;
        }
        if (auto* image = dynamic_cast<Image*>(target)) {
            const render::Region* swap = nullptr;
            if (state == SelectionState::Pressed && PressedSprite) swap = &PressedSprite.Get();
            if (state == SelectionState::Disabled && DisabledSprite) swap = &DisabledSprite.Get();
            if (swap) {
                // Saved on the first swap only: going straight from Pressed to Disabled must not
                // store the pressed sprite as the normal one.
                if (!spriteSwapped_) normalSprite_ = image->Sprite;
                image->Sprite = *swap;
                spriteSwapped_ = true;
            } else if (spriteSwapped_) {
                image->Sprite = normalSprite_;
                normalSprite_ = render::Region();
                spriteSwapped_ = false;
            }
        }
    }
    if (instant) ApplyScale(state == SelectionState::Pressed ? PressedScale : 1.0f);
    if (changed) OnStateChanged(state);
}

void Selectable::Update() {
    // Disabled by a canvas group since the last change: show it.
    if ((state_ == SelectionState::Disabled) == IsInteractable()) UpdateState();
    const float goal = state_ == SelectionState::Pressed ? PressedScale : 1.0f;
    if (scaleNow_ == goal) return;
    // A full press takes PressSeconds: with 0.92 and 0.08 s, a 0.016 s frame moves the scale by
    // 0.016, so five frames reach the goal. The step is negative for a PressedScale above 1, hence
    // the abs below.
    const float step = PressSeconds > 0 ? Clock::Main().UnscaledDeltaTime() / PressSeconds * (1 - PressedScale) : 1;
    const float next =
        scaleNow_ < goal ? std::min(goal, scaleNow_ + std::abs(step)) : std::max(goal, scaleNow_ - std::abs(step));
    ApplyScale(next);
}

// Captures the node's own scale on leaving factor 1 and multiplies from that copy, so repeated
// steps don't compound. Back at 1 the copy is written out and released, and the next press picks
// up a scale set in between.
void Selectable::ApplyScale(float factor) {
    Node& node = GetNode();
    if (!scaling_) {
        if (factor == 1) {
            scaleNow_ = 1;
            return;
        }
        restScale_ = node.LocalScale();
        scaling_ = true;
    }
    scaleNow_ = factor;
    node.SetLocalScale(restScale_ * glm::vec3(factor, factor, 1));
    if (factor == 1) scaling_ = false;
}

} // namespace engine::ui
