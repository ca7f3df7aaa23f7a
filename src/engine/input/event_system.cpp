#include "engine/input/event_system.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/clock.h"
#include "engine/scene/scene.h"

namespace engine::input {

namespace {

EventSystem* current = nullptr;

bool FrontFirst(const RaycastHit& a, const RaycastHit& b) {
    if (a.Module != b.Module) return a.Module < b.Module;
    if (a.Module == WorldObjects) return a.Distance < b.Distance;
    if (a.SortOrder != b.SortOrder) return a.SortOrder > b.SortOrder;
    return a.Depth > b.Depth;
}

// The nearest node that is `a` or an ancestor of it and also `b` or an ancestor of it.
Node* CommonRoot(Node* a, Node* b) {
    for (Node* x = a; x; x = x->Parent())
        for (Node* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

} // namespace

namespace detail {
void ReportHandlerFailure(const char* what) { Log::Error("[Input] a pointer handler failed: {}", what); }
} // namespace detail

EventSystem::EventSystem() {
    previous_ = current;
    current = this;
}

EventSystem::~EventSystem() {
    Detach();
    if (current == this) current = previous_;
}

EventSystem* EventSystem::Current() { return current; }

void EventSystem::Attach(World& world) {
    Detach();
    world_ = &world;
    systemToken_ = world.AddSystem(FramePhase::Input, [this] { Process(); });
}

void EventSystem::Detach() {
    if (world_) world_->RemoveSystem(systemToken_);
    world_ = nullptr;
}

EventSystem::RaycasterToken EventSystem::AddRaycaster(Raycaster raycaster, RaycastModule nearest,
                                                      FrontRaycaster front) {
    raycasters_.push_back({++nextToken_, std::move(raycaster), nearest, std::move(front)});
    return nextToken_;
}

void EventSystem::RemoveRaycaster(RaycasterToken token) {
    std::erase_if(raycasters_, [&](const Entry& entry) { return entry.Token == token; });
}

std::vector<RaycastHit> EventSystem::RaycastAll(glm::vec2 screen) const {
    std::vector<RaycastHit> hits;
    RaycastAll(screen, hits);
    return hits;
}

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastHit>& hits) const {
    hits.clear();
    // A raycaster may remove itself (its canvas went away) while it runs: walk a copy.
    const auto casters = raycasters_;
    for (const Entry& entry : casters)
        entry.Cast(screen, hits);
    std::erase_if(hits, [](const RaycastHit& hit) { return !hit.Target; });
    for (RaycastHit& hit : hits)
        hit.ScreenPosition = screen;
    std::stable_sort(hits.begin(), hits.end(), FrontFirst);
}

RaycastHit EventSystem::RaycastFront(glm::vec2 screen) const {
    // As RaycastAll's sort would rank them: the front-most hit, the earliest found of equals.
    RaycastHit front;
    auto offer = [&](const RaycastHit& hit) {
        if (hit.Target && (!front || FrontFirst(hit, front))) front = hit;
    };
    std::vector<RaycastHit> hits;
    const auto casters = raycasters_;
    for (const Entry& entry : casters) {
        // Whatever it could hit lies behind what was found.
        if (front && front.Module < entry.Nearest) continue;
        if (entry.Front) {
            if (const std::optional<RaycastHit> hit = entry.Front(screen)) offer(*hit);
            continue;
        }
        hits.clear();
        entry.Cast(screen, hits);
        for (const RaycastHit& hit : hits)
            offer(hit);
    }
    if (front) front.ScreenPosition = screen;
    return front;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PointerEvent* pointer = Pointer(pointerId);
    return pointer && pointer->CurrentRaycast && pointer->CurrentRaycast.Module != WorldObjects;
}

const PointerEvent* EventSystem::Pointer(int pointerId) const {
    auto found = pointers_.find(pointerId);
    return found == pointers_.end() ? nullptr : &found->second;
}

PointerEvent& EventSystem::PointerFor(int pointerId) {
    auto [at, added] = pointers_.try_emplace(pointerId);
    if (added) {
        at->second.PointerId = pointerId;
        at->second.System = this;
    }
    return at->second;
}

void EventSystem::SetSelected(Node* node) {
    if (selected_.Get() == node) return;
    Node* old = selected_.Get();
    selected_ = Ref<Node>(node);
    if (!old) return;
    for (size_t i = 0; i < old->ComponentCount(); ++i) {
        Component& component = old->ComponentAt(i);
        if (!component.Alive()) continue;
        if (auto* handler = dynamic_cast<DeselectHandler*>(&component)) {
            try {
                handler->OnDeselect();
            } catch (const std::exception& error) { detail::ReportHandlerFailure(error.what()); }
        }
    }
}

namespace {

// When each of a frame's samples came in: every pointer's steps spread evenly over the `spread` seconds before
// `frameTime`, its last step at `frameTime`. A release where the pointer's step before it left it is no step of its
// own and shares that step's time.
std::vector<double> SampleTimes(std::span<const PointerSample> samples, double frameTime, double spread) {
    struct Steps {
        int Count = 0;
        int Taken = 0;
        std::optional<glm::vec2> At;
    };
    auto isStep = [](const PointerSample& sample, const Steps& steps) {
        using Kind = PointerSample::Kind;
        if (sample.Type == Kind::Up) return !steps.At || *steps.At != sample.Position;
        return sample.Type == Kind::Down || sample.Type == Kind::Move;
    };
    std::map<int, Steps> pointers;
    for (const PointerSample& sample : samples)
        if (Steps& steps = pointers[sample.PointerId]; isStep(sample, steps)) {
            ++steps.Count;
            steps.At = sample.Position;
        }
    for (auto& [id, steps] : pointers)
        steps.At.reset();
    std::vector<double> times;
    times.reserve(samples.size());
    for (const PointerSample& sample : samples) {
        Steps& steps = pointers[sample.PointerId];
        if (isStep(sample, steps)) {
            ++steps.Taken;
            steps.At = sample.Position;
        }
        const int taken = std::max(steps.Taken, 1);
        times.push_back(steps.Count == 0 ? frameTime
                                         : frameTime - spread * double(steps.Count - taken) / double(steps.Count));
    }
    return times;
}

} // namespace

void EventSystem::Process() {
    input_.BeginFrame();
    const double frameTime = Clock::Main().RealTime();
    // A frame's samples came in over the time since the frame before, not at its start: a slow frame, or a device
    // that sends a whole quick swipe at once (press, moves and release in one frame), would otherwise leave a path
    // with no time in it and a flick with no speed.
    const double spread =
        lastFrameTime_ < 0 ? 0.0 : std::clamp(frameTime - lastFrameTime_, 0.0, VelocityTracker::HorizonSeconds);
    lastFrameTime_ = frameTime;
    const std::span<const PointerSample> samples = input_.Samples();
    const std::vector<double> times = SampleTimes(samples, frameTime, spread);
    bool mouseSeen = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].PointerId == MousePointerId) mouseSeen = true;
        if (enabled_) Handle(samples[i], frameTime, times[i]);
    }
    // A finger that is down and sent nothing this frame stays where it was: its path says so, and a lift after a
    // rest flings nothing.
    for (auto& [id, pointer] : pointers_)
        if (pointer.Pressed && pointer.Path.Count() > 0 && pointer.PathTime < frameTime) {
            pointer.Path.Add(frameTime, pointer.Position);
            pointer.PathTime = frameTime;
        }
    // The UI may have moved under a resting mouse: keep its enter and exit true.
    if (enabled_ && !mouseSeen) {
        if (auto found = pointers_.find(MousePointerId); found != pointers_.end()) {
            PointerEvent& mouse = found->second;
            Locate(mouse, mouse.Position);
            mouse.Delta = {0, 0};
            ProcessMove(mouse);
        }
    }
}

