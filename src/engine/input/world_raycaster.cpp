/*
 * Registers a raycaster that tests the camera's ray against the box colliders and then the lit
 * boxes, adding a hit for each. Hits are appended in list order, not by distance; the event system
 * ranks them.
 */
#include "engine/input/world_raycaster.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/box_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"

namespace engine::input {

EventSystem::RaycasterToken AddWorldRaycaster(EventSystem& events, std::function<Camera*()> camera) {
    return events.AddRaycaster(
        [camera = std::move(camera)](glm::vec2 screen, std::vector<RaycastHit>& hits) {
            // Asked anew on every cast, so a change of camera takes effect without registering
            // again.
            Camera* eye = camera ? camera() : Camera::Main();
            if (!eye || !eye->IsActiveAndEnabled()) return;
            const render::Ray ray = eye->ScreenPointToRay(screen);
            const uint32_t mask = eye->CullingMask();
            for (BoxCollider* collider : BoxCollider::All()) {
                const Node& node = collider->GetNode();
                // The mask holds one bit per layer: layer 3 is hit only if bit 3 (value 8) is set.
                // The & 31 keeps the shift within the mask's 32 bits.
                if (!((mask >> (node.Layer() & 31)) & 1u)) continue;
                // Center is applied inside the node's space, so it turns and scales with the node:
                // at scale 2, a Center of (0, 1, 0) lies 2 units from the origin.
                const glm::mat4 boxToWorld = glm::translate(node.LocalToWorld(), collider->Center);
                const auto distance = render::Intersect(ray, boxToWorld, collider->Size);
                if (!distance) continue;
                RaycastHit hit;
                hit.Target = Ref<Node>(const_cast<Node&>(node));
                hit.Module = WorldObjects;
                hit.Distance = *distance;
                hit.WorldPosition = ray.At(*distance);
                hits.push_back(hit);
            }
            // The lit boxes that can be hit (rooms) count as colliders of their own shape.
            std::vector<BoxHit> boxes;
            RaycastBoxes(ray, boxes, mask);
            for (const BoxHit& box : boxes) {
                if (!box.Box) continue;
                RaycastHit hit;
                hit.Target = Ref<Node>(box.Box->GetNode());
                hit.Module = WorldObjects;
                hit.Distance = box.Distance;
                hit.WorldPosition = box.Point;
                hits.push_back(hit);
            }
        },
        WorldObjects);
}

} // namespace engine::input
