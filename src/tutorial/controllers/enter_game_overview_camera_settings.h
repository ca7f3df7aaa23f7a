// Where a tutorial's building overview puts the map camera: the rig's target (the building's centre, or a fixed
// point), the zoom-out amount and an optional field of view. Stored on the tutorial templates that use it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/json/record.h"
#include "foundation/core/serializable_vector.h"

namespace marlow {

class MapManager;

struct EnterGameTutorialStep2CameraSettings {
    // Aim the rig at the building's centre rather than at rigWorldPosition.
    bool useBuildingCenterForRigPosition = true;
    SerializableVector3 rigWorldPosition{};
    // Added to the target.
    SerializableVector3 rigPositionOffset{};
    // 0 in to 1 out.
    float rigZoomOut01 = 1;
    bool applyRigZoomOut01 = true;
    // Vertical degrees at the design resolution.
    float fieldOfView = 58;
    bool applyFieldOfView = false;
    RECORD(useBuildingCenterForRigPosition, rigWorldPosition, rigPositionOffset, rigZoomOut01, applyRigZoomOut01,
           fieldOfView, applyFieldOfView)

    bool UseBuildingCenterForRigPosition() const { return useBuildingCenterForRigPosition; }
    glm::vec3 RigWorldPosition() const { return rigWorldPosition.ToVector3(); }
    glm::vec3 RigPositionOffset() const { return rigPositionOffset.ToVector3(); }
    float RigZoomOut01() const { return rigZoomOut01; }
    bool ApplyRigZoomOut01() const { return applyRigZoomOut01; }
    float FieldOfView() const { return fieldOfView; }
    bool ApplyFieldOfView() const { return applyFieldOfView; }
    // fieldOfView as a horizontal field of view at the battle camera settings' design aspect.
    float HorizontalFieldOfView() const;
    // The rig's target; `currentRigPosition` where the settings give no centre or no depth.
    glm::vec3 ResolveRigWorldPosition(const MapManager* map, glm::vec3 currentRigPosition) const;
};

} // namespace marlow
