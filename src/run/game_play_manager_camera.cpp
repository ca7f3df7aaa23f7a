// What the run controller tells others about the map camera.
#include <algorithm>

#include "map/camera/camera_pan_zoom_controller.h"
#include "run/game_play_manager.h"

namespace marlow {

float GamePlayManager::CameraZoomOut01() const {
    const CameraPanZoomController* camera = cameraPanZoomController.Get();
    return camera ? std::clamp(camera->rigZoomOut01, 0.0f, 1.0f) : 0.0f;
}

} // namespace marlow
