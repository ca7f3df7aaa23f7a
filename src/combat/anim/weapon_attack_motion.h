// The places and motion steps that weapon attack animations are made of: where the weapon goes (beside, above, onto
// or in front of the target), how it aims, how it flies at its move speed and how an overhead weapon swings about
// the bottom of its picture. Moves apply to the context's transform (the weapon's own node); aiming and turning back
// apply to the weapon unit's node. Every tweened step is registered on the turn's cancellation. Game time throughout.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

#include "combat/anim/weapon_attack_animation_config.h"
#include "engine/anim/tween.h"

namespace marlow {

class WeaponAttackMotion {
public:
    // A unit without a MoveSpeed, or with 0.01 or less, flies at this many units a second.
    static constexpr float FallbackMoveSpeed = 4;

    using Context = std::shared_ptr<WeaponAttackAnimationContext>;

    // ---- places
    static glm::vec3 GetStrikePosition(const WeaponAttackAnimationContext& context);
    static glm::vec3 GetInFrontOfTargetPosition(const WeaponAttackAnimationContext& context, glm::vec3 referenceYPos);
    static glm::vec3 GetRaisedOverheadPosition(const WeaponAttackAnimationContext& context, glm::vec3 referenceYPos);
    static glm::vec3 GetApproachPosition(const WeaponAttackAnimationContext& context, float extraSpacing);
    static glm::vec3 ResolveSwingPivotLocalOffset(const WeaponAttackAnimationContext& context);
    static glm::quat GetBladeAimRotation(const WeaponAttackAnimationContext& context, glm::vec3 aimDirection);
    static float GetMoveDuration(const WeaponAttackAnimationContext& context, glm::vec3 destination);
    static float MoveSpeed(const WeaponAttackAnimationContext& context);

    // Movement off, tweens and hover stopped, local rotation reset, swing pivot resolved.
    static void PrepareMeleeMotion(const WeaponAttackAnimationContext& context);

    // ---- stepped
    static engine::Routine CoAimTowardsTarget(Context context);
    static engine::Routine CoAimTowardsDirection(Context context, glm::vec3 aimDirection);
    static engine::Routine CoRestoreRotation(Context context, glm::quat targetWorldRotation);
    static engine::Routine MoveTowards(Context context, glm::vec3 worldPos, std::optional<float> speedOverride = {});
    static engine::Routine MoveTowards(Context context, glm::vec3 worldPos, engine::tween::Ease ease,
                                       std::optional<float> speedOverride = {});
    static engine::Routine CoMoveAndLocalRotate(Context context, glm::vec3 worldPos, glm::vec3 localEuler,
                                                float duration, engine::tween::Ease ease);
    static engine::Routine CoReturnToIdle(Context context, glm::vec3 idleWorldPos, float duration,
                                          engine::tween::Ease ease);
    static engine::Routine WaitTween(Context context, engine::tween::Tween tween);
    static engine::Routine RotateTowards(Context context, glm::quat worldRotation, float duration,
                                         engine::tween::Ease ease);
    static engine::Routine CoFlyMoveAndRotate(Context context, glm::vec3 worldPos, glm::quat worldRotation,
                                              float duration, engine::tween::Ease ease);
    static engine::Routine CoLocalRotate(Context context, glm::vec3 localEuler, float duration,
                                         engine::tween::Ease ease);

    // ---- pivot poses on a node
    static glm::vec3 EvaluateWorldPivot(engine::Node& t, glm::vec3 worldPos, glm::quat localRot, glm::vec3 localPivot);
    static glm::vec3 EvaluatePositionForPivot(engine::Node& t, glm::vec3 worldPivot, glm::quat localRot,
                                              glm::vec3 localPivot);
    static void ApplyPivotPose(engine::Node& t, glm::vec3 localPivot, glm::vec3 worldPivot, glm::quat localRot);

private:
    static engine::Routine CoAimAlong(Context context, glm::vec3 direction);
    static engine::Routine CoTurnUnitTo(Context context, glm::quat end, float duration);
    // Links the tween to the weapon's node and registers it on the turn's cancellation, then waits for it.
    static engine::Routine BindAndWait(Context context, engine::tween::Tween tween);
};

} // namespace marlow
