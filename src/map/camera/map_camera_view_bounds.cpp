/*
 * Turns the screen area left free by the panels into a lens shift and four pan insets for the rig.
 * The free band is found in pixels, scaled to a share of the view's height, and then measured on
 * the building plane through the camera's distance and field of view. Without a controller or its
 * target camera nothing is changed.
 */
#include "map/camera/map_camera_view_bounds.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"

namespace marlow {

namespace {

glm::vec2 ViewportOf(const engine::Camera& camera) { return glm::max(glm::vec2(camera.View().Viewport), glm::vec2(1)); }

} // namespace

glm::vec2 MapCameraViewBounds::FreeBandPixels(const engine::Camera& camera) const {
    const glm::vec2 pixels = ViewportOf(camera);
    // The screen canvases' scale: the largest that keeps the whole layout on the screen.
    const glm::vec2 reference = glm::max(layoutReference, glm::vec2(1));
    // A 1080 x 2400 view has scale min(1, 1.25) = 1, so the band runs from row 440 to row 2110.
    const float scale = std::min(pixels.x / reference.x, pixels.y / reference.y);
    const float bottom = std::clamp(bottomPanelCover * scale, 0.0f, pixels.y);
    // The top never falls below the bottom, so a band squeezed shut has zero height, not a
    // negative one.
    const float top = std::clamp(pixels.y - topPanelCover * scale, bottom, pixels.y);
    return {bottom, top};
}

glm::vec2 MapCameraViewBounds::VisibleHalfExtents(const engine::Camera& camera) const {
    const CameraPanZoomController* rig = controller.Get();
    const float distance = std::fabs(camera.GetNode().LocalPosition().z);
    const float halfVertical = std::tan(glm::radians(camera.FieldOfView()) / 2);
    const float frameAspect = rig ? rig->FrameAspect(camera) : ViewportOf(camera).x / ViewportOf(camera).y;
    const glm::vec2 band = FreeBandPixels(camera);
    const float bandPart = (band.y - band.x) / ViewportOf(camera).y;
    return {distance * halfVertical * frameAspect, distance * halfVertical * bandPart};
}

void MapCameraViewBounds::ApplyInsets() {
    CameraPanZoomController* camera = controller.Get();
    if (!camera) return;
    engine::Camera* eye = camera->ResolvedTargetCamera();
    if (!eye) return;
    const glm::vec2 band = FreeBandPixels(*eye);
    const float height = ViewportOf(*eye).y;
    // What is straight ahead shows in the middle of the band, while a building stands on the map to be framed.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    const MapManager* map = MapManager::Instance();
    const bool building = map && map->TryGetBuildingGridWorldBounds(minX, maxX, minY, maxY);
    // For the band 440 to 2110 in 2400 rows the shift is (1275 - 1200) / 2400 = 0.03125 of the
    // height.
    const glm::vec2 shift{0, building ? ((band.x + band.y) / 2 - height / 2) / height : 0.0f};
    if (eye->LensShift() != shift) eye->SetLensShift(shift);
    const glm::vec2 half = VisibleHalfExtents(*eye);
    // A half width of 3 with a margin of 0.7 gives an inset of 2.3; a view narrower than the
    // margin gives none.
    camera->buildingGridBoundsInsetLeft = std::max(half.x - sideMargin, 0.0f);
    camera->buildingGridBoundsInsetRight = camera->buildingGridBoundsInsetLeft;
    camera->buildingGridBoundsInsetTop = std::max(half.y - skyMargin, 0.0f);
    camera->buildingGridBoundsInsetBottom = std::max(half.y - groundMargin, 0.0f);
}

} // namespace marlow
