/*
 * Runs a melee turn as a coroutine: aim, walk up, wait out the wind-up, strike, turn back, walk
 * home. Action_MoveMelee::PerformAction sets the order and borrows its steps from
 * Action_MeleeBase, which turns and moves the unit's node and picks the path the damage takes.
 * Time passes at the waits, so the target is tested again after the aim and after the wind-up.
 * Tweens are registered with the action's token, so that cancelling the turn reaches them.
 */
#include "combat/units/action_move_melee.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

#include "combat/units/agent.h"
#include "combat/units/unit_base.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
constexpr float FallbackMoveSpeed = 4;
constexpr float MinMoveSpeed = 0.01f;
// Compared with a squared distance, so a unit within 0.01 world units counts as arrived.
constexpr float ArrivedDistanceSquared = 1e-4f;
constexpr float SamePlaceSquared = 1e-4f;
constexpr float NearZeroDistance = 1e-5f;
constexpr float MinAimLengthSquared = 1e-8f;
constexpr float SameRotationDegrees = 0.1f;
// The dot of two rotations is the cosine of half the angle between them, so 0.999999 is a turn of
// about 0.16 degrees.
constexpr float SameRotationDot = 0.999999f;

bool IsDead(const UnitBase* unit) { return !unit || unit->IsRemove(); }

// Puts the node back as the turn found it, however the turn ends.
struct RestoreOnExit {
    engine::Ref<UnitBase> unit;
    glm::quat rotation;
    bool canMove;
    // Runs at a normal end and also when the coroutine's frame is destroyed midway; the unit may
    // be gone by then, hence the test.
    ~RestoreOnExit() {
        if (!unit) return;
        unit->GetNode().SetWorldRotation(rotation);
        unit->CanMove = canMove;
    }
};
} // namespace

// ---- shared melee steps

void Action_MeleeBase::PlayAttackSoundIfConfigured() const {
    PlaySoundFxIfConfigured(AttackSoundOr(fallbackAttackSound));
}

void Action_MeleeBase::ExecuteTurnDamage() {
    if (TryExecuteWeaponTurnDamage()) return;
    if (auto* agent = dynamic_cast<Agent*>(unit.Get())) {
        // Outside a battle the gear attack is skipped and the direct hit below is used.
        if (BattleInstance* battle = FindUnitBattle(); battle && agent->TryExecuteEquipmentWeaponAttack(*battle))
            return;
    }
    ExecuteDirectHit();
}

// Overwrites CanMove, so a caller that wants the old value back must save it first. Killing the
// tweens keeps an earlier move from pulling the node against the walk.
void Action_MeleeBase::PrepareMeleeMotion() {
    if (!unit) return;
    unit->CanMove = false;
    engine::tween::Kill(&unit->GetNode());
}

engine::Routine Action_MeleeBase::CoAimTowardsTarget() {
    if (!unit || !currentTarget) co_return;
    glm::vec3 direction = currentTarget->GetNode().WorldPosition() - unit->GetNode().WorldPosition();
    direction.z = 0;
    co_await CoTurnRightAxisTowards(engine::Ref<engine::Node>(unit->GetNode()), direction, aimAlignDuration);
}

engine::Routine Action_MeleeBase::CoRestoreRotation(glm::quat targetWorldRotation) {
    if (!unit) co_return;
    co_await CoRotateTo(engine::Ref<engine::Node>(unit->GetNode()), targetWorldRotation, restoreRotationDuration);
}

engine::Routine Action_MeleeBase::MoveTransformTowards(glm::vec3 worldPos, std::optional<float> speedOverride) {
    if (!unit) co_return;
    float speed = speedOverride ? *speedOverride : unit->GetMaxStat(StatType::MoveSpeed);
    // Catches a zero or negative override too, so the division below gives a finite duration: 2
    // units at the fallback speed take 0.5 seconds.
    if (speed <= MinMoveSpeed) speed = FallbackMoveSpeed;
    engine::Node& node = unit->GetNode();
    const glm::vec3 delta = worldPos - node.WorldPosition();
    if (glm::dot(delta, delta) < ArrivedDistanceSquared) co_return;
    // The tween targets and dies with the unit's node.
    auto move = engine::tween::Move(node, worldPos, glm::length(delta) / speed).SetEase(moveEase);
    ActionToken()->Register(move);
    co_await move;
}

