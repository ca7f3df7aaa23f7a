// The base of every control: interactable or not (also through the canvas groups above it), a visual state
// (normal, highlighted, pressed, disabled) shown by tinting its target graphic, and the press feedback: buttons
// shrink a little while pressed and spring back on release.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Disabled };

// The colours a control's target graphic is tinted with in each state (multiplied with its own colour).
struct StateColors {
    glm::vec4 Normal{1, 1, 1, 1};
    glm::vec4 Highlighted{1, 1, 1, 1};
    glm::vec4 Pressed{0.9f, 0.9f, 0.9f, 1};
    glm::vec4 Disabled{0.6f, 0.6f, 0.6f, 0.8f};
};

class Selectable : public Component,
                   public input::PointerDownHandler,
                   public input::PointerUpHandler,
                   public input::PointerEnterHandler,
                   public input::PointerExitHandler {
public:
    // ---- style
    Ref<Graphic> TargetGraphic; // tinted by state; the graphic on the node when unset
    StateColors Colors;
    // The scale while pressed (1: no shrink) and how long the change takes, in real seconds.
    float PressedScale = 0.92f;
    float PressSeconds = 0.08f;
    // Shown instead of the normal sprite in a state, when set (on the target graphic, if it is an image).
    render::SpareRegion PressedSprite;
    render::SpareRegion DisabledSprite;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable itself and through every canvas group above it.
    bool IsInteractable() const;
    SelectionState State() const { return state_; }
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(input::PointerEvent& event) override;
    void OnPointerUp(input::PointerEvent& event) override;
    void OnPointerEnter(input::PointerEvent& event) override;
    void OnPointerExit(input::PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Called when the shown state changes.
    virtual void OnStateChanged(SelectionState) {}

    void UpdateState(bool instant = false);

private:
    Graphic* Target() const;
    void ApplyScale(float factor);

    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    SelectionState state_ = SelectionState::Normal;
    render::SpareRegion normalSprite_; // while another is swapped in
    bool spriteSwapped_ = false;
    float scaleNow_ = 1;     // the press factor applied now
    glm::vec3 restScale_{1}; // the node's scale without the press
    bool scaling_ = false;   // a press factor other than 1 is applied
};

// The listeners of a control's click or change. Those bound by the template that built the control stay for the
// control's life; those added at run time go with RemoveAllListeners, so that a screen can rewire its buttons each
// time it opens without losing what its template bound.
template <class... Args>
class ControlEvent {
public:
    // ---- bound by the template
    template <class Owner>
    void Bind(Owner& owner, void (Owner::*method)(Args...)) {
        bound_.Add(owner, method);
    }
    template <class F>
        requires std::is_invocable_v<F, Args...>
    void Bind(F callable) {
        bound_.Add(std::move(callable));
    }

    // ---- added at run time
    template <class Owner>
    void Add(Owner& owner, void (Owner::*method)(Args...)) {
        runtime_.Add(owner, method);
    }
    template <class Owner, class F>
        requires std::is_invocable_v<F, Args...>
    void Add(Owner& owner, F callable) {
        runtime_.Add(owner, std::move(callable));
    }
    template <class F>
        requires std::is_invocable_v<F, Args...>
    ListenerToken Add(F callable) {
        return runtime_.Add(std::move(callable));
    }
    template <class Owner>
    void Remove(Owner& owner, void (Owner::*method)(Args...)) {
        runtime_.Remove(owner, method);
    }
    void Remove(ListenerToken token) { runtime_.Remove(token); }
    // Drops the run-time listeners only.
    void RemoveAllListeners() { runtime_.Clear(); }

    size_t BoundCount() const { return bound_.Count(); }
    size_t RuntimeCount() const { return runtime_.Count(); }

    // Bound listeners first, then run-time ones, each in the order added.
    void Invoke(Args... args) {
        bound_.Raise(args...);
        runtime_.Raise(args...);
    }

private:
    Event<Args...> bound_;
    Event<Args...> runtime_;
};

} // namespace engine::ui
