/*
 * Pans, zooms and moves the map camera, either directly or through a parent rig when RigMode
 * holds. In rig mode one value, rigZoomOut01 from 0 to 1, sets the field of view, the camera's
 * local depth and the rig's tilt together, while moves shift the rig and the camera keeps its
 * local offset. Update takes the wheel; LateUpdate follows a moving leader, then repairs the field
 * of view after a change of screen shape, then clamps the rig. Panning, zooming and following
 * stand still while the battle or the highlight override is active. A new move or player input
 * first kills tweens that would write to the same nodes.
 */
#include "map/camera/camera_pan_zoom_controller.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "engine/input/event_system.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/battle_camera_config.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {
namespace tween = engine::tween;

namespace {

// Floor for the aspect and for the half-angle tangent in FocusFitRoomHorizontal, both of which are
// divided by.
constexpr float MinAspect = 0.0001f;
constexpr float MinMoveSeconds = 0.05f;
// SmoothDamp divides by the smooth time, so zero must not reach it.
constexpr float MinFollowSmoothTime = 0.0001f;
constexpr float MinFitPadding = 1.001f;
// A squared length: spots closer than 0.00001 units count as the same.
constexpr float SameSpotSquared = 1e-10f;
// A camera looking along the building's face barely moves in depth: no ray of its through a room can be followed.
constexpr float MinForwardDepth = 0.0001f;
constexpr float MinWheelSteps = 0.00001f;
constexpr float MinTouchZoom = 0.000001f;
// The vertical fields of view of the zoom's range when no battle camera settings exist.
constexpr float FallbackExploreMinVerticalFov = 75;
constexpr float FallbackExploreMaxVerticalFov = 78;

bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger value, about 0.00006 at 60. The tiny second term
    // lets two zeros count as equal, since the comparison is strict.
    return std::fabs(a - b) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// A critically damped spring step towards the target, without a speed limit; `velocity` carries over.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime) {
    // With no time passed the velocity is kept as it is for the next step.
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = target + (change + temp) * decay;
    // Never past the target.
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        // A velocity left over here would carry the next step past the target again.
        velocity = glm::vec3(0);
    }
    return result;
}

} // namespace

// ---- resolution

engine::Camera* CameraPanZoomController::ResolvedTargetCamera() const {
    if (engine::Camera* camera = targetCamera.Get()) return camera;
    return engine::Camera::Main();
}

// Code that has seen this return true dereferences cameraRigParent without a further test, so both
// conditions belong here.
bool CameraPanZoomController::RigMode() const { return useSecondaryRigZoom && cameraRigParent; }

engine::Node* CameraPanZoomController::MovingTransform() const {
    if (RigMode()) return cameraRigParent.Get();
    engine::Camera* camera = ResolvedTargetCamera();
    return camera ? &camera->GetNode() : nullptr;
}

const BattleCameraConfig* CameraPanZoomController::ResolveBattleCameraConfig() const {
    if (battleCameraConfig) return battleCameraConfig.get();
    // The cached document lives as long as the cache; a missing one is looked up again next time.
    return BattleCameraConfig::Load().get();
}

float CameraPanZoomController::FrameAspect(const engine::Camera& camera) const {
    const glm::ivec2 size = camera.View().Viewport;
    // A viewport without height gives 0, which the last line raises to MinAspect.
    float aspect = size.y > 0 ? float(size.x) / float(size.y) : 0.0f;
    // A positive cap makes a wide screen count as a narrower one: with a cap of 0.5625, a 1920 x
    // 1080 viewport is treated as 0.5625 instead of 1.78.
    if (frameMaxAspect > 0) aspect = std::min(aspect, frameMaxAspect);
    return std::max(aspect, MinAspect);
}

float CameraPanZoomController::GetHorizontalFieldOfView(const engine::Camera& camera) const {
    // Half-angle tangents scale with the aspect, angles do not. A vertical 75 degrees at 0.5625
    // gives 0.767 * 0.5625 = 0.432, which is about 46.7 degrees across.
    const float half = std::tan(glm::radians(camera.FieldOfView()) / 2) * FrameAspect(camera);
    return glm::degrees(2 * std::atan(half));
}

