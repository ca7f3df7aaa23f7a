// The map camera's scripted sequences: each takes the camera over for a while and gives it back. While the
// highlight flag or the battle lock is set, follow, pan and zoom stay off.
#include <algorithm>

#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "map/battle_camera_config.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "tutorial/controllers/enter_game_overview_camera_settings.h"

namespace marlow {
namespace tween = engine::tween;

namespace {
// Floor for the highlight, battle and overview move times: with a tweenDuration of 0 those moves
// still take 0.05 seconds.
constexpr float MinMoveSeconds = 0.05f;
// A battle config whose own duration is not above this counts as having none, and the component's
// tweenDuration is used instead.
constexpr float MinSettingsSeconds = 0.0001f;
} // namespace

// ---- first-appearance highlight

void CameraPanZoomController::HighlightExploreTargetThenReturnToMain(PlayerInstance* target, float holdSeconds,
                                                                     std::function<void()> onComplete) {
    // Runs as a chain: move to the target, real-time hold, then ReturnFromHighlight, which moves
    // back and finishes. Without a target or a main player the completion runs at once, and a
    // highlight already under way is left alone.
    GamePlayManager* gamePlay = GamePlayManager::Instance();
    if (!target || !gamePlay || !gamePlay->MainPlayer()) {
        if (onComplete) onComplete();
        return;
    }
    // Must come before the new state is stored: it clears the flag and the stored completion, so
    // called later it would wipe out this highlight's own. The completion of a highlight it
    // interrupts is dropped.
    CancelExploreHighlight();
    KillCameraTweens();
    KillRigTweens();
    _exploreHighlightOverrideActive = true;
    _exploreRigFollowVelocity = glm::vec3(0);
    if (MapManager* map = MapManager::Instance()) map->RefreshNeighborSelectHighlight(nullptr);
    const float hold = std::max(holdSeconds, 0.0f);
    // Kept in a member so that the way back takes as long as the way out.
    _highlightMoveSeconds = std::max(tweenDuration, MinMoveSeconds);
    // Held by the component rather than captured by the steps, so that CancelExploreHighlight can
    // drop it at any point of the chain.
    _highlightCompletion = std::move(onComplete);
    // A cancel or a newer highlight kills every tween of this chain by its id, so its later steps never run.
    TweenCamToExplorePlayer(
        target, _highlightMoveSeconds,
        [this, hold] {
            if (!_exploreHighlightOverrideActive) return;
            // The hold is real time: a paused game still gets the camera back.
            tween::DelayedCall(hold, [this] { ReturnFromHighlight(); })
                .RealTime()
                .SetId(ExploreHighlightTweenId)
                .SetLink(*this);
        },
        true);
}

// Looks the main player up again after the hold instead of relying on the one seen at the start.
// With no main player left the highlight still finishes, just without a move back, so the flag
// cannot stay set.
void CameraPanZoomController::ReturnFromHighlight() {
    if (!_exploreHighlightOverrideActive) return;
    GamePlayManager* gamePlay = GamePlayManager::Instance();
    PlayerInstance* main = gamePlay ? gamePlay->MainPlayer() : nullptr;
    auto finish = [this, mainRef = engine::Ref<PlayerInstance>(main)] {
        // Taken out of the member before anything else runs, because the completion may start
        // another highlight, which stores its own there. Clearing the member afterwards would lose
        // that one.
        std::function<void()> completion = std::move(_highlightCompletion);
        _highlightCompletion = nullptr;
        FinishExploreHighlight(mainRef.Get());
        // Runs last, when the flag is already down, so the callback finds the explore camera
        // released.
        if (completion) completion();
    };
    if (main)
        TweenCamToExplorePlayer(main, _highlightMoveSeconds, finish, true);
    else
        finish();
}

void CameraPanZoomController::CancelExploreHighlight() {
    tween::KillById(ExploreHighlightTweenId);
    // With no highlight active it stops here, so that a precautionary call does not kill the
    // camera and rig tweens of some other move.
    if (!_exploreHighlightOverrideActive) return;
    KillCameraTweens();
    KillRigTweens();
    _exploreHighlightOverrideActive = false;
    _exploreRigFollowVelocity = glm::vec3(0);
    // The cancelled chain's completion never runs.
    _highlightCompletion = nullptr;
}

// The flag and the follow velocity are reset before the checks, so the camera is given back even
// when the player is gone or stands in no room. Only the room highlight and interaction need a
// room.
void CameraPanZoomController::FinishExploreHighlight(PlayerInstance* mainPlayer) {
    _exploreHighlightOverrideActive = false;
    _exploreRigFollowVelocity = glm::vec3(0);
    if (!mainPlayer || !mainPlayer->CurrRoom()) return;
    if (MapManager* map = MapManager::Instance()) map->RefreshNeighborSelectHighlight(mainPlayer->CurrRoom());
    if (GamePlayManager* gamePlay = GamePlayManager::Instance())
        gamePlay->TryRestoreMainPlayerRoomInteraction(mainPlayer->CurrRoom());
}

// ---- run start

void CameraPanZoomController::PlayRunStartCameraIntro(RoomMap* spawnRoom, PlayerInstance* player,
                                                      std::function<void()> onComplete) {
    // The framing is a jump, not a tween, so the completion runs before this returns, also when
    // the room or the player is missing and nothing moves.
    if (spawnRoom && player) {
        if (RigMode())
            SnapToRoomAtMaxZoom(spawnRoom);
        else
            MoveCamToMainPlayer(player);
    }
    if (onComplete) onComplete();
}

void CameraPanZoomController::SnapToRoomAtMaxZoom(RoomMap* room) {
    if (!RigMode() || !room) return;
    KillBattleCameraTweens();
    CancelExploreHighlight();
    // Drops the saved view without applying it. Left in place, it would make the next battle's
    // capture return early and later restore a view from before this jump.
    ClearCapturedPreBattleCameraState();
    _battleCameraActive = false;
    _battleRigOverrideActive = false;
    // Fully out: with the default settings the camera sits at local z -20 and the rig tilts 45
    // degrees once the zoom state is applied below.
    rigZoomOut01 = 1;
    _exploreRigFollowVelocity = glm::vec3(0);
    ApplySecondaryRigZoomState();
    PlaceRigPreserveCameraLocal(
        ClampSecondaryRigWorldPosition(room->GetCenterFloorStandPoint() + exploreFollowRigWorldOffset));
}

// ---- battle camera

void CameraPanZoomController::KillBattleCameraTweens() {
    KillCameraTweens();
    KillRigTweens();
    tween::KillById(BattleRigTweenId);
}

// For example, a config with 0.02 seconds gives 0.05, while one with 0 falls back to the
// component's tweenDuration, 0.45 by default.
float CameraPanZoomController::ResolveBattleTweenDuration(const BattleCameraConfig* settings) const {
    if (settings && settings->tweenDuration > MinSettingsSeconds)
        return std::max(settings->tweenDuration, MinMoveSeconds);
    return std::max(tweenDuration, MinMoveSeconds);
}

void CameraPanZoomController::CapturePreBattleCameraStateIfNeeded() {
    // A second battle before the first one's view was restored keeps the first saved view.
    if (_hasSavedPreBattleCamera) return;
    // The rig's position is not saved: leaving the battle pans to the main player's current
    // anchor, not back to where the rig stood.
    _savedPreBattleRigZoomOut01 = rigZoomOut01;
    if (engine::Camera* camera = ResolvedTargetCamera()) {
        _savedPreBattleHorizontalFov = GetHorizontalFieldOfView(*camera);
        _savedPreBattleCamLocalPos = camera->GetNode().LocalPosition();
        _savedPreBattleCamLocalEuler = camera->GetNode().LocalEuler();
    }
    _hasSavedPreBattleCamera = true;
}

// Writes the saved values straight to the camera and leaves them stored, so a caller that is done
// with them must clear them afterwards. Without a saved view it changes nothing.
void CameraPanZoomController::ApplyCapturedPreBattleCameraState() {
    if (!_hasSavedPreBattleCamera) return;
    rigZoomOut01 = _savedPreBattleRigZoomOut01;
    if (engine::Camera* camera = ResolvedTargetCamera()) {
        SetHorizontalFieldOfView(*camera, _savedPreBattleHorizontalFov);
        camera->GetNode().SetLocalPosition(_savedPreBattleCamLocalPos);
        camera->GetNode().SetLocalEuler(_savedPreBattleCamLocalEuler);
    }
}

void CameraPanZoomController::ClearCapturedPreBattleCameraState() {
    _hasSavedPreBattleCamera = false;
    // JoinRestorePreBattleTweens chooses its way back by this flag, so clearing has to wait until
    // the restoring tweens have been built.
    _battleUsedConfigOverride = false;
}

void CameraPanZoomController::SnapRestorePreBattleCameraIfNeeded() {
    ApplyCapturedPreBattleCameraState();
    ClearCapturedPreBattleCameraState();
}

void CameraPanZoomController::JoinRigPan(tween::SequenceTween& sequence, glm::vec3 from, glm::vec3 to, float duration) {
    sequence.Join(RigPanTween(from, to, duration));
}

// Leaves rigZoomOut01 alone and moves the camera's own values, which is why the way back from such
// a battle tweens those values too. Without a camera it adds nothing, and the rig pan runs by
// itself.
void CameraPanZoomController::JoinBattleConfigTweens(tween::SequenceTween& sequence, const BattleCameraConfig& settings,
                                                     float duration) {
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) return;
    engine::Node& eye = camera->GetNode();
    sequence.Join(HorizontalFovTween(*camera, settings.HorizontalFieldOfView(), duration));
    if (settings.applyPosition)
        sequence.Join(tween::MoveLocal(eye, settings.position.ToVector3(), duration).SetEase(tween::Ease::OutQuad));
    if (settings.applyRotation)
        sequence.Join(tween::RotateQuaternion(eye, engine::Node::EulerToQuat(settings.rotation.ToVector3()), duration)
                          .SetEase(tween::Ease::OutQuad));
}

