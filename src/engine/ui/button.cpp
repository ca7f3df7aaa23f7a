/*
 * Turns taps into a button's click event or a toggle's new state. Both toggle setters funnel into
 * one private setter, which may refuse to turn off the last toggle of a group. After a toggle
 * turns on, its group switches the others off through that same setter.
 */
#include "engine/ui/button.h"

#include "engine/scene/node.h"

namespace engine::ui {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

void Button::OnPointerClick(input::PointerEvent&) { Press(); }

// ---- toggle

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify, bool byGroup) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    // The group keeps one on unless it may be empty.
    if (!on && !byGroup && group && !group->AllowSwitchOff && notify) return;
    // Stored before the group and the listeners run, so a handler that reads this toggle sees the
    // new state and setting the same value again returns at once.
    isOn_ = on;
    ShowCheckmark();
    if (on && group) group->TurnedOn(*this);
    if (notify) OnValueChanged.Invoke(on);
}

void Toggle::ShowCheckmark() {
    if (Graphic* mark = Checkmark.Get()) mark->GetNode().SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Register(*this);
        if (isOn_) group->TurnedOn(*this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckmark();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
}

void Toggle::OnPointerClick(input::PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& toggle : toggles_)
        if (toggle && toggle->IsOn()) return toggle.Get();
    return nullptr;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const Ref<Toggle>& known : toggles_)
        if (known.Get() == &toggle) return;
    toggles_.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& known) { return !known || known.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // A copy, because OnValueChanged handlers run inside the loop and may add or remove toggles.
    // These handlers run before the newly lit toggle's own.
    const auto toggles = toggles_;
    for (const Ref<Toggle>& other : toggles)
        if (other && other.Get() != &toggle && other->IsOn()) other->Set(false, true, true);
}

} // namespace engine::ui