void EventSystem::Locate(PointerEvent& event, glm::vec2 position) {
    event.Delta = position - event.Position;
    event.Position = position;
    event.CurrentRaycast = RaycastFront(position);
}

void EventSystem::Handle(const PointerSample& sample, double frameTime, double sampleTime) {
    PointerEvent& event = PointerFor(sample.PointerId);
    event.Used = false;
    event.PathTime = frameTime;
    switch (sample.Type) {
    case PointerSample::Kind::Down:
        if (event.Pressed) ProcessRelease(event, true); // a lost release: end the old gesture first
        Locate(event, sample.Position);
        event.Delta = {0, 0};
        event.Path.Clear();
        event.Path.Add(sampleTime, sample.Position);
        event.Pressed = true; // a finger that touches down hovers from now on
        ProcessMove(event);
        ProcessPress(event);
        break;
    case PointerSample::Kind::Move:
        Locate(event, sample.Position);
        event.Path.Add(sampleTime, sample.Position);
        ProcessMove(event);
        ProcessDrag(event);
        break;
    case PointerSample::Kind::Up:
        Locate(event, sample.Position);
        // A lift where the last move left the finger is no step of its own, in its path either: it came right
        // after that move, even when a slow window hands it over only in the next frame. (A finger that rested a
        // whole frame before lifting was noted resting then.)
        if (event.Delta != glm::vec2(0)) event.Path.Add(sampleTime, sample.Position);
        ProcessMove(event);
        // Only a release away from the last move moves the drag; lifting where it stands is no step.
        if (event.Delta != glm::vec2(0)) ProcessDrag(event);
        ProcessRelease(event, false);
        break;
    case PointerSample::Kind::Cancel:
        // A gesture taken away never flings.
        event.Path.Clear();
        ProcessRelease(event, true);
        break;
    case PointerSample::Kind::Wheel: {
        Locate(event, sample.Position);
        event.Delta = {0, 0};
        ProcessMove(event);
        event.ScrollDelta = sample.Wheel;
        ExecuteHierarchy<ScrollHandler>(event.CurrentRaycast.Target.Get(), event, &ScrollHandler::OnScroll);
        event.ScrollDelta = {0, 0};
        break;
    }
    }
}

