// Keeps the map camera's view on the building: every frame it sets the rig's building-bounds insets from how much
// of the building plane the camera sees at its current distance and field of view, so a pan, a follow or a framed
// room never shows more than a strip of sky, ground or street past the building's edges. A building smaller than the
// view is centred (the rig clamp puts crossed bounds in the middle).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace marlow {

class CameraPanZoomController;

class MapCameraViewBounds : public engine::Component {
public:
    engine::Ref<CameraPanZoomController> controller;
    // World units of the building plane that may show past its left and right edges.
    float sideMargin = 0.7f;
    // World units of sky over the top row (the roof and its props stand there) and of ground under the bottom row.
    float skyMargin = 1.4f;
    float groundMargin = 0.9f;
    // Parts of the screen's height that the run screen's top and bottom panels cover.
    float topPanelCover = 0.13f;
    float bottomPanelCover = 0.225f; // the bottom block, 400 high and 24 from the edge, with its log inside

    // Half the width and half the height of the building plane that the camera sees, at its distance behind the
    // rig; zero without a camera.
    static glm::vec2 VisibleHalfExtents(const engine::Camera& camera);
    // Sets the controller's four insets for the camera's current view.
    void ApplyInsets();

protected:
    void LateUpdate() override { ApplyInsets(); }
};

} // namespace marlow
