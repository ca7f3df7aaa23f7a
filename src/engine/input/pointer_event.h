// What a pointer handler is told, and the handler interfaces. A component receives pointer events by deriving from
// the interfaces it cares about; the event system delivers each event to the hit object or the nearest ancestor
// that has a handler for it.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/velocity_tracker.h"

namespace engine {
class Node;
}

namespace engine::input {

class EventSystem;

// One thing found under a point. Hits are ordered front first: UI before the world, higher canvas sort order before
// lower, later drawn before earlier; world hits nearest first.
struct RaycastHit {
    Ref<Node> Target;
    // The order of the raycaster that found it (UI 0, world after); lower in front.
    int Module = 0;
    int SortOrder = 0;  // the canvas sort order of UI hits
    int Depth = 0;      // drawing order within the canvas: higher is drawn later, so in front
    float Distance = 0; // world hits: along the ray
    glm::vec3 WorldPosition{0};
    glm::vec2 ScreenPosition{0};

    explicit operator bool() const { return bool(Target); }
};

struct PointerEvent {
    int PointerId = MousePointerId;
    glm::vec2 Position{0};
    glm::vec2 Delta{0}; // since the last event of this pointer
    glm::vec2 PressPosition{0};
    glm::vec2 ScrollDelta{0}; // wheel steps of a scroll event

    RaycastHit CurrentRaycast; // the front-most hit under the pointer now
    RaycastHit PressRaycast;   // the front-most hit when it went down

    Ref<Node> Enter;       // the object under the pointer that received enter
    Ref<Node> Press;       // the object that handled down (or will handle click)
    Ref<Node> RawPress;    // the object that was hit on press, handler or not
    Ref<Node> Drag;        // the object that receives the drag events
    Ref<Node> HandedOffBy; // the object that gave its drag to `Drag` (it still hears the drag's end)
    Ref<Node> LastPress;
    std::vector<Ref<Node>> Hovered; // every object under the pointer that got enter, innermost first

    bool Pressed = false;
    bool Dragging = false;
    bool EligibleForClick = false;
    // Off: a drag begins with the first move, however small.
    bool UseDragThreshold = true;
    int ClickCount = 0;
    double ClickTime = 0; // real seconds

    // This gesture's recent path: where the finger went and when (the time of the frame that handled each sample,
    // and the finger's place in every frame it sent nothing), since it went down.
    VelocityTracker Path;
    double PathTime = -1; // the frame time of the path's last sample
    // Framebuffer pixels a second, as the finger moved lately (zero for a finger that had come to rest).
    glm::vec2 Velocity() const { return Path.Velocity(); }

    // A handler may mark the event as used (for handlers that share it).
    bool Used = false;
    void Use() { Used = true; }

    EventSystem* System = nullptr;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};
// Sent on press to whatever would be dragged, before any movement (a scroll view stops its inertia here).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEvent& event) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& event) = 0;
};
// Having a drag handler is what makes an object draggable.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEvent& event) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};
// Sent to what lies under the pointer when a drag is released over it.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEvent& event) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& event) = 0;
};
// Told when the event system's selection (the focused text field, say) moves away.
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine::input
