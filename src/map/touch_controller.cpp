/*
 * Sorts each frame's pointer samples into pans, pinch zooms, single taps and double taps, and
 * drives the camera or the tapped component. LateUpdate picks one path a frame: blocked, pinch,
 * one finger or mouse. A press stores its start point and its target; a release within the drag
 * threshold hands that target to ProcessTapRelease, while crossing the threshold drops it and
 * starts a pan. ProcessTapRelease holds the tap in a delayed call until a second tap or the delay
 * settles what it was. RememberFingers closes the frame, because the next frame's first finger
 * move is measured from what it stores.
 */
#include "map/touch_controller.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/world_raycaster.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/interactable.h"
#include "map/room_map.h"
#include "map/tap_effect.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {

// A previous distance below this, such as the -1 set between pinches, means there is nothing to
// compare with yet.
constexpr float FirstPinchFrame = 0.001f;
constexpr float MinPinchZoom = 0.000001f;
// The square of 0.01 pixels; squared lengths are compared, which saves a square root.
constexpr float MinPanStepSquared = 0.0001f;

// One thing the tap ray met. Colliders and drawn boxes both become hits, so that they can be
// sorted together by distance.
struct Hit {
    engine::Node* Target = nullptr;
    float Distance = 0;
};

// The & 31 keeps the shift below 32, past which it would be undefined. Layer 3 with mask 8 gives 8
// >> 3 = 1, a match.
bool OnLayer(const engine::Node& node, uint32_t mask) { return (mask >> (node.Layer() & 31)) & 1u; }

// The component on the node that implements IInteractable, or null.
engine::Component* InteractableOn(const engine::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        engine::Component& component = node.ComponentAt(i);
        // A component being destroyed is passed over, so a tap can't pick a target that is about
        // to go. The cast goes sideways from Component to the interface, and the component itself
        // is returned because InteractableRef holds components.
        if (component.Alive() && !component.IsDestroying() && dynamic_cast<IInteractable*>(&component))
            return &component;
    }
    return nullptr;
}

} // namespace

InteractableRef::InteractableRef(engine::Component* component) : component_(component) {}

// The cast is made anew at each call and gives null for an empty reference. Two empty references
// therefore compare equal, which ProcessTapRelease has to rule out.
IInteractable* InteractableRef::Get() const { return dynamic_cast<IInteractable*>(component_.Get()); }

// ---- lifecycle

void TouchController::Awake() {
    // A controller assigned beforehand is kept.
    if (!cameraPanZoom)
        cameraPanZoom = engine::Ref<CameraPanZoomController>(GetWorld().FindFirst<CameraPanZoomController>());
}

// Neither a waiting single tap nor old finger positions may carry over to the next time the
// component is enabled.
void TouchController::OnDisable() {
    CancelPendingTap();
    _fingerPositions.clear();
}

bool TouchController::IsExploreHighlightBlockingInput() const {
    return cameraPanZoom && cameraPanZoom->IsExploreHighlightActive();
}

// With no event system no pointer counts as over the interface.
bool TouchController::PointerOverUi(int pointerId) const {
    auto* events = engine::input::EventSystem::Current();
    return events && events->IsPointerOverUi(pointerId);
}

void TouchController::LateUpdate() {
    if (IsExploreHighlightBlockingInput()) {
        CancelPendingTap();
        // A mouse button held into the highlight needs a new press afterwards: without isTouching
        // its moves and release are ignored.
        isTouching = false;
        _panActive = false;
        // Fingers are tracked even while input is blocked, so that a finger moving on afterwards
        // is measured from where it really is.
        RememberFingers();
        return;
    }
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    const engine::input::Input& input = events->GetInput();
    if (input.Touches().size() > 1) {
        HandlePinchZoom();
        // The finger left over after a pinch ends the gesture as a pan would: lifting it is no tap.
        _panActive = true;
        ForgetTarget();
        RememberFingers();
        return;
    }
    // Resets the pinch, so the first frame of the next one records a distance and zooms nothing.
    _pinchPreviousDistance = -1;
    // A finger lifted this frame can be missing from Touches() and still have samples. Without the
    // search below, its Up would not reach HandleTouchInput and the tap would be lost.
    bool touchSeen = !input.Touches().empty();
    for (const auto& sample : input.Samples())
        if (sample.PointerId != engine::input::MousePointerId) touchSeen = true;
    if (touchSeen)
        HandleTouchInput();
    else
        HandleMouseInput();
    RememberFingers();
}

