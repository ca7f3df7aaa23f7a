// The small arrow on a reachable room's selection sprite that points the way the squad will come in. It lives on a
// child of the selection sprite and is laid out in that sprite's frame.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class SpriteRenderer;
namespace render {
struct Region;
}
} // namespace engine

namespace marlow {

class UI_RoomReachableEntryArrow : public engine::Component {
public:
    // The arrow lies in the preview's own plane.
    static constexpr float LocalZ = 0;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    // A new arrow under a room's highlight: a child "ReachableEntryArrow" with its own sprite renderer on the
    // highlight's sorting layer, bound to the highlight and left inactive until shown.
    static UI_RoomReachableEntryArrow& CreateUnder(engine::Node& highlight);

    // Draws one sorting order above the preview sprite, in its frame.
    void Bind(engine::SpriteRenderer* previewSpriteRenderer);
    // Position in the preview's frame (z is LocalZ), rotation about the view axis in degrees.
    void ShowLocal(const engine::render::Region& sprite, float uniformScale, glm::vec3 localPosition,
                   float localRotationZDegrees);
    void Hide();
    engine::Node* PreviewRoot() const { return _previewRoot.Get(); }

private:
    engine::Ref<engine::Node> _previewRoot;
};

} // namespace marlow
