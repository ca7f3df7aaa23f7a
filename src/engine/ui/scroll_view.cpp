/*
 * Moves a content rectangle under a viewport in answer to drags, the wheel and its own velocity. A
 * drag sets the content from the point where it began and leaves a velocity behind; LateUpdate
 * then glides, springs or clamps the content while no drag is on. Offset is the shared measure of
 * the limits: it tells how far content must move to be back inside, and is zero when it rests
 * properly. Limits are measured in the viewport's space but moves are written in the content's
 * parent's units, so travel is converted in between. Listeners are told from LateUpdate and from
 * the normalized setters, not from the pointer handlers.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

// How far content stretches past its end for an overscroll, against the view's size: less and less the further.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never passes it: with a view of 1000, an overscroll of
    // 200 shows as about 99. The sign follows the overscroll.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, as game engines have it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

} // namespace

RectTransform& ScrollView::ViewRect() const {
    if (RectTransform* view = Viewport.Get()) return *view;
    // Of adds a rectangle to the node when it has none, so even this const call can change the
    // node.
    return RectTransform::Of(GetNode());
}

Rect ScrollView::ViewBounds() const { return ViewRect().LocalRect(); }

Rect ScrollView::ContentBounds() const {
    const RectTransform* content = Content.Get();
    if (!content) return {};
    const Node& view = ViewRect().GetNode();
    // Starts inside out so that the first corner sets both ends. Going through the world corners
    // takes in scale and rotation between content and view.
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : content->WorldCorners()) {
        const glm::vec2 at(view.InverseTransformPoint(corner));
        min = glm::min(min, at);
        max = glm::max(max, at);
    }
    Rect bounds{min, max - min};
    // Content smaller than the view fills it, placed by its pivot, so that it rests instead of bouncing.
    const Rect viewBounds = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = viewBounds.Size[axis] - bounds.Size[axis];
        if (excess > 0) {
            // With a view 400 high, content 300 high and pivot y 1, the bounds grow 100 downwards,
            // so the content rests against the top.
            bounds.Min[axis] -= excess * content->Pivot()[axis];
            bounds.Size[axis] = viewBounds.Size[axis];
        }
    }
    return bounds;
}

glm::vec2 ScrollView::Offset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (MovementType == Movement::Unrestricted || !Content) return offset;
    const Rect content = ContentBounds();
    const Rect view = ViewBounds();
    const bool moves[2] = {Horizontal, Vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) continue;
        const float min = content.Min[axis] + delta[axis];
        const float max = content.Max()[axis] + delta[axis];
        // The small slack keeps rounding errors from counting as overscroll. For a view starting
        // at 0, content starting at 30 gives -30; if instead its far end falls 20 short of the
        // view's, the result is +20.
        if (min > view.Min[axis] + 1e-3f)
            offset[axis] = view.Min[axis] - min;
        else if (max < view.Max()[axis] - 1e-3f)
            offset[axis] = view.Max()[axis] - max;
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 position) {
    RectTransform* content = Content.Get();
    if (!content) return;
    glm::vec2 now = content->AnchoredPosition();
    if (Horizontal) now.x = position.x;
    if (Vertical) now.y = position.y;
    // Writing a position rewrites the content's whole rectangle tree, so an unchanged one is
    // skipped. Locked axes keep the value they have.
    if (now != content->AnchoredPosition()) content->SetAnchoredPosition(now);
}

glm::vec2 ScrollView::NormalizedPosition() const {
    const Rect content = ContentBounds();
    const Rect view = ViewBounds();
    glm::vec2 result(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = content.Size[axis] - view.Size[axis];
        // Nothing is hidden when the content just fills the view, and dividing by that would blow
        // up, so the answer is simply one end or the other.
        result[axis] = hidden <= 1e-4f ? (view.Min[axis] > content.Min[axis] ? 1.0f : 0.0f)
                                       : (view.Min[axis] - content.Min[axis]) / hidden;
    }
    return result;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    // Each axis reports for itself, so a change of both can call the listeners twice, the first
    // time with only x moved.
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollView::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = Content.Get();
    if (!content) return;
    const Rect bounds = ContentBounds();
    const Rect view = ViewBounds();
    const float hidden = bounds.Size[axis] - view.Size[axis];
    // A view 400 high over content 1000 high hides 600: value 1 puts the content's bottom 600
    // below the view's, so their tops meet. Values outside 0..1 are not clamped here.
    const float wantedMin = view.Min[axis] - value * hidden;
    // Content may be scaled against the view: convert the move back into the content's parent's units.
    const Node& viewNode = ViewRect().GetNode();
    glm::vec3 shift(0);
    shift[axis] = wantedMin - bounds.Min[axis];
    const glm::vec3 world = viewNode.TransformDirection(shift);
    glm::vec2 local(world);
    // The zero in w leaves out translation, since this is a distance and not a point.
    if (Node* parent = content->GetNode().Parent()) local = glm::vec2(parent->WorldToLocal() * glm::vec4(world, 0));
    glm::vec2 position = content->AnchoredPosition();
    position[axis] += local[axis];
    if (std::abs(local[axis]) > 1e-5f) content->SetAnchoredPosition(position);
    velocity_[axis] = 0;
    NotifyIfMoved();
}

std::optional<glm::vec2> ScrollView::PointerInView(const input::PointerEvent& event) const {
    return ScreenToLocalPoint(ViewRect().GetNode(), event.Position);
}

glm::vec2 ScrollView::ContentMove(glm::vec2 viewTravel) const {
    const Node& viewNode = ViewRect().GetNode();
    glm::vec2 move(viewNode.TransformDirection({viewTravel, 0}));
    if (Node* parent = Content ? Content->GetNode().Parent() : nullptr)
        move = glm::vec2(parent->WorldToLocal() * glm::vec4(move, 0, 0));
    return move;
}

glm::vec2 ScrollView::ContentVelocity(const input::PointerEvent& event) const {
    // The screen's speed over a short time, carried through the view's space like a drag.
    constexpr float Seconds = 0.01f;
    const glm::vec2 speed = event.Velocity();
    if (speed == glm::vec2(0)) return {0, 0};
    const Node& viewNode = ViewRect().GetNode();
    const auto now = ScreenToLocalPoint(viewNode, event.Position);
    // Both points are taken through the view's transform, 0.01 seconds apart: at 1000 pixels a
    // second the earlier one lies 10 pixels back.
    const auto before = ScreenToLocalPoint(viewNode, event.Position - speed * Seconds);
    if (!now || !before) return {0, 0};
    glm::vec2 velocity = ContentMove(*now - *before) / Seconds;
    if (!Horizontal) velocity.x = 0;
    if (!Vertical) velocity.y = 0;
    return velocity;
}

bool ScrollView::DrivenByAnother(const input::PointerEvent& event) const {
    if (!dragging_ || event.PointerId == dragPointer_) return false;
    // A finger whose gesture ended without telling the list (it went away with its node) drives nothing.
    const input::PointerEvent* other = event.System ? event.System->Pointer(dragPointer_) : nullptr;
    // Without an event system the other pointer cannot be looked up, so it is taken to be still
    // driving.
    return !event.System || (other && other->Pressed);
}

void ScrollView::OnInitializePotentialDrag(input::PointerEvent& event) {
    if (DrivenByAnother(event)) return;
    // A touch that stops a moving list (gliding, or springing back from past an end) is not a tap on what lies
    // under it.
    if (glm::length(velocity_) > StopTapSpeed) event.EligibleForClick = false;
    // Must come after the speed test above, which needs the velocity the touch is about to stop.
    velocity_ = {0, 0};
}

void ScrollView::OnBeginDrag(input::PointerEvent& event) {
    if (!IsActiveAndEnabled() || !Content || DrivenByAnother(event)) return;
    const auto at = PointerInView(event);
    if (!at) return;
    // OnDrag measures from these two starting points instead of adding up steps, so errors do not
    // build up and content held back at an end follows the pointer again without a jump.
    pointerStart_ = *at;
    contentStart_ = Content->AnchoredPosition();
    dragPointer_ = event.PointerId;
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollView::OnDrag(input::PointerEvent& event) {
    if (!dragging_ || event.PointerId != dragPointer_ || !Content) return;
    const auto at = PointerInView(event);
    if (!at) return;
    // The pointer's travel in the view's units, as a move of the content in its parent's units.
    glm::vec2 position = contentStart_ + ContentMove(*at - pointerStart_);
    // Offset wants a move from where the content is now, not from where the drag began. Adding the
    // result puts the content exactly at its limit.
    const glm::vec2 offset = Offset(position - Content->AnchoredPosition());
    position += offset;
    if (MovementType == Movement::Elastic) {
        const glm::vec2 view = ViewBounds().Size;
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view[axis]);
    }
    SetContentPosition(position);
    if (Inertia) velocity_ = ContentVelocity(event);
}

void ScrollView::OnEndDrag(input::PointerEvent& event) {
    if (!dragging_ || event.PointerId != dragPointer_) return;
    dragging_ = false;
    velocity_ = Inertia && Content ? ContentVelocity(event) : glm::vec2(0);
    // Let go past an end, the content springs back rather than flying further out.
    const glm::vec2 offset = Offset({0, 0});
    for (int axis = 0; axis < 2; ++axis)
        if (offset[axis] * velocity_[axis] < 0) velocity_[axis] = 0;
}

void ScrollView::OnScroll(input::PointerEvent& event) {
    if (!IsActiveAndEnabled() || !Content) return;
    glm::vec2 delta = event.ScrollDelta;
    // The wheel's "away from the user" shows what lies above: the content moves down.
    delta.y = -delta.y;
    if (Vertical && !Horizontal) {
        // A list that moves along one axis takes the stronger of the two wheel directions, so a
        // sideways wheel scrolls a vertical list too.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (Horizontal && !Vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = Content->AnchoredPosition() + delta * ScrollSensitivity;
    // Only clamped content is held here; elastic content may pass its end and LateUpdate springs
    // it back.
    if (MovementType == Movement::Clamped) position += Offset(position - Content->AnchoredPosition());
    velocity_ = {0, 0};
    SetContentPosition(position);
}

void ScrollView::OnDisable() {
    // Drag and end events that still arrive for the old gesture are then ignored.
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollView::LateUpdate() {
    RectTransform* content = Content.Get();
    if (!content) return;
    // Unscaled time keeps the list moving when game time is slowed or paused. The check below also
    // protects the division by the time step in SmoothDamp.
    const float dt = Clock::Main().UnscaledDeltaTime();
    if (dt <= 0) return;
    const glm::vec2 offset = Offset({0, 0});
    if (!dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (MovementType == Movement::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // The spring's target is the resting position, which is worked out afresh each
                // frame, so it follows content that changes size meanwhile.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, Elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (Inertia) {
                // Raising the rate to the time step makes the glide independent of frame rate: at
                // 0.135, a speed of 1000 falls to 135 after a second, however many frames that
                // took.
                velocity_[axis] *= std::pow(DecelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (MovementType == Movement::Clamped) {
            // Clamps the position just worked out before it is written, so the content is not
            // shown past its end; the speed on that axis is lost.
            const glm::vec2 clamp = Offset(position - content->AnchoredPosition());
            position += clamp;
            for (int axis = 0; axis < 2; ++axis)
                if (clamp[axis] != 0) velocity_[axis] = 0;
        }
        SetContentPosition(position);
    }
    if (!Horizontal) velocity_.x = 0;
    if (!Vertical) velocity_.y = 0;
    // Runs even when nothing moved above, so drags, wheel steps and changes of content size are
    // reported here, at most once a frame.
    NotifyIfMoved();
}

void ScrollView::NotifyIfMoved() {
    const glm::vec2 position = NormalizedPosition();
    if (position == lastReported_) return;
    // Stored before the call, so a listener that sets the same position again does not cause
    // another report.
    lastReported_ = position;
    OnValueChanged.Invoke(position);
}

} // namespace engine::ui