void CameraPanZoomController::JoinLegacyBattleZoomIn(tween::SequenceTween& sequence, float duration) {
    sequence.Join(RigZoomTween(0, duration, true));
}

// Undoes the battle view the way it was made. With nothing saved it zooms fully out. After a plain
// zoom-in it tweens the one zoom number, such as from 0 back to 0.35. After a config view it
// tweens field of view, local position and rotation separately.
void CameraPanZoomController::JoinRestorePreBattleTweens(tween::SequenceTween& sequence, float duration) {
    if (!_hasSavedPreBattleCamera) {
        sequence.Join(RigZoomTween(1, duration, true));
        return;
    }
    // Tests how the battle was entered, not whether a config resolves now, since the two may
    // differ by the time of the exit.
    if (!_battleUsedConfigOverride) {
        sequence.Join(RigZoomTween(_savedPreBattleRigZoomOut01, duration, true));
        return;
    }
    engine::Camera* camera = ResolvedTargetCamera();
    if (!camera) return;
    engine::Node& eye = camera->GetNode();
    sequence.Join(HorizontalFovTween(*camera, _savedPreBattleHorizontalFov, duration));
    sequence.Join(tween::MoveLocal(eye, _savedPreBattleCamLocalPos, duration).SetEase(tween::Ease::OutQuad));
    sequence.Join(tween::RotateQuaternion(eye, engine::Node::EulerToQuat(_savedPreBattleCamLocalEuler), duration)
                      .SetEase(tween::Ease::OutQuad));
}