void CameraPanZoomController::SetHorizontalFieldOfView(engine::Camera& camera, float horizontalDegrees) const {
    // The inverse of GetHorizontalFieldOfView with the same capped aspect, so a value survives the
    // round trip. The same 46.7 degrees at an aspect of 0.45 needs about 87.6 degrees vertically:
    // a narrower screen sees more height, not less width.
    const float half = std::tan(glm::radians(horizontalDegrees) / 2) / FrameAspect(camera);
    camera.SetFieldOfView(glm::degrees(2 * std::atan(half)));
}

float CameraPanZoomController::VerticalFovAtDesignReferenceToHorizontal(float verticalDegrees) const {
    return BattleCameraConfig::VerticalAtDesignToHorizontal(verticalDegrees, ResolveBattleCameraConfig());
}

float CameraPanZoomController::GetRigMinHorizontalFov() const {
    if (const BattleCameraConfig* settings = ResolveBattleCameraConfig())
        return settings->ExploreMinHorizontalFieldOfView();
    return BattleCameraConfig::VerticalAtDesignToHorizontal(FallbackExploreMinVerticalFov, nullptr);
}

float CameraPanZoomController::GetRigMaxHorizontalFov() const {
    if (const BattleCameraConfig* settings = ResolveBattleCameraConfig())
        return settings->ExploreMaxHorizontalFieldOfView();
    return BattleCameraConfig::VerticalAtDesignToHorizontal(FallbackExploreMaxVerticalFov, nullptr);
}

// ---- lifecycle

void CameraPanZoomController::Awake() {
    if (!targetCamera) targetCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    engine::Camera* camera = ResolvedTargetCamera();
    if (useSecondaryRigZoom && camera) {
        // The camera's own parent serves as the rig if none was set. A camera without a parent
        // leaves RigMode false, and the direct camera paths are used.
        if (!cameraRigParent) cameraRigParent = engine::Ref<engine::Node>(camera->GetNode().Parent());
        if (syncRigZoomFromFieldOfViewOnAwake && cameraRigParent) {
            const float min = GetRigMinHorizontalFov();
            const float max = GetRigMaxHorizontalFov();
            // Places the current view within the zoom range: 47 degrees in a range of 46 to 50
            // gives 0.25. Equal ends would divide by zero and give 0 instead.
            rigZoomOut01 =
                Approximately(min, max) ? 0.0f : Clamp01((GetHorizontalFieldOfView(*camera) - min) / (max - min));
            // Brings depth and tilt in line with the zoom just found, and pulls a field of view
            // from outside the range to its nearer end.
            ApplySecondaryRigZoomState();
        }
    }
    // Recorded here so that the first LateUpdate does not take an unchanged screen for a new
    // shape.
    if (camera) _lastCameraAspect = FrameAspect(*camera);
    ClampSecondaryRigParentPosition();
}

void CameraPanZoomController::Update() {
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    const glm::vec2 wheel = events->GetInput().WheelDelta();
    // The wheel's y is its only axis here.
    const float scroll = glm::dot(wheel, wheel) > 0.00000001f ? wheel.y : 0.0f;
    if (std::fabs(scroll) < MinWheelSteps) return;
    // A wheel turn over the interface belongs to the interface, not to the map.
    if (events->IsPointerOverUi(engine::input::MousePointerId)) return;
    ApplyScrollZoom(scroll);
}

void CameraPanZoomController::LateUpdate() {
    if (RigMode() && !_battleRigOverrideActive && followMainPlayerAgentWhenMoving) TryFollowMainPlayerAgentExplore();
    ReapplyFieldOfViewIfAspectChanged();
    // Last, so that it also catches rig positions written without a clamp, such as the steps of
    // RigPanTween or a shift by ShiftRigWorldPreserveCameraLocal.
    ClampSecondaryRigParentPosition();
}

// ---- follow

