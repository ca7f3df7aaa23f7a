// The map camera of a run: pans on drags, zooms on the wheel and on pinches, follows the main player's leader while
// it walks, and runs the scripted moves that take the camera over for a while (a rival's first appearance, the
// run-start framing, the battle close-up and its return, the rooftop shot, the tutorial's building overview).
//
// In rig mode (useSecondaryRigZoom, the game's set-up) the camera is the child of a rig: pans and follows move the
// rig in world space, and one number, rigZoomOut01 (0 fully in, 1 fully out), sets the camera's horizontal field of
// view, its distance behind the rig and the rig's tilt together. Without a rig the camera itself moves.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Node;
} // namespace engine

namespace marlow {

struct BattleCameraConfig;
struct EnterGameTutorialStep2CameraSettings;
class GamePlayManager;
class PlayerInstance;
class RoomMap;
class UnitBase;

// Pan axes in direct mode.
enum class PanTranslationSpace : int32_t { CameraPlane = 0, WorldXZ = 1, WorldXY = 2 };
// Which world axis is the second bounded axis of the rig.
enum class SecondaryRigPanBoundsPlane : int32_t { WorldX_WorldY = 0, WorldX_WorldZ = 1 };

class CameraPanZoomController : public engine::Component {
public:
    // Width over height of the 9:16 portrait design screen.
    static constexpr float DesignReferenceAspect = 0.5625f;
    static constexpr std::string_view BattleRigTweenId = "CameraPanZoom_BattleRig";
    static constexpr std::string_view ExploreHighlightTweenId = "CameraPanZoom_ExploreHighlight";
    static constexpr std::string_view BuildingOverviewTweenId = "CameraPanZoom_BuildingOverview";

    // ---- settings (the defaults are a fresh component's; the scene sets the game's own)
    engine::Ref<engine::Camera> targetCamera;
    PanTranslationSpace panTranslationSpace = PanTranslationSpace::WorldXZ;
    // Direct mode: world units per screen pixel of drag.
    float panWorldPerScreenPixel = 0.012f;
    // Direct perspective mode: world units per wheel step along the camera's forward.
    float scrollZoomSpeed = 1.2f;
    // Orthographic size per wheel step.
    float scrollOrthoZoomSpeed = 0.65f;
    float orthoSizeMin = 2;
    float orthoSizeMax = 40;
    bool clampPerspectiveDistance = false;
    glm::vec3 perspectiveZoomReferencePoint{0, 0, 0};
    float perspectiveZoomMinDistance = 4;
    float perspectiveZoomMaxDistance = 120;
    // Margin factor when fitting a room (at least 1.001 is used).
    float horizontalPadding = 1.06f;
    // Camera distance limits when fitting a room.
    float distanceMin = 2;
    float distanceMax = 200;
    // Seconds of explore moves and fits.
    float tweenDuration = 0.45f;
    bool useSecondaryRigZoom = false;
    engine::Ref<engine::Node> cameraRigParent;
    float rigZoomOut01 = 0.35f;
    // Camera local z at zoom 0 and at zoom 1.
    float minCamLocalZ = -5;
    float maxCamLocalZ = -20;
    // Rig tilt about its local x, degrees: minParentAngleX at zoom 1, maxParentAngleX at zoom 0.
    float minParentAngleX = 45;
    float maxParentAngleX = 60;
    // Zoom change per wheel step in rig mode.
    float secondaryRigScrollSensitivity = 0.08f;
    bool syncRigZoomFromFieldOfViewOnAwake = true;
    // Rig pan per screen pixel at zoom 0 and at zoom 1.
    float secondaryPanWorldPerScreenPixelMin = 0.008f;
    float secondaryPanWorldPerScreenPixelMax = 0.02f;
    bool clampSecondaryRigParentBounds = false;
    bool useMapManagerBuildingGridBounds = false;
    // World units; negative values count as 0.
    float buildingGridBoundsInsetLeft = 0;
    float buildingGridBoundsInsetRight = 0;
    float buildingGridBoundsInsetBottom = 0;
    float buildingGridBoundsInsetTop = 0;
    SecondaryRigPanBoundsPlane secondaryRigPanBoundsPlane = SecondaryRigPanBoundsPlane::WorldX_WorldZ;
    // Fixed rig bounds, either order.
    float secondaryRigBoundsWorldXMin = -200;
    float secondaryRigBoundsWorldXMax = 200;
    float secondaryRigBoundsWorldSecondMin = -200;
    float secondaryRigBoundsWorldSecondMax = 200;
    bool followMainPlayerAgentWhenMoving = true;
    glm::vec3 exploreFollowRigWorldOffset{0, 0, 0};
    // Seconds (at least 0.0001 is used).
    float exploreFollowSmoothTime = 0.18f;
    glm::vec3 battleRigTargetWorldOffset{0, 0, 0};
    // Loaded from the resource store when none.
    std::shared_ptr<const BattleCameraConfig> battleCameraConfig;
    // Width over height of the frame the horizontal field of view spans: on a screen wider than this the view keeps
    // the frame's height and shows more at the sides, instead of fitting the field of view to the whole width.
    // 0: the camera's whole view.
    float frameMaxAspect = 0;

