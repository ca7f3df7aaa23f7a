/*
 * Computes where an attacking weapon should be and moves it there over several frames. The place
 * functions are plain calculations on the context, while the routines either step a rotation frame
 * by frame or build a tween and wait until it is no longer valid. PrepareMeleeMotion comes before
 * a melee motion: it stops competing movement and stores the swing pivot in the config, where the
 * local rotation steps read it. With a pivot set, those steps drive the pivot point and derive the
 * node's position from it; without one they move and turn the node directly.
 */
#include "combat/anim/weapon_attack_motion.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>

#include "combat/stats/stat.h"
#include "combat/units/unit_base.h"
#include "combat/units/unit_turn_base_action.h"
#include "combat/weapons/weapon.h"
#include "engine/core/clock.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
constexpr float NearZeroLength = 1e-5f;
// Compared with squared lengths, so 1e-4 treats points closer than 0.01 units as the same spot.
constexpr float SameSpotSquared = 1e-4f;
constexpr float NoAimSquared = 1e-8f;
constexpr float NoPivotSquared = 1e-8f;
constexpr float ShortestStep = 0.001f;
constexpr float ShortStepFallback = 0.08f;

// Gives the zero vector for a near-zero input, where dividing by the length would produce NaN or
// huge values.
glm::vec3 SafeNormalize(glm::vec3 v) {
    const float length = glm::length(v);
    return length <= NearZeroLength ? glm::vec3(0) : v / length;
}