UnitBase* CameraPanZoomController::ResolveExploreFollowAgent(const GamePlayManager& gamePlay) const {
    if (PlayerInstance* main = gamePlay.MainPlayer()) {
        // The main squad comes before the others. Its leader is followed if it moves itself or if
        // the squad as a whole is in map movement.
        auto* leader = dynamic_cast<Agent*>(main->Leader());
        if (leader && (leader->IsMapExploreMoving() || gamePlay.IsMainPlayerInMapMovement())) return leader;
    }
    // In realtime mode no other squad is followed. Otherwise the first moving leader in list order
    // wins, leaving out AI squads that may not show their icon.
    if (gamePlay.UseRealtimeMapAI()) return nullptr;
    for (const engine::Ref<PlayerInstance>& player : gamePlay.AllPlayerInstances()) {
        if (!player) continue;
        // The boss is followed whatever its icon says.
        if (auto* bot = dynamic_cast<AIController*>(player.Get());
            bot && !dynamic_cast<BossController*>(bot) && !bot->CanShowIconNotify())
            continue;
        auto* leader = dynamic_cast<Agent*>(player->Leader());
        if (leader && leader->IsMapExploreMoving()) return leader;
    }
    return nullptr;
}

void CameraPanZoomController::TryFollowMainPlayerAgentExplore() {
    if (_exploreHighlightOverrideActive) return;
    GamePlayManager* gamePlay = GamePlayManager::Instance();
    UnitBase* unit = gamePlay ? ResolveExploreFollowAgent(*gamePlay) : nullptr;
    if (!unit) {
        // The next follow starts from rest instead of with the speed of the last one.
        _exploreRigFollowVelocity = glm::vec3(0);
        return;
    }
    // The caller must have checked RigMode; the rig is dereferenced without a test.
    engine::Node& rig = *cameraRigParent;
    // The target is clamped before the spring sees it, so near an edge the rig slows down towards
    // the bound instead of running into it at speed.
    const glm::vec3 target =
        ClampSecondaryRigWorldPosition(unit->GetNode().WorldPosition() + exploreFollowRigWorldOffset);
    const float dt = GetWorld().GetClock().DeltaTime();
    const glm::vec3 next = SmoothDamp(rig.WorldPosition(), target, _exploreRigFollowVelocity,
                                      std::max(exploreFollowSmoothTime, MinFollowSmoothTime), dt);
    // Clamped a second time because the velocity carried over can still take the step outside the
    // bounds.
    const glm::vec3 clamped = ClampSecondaryRigWorldPosition(next);
    // Where the bounds stopped the rig, the spring must not keep pushing.
    for (int axis = 0; axis < 3; ++axis)
        if (!Approximately(clamped[axis], next[axis])) _exploreRigFollowVelocity[axis] = 0;
    PlaceRigPreserveCameraLocal(clamped);
}

void CameraPanZoomController::ReapplyFieldOfViewIfAspectChanged() {
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) return;
    const float aspect = FrameAspect(*camera);
    // A last aspect of 0 means none was recorded yet, and the field of view is then applied
    // whatever the aspect is.
    if (_lastCameraAspect > 0 && Approximately(_lastCameraAspect, aspect)) return;
    _lastCameraAspect = aspect;
    // The horizontal field of view is what survives a change of screen shape.
    if (_battleRigOverrideActive) {
        const BattleCameraConfig* settings = ResolveBattleCameraConfig();
        // A battle view that did not come from the settings keeps its vertical field of view.
        if (_battleUsedConfigOverride && settings) SetHorizontalFieldOfView(*camera, settings->HorizontalFieldOfView());
    } else if (RigMode()) {
        ApplySecondaryRigZoomState();
    }
}

// ---- rig placement, bounds and zoom state

void CameraPanZoomController::PlaceRigPreserveCameraLocal(glm::vec3 worldPosition) {
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera || !cameraRigParent) return;
    engine::Node& eye = camera->GetNode();
    // The offset is read before the rig moves and written back after it, so the camera travels
    // along at an unchanged distance from the rig.
    const glm::vec3 local = eye.LocalPosition();
    cameraRigParent->SetWorldPosition(worldPosition);
    eye.SetLocalPosition(local);
}