    // ---- state
    engine::Camera* ResolvedTargetCamera() const;
    engine::Node* CameraRigParent() const { return cameraRigParent.Get(); }
    bool IsExploreHighlightActive() const { return _exploreHighlightOverrideActive; }
    // Pan, zoom, follow and room fitting are off.
    bool IsBattleCameraLocked() const { return _battleRigOverrideActive; }
    bool IsBattleCameraActive() const { return _battleCameraActive; }
    bool HasSavedPreBattleCamera() const { return _hasSavedPreBattleCamera; }

    // ---- player controls
    // A drag in screen pixels; the map follows the finger.
    void PanApplyScreenDelta(glm::vec2 screenDelta);
    // A pinch step; amounts below 0.000001 in size do nothing.
    void ApplyScrollZoomForTouch(float scroll);
    // Positive zooms in.
    void ApplyScrollZoom(float scroll);

    // ---- plain moves
    void MoveCamToMainPlayer(PlayerInstance* player);
    void TweenCamToExplorePlayer(PlayerInstance* player, std::function<void()> onComplete);
    void TweenCamToExplorePlayer(PlayerInstance* player, float duration, std::function<void()> onComplete,
                                 bool highlight);
    void TweenCameraWorldPositionTo(glm::vec3 cameraTarget, float duration, std::function<void()> onComplete);
    // Keeps the camera's current z.
    void TweenCameraToAllign2D(glm::vec3 cameraTarget, float duration, std::function<void()> onComplete);
    // Brings a room the main player visited or stands in to the middle of the view: the camera alone fits its width;
    // a rig keeps its zoom.
    void FocusFitRoomHorizontal(RoomMap* room);
    // Where the rig goes, at its depth and zoom, for the point to sit in the middle of the view; none without a rig
    // and camera, or with a camera that looks along the building.
    std::optional<glm::vec3> RigPositionCentring(glm::vec3 worldPoint) const;
    glm::vec3 GetPlayerExploreRigAnchorWorld(const PlayerInstance* player) const;
    glm::vec3 GetMainPlayerCameraAnchorWorld(const PlayerInstance* mainPlayer) const;

    // ---- rig placement and zoom
    void SetRigWorldPositionPreserveCameraLocal(glm::vec3 worldPosition);
    void ShiftRigWorldPreserveCameraLocal(glm::vec3 worldDelta);
    glm::vec3 ClampSecondaryRigWorldPosition(glm::vec3 worldPosition) const;
    void ClampSecondaryRigParentPosition();
    void ApplySecondaryRigZoomState();
    void ApplySecondaryRigZoomStateExceptFov(engine::Camera& camera);
    // Across the frame (the camera's aspect, narrowed to frameMaxAspect).
    float GetHorizontalFieldOfView(const engine::Camera& camera) const;
    void SetHorizontalFieldOfView(engine::Camera& camera, float horizontalDegrees) const;
    // The frame's width over the camera's height, at least 0.0001.
    float FrameAspect(const engine::Camera& camera) const;
    float GetRigMinHorizontalFov() const;
    float GetRigMaxHorizontalFov() const;
    float VerticalFovAtDesignReferenceToHorizontal(float verticalDegrees) const;
    const BattleCameraConfig* ResolveBattleCameraConfig() const;
    const BattleCameraConfig* ResolveCameraConfig() const { return ResolveBattleCameraConfig(); }
    UnitBase* ResolveExploreFollowAgent(const GamePlayManager& gamePlay) const;

