#include "tutorial/controllers/enter_game_overview_camera_settings.h"

#include <cmath>

#include "map/battle_camera_config.h"
#include "map/map_manager.h"

namespace marlow {

namespace {
// Below this the offset names no depth and the rig keeps its own.
constexpr float NoDepthOffset = 0.0001f;
} // namespace

float EnterGameTutorialStep2CameraSettings::HorizontalFieldOfView() const {
    return BattleCameraConfig::VerticalAtDesignToHorizontal(fieldOfView, BattleCameraConfig::Load().get());
}

glm::vec3 EnterGameTutorialStep2CameraSettings::ResolveRigWorldPosition(const MapManager* map,
                                                                        glm::vec3 current) const {
    const glm::vec3 offset = RigPositionOffset();
    if (useBuildingCenterForRigPosition && map) {
        // The centre of the building's cells, else of its layout.
        glm::vec3 centre;
        if (!map->TryGetBuildingOccupiedWorldCenter(centre)) return current;
        return {centre.x + offset.x, centre.y + offset.y, current.z + offset.z};
    }
    const glm::vec3 fixed = RigWorldPosition();
    const float z = std::fabs(offset.z) < NoDepthOffset ? current.z : fixed.z + offset.z;
    return {fixed.x + offset.x, fixed.y + offset.y, z};
}

} // namespace marlow