engine::Routine Action_MeleeBase::RotateTransformTowards(glm::quat worldRotation, float duration,
                                                         engine::tween::Ease ease) {
    if (!unit) co_return;
    engine::Node& node = unit->GetNode();
    // A quaternion and its negative are the same rotation, so the sign is dropped. The cap at 1
    // below keeps a rounding excess from turning acos into NaN.
    const float dot = std::fabs(glm::dot(node.WorldRotation(), worldRotation));
    const float degrees = glm::degrees(2 * std::acos(std::min(dot, 1.0f)));
    if (dot > SameRotationDot || degrees < SameRotationDegrees || duration <= 0) {
        node.SetWorldRotation(worldRotation);
        co_return;
    }
    // The tween turns the local rotation: the world rotation wanted, seen from the parent.
    const engine::Node* parent = node.Parent();
    const glm::quat local = parent ? glm::inverse(parent->WorldRotation()) * worldRotation : worldRotation;
    auto turn = engine::tween::RotateQuaternion(node, local, duration).SetEase(ease);
    ActionToken()->Register(turn);
    co_await turn;
}

glm::quat Action_MeleeBase::GetBladeAimRotation(glm::vec3 aimDirection) const {
    if (!unit) return glm::quat(1, 0, 0, 0);
    const engine::Node& node = unit->GetNode();
    if (glm::dot(aimDirection, aimDirection) < MinAimLengthSquared) return node.WorldRotation();
    // The shortest turn that carries the right axis onto the aim, applied in world space on top of
    // the current rotation. Facing (1, 0, 0) with an aim of (0, 2, 0) gives a quarter turn about
    // z.
    return glm::rotation(node.Right(), glm::normalize(aimDirection)) * node.WorldRotation();
}

// ---- walk up, strike, walk back

glm::vec3 Action_MoveMelee::GetApproachPosition() const {
    const glm::vec3 targetPos = currentTarget->GetNode().WorldPosition();
    glm::vec3 d = unit->GetNode().WorldPosition() - targetPos;
    // Two units on the same spot give no direction, so the unit's forward axis stands in for it.
    if (glm::dot(d, d) < SamePlaceSquared) d = unit->GetNode().Forward();
    const float length = glm::length(d);
    if (length <= NearZeroDistance) return targetPos;
    // Measured from the target's centre: two bodies of radius 0.27 with the default spacing end up
    // 0.56 apart.
    return targetPos + (d / length) * (currentTarget->Radius + unit->Radius + extraSpacing);
}

engine::Routine Action_MoveMelee::PerformAction() {
    if (!unit || !currentTarget) co_return;
    engine::Node& node = unit->GetNode();
    const glm::vec3 home = node.WorldPosition();
    // Must come before PrepareMeleeMotion, which clears CanMove, and before the aim, which changes
    // the rotation.
    RestoreOnExit restore{unit, node.WorldRotation(), unit->CanMove};
    PrepareMeleeMotion();
    co_await CoAimTowardsTarget();
    if (currentTarget) co_await MoveTransformTowards(GetApproachPosition());
    auto* agent = dynamic_cast<Agent*>(unit.Get());
    if (agent) agent->StartAnimAttack();
    co_await engine::GameSeconds(delayAttack);
    // The target may have been removed during the wind-up. Then there is no sound, effect or
    // damage, but the unit still turns and walks back.
    if (!IsDead(currentTarget.Get())) {
        PlayAttackSoundIfConfigured();
        PlayAttackFX(currentTarget->PosCenter(), glm::vec3(0));
        ExecuteTurnDamage();
    }
    if (waitAttackAnimEnd && agent)
        if (const float remaining = agent->GetAttackAnimRemainingTime(); remaining > 0)
            co_await engine::GameSeconds(remaining);
    co_await CoRestoreRotation(restore.rotation);
    co_await MoveTransformTowards(home);
}

} // namespace marlow