void CameraPanZoomController::SetRigWorldPositionPreserveCameraLocal(glm::vec3 worldPosition) {
    PlaceRigPreserveCameraLocal(worldPosition);
}

void CameraPanZoomController::ShiftRigWorldPreserveCameraLocal(glm::vec3 worldDelta) {
    if (!cameraRigParent) return;
    PlaceRigPreserveCameraLocal(cameraRigParent->WorldPosition() + worldDelta);
}

glm::vec3 CameraPanZoomController::ClampSecondaryRigWorldPosition(glm::vec3 p) const {
    if (!RigMode()) return p;
    const bool secondIsY = secondaryRigPanBoundsPlane == SecondaryRigPanBoundsPlane::WorldX_WorldY;
    // The two ends may be entered in either order; std::clamp needs the lower one first.
    const float secondLow = std::min(secondaryRigBoundsWorldSecondMin, secondaryRigBoundsWorldSecondMax);
    const float secondHigh = std::max(secondaryRigBoundsWorldSecondMin, secondaryRigBoundsWorldSecondMax);
    const MapManager* map = MapManager::Instance();
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Bounds from the building grid take precedence; the hand-set ones below serve when the grid
    // is switched off or has no bounds to give.
    if (useMapManagerBuildingGridBounds && map && map->TryGetBuildingGridWorldBounds(minX, maxX, minY, maxY)) {
        // Insets shrink the grid, and a negative one counts as 0. If they overlap, the rig is held
        // at the middle: a grid from 0 to 10 with insets of 6 and 6 gives 6 and 4, so both ends
        // become 5.
        float lowX = minX + std::max(buildingGridBoundsInsetLeft, 0.0f);
        float highX = maxX - std::max(buildingGridBoundsInsetRight, 0.0f);
        if (highX < lowX) lowX = highX = (minX + maxX) / 2;
        float lowY = minY + std::max(buildingGridBoundsInsetBottom, 0.0f);
        float highY = maxY - std::max(buildingGridBoundsInsetTop, 0.0f);
        if (highY < lowY) lowY = highY = (minY + maxY) / 2;
        p.x = std::clamp(p.x, lowX, highX);
        p.y = std::clamp(p.y, lowY, highY);
        // The grid limits x and y. If the second pan axis is z, the hand-set range still limits
        // it, even with clampSecondaryRigParentBounds off.
        if (!secondIsY) p.z = std::clamp(p.z, secondLow, secondHigh);
        return p;
    }
    if (!clampSecondaryRigParentBounds) return p;
    p.x = std::clamp(p.x, std::min(secondaryRigBoundsWorldXMin, secondaryRigBoundsWorldXMax),
                     std::max(secondaryRigBoundsWorldXMin, secondaryRigBoundsWorldXMax));
    // A reference into p, so the clamp below writes y or z depending on the pan plane.
    float& second = secondIsY ? p.y : p.z;
    second = std::clamp(second, secondLow, secondHigh);
    return p;
}

void CameraPanZoomController::ClampSecondaryRigParentPosition() {
    if (!RigMode() || !(clampSecondaryRigParentBounds || useMapManagerBuildingGridBounds)) return;
    PlaceRigPreserveCameraLocal(ClampSecondaryRigWorldPosition(cameraRigParent->WorldPosition()));
}

void CameraPanZoomController::ApplySecondaryRigZoomStateExceptFov(engine::Camera& camera) {
    if (!cameraRigParent) return;
    const float t = Clamp01(rigZoomOut01);
    engine::Node& eye = camera.GetNode();
    glm::vec3 local = eye.LocalPosition();
    // Zoom 0 takes minCamLocalZ and zoom 1 takes maxCamLocalZ; the camera's local x and y are left
    // alone.
    local.z = minCamLocalZ + t * (maxCamLocalZ - minCamLocalZ);
    eye.SetLocalPosition(local);
    glm::vec3 euler = cameraRigParent->LocalEuler();
    // The tilt runs the other way, from the max angle at zoom 0 to the min angle at zoom 1. With
    // 30 and 10 degrees, a zoom of 0.25 gives 30 + 0.25 * (10 - 30) = 25.
    euler.x = maxParentAngleX + t * (minParentAngleX - maxParentAngleX);
    cameraRigParent->SetLocalEuler(euler);
}

