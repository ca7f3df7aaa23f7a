// Where the arrow sits on a reachable room's selection preview, pointing the way the squad would come in. Every
// operation answers false, with zeroed outputs, when it cannot resolve a direction.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/json/record.h"

namespace engine {
class Node;
}

namespace marlow {

class RoomReachableEntryArrowLayout {
public:
    enum class CardinalDirection : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

    // Only x and y count; ties go to the horizontal axis. A delta shorter than 1e-4 fails with Up.
    static bool TryQuantizeDeltaToCardinal(const glm::vec3& delta, CardinalDirection& direction,
                                           glm::vec3& unitDirection);
    static bool TryResolveCardinalFromPathStep(const glm::vec3& fromWorld, const glm::vec3& toWorld,
                                               CardinalDirection& direction, glm::vec3& unitDirection);
    // Up when the entry row is below the target row, Down when above; equal rows fail with Up.
    static bool TryResolveVerticalEntryCardinalFromRows(int entryFromRow, int targetRow, CardinalDirection& direction,
                                                        glm::vec3& unitDirection);
    static bool TryGetUnitDirectionForCardinal(CardinalDirection cardinal, glm::vec3& unitDirection);
    // Degrees about the view axis: 0, 180, 90 and -90; 0 for any other value.
    static float LocalRotationZForCardinal(CardinalDirection cardinal);

    // The arrow inset from the gate along the cardinal, in the preview root's space.
    static bool TryApplyLocalArrowOnPreview(const engine::Node* previewRoot, const glm::vec3& gateWalkOnTargetWorld,
                                            CardinalDirection cardinal, float borderInsetFromGate,
                                            const glm::vec2& leftArrowLocalOffset,
                                            const glm::vec2& rightArrowLocalOffset, glm::vec3& localPosition,
                                            float& localRotationZDegrees);
    // The same, with the cardinal of the step between the stand points of the room the squad comes from and the target.
    static bool TryComputeLocalArrowOnPreview(const engine::Node* previewRoot, const glm::vec3& gateWalkOnTargetWorld,
                                              const glm::vec3& directionFromWorld, const glm::vec3& directionToWorld,
                                              float borderInsetFromGate, glm::vec3& localPosition,
                                              float& localRotationZDegrees, const glm::vec2& leftArrowLocalOffset = {},
                                              const glm::vec2& rightArrowLocalOffset = {});
    // Entering from above or below: on the preview's top or bottom edge at localX.
    static bool TryComputeLocalArrowOnPreviewVertical(const engine::Node* previewSprite,
                                                      CardinalDirection verticalCardinal, float localX,
                                                      glm::vec3& localPosition, float& localRotationZDegrees);
    static bool TryComputeArrowWorldPose(const glm::vec3& gateWalkOnTargetWorld,
                                         const glm::vec3& gateWalkOnEntryFromWorld, float borderInsetFromGate,
                                         glm::vec3& arrowWorldPosition, float& rotationZDegrees);
};
ENUM_NAMES(RoomReachableEntryArrowLayout::CardinalDirection, Up, Down, Left, Right)

} // namespace marlow