void TouchController::RememberFingers() {
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    using Kind = engine::input::PointerSample::Kind;
    // Samples are taken in order, so the last position of the frame stays. Up and Cancel erase the
    // entry, so that a reused pointer id doesn't start from an old place. The mouse is left out
    // because it pans from _lastPointer.
    for (const auto& sample : events->GetInput().Samples()) {
        if (sample.PointerId == engine::input::MousePointerId) continue;
        if (sample.Type == Kind::Down || sample.Type == Kind::Move)
            _fingerPositions[sample.PointerId] = sample.Position;
        else if (sample.Type == Kind::Up || sample.Type == Kind::Cancel)
            _fingerPositions.erase(sample.PointerId);
    }
}

// ---- gestures

void TouchController::HandlePinchZoom() {
    if (!cameraPanZoom || IsExploreHighlightBlockingInput()) return;
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    const auto touches = events->GetInput().Touches();
    if (touches.size() < 2) return;
    if (PointerOverUi(touches[0].PointerId) || PointerOverUi(touches[1].PointerId)) return;
    const float distance = glm::distance(touches[0].Position, touches[1].Position);
    const float previous = _pinchPreviousDistance;
    // Stored before the return below, so that the first frame of a pinch sets the distance that
    // the second compares with.
    _pinchPreviousDistance = distance;
    // With 200 pixels between the fingers in the first frame and 250 in the second, the first
    // zooms nothing and the second zooms by 50 * 0.004 = 0.2.
    if (previous < FirstPinchFrame) return;
    // Spreading the fingers zooms in.
    const float zoom = (distance - previous) * pinchZoomSensitivity;
    if (std::fabs(zoom) > MinPinchZoom) cameraPanZoom->ApplyScrollZoomForTouch(zoom);
}

void TouchController::HandleTouchInput() {
    if (!engine::Camera::Main()) return;
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    const engine::input::Input& input = events->GetInput();
    // The first finger only: the one down the longest, or the first one seen this frame.
    int finger = input.Touches().empty() ? -2 : input.Touches()[0].PointerId;
    if (finger == -2)
        for (const auto& sample : input.Samples())
            if (sample.PointerId != engine::input::MousePointerId) {
                finger = sample.PointerId;
                break;
            }
    // HandleTouchPhase gets no pointer id and reads it from here for its interface check.
    _finger = finger;
    // The finger's phases this frame in the order they came; a finger held still is stationary. Each move is
    // measured from where this finger was, not from where the last pan left off (a pinch moves no pan).
    bool any = false;
    // A finger that came down this frame has no stored position yet. Its Down passes a zero delta
    // and then sets last, so the fallback doesn't enter its moves.
    const auto known = _fingerPositions.find(finger);
    glm::vec2 last = known != _fingerPositions.end() ? known->second : _lastPointer;
    // A finger stored at x = 100 with moves to 110 and 125 in one frame gives two steps, 10 and
    // 15.
    for (const auto& sample : input.Samples()) {
        if (sample.PointerId != finger) continue;
        using Kind = engine::input::PointerSample::Kind;
        switch (sample.Type) {
        case Kind::Down:
            HandleTouchPhase(Phase::Began, sample.Position, {0, 0});
            break;
        case Kind::Move:
            HandleTouchPhase(Phase::Moved, sample.Position, sample.Position - last);
            break;
        case Kind::Up:
            HandleTouchPhase(Phase::Ended, sample.Position, sample.Position - last);
            break;
        case Kind::Cancel:
            HandleTouchPhase(Phase::Canceled, sample.Position, {0, 0});
            break;
        case Kind::Wheel:
            // This continues the loop over the samples, so a wheel sample changes neither last nor
            // any.
            continue;
        }
        last = sample.Position;
        any = true;
    }
    if (!any)
        for (const auto& touch : input.Touches())
            if (touch.PointerId == finger) HandleTouchPhase(Phase::Stationary, touch.Position, {0, 0});
}

