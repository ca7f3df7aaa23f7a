// Turns the player's touches (and the mouse, where there is no touch) into the map's gestures: a tap on a room, a
// double tap on a room (which fits the camera to it instead) and camera pans and pinch zooms. A tap finds its
// target with a ray from the main camera; a single tap waits briefly so that a second tap on the same target can
// make it a double tap. Polls the input once a frame, after the frame's updates.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <map>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace marlow {

class IInteractable;
class CameraPanZoomController;

// A tap target kept across frames: the component that implements IInteractable, held weakly.
class InteractableRef {
public:
    InteractableRef() = default;
    explicit InteractableRef(engine::Component* component);
    IInteractable* Get() const;
    engine::Component* Component() const { return component_.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const InteractableRef& other) const { return Get() == other.Get(); }
    void Reset() { component_.Reset(); }

private:
    engine::Ref<engine::Component> component_;
};

class TouchController : public engine::Component {
public:
    // Beyond this many hit units along the ray nothing is tapped.
    static constexpr float MaxTapDistance = 500;

    // ---- settings
    // Layers that the tap ray hits.
    uint32_t layerMask = ~0u;
    // Screen pixels beyond which a press becomes a pan.
    float dragThreshold = 20;
    // Game seconds a single tap waits for a second one.
    float singleTapDelayForDoubleTap = 0.22f;
    // Found in the scene when the component wakes, if not set.
    engine::Ref<CameraPanZoomController> cameraPanZoom;
    // Zoom per pixel of pinch distance change.
    float pinchZoomSensitivity = 0.004f;

    // The map takes no input while the camera shows a rival's first appearance.
    bool IsExploreHighlightBlockingInput() const;
    void CancelPendingTap();
    void HandlePinchZoom();
    void HandleTouchInput();
    void HandleMouseInput();
    // The nearest tap target under a screen point (pixels from the bottom-left).
    InteractableRef GetInteractableAtPosition(glm::vec2 screenPos) const;
    // The ripple, and a stop request for a walk under way; only while a run is playing.
    void PlayTapEffect(glm::vec2 screenPos);
    void ProcessTapRelease(const InteractableRef& target);
    void OnInteractDoubleTap(const InteractableRef& target);
    void ExecutePendingSingleInteract();

    // ---- state, for the run controller and tests
    bool IsTouching() const { return isTouching; }
    bool IsPanActive() const { return _panActive; }
    bool HasPendingSingleTap() const { return bool(_pendingSingleInteractable); }
    float PinchPreviousDistance() const { return _pinchPreviousDistance; }

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    enum class Phase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
    void HandleTouchPhase(Phase phase, glm::vec2 position, glm::vec2 delta);
    bool PointerOverUi(int pointerId) const;
    void ForgetTarget() { pendingInteractable.Reset(); }
    // Notes where each finger is after this frame's samples, whichever gesture they made.
    void RememberFingers();

    InteractableRef pendingInteractable;
    glm::vec3 startTouchPos{0};
    bool isTouching = false;
    InteractableRef _pendingSingleInteractable;
    bool _touchGestureStartedOnUI = false;
    bool _panActive = false;
    glm::vec2 _lastPointer{0};
    // -1 while no pinch runs.
    float _pinchPreviousDistance = -1;
    engine::tween::Tween _pendingSingleTapCall;
    // The pointer id of the finger being followed.
    int _finger = 0;
    // Where each finger down was at the end of the last frame: a pan steps by the finger's own movement, also
    // for the finger left over from a pinch.
    std::map<int, glm::vec2> _fingerPositions;
};

} // namespace marlow
