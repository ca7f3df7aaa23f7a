/*
 * Places and turns an arrow that marks the side a room is entered from, either in a preview node's
 * local space or in world space. A movement delta or a pair of rows is first reduced to one of
 * four cardinals, and the cardinal then decides the arrow's rotation and where it is placed.
 * Nothing is stored between calls: results go out through reference parameters, and the returned
 * bool tells whether they describe a usable arrow. The angles fit an arrow that points up at 0
 * degrees and turns counter-clockwise as the angle grows.
 */
#include "layoutgen/roles/room_reachable_entry_arrow_layout.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/node.h"

namespace marlow {

namespace {

using Cardinal = RoomReachableEntryArrowLayout::CardinalDirection;

// Compared with squared lengths, which avoids a square root. It guards both the movement delta and
// the part of a direction that lies in the preview's plane.
constexpr float MinDeltaSquared = 0.00000001f;
constexpr float MinNormaliseLength = 0.00001f;
// The world arrow floats just in front of the room's back wall.
constexpr float WorldArrowZ = -0.045f;
// The vertical arrow sits on the preview's top or bottom edge (the preview spans -0.5..0.5).
constexpr float PreviewHalfHeight = 0.5f;

// An enum with a fixed underlying type can hold numbers that have no enumerator, so the range is
// checked. The test relies on the four cardinals being numbered 0 to 3 without gaps.
bool IsCardinal(Cardinal cardinal) {
    int value = static_cast<int>(cardinal);
    return value >= 0 && value <= 3;
}

} // namespace

bool RoomReachableEntryArrowLayout::TryGetUnitDirectionForCardinal(Cardinal cardinal, glm::vec3& unitDirection) {
    switch (cardinal) {
    case Cardinal::Up:
        unitDirection = {0, 1, 0};
        return true;
    case Cardinal::Down:
        unitDirection = {0, -1, 0};
        return true;
    case Cardinal::Left:
        unitDirection = {-1, 0, 0};
        return true;
    case Cardinal::Right:
        unitDirection = {1, 0, 0};
        return true;
    default:
        unitDirection = {0, 0, 0};
        return false;
    }
}

// Up and an unknown value both give 0, so the result cannot be used to detect a bad cardinal.
float RoomReachableEntryArrowLayout::LocalRotationZForCardinal(Cardinal cardinal) {
    switch (cardinal) {
    case Cardinal::Down:
        return 180;
    case Cardinal::Left:
        return 90;
    case Cardinal::Right:
        return -90;
    default:
        return 0;
    }
}

bool RoomReachableEntryArrowLayout::TryQuantizeDeltaToCardinal(const glm::vec3& delta, Cardinal& direction,
                                                               glm::vec3& unitDirection) {
    const float x = delta.x, y = delta.y;
    if (x * x + y * y < MinDeltaSquared) {
        direction = Cardinal::Up;
        unitDirection = {0, 1, 0};
        return false;
    }
    // The longer axis wins and its sign picks the side: (-3, 2) gives Left, (1, -2) gives Down,
    // and the tie (2, -2) gives Right.
    if (std::abs(x) >= std::abs(y))
        direction = x >= 0 ? Cardinal::Right : Cardinal::Left;
    else
        direction = y >= 0 ? Cardinal::Up : Cardinal::Down;
    // The result can be ignored because direction was just set to one of the four known values.
    TryGetUnitDirectionForCardinal(direction, unitDirection);
    return true;
}

bool RoomReachableEntryArrowLayout::TryResolveCardinalFromPathStep(const glm::vec3& fromWorld, const glm::vec3& toWorld,
                                                                   Cardinal& direction, glm::vec3& unitDirection) {
    return TryQuantizeDeltaToCardinal(toWorld - fromWorld, direction, unitDirection);
}

bool RoomReachableEntryArrowLayout::TryResolveVerticalEntryCardinalFromRows(int entryFromRow, int targetRow,
                                                                            Cardinal& direction,
                                                                            glm::vec3& unitDirection) {
    if (entryFromRow == targetRow) {
        // Equal rows leave a zero vector beside the Up placeholder, while a too short delta in
        // TryQuantizeDeltaToCardinal leaves the up vector. The bool is what marks both as
        // failures.
        direction = Cardinal::Up;
        unitDirection = {0, 0, 0};
        return false;
    }
    // Higher row numbers count as higher up: going from row 1 to row 2 gives Up, from row 3 to row
    // 2 gives Down.
    direction = entryFromRow < targetRow ? Cardinal::Up : Cardinal::Down;
    TryGetUnitDirectionForCardinal(direction, unitDirection);
    return true;
}

bool RoomReachableEntryArrowLayout::TryApplyLocalArrowOnPreview(
    const engine::Node* previewRoot, const glm::vec3& gateWalkOnTargetWorld, Cardinal cardinal,
    float borderInsetFromGate, const glm::vec2& leftArrowLocalOffset, const glm::vec2& rightArrowLocalOffset,
    glm::vec3& localPosition, float& localRotationZDegrees) {
    localPosition = {0, 0, 0};
    localRotationZDegrees = 0;
    glm::vec3 worldUnit;
    // The order matters: previewRoot is dereferenced further down, and worldUnit has no value
    // until the last condition has filled it.
    if (!previewRoot || !IsCardinal(cardinal) || !TryGetUnitDirectionForCardinal(cardinal, worldUnit)) return false;
    // The gate goes through the full inverse transform, but the direction through the inverse
    // rotation only, so the root's position and scale do not bend or stretch it.
    const glm::vec3 p = previewRoot->InverseTransformPoint(gateWalkOnTargetWorld);
    const glm::vec3 localUnit = glm::inverse(previewRoot->WorldRotation()) * worldUnit;
    glm::vec2 u(localUnit.x, localUnit.y);
    if (glm::dot(u, u) < MinDeltaSquared) {
        // The preview is turned so that the direction has no share in its plane: keep the world direction.
        u = {worldUnit.x, worldUnit.y};
    } else {
        float length = std::sqrt(glm::dot(u, u));
        u = length > MinNormaliseLength ? u / length : glm::vec2(0, 0);
    }
    // The inset is measured in the root's local units, since both terms are local by now. With an
    // unrotated root, a gate at local (0.5, 0.1), Right and an inset of 0.2, this gives (0.7, 0.1)
    // before the side offset is added.
    glm::vec2 position = glm::vec2(p.x, p.y) + u * borderInsetFromGate;
    // The side offsets and the angle follow the cardinal passed in, not the rotated local
    // direction. Only Left and Right have an offset; Up and Down stay on the line through the
    // gate.
    switch (cardinal) {
    case Cardinal::Right:
        position += rightArrowLocalOffset;
        localRotationZDegrees = -90;
        break;
    case Cardinal::Left:
        position += leftArrowLocalOffset;
        localRotationZDegrees = 90;
        break;
    case Cardinal::Down:
        localRotationZDegrees = 180;
        break;
    default:
        localRotationZDegrees = 0;
        break;
    }
    localPosition = {position.x, position.y, 0};
    return true;
}

bool RoomReachableEntryArrowLayout::TryComputeLocalArrowOnPreview(
    const engine::Node* previewRoot, const glm::vec3& gateWalkOnTargetWorld, const glm::vec3& directionFromWorld,
    const glm::vec3& directionToWorld, float borderInsetFromGate, glm::vec3& localPosition,
    float& localRotationZDegrees, const glm::vec2& leftArrowLocalOffset, const glm::vec2& rightArrowLocalOffset) {
    // Cleared before the checks so that a failure leaves zeroes. The quantizer's Up placeholder
    // lands in the local variables and never reaches the caller.
    localPosition = {0, 0, 0};
    localRotationZDegrees = 0;
    Cardinal cardinal;
    glm::vec3 unit;
    if (!previewRoot || !TryQuantizeDeltaToCardinal(directionToWorld - directionFromWorld, cardinal, unit))
        return false;
    return TryApplyLocalArrowOnPreview(previewRoot, gateWalkOnTargetWorld, cardinal, borderInsetFromGate,
                                       leftArrowLocalOffset, rightArrowLocalOffset, localPosition,
                                       localRotationZDegrees);
}

bool RoomReachableEntryArrowLayout::TryComputeLocalArrowOnPreviewVertical(const engine::Node* previewSprite,
                                                                          Cardinal verticalCardinal, float localX,
                                                                          glm::vec3& localPosition,
                                                                          float& localRotationZDegrees) {
    localPosition = {0, 0, 0};
    localRotationZDegrees = 0;
    if (!previewSprite) return false;
    // The arrow sits on the edge the squad crosses: moving Down it comes in through the top at y
    // 0.5, moving Up through the bottom at y -0.5. Left and Right are refused.
    if (verticalCardinal == Cardinal::Down) {
        localPosition = {localX, PreviewHalfHeight, 0};
        localRotationZDegrees = 180;
        return true;
    }
    if (verticalCardinal == Cardinal::Up) {
        localPosition = {localX, -PreviewHalfHeight, 0};
        return true;
    }
    return false;
}

bool RoomReachableEntryArrowLayout::TryComputeArrowWorldPose(const glm::vec3& gateWalkOnTargetWorld,
                                                             const glm::vec3& gateWalkOnEntryFromWorld,
                                                             float borderInsetFromGate, glm::vec3& arrowWorldPosition,
                                                             float& rotationZDegrees) {
    arrowWorldPosition = {0, 0, 0};
    rotationZDegrees = 0;
    Cardinal cardinal;
    glm::vec3 unit;
    if (!TryQuantizeDeltaToCardinal(gateWalkOnTargetWorld - gateWalkOnEntryFromWorld, cardinal, unit)) return false;
    // The inset continues past the target point in the direction of travel. Going from (0, 0) to
    // (4, 1) with an inset of 0.5 gives Right, so the arrow lands at (4.5, 1) with a rotation of
    // -90. The z of both points is ignored.
    arrowWorldPosition = {gateWalkOnTargetWorld.x + unit.x * borderInsetFromGate,
                          gateWalkOnTargetWorld.y + unit.y * borderInsetFromGate, WorldArrowZ};
    rotationZDegrees = LocalRotationZForCardinal(cardinal);
    return true;
}

} // namespace marlow