// The rotation that turns `from` onto `to` (both unit length), including the half turn.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    const float cosine = glm::dot(from, to);
    // Opposite vectors leave the turning axis undefined, so one perpendicular to `from` is chosen:
    // for (1, 0, 0) the cross product with Z gives (0, 1, 0). If `from` lies along Z that product
    // is zero, and the Y axis is crossed instead.
    if (cosine < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(0, 0, 1), from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::rotation(from, to);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

// ---- places

glm::vec3 WeaponAttackMotion::GetStrikePosition(const WeaponAttackAnimationContext& context) {
    return context.Target()->PosCenter() - glm::vec3(0, context.Config().StrikeVerticalOffset, 0);
}

glm::vec3 WeaponAttackMotion::GetInFrontOfTargetPosition(const WeaponAttackAnimationContext& context,
                                                         glm::vec3 referenceYPos) {
    // Only the x part of the flat direction scales the offset, so it shrinks as the reference lies
    // more above or below the target. A difference of (3, 4) has n.x = 0.6, and an offset of 0.5
    // becomes 0.3. When both points coincide the fallback direction has x = 0, which puts the
    // result at the target's own x. Height and depth come from the reference.
    const glm::vec3 c = context.Target()->PosCenter();
    glm::vec3 d(referenceYPos.x - c.x, referenceYPos.y - c.y, 0);
    if (glm::dot(d, d) < SameSpotSquared) d = glm::vec3(0, 1, 0);
    const glm::vec3 n = SafeNormalize(d);
    return {c.x + n.x * context.Config().OverheadHorizontalOffset, referenceYPos.y, referenceYPos.z};
}

glm::vec3 WeaponAttackMotion::GetRaisedOverheadPosition(const WeaponAttackAnimationContext& context,
                                                        glm::vec3 referenceYPos) {
    // Shares its x with the in-front position for the same reference, so going from one to the
    // other is a purely vertical move.
    glm::vec3 spot = GetInFrontOfTargetPosition(context, referenceYPos);
    spot.y = referenceYPos.y + context.Config().OverheadHeight;
    return spot;
}

glm::vec3 WeaponAttackMotion::GetApproachPosition(const WeaponAttackAnimationContext& context, float extraSpacing) {
    const UnitBase& target = *context.Target();
    const UnitBase& unit = *context.Unit();
    const glm::vec3 t = target.GetNode().WorldPosition();
    glm::vec3 d = unit.GetNode().WorldPosition() - t;
    // With both units on one spot there is no direction to keep, so the unit's forward axis
    // decides the side. The distance is measured between centres: radii 0.5 and 0.3 with spacing
    // 0.2 stop the unit 1.0 from the target.
    if (glm::dot(d, d) < SameSpotSquared) d = unit.GetNode().Forward();
    const float length = glm::length(d);
    if (length <= NearZeroLength) return t;
    return t + d / length * (target.Radius + unit.Radius + extraSpacing);
}

glm::vec3 WeaponAttackMotion::ResolveSwingPivotLocalOffset(const WeaponAttackAnimationContext& context) {
    // A zero offset means "no pivot" to the rotation steps, so each early return here selects
    // plain rotation about the node's origin.
    if (!context.Config().RotateAroundSpriteBottom) return glm::vec3(0);
    engine::Node& host = context.Transform();
    auto* sprite = host.GetInChildren<engine::SpriteRenderer>(true);
    if (!sprite) return glm::vec3(0);
    const auto bounds = sprite->WorldBounds();
    if (!bounds) return glm::vec3(0);
    // The bottom middle of the world bounds, converted to the host's local space so that it
    // follows the weapon as it moves and turns. The bounds are axis-aligned in the world, so the
    // result depends on the host's rotation at the time of the call.
    const glm::vec3 centre = (bounds->Min + bounds->Max) * 0.5f;
    const float halfHeight = (bounds->Max.y - bounds->Min.y) * 0.5f;
    return host.InverseTransformPoint({centre.x, centre.y - halfHeight, centre.z});
}

glm::quat WeaponAttackMotion::GetBladeAimRotation(const WeaponAttackAnimationContext& context, glm::vec3 aimDirection) {
    engine::Node& host = context.Transform();
    if (glm::dot(aimDirection, aimDirection) < NoAimSquared) return host.WorldRotation();
    // The host's right axis is taken as the blade direction. The turn is multiplied on the left
    // because it is expressed in world space; an aim too short to have a direction keeps the
    // current rotation.
    return FromToRotation(host.Right(), glm::normalize(aimDirection)) * host.WorldRotation();
}

float WeaponAttackMotion::MoveSpeed(const WeaponAttackAnimationContext& context) {
    // Stays 0 when the unit or its stat is missing, which leads to the fallback, so callers can
    // divide by the result.
    float speed = 0;
    if (UnitBase* unit = context.Unit().Get())
        if (Stat* stat = unit->GetStat(StatType::MoveSpeed)) speed = stat->GetMaxValue();
    return speed <= 0.01f ? FallbackMoveSpeed : speed;
}

float WeaponAttackMotion::GetMoveDuration(const WeaponAttackAnimationContext& context, glm::vec3 destination) {
    // Two units at speed 4 take 0.5 seconds. A destination that is practically reached gives 0.08
    // seconds instead of a duration near zero.
    const float duration = glm::distance(context.Transform().WorldPosition(), destination) / MoveSpeed(context);
    return duration <= ShortestStep ? ShortStepFallback : duration;
}

void WeaponAttackMotion::PrepareMeleeMotion(const WeaponAttackAnimationContext& context) {
    UnitBase* unit = context.Unit().Get();
    if (unit) unit->CanMove = false;
    // Running tweens and the hover have to stop before the rotation is reset, or they could write
    // over it. The pivot is resolved last because it is measured from world bounds, which must
    // show the weapon in its reset rotation. CanMove is still false when this returns.
    engine::tween::Kill(&context.Transform());
    if (auto* weapon = dynamic_cast<Weapon*>(unit)) weapon->StopIdleHover();
    context.Transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    context.Config().SwingPivotLocalOffset = ResolveSwingPivotLocalOffset(context);
}

// ---- aiming and turning back (frame by frame, on the weapon unit's node)

engine::Routine WeaponAttackMotion::CoAimTowardsTarget(Context context) {
    if (!context->Unit() || !context->Target()) co_return;
    // Aims from the unit's node to the target's node, not to the target's centre point that the
    // strike positions use.
    glm::vec3 direction = context->Target()->GetNode().WorldPosition() - context->Unit()->GetNode().WorldPosition();
    co_await CoAimAlong(context, direction);
}

engine::Routine WeaponAttackMotion::CoAimTowardsDirection(Context context, glm::vec3 aimDirection) {
    co_await CoAimAlong(context, aimDirection);
}

engine::Routine WeaponAttackMotion::CoAimAlong(Context context, glm::vec3 direction) {
    // Dropping z keeps the aim in the picture plane. A direction that had nothing but z is then
    // too short and leaves the unit as it is.
    direction.z = 0;
    if (!context->Unit() || glm::dot(direction, direction) < NoAimSquared) co_return;
    engine::Node& node = context->Unit()->GetNode();
    const glm::quat start = node.WorldRotation();
    // Brings the unit's right axis onto the direction by adding the needed world turn to the
    // current rotation, instead of setting an absolute angle.
    const glm::quat end = FromToRotation(glm::normalize(node.Right()), glm::normalize(direction)) * start;
    co_await CoTurnUnitTo(context, end, context->Config().AimAlignDuration);
}

engine::Routine WeaponAttackMotion::CoRestoreRotation(Context context, glm::quat targetWorldRotation) {
    co_await CoTurnUnitTo(context, targetWorldRotation, context->Config().RestoreRotationDuration);
}

engine::Routine WeaponAttackMotion::CoTurnUnitTo(Context context, glm::quat end, float duration) {
    // Held as a Ref and tested again after each wait, since the unit can disappear between frames.
    engine::Ref<UnitBase> unit = context->Unit();
    if (!unit) co_return;
    if (duration <= 0) {
        unit->GetNode().SetWorldRotation(end);
        co_return;
    }
    const glm::quat start = unit->GetNode().WorldRotation();
    float elapsed = 0;
    while (elapsed < duration) {
        // Time is added before the pose is set, so the turn already shows in the first frame. With
        // a duration of 0.2 and frames of 0.05 the unit is at a quarter, half, three quarters and
        // then the full turn.
        elapsed += engine::Clock::Main().DeltaTime();
        unit->GetNode().SetWorldRotation(glm::slerp(start, end, Clamp01(elapsed / duration)));
        co_await engine::NextFrame{};
        if (!unit) co_return;
    }
    unit->GetNode().SetWorldRotation(end);
}

// ---- tweened steps

engine::Routine WeaponAttackMotion::WaitTween(Context context, engine::tween::Tween tween) {
    // Registered before the first wait, so the turn's cancellation knows the tween from its first
    // frame. A tween that is not valid ends the routine without waiting.
    if (tween.Valid() && context->Token()) context->Token()->Register(tween);
    while (tween.Valid())
        co_await engine::NextFrame{};
}

engine::Routine WeaponAttackMotion::BindAndWait(Context context, engine::tween::Tween tween) {
    if (context->Unit()) tween.SetLink(context->Unit()->GetNode());
    co_await WaitTween(context, tween);
}

engine::Routine WeaponAttackMotion::MoveTowards(Context context, glm::vec3 worldPos,
                                                std::optional<float> speedOverride) {
    co_await MoveTowards(context, worldPos, context->Config().MoveEase, speedOverride);
}

engine::Routine WeaponAttackMotion::MoveTowards(Context context, glm::vec3 worldPos, engine::tween::Ease ease,
                                                std::optional<float> speedOverride) {
    // An override replaces the stat speed, but one of 0.01 or less falls back to the default,
    // which keeps the division below finite.
    float speed = speedOverride ? *speedOverride : MoveSpeed(*context);
    if (speed <= 0.01f) speed = FallbackMoveSpeed;
    engine::Node& host = context->Transform();
    const glm::vec3 from = host.WorldPosition();
    const glm::vec3 delta = worldPos - from;
    // Closer than 0.01 units counts as arrived; the host is left where it is, not snapped to
    // worldPos.
    if (glm::dot(delta, delta) < SameSpotSquared) co_return;
    auto tween = engine::tween::Move(host, worldPos, glm::length(delta) / speed);
    tween.SetEase(ease);
    co_await BindAndWait(context, tween);
}

engine::Routine WeaponAttackMotion::CoMoveAndLocalRotate(Context context, glm::vec3 worldPos, glm::vec3 localEuler,
                                                         float duration, engine::tween::Ease ease) {
    if (duration <= ShortestStep) duration = ShortStepFallback;
    engine::Node& host = context->Transform();
    const glm::vec3 p = context->Config().SwingPivotLocalOffset;
    // Without a pivot, position and rotation can run as two independent tweens side by side.
    if (glm::dot(p, p) < NoPivotSquared) {
        auto sequence = engine::tween::Sequence();
        sequence.Join(engine::tween::Move(host, worldPos, duration).SetEase(ease));
        sequence.Join(
            engine::tween::RotateQuaternion(host, engine::Node::EulerToQuat(localEuler), duration).SetEase(ease));
        // The host is the target, the same key that PrepareMeleeMotion passes to Kill.
        sequence.SetTarget(&host);
        co_await BindAndWait(context, sequence);
        co_return;
    }
    const glm::quat startLocal = host.LocalRotation();
    const glm::quat endLocal = engine::Node::EulerToQuat(localEuler);
    // The pivot travels in a straight line between its two world positions while the rotation is
    // interpolated, and the node's position follows from both. Tweening the node's position and
    // rotation separately would make the pivot wander off that line.
    const glm::vec3 startPivot = host.TransformPoint(p);
    // worldPos is where the node itself ends, so the pivot's end point is worked out from the
    // final pose.
    const glm::vec3 endPivot = EvaluateWorldPivot(host, worldPos, endLocal, p);
    engine::Ref<engine::Node> hostRef(host);
    auto tween = engine::tween::To([] { return 0.0f; },
                                   [hostRef, p, startLocal, endLocal, startPivot, endPivot](float v) {
                                       if (!hostRef) return;
                                       // Clamped so that an ease that overshoots cannot push the
                                       // pose past its start or end.
                                       const float f = Clamp01(v);
                                       ApplyPivotPose(*hostRef, p, startPivot + (endPivot - startPivot) * f,
                                                      glm::slerp(startLocal, endLocal, f));
                                   },
                                   1.0f, duration);
    tween.SetEase(ease).SetTarget(&host);
    co_await BindAndWait(context, tween);
    // Sets the exact end pose once the wait is over, whatever value the last tween step delivered.
    if (hostRef) ApplyPivotPose(*hostRef, p, endPivot, endLocal);
}

engine::Routine WeaponAttackMotion::CoReturnToIdle(Context context, glm::vec3 idleWorldPos, float duration,
                                                   engine::tween::Ease ease) {
    co_await CoMoveAndLocalRotate(context, idleWorldPos, glm::vec3(0), duration, ease);
}

engine::Routine WeaponAttackMotion::RotateTowards(Context context, glm::quat worldRotation, float duration,
                                                  engine::tween::Ease ease) {
    engine::Node& host = context->Transform();
    const glm::quat now = host.WorldRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot above
    // 0.999999 means less than about 0.16 degrees is left, which is set at once; a quarter turn
    // has a dot near 0.707 and is tweened. The min keeps rounding from handing acos a value above
    // 1.
    const float dot = std::abs(glm::dot(now, worldRotation));
    if (duration <= 0 || dot > 0.999999f || glm::degrees(2 * std::acos(std::min(dot, 1.0f))) < 0.1f) {
        host.SetWorldRotation(worldRotation);
        co_return;
    }
    engine::Ref<engine::Node> hostRef(host);
    // The start value is read through the Ref too, with the identity rotation standing in if the
    // host is gone.
    auto tween = engine::tween::To([hostRef] { return hostRef ? hostRef->WorldRotation() : glm::quat(1, 0, 0, 0); },
                                   [hostRef](glm::quat q) {
                                       if (hostRef) hostRef->SetWorldRotation(q);
                                   },
                                   worldRotation, duration);
    tween.SetEase(ease).SetTarget(&host);
    co_await BindAndWait(context, tween);
}

engine::Routine WeaponAttackMotion::CoFlyMoveAndRotate(Context context, glm::vec3 worldPos, glm::quat worldRotation,
                                                       float duration, engine::tween::Ease ease) {
    if (duration <= ShortestStep) duration = ShortStepFallback;
    engine::Node& host = context->Transform();
    engine::Ref<engine::Node> hostRef(host);
    auto sequence = engine::tween::Sequence();
    // Moves the node's origin and takes a world rotation; unlike CoMoveAndLocalRotate it pays no
    // attention to the swing pivot.
    sequence.Join(engine::tween::Move(host, worldPos, duration).SetEase(ease));
    sequence.Join(engine::tween::To([hostRef] { return hostRef ? hostRef->WorldRotation() : glm::quat(1, 0, 0, 0); },
                                    [hostRef](glm::quat q) {
                                        if (hostRef) hostRef->SetWorldRotation(q);
                                    },
                                    worldRotation, duration)
                      .SetEase(ease));
    sequence.SetTarget(&host);
    co_await BindAndWait(context, sequence);
}

engine::Routine WeaponAttackMotion::CoLocalRotate(Context context, glm::vec3 localEuler, float duration,
                                                  engine::tween::Ease ease) {
    engine::Node& host = context->Transform();
    const glm::vec3 p = context->Config().SwingPivotLocalOffset;
    const glm::quat end = engine::Node::EulerToQuat(localEuler);
    // With no pivot the node turns about its own origin and its position is left alone.
    if (glm::dot(p, p) < NoPivotSquared) {
        if (duration <= 0) {
            host.SetLocalRotation(end);
            co_return;
        }
        auto tween = engine::tween::RotateQuaternion(host, end, duration);
        tween.SetEase(ease);
        co_await WaitTween(context, tween);
        co_return;
    }
    // The pivot's present world position is the point that has to stay still during the swing.
    const glm::vec3 pivot = host.TransformPoint(p);
    if (duration <= 0) {
        ApplyPivotPose(host, p, pivot, end);
        co_return;
    }
    // Finds the node position that keeps the pivot in place at the end rotation.
    // CoMoveAndLocalRotate then gets equal start and end pivots, so the weapon circles that point
    // instead of travelling.
    const glm::vec3 position = EvaluatePositionForPivot(host, pivot, end, p);
    co_await CoMoveAndLocalRotate(context, position, localEuler, duration, ease);
}

// ---- pivot poses

glm::vec3 WeaponAttackMotion::EvaluateWorldPivot(engine::Node& t, glm::vec3 worldPos, glm::quat localRot,
                                                 glm::vec3 localPivot) {
    // Poses the node, reads the point and puts the old pose back, so that parent transforms and
    // scale are included. There is no wait in between, so no frame passes with the trial pose.
    const glm::vec3 savedPosition = t.WorldPosition();
    const glm::quat savedRotation = t.LocalRotation();
    t.SetWorldPosition(worldPos);
    t.SetLocalRotation(localRot);
    const glm::vec3 pivot = t.TransformPoint(localPivot);
    t.SetLocalRotation(savedRotation);
    t.SetWorldPosition(savedPosition);
    return pivot;
}

glm::vec3 WeaponAttackMotion::EvaluatePositionForPivot(engine::Node& t, glm::vec3 worldPivot, glm::quat localRot,
                                                       glm::vec3 localPivot) {
    // The inverse question to EvaluateWorldPivot: where the node must be for its pivot to land on
    // worldPivot. It uses the same trial pose and restores it afterwards.
    const glm::vec3 savedPosition = t.WorldPosition();
    const glm::quat savedRotation = t.LocalRotation();
    t.SetLocalRotation(localRot);
    t.SetWorldPosition(t.WorldPosition() + (worldPivot - t.TransformPoint(localPivot)));
    const glm::vec3 position = t.WorldPosition();
    t.SetLocalRotation(savedRotation);
    t.SetWorldPosition(savedPosition);
    return position;
}

void WeaponAttackMotion::ApplyPivotPose(engine::Node& t, glm::vec3 localPivot, glm::vec3 worldPivot,
                                        glm::quat localRot) {
    // Rotation first, because it moves the pivot; the remaining error is then removed by shifting
    // the node. If the turned pivot lies at (1, 0) and should be at (0, 2), the node moves by (-1,
    // 2).
    t.SetLocalRotation(localRot);
    t.SetWorldPosition(t.WorldPosition() + (worldPivot - t.TransformPoint(localPivot)));
}

} // namespace marlow