void CameraPanZoomController::EnterBattleCameraForRoom(RoomMap* room, std::function<void()> onComplete) {
    if (!RigMode() || !room) {
        if (onComplete) onComplete();
        return;
    }
    // Has to run before the new tweens are built, or the saved view would already be part of the
    // battle move.
    CapturePreBattleCameraStateIfNeeded();
    _battleCameraActive = true;
    _battleRigOverrideActive = true;
    _exploreRigFollowVelocity = glm::vec3(0);
    // An exit still under way would otherwise move the rig at the same time and, on completing,
    // release the lock just set.
    KillBattleCameraTweens();
    const BattleCameraConfig* settings = ResolveBattleCameraConfig();
    _battleUsedConfigOverride = settings != nullptr;
    const float duration = ResolveBattleTweenDuration(settings);
    auto sequence = tween::Sequence().SetId(BattleRigTweenId).SetLink(*this);
    JoinRigPan(sequence, cameraRigParent->WorldPosition(),
               room->GetCenterFloorStandPoint() + battleRigTargetWorldOffset, duration);
    if (settings)
        JoinBattleConfigTweens(sequence, *settings, duration);
    else
        JoinLegacyBattleZoomIn(sequence, duration);
    if (onComplete) sequence.OnComplete(std::move(onComplete));
}

