// Pointer hits on objects in the world: boxes that a camera's ray through the pointer passes through, nearest
// first, behind all UI. Lit boxes (rooms) can be hit as they are; other objects (units) carry a box collider. The
// event system then delivers taps and drags to them (or their ancestors' handlers) like to any UI control.
#pragma once

#include <glm/glm.hpp>

#include <functional>

#include "engine/input/event_system.h"
#include "engine/render/listed.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace engine::input {

// A box the pointer can hit, centred on its node's origin plus Center, in the node's units (rotated and scaled
// with it).
class BoxCollider : public Component, public render::Listed<BoxCollider> {
public:
    glm::vec3 Center{0};
    glm::vec3 Size{1};

protected:
    void OnEnable() override { List(); }
    void OnDisable() override { Unlist(); }
};

// Adds a raycaster that hits the box colliders and the raycastable lit boxes on the camera's culling layers through the
// camera the function gives (the main camera by default; none: no world hits). Remove it with the event system's
// RemoveRaycaster.
EventSystem::RaycasterToken AddWorldRaycaster(EventSystem& events, std::function<Camera*()> camera = {});

} // namespace engine::input
