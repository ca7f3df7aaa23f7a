// A viewport over larger content that the player drags, flicks (it glides on with inertia) or scrolls with the
// wheel. Past the content's ends it either stretches and springs back (elastic), stops dead (clamped) or goes on
// (unrestricted). Normalized positions run 0..1: horizontally from the left, vertically from the bottom.
//
// A flick glides at the finger's own speed as it let go (the pointer's recent path, however its samples fell into
// frames). A touch on a moving list (gliding, or springing back from past an end) stops it and is nothing more: the
// row under it is not clicked. One finger
// drives the list; a second finger that lands on it meanwhile is ignored.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ScrollView : public Component,
                   public input::InitializePotentialDragHandler,
                   public input::BeginDragHandler,
                   public input::DragHandler,
                   public input::EndDragHandler,
                   public input::ScrollHandler {
public:
    enum class Movement : uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport; // the scroll view's own rectangle when unset
    bool Horizontal = false;
    bool Vertical = true;
    Movement MovementType = Movement::Elastic;
    // Seconds the spring takes to bring overscrolled content back.
    float Elasticity = 0.1f;
    bool Inertia = true;
    // The share of its speed a glide keeps after one second.
    float DecelerationRate = 0.135f;
    // Units per wheel step.
    float ScrollSensitivity = 60;
    // A list moving faster than this (units a second) is stopped by a touch, which then clicks nothing.
    static constexpr float StopTapSpeed = 60;

    // Called with the normalized position whenever the content moved.
    ControlEvent<glm::vec2> OnValueChanged;

    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool Dragging() const { return dragging_; }

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    RectTransform& ViewRect() const;
    // The content's and the viewport's rectangles in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(input::PointerEvent& event) override;
    void OnBeginDrag(input::PointerEvent& event) override;
    void OnDrag(input::PointerEvent& event) override;
    void OnEndDrag(input::PointerEvent& event) override;
    void OnScroll(input::PointerEvent& event) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetNormalizedAxis(float value, int axis);
    // How far the content must move (beyond `delta`) to be back inside its limits.
    glm::vec2 Offset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    std::optional<glm::vec2> PointerInView(const input::PointerEvent& event) const;
    // A travel in the view's units as a move of the content in its parent's units.
    glm::vec2 ContentMove(glm::vec2 viewTravel) const;
    // The pointer's speed as the content's, in its parent's units a second.
    glm::vec2 ContentVelocity(const input::PointerEvent& event) const;
    // Whether another finger than this event's drives the list now.
    bool DrivenByAnother(const input::PointerEvent& event) const;
    void NotifyIfMoved();

    glm::vec2 velocity_{0};
    bool dragging_ = false;
    int dragPointer_ = 0;
    glm::vec2 pointerStart_{0};
    glm::vec2 contentStart_{0};
    glm::vec2 lastReported_{-1};
};

} // namespace engine::ui