void CameraPanZoomController::ExitBattleCameraToMainExploreState(std::function<void()> onComplete) {
    // A second call during the return finds the flag already down and completes at once, without
    // restarting the move.
    if (!RigMode() || !_battleCameraActive) {
        if (onComplete) onComplete();
        return;
    }
    // Only the active flag drops here. The battle lock holds until the sequence completes, so that
    // follow and player input do not pull on the rig during the return.
    _battleCameraActive = false;
    KillBattleCameraTweens();
    GamePlayManager* gamePlay = GamePlayManager::Instance();
    const glm::vec3 target = GetMainPlayerCameraAnchorWorld(gamePlay ? gamePlay->MainPlayer() : nullptr);
    const float duration = ResolveBattleTweenDuration(ResolveBattleCameraConfig());
    auto sequence = tween::Sequence().SetId(BattleRigTweenId).SetLink(*this);
    JoinRigPan(sequence, cameraRigParent->WorldPosition(), target, duration);
    JoinRestorePreBattleTweens(sequence, duration);
    sequence.OnComplete([this, onComplete = std::move(onComplete)] {
        // Sets the exact saved values after the tweens, then forgets them; the order matters
        // because applying needs the saved flag. The lock goes last, with the follow velocity at
        // zero, so following starts from rest on the restored view.
        ApplyCapturedPreBattleCameraState();
        ClearCapturedPreBattleCameraState();
        _battleRigOverrideActive = false;
        _exploreRigFollowVelocity = glm::vec3(0);
        if (onComplete) onComplete();
    });
}

// ---- win by escape

void CameraPanZoomController::TweenToWinEscapeRooftop(glm::vec3 rooftopAnchor, float duration,
                                                      std::function<void()> onComplete) {
    // Restores the view in one step, because the battle sequences are killed below and an exit's
    // own completion would no longer do it.
    SnapRestorePreBattleCameraIfNeeded();
    _battleCameraActive = false;
    // Only SnapToRoomAtMaxZoom clears the lock again: no battle camera is active to exit.
    _battleRigOverrideActive = true;
    _exploreRigFollowVelocity = glm::vec3(0);
    // The lock is set before this check, so it stays on even when there is no camera to move.
    if (!ResolvedTargetCamera()) {
        if (onComplete) onComplete();
        return;
    }
    KillCameraTweens();
    KillRigTweens();
    tween::KillById(BattleRigTweenId);
    TweenCameraToAllign2D(rooftopAnchor, duration, std::move(onComplete));
}

// ---- tutorial overview

void CameraPanZoomController::TweenEnterGameStep2Overview(const EnterGameTutorialStep2CameraSettings* settings,
                                                          float duration, std::function<void()> onComplete) {
    if (!settings) {
        if (onComplete) onComplete();
        return;
    }
    // Ends an earlier overview first, so that two sequences do not drive the same rig or camera.
    tween::KillById(BuildingOverviewTweenId);
    duration = std::max(duration, MinMoveSeconds);
    engine::Camera* camera = ResolvedTargetCamera();
    MapManager* map = MapManager::Instance();
    if (RigMode() && camera) {
        const glm::vec3 from = cameraRigParent->WorldPosition();
        const glm::vec3 target = settings->ResolveRigWorldPosition(map, from);
        auto sequence = tween::Sequence().SetId(BuildingOverviewTweenId).SetLink(*this);
        JoinRigPan(sequence, from, target, duration);
        // The zoom normally carries the field of view along. When the settings bring their own,
        // the zoom tween leaves it out, so that only the tween joined next writes it.
        if (settings->applyRigZoomOut01)
            sequence.Join(RigZoomTween(settings->rigZoomOut01, duration, !settings->applyFieldOfView));
        if (settings->applyFieldOfView)
            sequence.Join(HorizontalFovTween(*camera, settings->HorizontalFieldOfView(), duration));
        if (onComplete) sequence.OnComplete(std::move(onComplete));
        return;
    }
    // Without a rig the camera itself takes the resolved position. The settings' zoom number has
    // no use here, so only the position and, if asked for, the field of view change.
    if (map && camera) {
        engine::Node& eye = camera->GetNode();
        const glm::vec3 target = settings->ResolveRigWorldPosition(map, eye.WorldPosition());
        if (!settings->applyFieldOfView) {
            TweenCameraWorldPositionTo(target, duration, std::move(onComplete));
            return;
        }
        // One sequence for both tweens, so the completion runs once, after the move and the field
        // of view are both done.
        auto sequence = tween::Sequence().SetId(BuildingOverviewTweenId).SetLink(*this);
        sequence.Join(tween::Move(eye, target, duration).SetEase(tween::Ease::OutQuad));
        sequence.Join(HorizontalFovTween(*camera, settings->HorizontalFieldOfView(), duration));
        if (onComplete) sequence.OnComplete(std::move(onComplete));
        return;
    }
    // Reached when there is no camera, or neither a rig nor a map: nothing moves, but the caller's
    // next step still runs.
    if (onComplete) onComplete();
}

} // namespace marlow