void TouchController::HandleTouchPhase(Phase phase, glm::vec2 position, glm::vec2 delta) {
    // The press point of the gesture under way; Began replaces it below.
    const glm::vec2 start{startTouchPos.x, startTouchPos.y};
    switch (phase) {
    case Phase::Began: {
        _panActive = false;
        // Decided once, when the finger lands, and kept until the next Began or a Canceled: a
        // finger that starts on the interface and slides onto the map neither pans nor taps.
        _touchGestureStartedOnUI = PointerOverUi(_finger);
        if (_touchGestureStartedOnUI) {
            ForgetTarget();
            return;
        }
        startTouchPos = {position, 0};
        _lastPointer = position;
        // The target is fixed at the press. The release doesn't look again, so a room that moves
        // under the finger meanwhile can't take the tap.
        pendingInteractable = GetInteractableAtPosition(position);
        return;
    }
    case Phase::Moved:
    case Phase::Stationary:
        if (_touchGestureStartedOnUI) return;
        _lastPointer = position;
        // With a threshold of 20, a press at (100, 100) is still a tap at (115, 110), about 18
        // pixels away, and becomes a pan at (120, 110), about 22 away.
        if (!_panActive && glm::distance(position, start) > dragThreshold) {
            _panActive = true;
            ForgetTarget();
            // A pan also drops an earlier single tap that is still waiting, so that no room is
            // entered while the player drags the map.
            CancelPendingTap();
        }
        // Passes this sample's step alone: the way covered before the threshold was crossed is not
        // made up, unlike with the mouse.
        if (_panActive && phase == Phase::Moved && cameraPanZoom) cameraPanZoom->PanApplyScreenDelta(delta);
        return;
    case Phase::Ended:
        if (_touchGestureStartedOnUI || _panActive) {
            ForgetTarget();
            _panActive = false;
            return;
        }
        // The distance is checked again because a finger can lift far from its press with no move
        // sample in between; that is neither a tap nor a pan.
        if (glm::distance(position, start) <= dragThreshold) {
            // Plays for a tap on empty ground too; a target is needed just for the interaction.
            PlayTapEffect(position);
            if (pendingInteractable) ProcessTapRelease(pendingInteractable);
        }
        ForgetTarget();
        return;
    case Phase::Canceled:
        ForgetTarget();
        _touchGestureStartedOnUI = false;
        _panActive = false;
        return;
    }
}

void TouchController::HandleMouseInput() {
    if (!engine::Camera::Main()) return;
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    const engine::input::Input& input = events->GetInput();
    using Kind = engine::input::PointerSample::Kind;
    for (const auto& sample : input.Samples()) {
        if (sample.PointerId != engine::input::MousePointerId) continue;
        // Read anew for each sample, since a Down earlier in the same frame changes it.
        const glm::vec2 start{startTouchPos.x, startTouchPos.y};
        if (sample.Type == Kind::Down) {
            // 1. Pressed: a press over the interface belongs to it.
            if (PointerOverUi(engine::input::MousePointerId)) return;
            startTouchPos = {sample.Position, 0};
            _lastPointer = sample.Position;
            isTouching = true;
            _panActive = false;
            pendingInteractable = GetInteractableAtPosition(sample.Position);
        } else if (sample.Type == Kind::Move && isTouching) {
            // 2. Held: past the threshold the press becomes a pan. The last pointer moves only while panning, so
            // the first pan step covers the whole way since the press.
            if (!_panActive && glm::distance(sample.Position, start) > dragThreshold) {
                _panActive = true;
                ForgetTarget();
                CancelPendingTap();
            }
            if (_panActive && cameraPanZoom) {
                const glm::vec2 delta = sample.Position - _lastPointer;
                // The pointer moves on even when the step is too small to pan, so steps of 0.01
                // pixels or less are dropped and not added up.
                _lastPointer = sample.Position;
                if (glm::dot(delta, delta) > MinPanStepSquared) cameraPanZoom->PanApplyScreenDelta(delta);
            }
        } else if ((sample.Type == Kind::Up || sample.Type == Kind::Cancel) && isTouching) {
            // 3. Released.
            isTouching = false;
            if (_panActive) {
                ForgetTarget();
                _panActive = false;
                // Goes on to the next sample, as a new press may follow the release within the
                // same frame.
                continue;
            }
            if (sample.Type == Kind::Up && glm::distance(sample.Position, start) <= dragThreshold) {
                PlayTapEffect(sample.Position);
                if (pendingInteractable) ProcessTapRelease(pendingInteractable);
            }
            ForgetTarget();
        }
    }
}