    // ---- scripted sequences
    float ResolveBattleTweenDuration(const BattleCameraConfig* settings) const;
    // Swings to a rival or the boss on its first appearance, holds (real seconds) and returns to the main player.
    void HighlightExploreTargetThenReturnToMain(PlayerInstance* target, float holdSeconds,
                                                std::function<void()> onComplete);
    void CancelExploreHighlight();
    void FinishExploreHighlight(PlayerInstance* mainPlayer);
    void PlayRunStartCameraIntro(RoomMap* spawnRoom, PlayerInstance* player, std::function<void()> onComplete);
    // Jumps to the room fully zoomed out and resets every sequence's state.
    void SnapToRoomAtMaxZoom(RoomMap* room);
    void EnterBattleCameraForRoom(RoomMap* room, std::function<void()> onComplete);
    void ExitBattleCameraToMainExploreState(std::function<void()> onComplete);
    void CapturePreBattleCameraStateIfNeeded();
    void ApplyCapturedPreBattleCameraState();
    void ClearCapturedPreBattleCameraState();
    void SnapRestorePreBattleCameraIfNeeded();
    // The win-by-escape shot; the battle lock stays on until the next SnapToRoomAtMaxZoom.
    void TweenToWinEscapeRooftop(glm::vec3 rooftopAnchor, float duration, std::function<void()> onComplete);
    void KillBattleCameraTweens();
    void JoinRigPan(engine::tween::SequenceTween& sequence, glm::vec3 from, glm::vec3 to, float duration);
    void JoinBattleConfigTweens(engine::tween::SequenceTween& sequence, const BattleCameraConfig& settings,
                                float duration);
    void JoinLegacyBattleZoomIn(engine::tween::SequenceTween& sequence, float duration);
    void JoinRestorePreBattleTweens(engine::tween::SequenceTween& sequence, float duration);
    void TweenEnterGameStep2Overview(const EnterGameTutorialStep2CameraSettings* settings, float duration,
                                     std::function<void()> onComplete);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool RigMode() const;
    engine::Node* MovingTransform() const;
    void KillCameraTweens();
    void KillRigTweens();
    void TryFollowMainPlayerAgentExplore();
    void ReapplyFieldOfViewIfAspectChanged();
    void PlaceRigPreserveCameraLocal(glm::vec3 worldPosition);
    // A progress tween (0 to 1, out-quadratic) that moves the rig from where it is now to `to`.
    engine::tween::Tween RigPanTween(glm::vec3 from, glm::vec3 to, float duration);
    engine::tween::Tween RigZoomTween(float to, float duration, bool withFieldOfView);
    engine::tween::Tween HorizontalFovTween(engine::Camera& camera, float to, float duration);
    static glm::vec3 LeaderOrSquadPosition(const PlayerInstance& player);
    void ReturnFromHighlight();

    glm::vec3 _exploreRigFollowVelocity{0, 0, 0};
    bool _battleCameraActive = false;
    bool _battleRigOverrideActive = false;
    bool _exploreHighlightOverrideActive = false;
    bool _hasSavedPreBattleCamera = false;
    bool _battleUsedConfigOverride = false;
    float _savedPreBattleRigZoomOut01 = 0;
    float _savedPreBattleHorizontalFov = 0;
    float _lastCameraAspect = 0;
    glm::vec3 _savedPreBattleCamLocalPos{0, 0, 0};
    glm::vec3 _savedPreBattleCamLocalEuler{0, 0, 0};
    // The highlight chain's return step and the completion it ends with.
    float _highlightMoveSeconds = 0;
    std::function<void()> _highlightCompletion;
};

} // namespace marlow
