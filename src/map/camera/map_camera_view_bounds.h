// Frames the map camera's view between the run screen's panels and keeps it on the building. Every frame it
//  - while a building stands on the map, shifts the camera's lens so that the point straight ahead shows in the
//    middle of the band that the screen's top bar and bottom panel leave free, so every move that centres a room, a
//    squad or a fight centres it there;
//  - sets the rig's building-bounds insets from how much of the building plane that band and the portrait frame
//    show at the camera's distance and field of view, so a pan, a follow or a framed room never shows more than a
//    strip of sky, ground or street past the building's edges. A building smaller than the band is centred in it
//    (the rig clamp puts crossed bounds in the middle).
// The panels are laid out in the design units of the screen canvases, which keep the 1080 x 1920 layout whole at
// every window shape: they cover the same units at the top and the bottom of any window, fewer of its pixels on a
// tall phone, more on a wide window.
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
    // Design units that the run screen's top bar (gold, clock, Exit and the sound toggle under it) and its bottom
    // block (the leader's panel, 400 high and 24 from the edge) cover, with a little air.
    float topPanelCover = 290;
    float bottomPanelCover = 440;
    // The layout that the screen canvases keep whole.
    glm::vec2 layoutReference{1080, 1920};

    // The band between the panels in the camera's pixels: its lowest and highest row from the bottom.
    glm::vec2 FreeBandPixels(const engine::Camera& camera) const;
    // Half the width of the frame and half the height of the free band, on the building plane at the camera's
    // distance behind the rig; zero without a camera.
    glm::vec2 VisibleHalfExtents(const engine::Camera& camera) const;
    // Shifts the lens and sets the controller's four insets for the camera's current view.
    void ApplyInsets();

protected:
    void LateUpdate() override { ApplyInsets(); }
};

} // namespace marlow