void CameraPanZoomController::ApplySecondaryRigZoomState() {
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera || !cameraRigParent) return;
    const float t = Clamp01(rigZoomOut01);
    const float min = GetRigMinHorizontalFov();
    // The zoom runs over horizontal degrees, so one zoom value shows the same width on screens of
    // different shape.
    SetHorizontalFieldOfView(*camera, min + (GetRigMaxHorizontalFov() - min) * t);
    ApplySecondaryRigZoomStateExceptFov(*camera);
}

// ---- tweens

void CameraPanZoomController::KillCameraTweens() {
    if (engine::Camera* camera = ResolvedTargetCamera()) {
        // Moves are registered on the node and field of view tweens on the camera component, so
        // both targets have to be killed.
        tween::Kill(&camera->GetNode());
        tween::Kill(camera);
    }
}

void CameraPanZoomController::KillRigTweens() {
    if (engine::Node* rig = cameraRigParent.Get()) tween::Kill(rig);
}

tween::Tween CameraPanZoomController::RigPanTween(glm::vec3 from, glm::vec3 to, float duration) {
    // Progress from 0 to 1 is tweened instead of the position, because each step has to go through
    // PlaceRigPreserveCameraLocal. The value is shared because getter and setter both use it after
    // this function has returned.
    auto progress = std::make_shared<float>(0.0f);
    tween::Tween move = tween::To([progress] { return *progress; },
                                  [this, progress, from, to](float value) {
                                      *progress = value;
                                      PlaceRigPreserveCameraLocal(from + (to - from) * Clamp01(value));
                                  },
                                  1.0f, duration)
                            .SetEase(tween::Ease::OutQuad)
                            .SetLink(*this);
    // Registered on the rig node, which is where KillRigTweens and a pan look for tweens to stop.
    if (cameraRigParent) move.SetTarget(cameraRigParent.Get());
    return move;
}

tween::Tween CameraPanZoomController::RigZoomTween(float to, float duration, bool withFieldOfView) {
    // Starts from the zoom at hand. Without the field of view it moves depth and tilt alone,
    // leaving the field of view free for a separate HorizontalFovTween. Its target is the
    // controller, so KillCameraTweens and KillRigTweens do not end it.
    return tween::To([this] { return rigZoomOut01; },
                     [this, withFieldOfView](float value) {
                         rigZoomOut01 = value;
                         if (withFieldOfView) {
                             ApplySecondaryRigZoomState();
                         } else if (engine::Camera* camera = ResolvedTargetCamera()) {
                             ApplySecondaryRigZoomStateExceptFov(*camera);
                         }
                     },
                     to, duration)
        .SetEase(tween::Ease::OutQuad)
        .SetLink(*this)
        .SetTarget(this);
}

tween::Tween CameraPanZoomController::HorizontalFovTween(engine::Camera& camera, float to, float duration) {
    engine::Camera* eye = &camera;
    // Getter and setter both work in horizontal degrees through the frame aspect, so the tween
    // eases the visible width and copes with a screen that changes shape on the way.
    return tween::To([this, eye] { return GetHorizontalFieldOfView(*eye); },
                     [this, eye](float value) { SetHorizontalFieldOfView(*eye, value); }, to, duration)
        .SetEase(tween::Ease::OutQuad)
        .SetLink(camera)
        .SetTarget(eye);
}

// ---- player controls