InteractableRef TouchController::GetInteractableAtPosition(glm::vec2 screenPos) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {};
    const engine::render::Ray ray = camera->ScreenPointToRay(screenPos);
    std::vector<Hit> hits;
    for (engine::input::BoxCollider* collider : engine::input::BoxCollider::All()) {
        const engine::Node& node = collider->GetNode();
        if (!OnLayer(node, layerMask) || !collider->IsActiveAndEnabled()) continue;
        // The centre is applied in the node's local space, so it turns and scales with the node.
        const glm::mat4 boxToWorld = glm::translate(node.LocalToWorld(), collider->Center);
        const auto distance = engine::render::Intersect(ray, boxToWorld, collider->Size);
        if (distance && *distance <= MaxTapDistance) hits.push_back({&const_cast<engine::Node&>(node), *distance});
    }
    std::vector<engine::BoxHit> boxes;
    // Drawn boxes count as targets as well, so a room built of boxes can be tapped where it has no
    // collider.
    engine::RaycastBoxes(ray, boxes, layerMask);
    for (const engine::BoxHit& box : boxes)
        if (box.Box && box.Distance <= MaxTapDistance) hits.push_back({&box.Box->GetNode(), box.Distance});
    // The sort is stable: at equal distance colliders stay ahead of drawn boxes, because they were
    // added first.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Distance < b.Distance; });
    // Each hit is followed up through its parents, so a tap on a piece of furniture finds the room
    // that holds it. A hit with no interactable on the way up doesn't block the ones behind it.
    for (const Hit& hit : hits)
        for (const engine::Node* node = hit.Target; node; node = node->Parent())
            if (engine::Component* found = InteractableOn(*node)) return InteractableRef(found);
    return {};
}

// ---- taps

void TouchController::PlayTapEffect(glm::vec2 screenPos) {
    GamePlayManager* gamePlay = GamePlayManager::Instance();
    if (!gamePlay || !gamePlay->IsPlaying()) return;
    TapEffect::Play(screenPos);
    // A tap during a walk asks the squad to stop at the next room.
    gamePlay->RequestMainPlayerStopAtNextRoom();
}

// The call and its target go together: a target left behind would turn the next tap on it into a
// double tap.
void TouchController::CancelPendingTap() {
    _pendingSingleTapCall.Kill();
    _pendingSingleInteractable.Reset();
}

void TouchController::ProcessTapRelease(const InteractableRef& target) {
    // An empty target would equal an empty pending one and pass for a second tap.
    if (!target) return;
    // Stopped in every case: the waiting tap is either completed as a double tap or replaced. With
    // a delay of 0.22, a second tap after 0.15 seconds makes a double tap; after 0.30 the first
    // has already run and cleared the pending target, so the second waits as a new single tap.
    _pendingSingleTapCall.Kill();
    if (_pendingSingleInteractable == target) {
        // The second tap on the same target: the single tap never runs.
        _pendingSingleInteractable.Reset();
        OnInteractDoubleTap(target);
        return;
    }
    // A waiting tap on another target is dropped.
    _pendingSingleInteractable = target;
    // The lambda holds a bare this, hence the link that ties the call to this component.
    _pendingSingleTapCall = engine::tween::DelayedCall(singleTapDelayForDoubleTap, [this] {
                                ExecutePendingSingleInteract();
                            }).SetLink(*this);
}

void TouchController::OnInteractDoubleTap(const InteractableRef& target) {
    auto* room = dynamic_cast<RoomMap*>(target.Component());
    // A double tap on anything but a room does nothing, and its single interaction has already
    // been dropped.
    if (!room) return;
    if (GamePlayManager* gamePlay = GamePlayManager::Instance()) gamePlay->FocusCameraFitRoom(room);
}

void TouchController::ExecutePendingSingleInteract() {
    // Copied and cleared before the call, so that nothing is pending while OnInteract runs. The
    // target may have gone during the wait; Get then gives null and the tap is lost.
    InteractableRef target = _pendingSingleInteractable;
    _pendingSingleInteractable.Reset();
    if (IInteractable* interactable = target.Get()) interactable->OnInteract();
}

} // namespace marlow