void EventSystem::ExitAll(PointerEvent& event) {
    const auto hovered = event.Hovered;
    event.Hovered.clear();
    for (const Ref<Node>& node : hovered)
        Execute<PointerExitHandler>(node.Get(), event, &PointerExitHandler::OnPointerExit, true);
    event.Enter.Reset();
}

void EventSystem::ProcessMove(PointerEvent& event) {
    Node* target = event.CurrentRaycast.Target.Get();
    // A finger that is not touching hovers over nothing.
    if (event.PointerId != MousePointerId && !event.Pressed) target = nullptr;
    Node* old = event.Enter.Get();
    if (target == old && (target || event.Hovered.empty())) return;
    if (!target || !old) {
        ExitAll(event);
        if (!target) return;
    }
    Node* common = CommonRoot(old, target);
    // Leave what is no longer under the pointer, innermost first.
    for (Node* node = old; node && node != common; node = node->Parent()) {
        Execute<PointerExitHandler>(node, event, &PointerExitHandler::OnPointerExit, true);
        std::erase_if(event.Hovered, [&](const Ref<Node>& hovered) { return hovered.Get() == node; });
    }
    event.Enter = Ref<Node>(target);
    std::vector<Node*> entered;
    for (Node* node = target; node && node != common; node = node->Parent())
        entered.push_back(node);
    for (Node* node : entered) {
        event.Hovered.push_back(Ref<Node>(node));
        Execute<PointerEnterHandler>(node, event, &PointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::ProcessPress(PointerEvent& event) {
    Node* over = event.CurrentRaycast.Target.Get();
    event.Pressed = true;
    event.EligibleForClick = true;
    event.Dragging = false;
    event.UseDragThreshold = true;
    event.PressPosition = event.Position;
    event.PressRaycast = event.CurrentRaycast;
    event.HandedOffBy.Reset();

    // Pressing elsewhere takes the selection away from a focused field.
    if (selected_ && GetEventHandler<DeselectHandler>(over) != selected_.Get()) SetSelected(nullptr);

    Node* pressed = ExecuteHierarchy<PointerDownHandler>(over, event, &PointerDownHandler::OnPointerDown);
    if (!pressed) pressed = GetEventHandler<PointerClickHandler>(over);
    const double now = Clock::Main().RealTime();
    if (pressed && pressed == event.LastPress.Get() && now - event.ClickTime < 0.3)
        ++event.ClickCount;
    else
        event.ClickCount = 1;
    event.ClickTime = now;
    event.Press = Ref<Node>(pressed);
    event.RawPress = Ref<Node>(over);
    event.Drag = Ref<Node>(GetEventHandler<DragHandler>(over));
    if (event.Drag)
        Execute<InitializePotentialDragHandler>(event.Drag.Get(), event,
                                                &InitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessDrag(PointerEvent& event) {
    if (!event.Pressed || !event.Drag) return;
    if (!event.Dragging) {
        const float travel = glm::length(event.Position - event.PressPosition);
        if (event.UseDragThreshold && travel < DragThresholdPixels()) return;
        event.Dragging = true;
        // A gesture that became a drag is no tap.
        event.EligibleForClick = false;
        Execute<BeginDragHandler>(event.Drag.Get(), event, &BeginDragHandler::OnBeginDrag, true);
        // What was pressed but is not being dragged (a button inside a scroll view) is released now.
        if (event.Press && event.Press != event.Drag) {
            Execute<PointerUpHandler>(event.Press.Get(), event, &PointerUpHandler::OnPointerUp, true);
            event.Press.Reset();
            event.RawPress.Reset();
        }
    }
    if (event.Drag) Execute<DragHandler>(event.Drag.Get(), event, &DragHandler::OnDrag, true);
}

void EventSystem::ProcessRelease(PointerEvent& event, bool cancelled) {
    if (!event.Pressed) return;
    Node* over = cancelled ? nullptr : event.CurrentRaycast.Target.Get();
    event.Pressed = false;
    if (event.Press) Execute<PointerUpHandler>(event.Press.Get(), event, &PointerUpHandler::OnPointerUp, true);
    Node* clickHandler = GetEventHandler<PointerClickHandler>(over);
    if (event.Press && event.Press.Get() == clickHandler && event.EligibleForClick)
        Execute<PointerClickHandler>(clickHandler, event, &PointerClickHandler::OnPointerClick);
    if (event.Drag && event.Dragging && over) ExecuteHierarchy<DropHandler>(over, event, &DropHandler::OnDrop);
    event.EligibleForClick = false;
    event.LastPress = event.Press;
    event.Press.Reset();
    event.RawPress.Reset();
    if (event.Drag && event.Dragging)
        Execute<EndDragHandler>(event.Drag.Get(), event, &EndDragHandler::OnEndDrag, true);
    if (Node* gave = event.HandedOffBy.Get(); gave && gave != event.Drag.Get())
        Execute<EndDragHandler>(gave, event, &EndDragHandler::OnEndDrag, true);
    event.HandedOffBy.Reset();
    event.Dragging = false;
    event.Drag.Reset();
    // A finger that lifts leaves everything it was over; the mouse stays where it is.
    if (event.PointerId != MousePointerId || cancelled) ExitAll(event);
}

void EventSystem::HandOffDrag(PointerEvent& event, Node& target) {
    if (event.Drag.Get() == &target) return;
    // The old target stops receiving the drag; it hears only the gesture's end.
    if (!event.HandedOffBy && event.Drag) event.HandedOffBy = event.Drag;
    event.Drag = Ref<Node>(target);
    Execute<InitializePotentialDragHandler>(&target, event, &InitializePotentialDragHandler::OnInitializePotentialDrag,
                                            true);
    event.Dragging = true;
    event.EligibleForClick = false;
    Execute<BeginDragHandler>(&target, event, &BeginDragHandler::OnBeginDrag, true);
    Execute<DragHandler>(&target, event, &DragHandler::OnDrag, true);
}

} // namespace engine::input