void CameraPanZoomController::PanApplyScreenDelta(glm::vec2 d) {
    if (_exploreHighlightOverrideActive || _battleRigOverrideActive) return;
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) return;
    const bool rig = RigMode();
    // A move still running on the same node would overwrite the drag in its next step.
    if (engine::Node* moving = MovingTransform()) tween::Kill(moving);
    glm::vec3 first{1, 0, 0};
    glm::vec3 second{0, 1, 0};
    // The grid bounds lie in world x and y, so with them the rig pans in that plane whatever
    // panTranslationSpace says.
    if (!(rig && useMapManagerBuildingGridBounds)) {
        switch (panTranslationSpace) {
        case PanTranslationSpace::WorldXY:
            break;
        case PanTranslationSpace::WorldXZ:
            second = {0, 0, 1};
            break;
        case PanTranslationSpace::CameraPlane:
            first = camera->GetNode().Right();
            second = camera->GetNode().Up();
            break;
        }
    }
    // In rig mode the step per pixel grows or shrinks with the zoom. Between 0.01 and 0.03 at zoom
    // 0.5 it is 0.02 units, so a drag of 100 pixels to the right moves the rig by -2 along the
    // first axis.
    const float scale =
        rig ? secondaryPanWorldPerScreenPixelMin +
                  (secondaryPanWorldPerScreenPixelMax - secondaryPanWorldPerScreenPixelMin) * Clamp01(rigZoomOut01)
            : panWorldPerScreenPixel;
    // The map follows the finger.
    const glm::vec3 delta = -(d.x * first + d.y * second) * scale;
    if (rig) {
        if (!clampSecondaryRigParentBounds && !useMapManagerBuildingGridBounds)
            ShiftRigWorldPreserveCameraLocal(delta);
        else
            PlaceRigPreserveCameraLocal(ClampSecondaryRigWorldPosition(cameraRigParent->WorldPosition() + delta));
        return;
    }
    engine::Node& eye = camera->GetNode();
    eye.SetWorldPosition(eye.WorldPosition() + delta);
}

void CameraPanZoomController::ApplyScrollZoomForTouch(float scroll) {
    // The threshold is lower than the wheel's, so finer pinch steps get through. Unlike Update,
    // this path does not ask whether the pointer is over the interface.
    if (std::fabs(scroll) < MinTouchZoom) return;
    ApplyScrollZoom(scroll);
}

void CameraPanZoomController::ApplyScrollZoom(float s) {
    if (_exploreHighlightOverrideActive || _battleRigOverrideActive) return;
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) return;
    // Tweens are stopped before the zoom is written, or they would undo it.
    KillCameraTweens();
    if (camera->Orthographic()) {
        // With positive speeds a positive scroll zooms in on all three paths: a smaller
        // orthographic size here, a lower rigZoomOut01 in rig mode, a step forward otherwise.
        camera->SetOrthographicSize(
            std::clamp(camera->OrthographicSize() - scrollOrthoZoomSpeed * s, orthoSizeMin, orthoSizeMax));
        return;
    }
    if (RigMode()) {
        KillRigTweens();
        // With a sensitivity of 0.1, a scroll of 2 takes the zoom from 0.5 to 0.3.
        rigZoomOut01 = Clamp01(rigZoomOut01 - secondaryRigScrollSensitivity * s);
        ApplySecondaryRigZoomState();
        return;
    }
    engine::Node& eye = camera->GetNode();
    const glm::vec3 forward = eye.Forward();
    glm::vec3 position = eye.WorldPosition() + forward * scrollZoomSpeed * s;
    if (clampPerspectiveDistance) {
        // Keeps the camera within a distance range of the reference point by sliding it along the
        // line between them: at 3 units with a minimum of 5 it is pushed out to 5.
        const glm::vec3 v = position - perspectiveZoomReferencePoint;
        const float length = glm::length(v);
        glm::vec3 direction = length > 0.00001f ? v / length : glm::vec3(0);
        // On the reference point itself there is no direction to slide along, so the camera backs
        // off against its view.
        if (glm::dot(direction, direction) < 0.000001f) direction = -forward;
        position = perspectiveZoomReferencePoint +
                   direction * std::clamp(length, perspectiveZoomMinDistance, perspectiveZoomMaxDistance);
    }
    eye.SetWorldPosition(position);
}

// ---- anchors and plain moves

glm::vec3 CameraPanZoomController::LeaderOrSquadPosition(const PlayerInstance& player) {
    UnitBase* leader = player.Leader();
    // A dead leader, or one without stats, no longer marks the squad's place; the squad's own node
    // is used instead.
    if (leader && leader->Stats && !leader->Stats->isDead) return leader->GetNode().WorldPosition();
    return player.GetNode().WorldPosition();
}

