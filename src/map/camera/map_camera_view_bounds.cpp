#include "map/camera/map_camera_view_bounds.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "map/camera/camera_pan_zoom_controller.h"

namespace marlow {

glm::vec2 MapCameraViewBounds::VisibleHalfExtents(const engine::Camera& camera) {
    const float distance = std::fabs(camera.GetNode().LocalPosition().z);
    const float halfVertical = std::tan(glm::radians(camera.FieldOfView()) / 2);
    const float halfHorizontal = std::tan(glm::radians(CameraPanZoomController::GetHorizontalFieldOfView(camera)) / 2);
    return {distance * halfHorizontal, distance * halfVertical};
}

void MapCameraViewBounds::ApplyInsets() {
    CameraPanZoomController* camera = controller.Get();
    if (!camera) return;
    const engine::Camera* eye = camera->ResolvedTargetCamera();
    if (!eye) return;
    const glm::vec2 half = VisibleHalfExtents(*eye);
    const float screenHeight = 2 * half.y;
    camera->buildingGridBoundsInsetLeft = std::max(half.x - sideMargin, 0.0f);
    camera->buildingGridBoundsInsetRight = camera->buildingGridBoundsInsetLeft;
    camera->buildingGridBoundsInsetTop = std::max(half.y - topPanelCover * screenHeight - skyMargin, 0.0f);
    camera->buildingGridBoundsInsetBottom = std::max(half.y - bottomPanelCover * screenHeight - groundMargin, 0.0f);
}

} // namespace marlow
