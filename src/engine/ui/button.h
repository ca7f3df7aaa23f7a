// A control that reports a tap: pressed and released over it without dragging.
#pragma once

#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public input::PointerClickHandler {
public:
    // Bind for what the template wires; Add for what screens wire at run time (see ControlEvent).
    ControlEvent<> OnClick;

    // The tap, as if the player had made it: only while active and interactable.
    void Press();

    void OnPointerClick(input::PointerEvent& event) override;
};

// An on/off control (a check box, a tab). In a group, turning one on turns the others off.
class ToggleGroup;

class Toggle : public Selectable, public input::PointerClickHandler {
public:
    // Shown while on (a check mark); hidden while off.
    Ref<Graphic> Checkmark;
    ControlEvent<bool> OnValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_.Get(); }

    void OnPointerClick(input::PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify, bool byGroup = false);
    void ShowCheckmark();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    // Whether the last toggle that is on may be turned off.
    bool AllowSwitchOff = false;

    // The toggle that is on, or null.
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle);
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine::ui