glm::vec3 CameraPanZoomController::GetPlayerExploreRigAnchorWorld(const PlayerInstance* player) const {
    if (!player) return glm::vec3(0);
    return LeaderOrSquadPosition(*player) + exploreFollowRigWorldOffset;
}

glm::vec3 CameraPanZoomController::GetMainPlayerCameraAnchorWorld(const PlayerInstance* mainPlayer) const {
    return mainPlayer ? LeaderOrSquadPosition(*mainPlayer) : glm::vec3(0);
}

void CameraPanZoomController::TweenCamToExplorePlayer(PlayerInstance* player, std::function<void()> onComplete) {
    TweenCamToExplorePlayer(player, std::max(tweenDuration, MinMoveSeconds), std::move(onComplete), false);
}

void CameraPanZoomController::TweenCamToExplorePlayer(PlayerInstance* player, float duration,
                                                      std::function<void()> onComplete, bool highlight) {
    engine::Camera* camera = ResolvedTargetCamera();
    // The callback still runs when no move is possible, so a caller that waits for it is not left
    // hanging.
    if (!camera || !player) {
        if (onComplete) onComplete();
        return;
    }
    const glm::vec3 end = GetPlayerExploreRigAnchorWorld(player);
    // A highlight move replaces an earlier highlight move by its id and leaves other tweens
    // running; a plain move clears the camera and the rig first.
    if (highlight) {
        tween::KillById(ExploreHighlightTweenId);
    } else {
        KillCameraTweens();
        KillRigTweens();
    }
    // Speed left from following would otherwise kick the rig when following resumes after the
    // move.
    _exploreRigFollowVelocity = glm::vec3(0);
    duration = std::max(duration, MinMoveSeconds);
    tween::Tween move;
    if (RigMode()) {
        move = RigPanTween(cameraRigParent->WorldPosition(), end, duration);
    } else {
        engine::Node& eye = camera->GetNode();
        // Without a rig the camera keeps its height and takes x and z from the anchor.
        move = tween::Move(eye, {end.x, eye.WorldPosition().y, end.z}, duration).SetEase(tween::Ease::OutQuad);
    }
    if (onComplete) move.OnComplete(std::move(onComplete));
    if (highlight) move.SetId(ExploreHighlightTweenId);
}

void CameraPanZoomController::MoveCamToMainPlayer(PlayerInstance* player) {
    if (!ResolvedTargetCamera() || !player) return;
    // The rivals keep their own clocks in realtime mode: the camera stays with the main player then.
    if (GamePlayManager* gpm = GamePlayManager::Instance();
        gpm && gpm->UseRealtimeMapAI() && player != gpm->MainPlayer())
        return;
    TweenCamToExplorePlayer(player, nullptr);
}

void CameraPanZoomController::TweenCameraToAllign2D(glm::vec3 target, float duration,
                                                    std::function<void()> onComplete) {
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) {
        if (onComplete) onComplete();
        return;
    }
    // Aligns x and y; the camera's present z is passed on as the target depth.
    TweenCameraWorldPositionTo({target.x, target.y, camera->GetNode().WorldPosition().z}, duration,
                               std::move(onComplete));
}

void CameraPanZoomController::TweenCameraWorldPositionTo(glm::vec3 target, float duration,
                                                         std::function<void()> onComplete) {
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) {
        if (onComplete) onComplete();
        return;
    }
    tween::Tween move;
    if (RigMode()) {
        const glm::vec3 offset = target - camera->GetNode().WorldPosition();
        // In rig mode a camera that already stands at the target gets no tween: the callback runs
        // at once and running tweens are left alone.
        if (glm::dot(offset, offset) < SameSpotSquared) {
            if (onComplete) onComplete();
            return;
        }
        KillRigTweens();
        KillCameraTweens();
        // The rig, not the camera, goes to the target's x and y.
        engine::Node& rig = *cameraRigParent;
        // The rig keeps its own depth; the target's z matters in the nearness test above but not
        // for the move.
        move = tween::Move(rig, {target.x, target.y, rig.WorldPosition().z}, duration);
    } else {
        KillCameraTweens();
        move = tween::Move(camera->GetNode(), target, duration);
    }
    if (onComplete) move.OnComplete(std::move(onComplete));
}

