// Turns raw input into pointer events for the objects under the pointers. Once a frame (in the world's input phase)
// it drains the input queue and, for each pointer, finds the front-most hit at its position (asking the raycasters
// front to back, the UI's canvases and then the world through a camera ray, and stopping at the first that hits),
// and delivers enter/exit, down, up, click, the drag events, drop and scroll to the hit object or its nearest
// ancestor with a handler.
//
// On release the order is up, click, drop, end-drag. A pointer that travelled past the drag threshold begins a drag
// and never clicks. A release where the last move left the finger delivers no drag of its own: the drag's handlers
// heard every move already, and its speed is the pointer event's `Velocity()`. The pressed and dragged objects keep
// receiving their events until release, even when they are hidden or covered meanwhile.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {
class World;
}

namespace engine::input {

// Raycaster modules, in front-to-back order.
enum RaycastModule : int { UiOverlay = 0, UiCamera = 1, WorldObjects = 2 };

// Appends what lies under a screen point (framebuffer pixels, y up); the event system sorts all hits.
using Raycaster = std::function<void(glm::vec2 screen, std::vector<RaycastHit>& hits)>;
// The front-most of a raycaster's hits at a point alone, or none.
using FrontRaycaster = std::function<std::optional<RaycastHit>(glm::vec2 screen)>;

namespace detail {
void ReportHandlerFailure(const char* what);

// Whether the component takes events: alive and enabled; and in an active node unless `evenHidden`.
inline bool Receives(const Component& component, bool evenHidden) {
    if (!component.Alive() || component.IsDestroying() || !component.Enabled()) return false;
    return evenHidden || component.GetNode().ActiveInHierarchy();
}
} // namespace detail

// Calls `method` on every handler of type H on the node. True when there was one.
template <class H, class M>
bool Execute(Node* node, PointerEvent& event, M method, bool evenHidden = false) {
    if (!node || !node->Alive()) return false;
    bool any = false;
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component& component = node->ComponentAt(i);
        if (!detail::Receives(component, evenHidden)) continue;
        if (H* handler = dynamic_cast<H*>(&component)) {
            any = true;
            try {
                (handler->*method)(event);
            } catch (const std::exception& error) { detail::ReportHandlerFailure(error.what()); }
        }
    }
    return any;
}

// The node itself or its nearest active ancestor that has a handler of type H, or null.
template <class H>
Node* GetEventHandler(Node* node) {
    for (; node; node = node->Parent()) {
        if (!node->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            Component& component = node->ComponentAt(i);
            if (detail::Receives(component, false) && dynamic_cast<H*>(&component)) return node;
        }
    }
    return nullptr;
}

// Delivers to the nearest handler from the node upwards; returns the node that handled it, or null.
template <class H, class M>
Node* ExecuteHierarchy(Node* node, PointerEvent& event, M method) {
    Node* handler = GetEventHandler<H>(node);
    if (handler) Execute<H>(handler, event, method);
    return handler;
}

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently made event system that still exists, or null.
    static EventSystem* Current();

    Input& GetInput() { return input_; }

    // Handles input in each of the world's frames (its input phase) until Detach or destruction.
    void Attach(World& world);
    void Detach();
    // One frame's input: drains the queue and delivers the events. Attach calls it; tests may call it directly.
    void Process();

    // ---- hits
    using RaycasterToken = uint64_t;
    // `nearest` is the front-most module the raycaster hits: it is not asked for the pointer while something of a
    // module in front of that lies under it. `front`, when given, finds the raycaster's front-most hit faster than
    // listing them all.
    RaycasterToken AddRaycaster(Raycaster raycaster, RaycastModule nearest = UiOverlay, FrontRaycaster front = {});
    void RemoveRaycaster(RaycasterToken token);
    // Every hit at the point, front first.
    std::vector<RaycastHit> RaycastAll(glm::vec2 screen) const;
    void RaycastAll(glm::vec2 screen, std::vector<RaycastHit>& hits) const;
    // The first of those alone (what the pointers hit), or an empty hit. Its Depth ranks it only among the hits
    // of its own canvas.
    RaycastHit RaycastFront(glm::vec2 screen) const;
    // Whether the front-most hit under the pointer is UI.
    bool IsPointerOverUi(int pointerId = MousePointerId) const;

    // ---- tuning
    // How far a pointer moves before a drag begins, in design units; a phone's is about 10.
    float DragThresholdUnits() const { return dragThresholdUnits_; }
    void SetDragThresholdUnits(float units) { dragThresholdUnits_ = units; }
    // Pixels per design unit (the UI's canvas scale); the UI keeps it up to date.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float pixels) { pixelsPerUnit_ = pixels > 0 ? pixels : 1; }
    float DragThresholdPixels() const { return dragThresholdUnits_ * pixelsPerUnit_; }
    // Off: pointers deliver nothing (samples are still drained).
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // ---- gestures
    // Gives a running gesture's drag to another object (a scroll view under a draggable item): it becomes the
    // pointer's drag target and at once receives initialize-potential-drag, begin-drag and drag with this event.
    // The object that gave it away hears no more moves, but it is told when the gesture ends (end-drag, after the
    // new target), so that it can put away what it began.
    void HandOffDrag(PointerEvent& event, Node& target);
    // The state of a pointer, or null when it never showed up.
    const PointerEvent* Pointer(int pointerId) const;

    // ---- selection: the object that takes keys and text (a text field)
    Node* Selected() const { return selected_.Get(); }
    // Tells the old selection it lost it.
    void SetSelected(Node* node);

private:
    PointerEvent& PointerFor(int pointerId);
    void Handle(const PointerSample& sample, double frameTime, double sampleTime);
    void Locate(PointerEvent& event, glm::vec2 position);
    void ProcessMove(PointerEvent& event);
    void ProcessPress(PointerEvent& event);
    void ProcessDrag(PointerEvent& event);
    void ProcessRelease(PointerEvent& event, bool cancelled);
    void ExitAll(PointerEvent& event);

    Input input_;
    std::map<int, PointerEvent> pointers_;
    struct Entry {
        RaycasterToken Token;
        Raycaster Cast;
        RaycastModule Nearest;
        FrontRaycaster Front;
    };
    std::vector<Entry> raycasters_;
    RaycasterToken nextToken_ = 0;
    float dragThresholdUnits_ = 10;
    float pixelsPerUnit_ = 1;
    bool enabled_ = true;
    // The real time of the last frame's samples (none yet: below zero).
    double lastFrameTime_ = -1;
    Ref<Node> selected_;
    World* world_ = nullptr;
    uint64_t systemToken_ = 0;
    EventSystem* previous_ = nullptr;
};

} // namespace engine::input