void CameraPanZoomController::FocusFitRoomHorizontal(RoomMap* room) {
    if (!room || _battleRigOverrideActive) return;
    GamePlayManager* gamePlay = GamePlayManager::Instance();
    PlayerInstance* main = gamePlay ? gamePlay->MainPlayer() : nullptr;
    // Limited to rooms the main player has visited or stands in; for others the camera stays where
    // it is.
    if (!main || !(main->IsVisitedNodeMap(room) || main->CurrRoom() == room)) return;
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) return;
    const engine::Node& box = room->GetNode();
    const engine::Node& eye = camera->GetNode();
    const float padding = std::max(horizontalPadding, MinFitPadding);
    // Half the room's padded size along its own axes, so the four corners below are right for a
    // turned room too.
    const glm::vec3 across = box.Right() * (padding * room->OuterWidthX / 2);
    const glm::vec3 up = box.Up() * (padding * room->OuterHeightY / 2);
    const glm::vec3 cameraRight = eye.Right();
    // The widest corner measured along the camera's right axis is the half width that has to fit.
    // For a room 10 wide, facing the camera, with padding 1.1, it is 5.5.
    float halfWidth = 0;
    for (const glm::vec3 corner : {across + up, across - up, -across + up, -across - up})
        halfWidth = std::max(halfWidth, std::fabs(glm::dot(corner, cameraRight)));
    // The tangent of half the horizontal view. The distance is half width over tangent, so 5.5
    // over 0.5 gives 11, and that is then held between distanceMin and distanceMax.
    const float halfTangent = std::tan(glm::radians(camera->FieldOfView()) / 2) * FrameAspect(*camera);
    const float distance = std::clamp(halfWidth / std::max(halfTangent, MinAspect), distanceMin, distanceMax);
    const glm::vec3 fitted = box.WorldPosition() - distance * eye.Forward();
    // The rig keeps its depth and zoom, and the camera sits off the rig by its local offset and tilt: going to the
    // fitted point would put the room in the lower part of the view. The rig goes where its camera looks straight
    // at the room instead.
    const glm::vec3 target = RigMode() ? RigPositionCentring(box.WorldPosition()).value_or(fitted) : fitted;
    TweenCameraWorldPositionTo(target, tweenDuration, nullptr);
}

std::optional<glm::vec3> CameraPanZoomController::RigPositionCentring(glm::vec3 worldPoint) const {
    engine::Camera* camera = ResolvedTargetCamera();
    engine::Node* rig = cameraRigParent.Get();
    if (!camera || !rig) return std::nullopt;
    const engine::Node& eye = camera->GetNode();
    const glm::vec3 forward = eye.Forward();
    // The division by forward.z below would blow up for a view almost parallel to the building's
    // face; the caller then uses the fitted point.
    if (std::fabs(forward.z) < MinForwardDepth) return std::nullopt;
    // The camera stays at its depth: it goes back along its view ray from the point until it reaches that depth.
    const glm::vec3 eyeAt = eye.WorldPosition();
    // The length along the view ray that covers the depth between camera and point. With the
    // camera at z -10, the point at (0, 2, 0) and a view of (0, -0.6, 0.8), it is 10 / 0.8 = 12.5,
    // and going back from the point puts the camera at (0, 9.5, -10), its old depth.
    const float along = (worldPoint.z - eyeAt.z) / forward.z;
    const glm::vec3 eyeTarget = worldPoint - along * forward;
    // The camera's present world offset from the rig is taken off to get the rig's place. This
    // holds as long as tilt and zoom stay the same during the move: with an offset of (0, 1, -4),
    // the camera at (0, 9.5, -10) needs the rig at (0, 8.5, -6).
    return eyeTarget - (eyeAt - rig->WorldPosition());
}

} // namespace marlow
