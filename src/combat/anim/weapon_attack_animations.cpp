/*
 * Plays one weapon turn as a routine: bring the weapon into position, wait for the attack delay,
 * strike, and go back. The factory picks the animation by type, and the movement itself comes from
 * WeaponAttackMotion. What belongs to the turn lives in the shared context. The target may
 * disappear during any wait, so it is tested again after waits and before it is used.
 */
#include "combat/anim/weapon_attack_animations.h"

#include <algorithm>

#include "combat/anim/weapon_attack_motion.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/skills/weapon_attack_executor.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
using Motion = WeaponAttackMotion;
using ContextPtr = std::shared_ptr<WeaponAttackAnimationContext>;

// The least time in game seconds for a swing phase, so that a zero or tiny duration in the asset
// still shows a movement.
constexpr float ShortestSwing = 0.04f;
constexpr float NoExtraDrop = 0.001f;
// Below this length a vector has no usable direction and is not normalized.
constexpr float NearZeroLength = 1e-5f;

// A unit without stats counts as not alive.
bool Alive(const UnitBase* unit) { return unit && unit->Stats && !unit->Stats->isDead; }

// The weapon is itself the unit that is looked up. Null comes back without a manager or a weapon.
BattleInstance* BattleOf(Weapon* weapon) {
    auto* manager = BattleTurnBaseManager::Instance();
    return manager && weapon ? manager->FindBattleOfUnit(weapon) : nullptr;
}

// Gives back what an animation changed, however its routine ends (normally, on a failure, or disposed early).
struct RestoreOnExit {
    // Position is not among the restored things; the animations move the weapon back themselves as
    // their last steps.
    engine::Ref<UnitBase> unit;
    // An empty optional means that this value is left alone on exit.
    std::optional<glm::quat> rotation;
    std::optional<bool> canMove;
    // A plain pointer is enough: the routine's context parameter is destroyed after its local
    // variables, so the context still exists when the destructor runs.
    const WeaponAttackAnimationContext* trailOwner = nullptr;
    ~RestoreOnExit() {
        // Done before the unit is tested, so the trail goes off even when the unit is gone.
        if (trailOwner) trailOwner->SetOverheadSwingTrailActive(false);
        if (!unit) return;
        if (rotation) unit->GetNode().SetWorldRotation(*rotation);
        if (canMove) unit->CanMove = *canMove;
    }
};

// The hit of a melee strike: sound, effect at the target's centre, damage.
void StrikeTarget(const WeaponAttackAnimationContext& context) {
    // Target is dereferenced below without a test, so callers check it first. Damage comes last,
    // after the effect has read the target's position.
    context.PlayAttackSound();
    context.PlayAttackFx(context.Target()->PosCenter(), glm::vec3(0));
    context.ExecuteTurnDamage();
}
} // namespace

// ---- shot

void WeaponAttackAnimation_Shoot::PlayShotVisuals(const WeaponAttackAnimationContext& context) {
    // A weapon without a fire point shoots from its own node. The effect flies along the node's
    // right-hand axis, so it follows the aimed rotation.
    engine::Node& origin = context.Config().FirePoint ? *context.Config().FirePoint : context.Transform();
    context.PlayAttackSound();
    context.PlayAttackFx(origin.WorldPosition(), origin.Right());
    context.PlayWeaponRecoil();
}

engine::Routine WeaponAttackAnimation_Shoot::Play(ContextPtr context) const {
    const engine::Ref<UnitBase> unit = context->Unit();
    const engine::Ref<UnitBase> target = context->Target();
    if (!unit || !target || target->IsRemove()) co_return;
    glm::vec3 aim = target->PosCenter() - context->Transform().WorldPosition();
    // Aiming stays in the x-y plane: an offset of (3, 4, 2) becomes (3, 4, 0) and then the
    // direction (0.6, 0.8, 0).
    aim.z = 0;
    // Normalizing a zero vector would give NaN, so a target right on top of the weapon yields a
    // zero direction.
    aim = glm::length(aim) <= NearZeroLength ? glm::vec3(0) : glm::normalize(aim);
    // The rotation is saved before aiming changes it. A shot does not save CanMove, so that flag
    // is not written on exit.
    RestoreOnExit restore{unit, unit->GetNode().WorldRotation()};
    if (context->Config().CanAim) co_await Motion::CoAimTowardsDirection(context, aim);
    co_await context->WaitDelayAttack();
    // A unit that is not a weapon gives null here. No battle is found then, the shot is skipped,
    // and the rotation is still restored.
    auto* weapon = dynamic_cast<Weapon*>(unit.Get());
    if (BattleInstance* battle = BattleOf(weapon)) {
        const bool suppress = battle->SuppressCritAndDoubleHit;
        // The executor runs the shot and gets the visuals as a callback, unlike the melee
        // animations, which call ExecuteTurnDamage. The callback captures the shared pointer by
        // value, so the context lives as long as the callback does.
        co_await WeaponAttackExecutor::CoExecute(
            engine::Ref<Weapon>(*weapon), battle, suppress, suppress, [context] { PlayShotVisuals(*context); },
            WeaponAttackExecutor::CreateRng());
    }
    // Turns back over time. The guard afterwards sets the exact rotation, and also covers a
    // routine that is disposed before reaching this step.
    co_await Motion::CoRestoreRotation(context, *restore.rotation);
}

// ---- thrust

engine::Routine WeaponAttackAnimation_MeleeThrust::Play(ContextPtr context) const {
    const engine::Ref<UnitBase> unit = context->Unit();
    if (!unit || !context->Target()) co_return;
    const glm::vec3 savedPosition = unit->GetNode().WorldPosition();
    // Position, rotation and CanMove are all saved before the preparation and the approach, so
    // what is restored is the state from before the turn.
    RestoreOnExit restore{unit, unit->GetNode().WorldRotation(), unit->CanMove};
    Motion::PrepareMeleeMotion(*context);
    co_await Motion::CoAimTowardsTarget(context);
    if (context->Target())
        co_await Motion::MoveTowards(context, Motion::GetApproachPosition(*context, context->Config().ExtraSpacing));
    co_await context->WaitDelayAttack();
    // If the target died or vanished during the approach or the delay, the strike is dropped, but
    // the weapon still turns and moves back.
    if (Alive(context->Target().Get())) StrikeTarget(*context);
    co_await Motion::CoRestoreRotation(context, *restore.rotation);
    co_await Motion::MoveTowards(context, savedPosition);
    // Comes after the return, so the hover starts from the idle place.
    context->RestartWeaponIdleHover();
}

// ---- overhead swings

engine::Routine WeaponAttackAnimation_MeleeOverheadSwing::Play(ContextPtr context) const {
    const engine::Ref<UnitBase> unit = context->Unit();
    if (!unit || !context->Target()) co_return;
    const glm::vec3 idle = context->Transform().WorldPosition();
    // No rotation is saved here because CoReturnToIdle ends the turn's movement. The context is
    // passed so that an early end also switches the trail off.
    RestoreOnExit restore{unit, std::nullopt, unit->CanMove, context.get()};
    Motion::PrepareMeleeMotion(*context);
    // The identity rotation (w = 1), so the wind-up starts from a level weapon whatever angle it
    // had.
    context->Transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    const auto& config = context->Config();
    if (context->Target()) {
        co_await Motion::MoveTowards(context, Motion::GetInFrontOfTargetPosition(*context, idle),
                                     config.FlyToOverheadEase);
    }
    if (context->Target()) {
        co_await Motion::CoMoveAndLocalRotate(context, Motion::GetRaisedOverheadPosition(*context, idle),
                                              config.WindUpEuler, config.WindUpDuration, config.WindUpEase);
    }
    co_await context->WaitDelayAttack();
    if (Alive(context->Target().Get())) {
        context->SetOverheadSwingTrailActive(true);
        // A virtual call: the extended swing runs both of its phases here, so the trail covers
        // both and the hit lands after the second.
        co_await CoStrike(context);
        if (context->Target()) StrikeTarget(*context);
        context->SetOverheadSwingTrailActive(false);
    }
    co_await Motion::CoReturnToIdle(context, idle, config.RestoreRotationDuration, config.MoveEase);
    context->RestartWeaponIdleHover();
}

engine::Routine WeaponAttackAnimation_MeleeOverheadSwing::CoStrike(ContextPtr context) const {
    if (!context->Target()) co_return;
    const auto& config = context->Config();
    // The default 0.14 passes unchanged, while 0 is raised to 0.04.
    co_await Motion::CoMoveAndLocalRotate(context, Motion::GetStrikePosition(*context), config.StrikeEuler,
                                          std::max(config.SwingDownDuration, ShortestSwing), config.SwingDownEase);
}

engine::Routine WeaponAttackAnimation_MeleeOverheadSwingExtended::CoStrike(ContextPtr context) const {
    // The qualified name runs the base swing directly; an unqualified call would call this
    // function again without end.
    co_await WeaponAttackAnimation_MeleeOverheadSwing::CoStrike(context);
    const auto& config = context->Config();
    // Waiting for the first phase may have cost the target, so it is tested again. A drop of 0.001
    // or less skips the second phase.
    if (!context->Target() || config.StrikeExtendDownOffset <= NoExtraDrop) co_return;
    // The strike position is computed again rather than reused. With the default offset the weapon
    // ends 0.12 world units below it.
    const glm::vec3 below = Motion::GetStrikePosition(*context) - glm::vec3(0, config.StrikeExtendDownOffset, 0);
    co_await Motion::CoMoveAndLocalRotate(context, below, config.StrikeExtendEuler,
                                          std::max(config.SwingExtendDownDuration, ShortestSwing),
                                          config.SwingExtendDownEase);
}

// ---- factory

const IWeaponAttackAnimation& WeaponAttackAnimationFactory::Create(WeaponAttackAnimationType type) {
    // One shared object per type is enough, since Play is const and the turn's state is in the
    // context. The returned reference stays valid until the program ends.
    static const WeaponAttackAnimation_Shoot shoot;
    static const WeaponAttackAnimation_MeleeThrust thrust;
    static const WeaponAttackAnimation_MeleeOverheadSwing swing;
    static const WeaponAttackAnimation_MeleeOverheadSwingExtended extended;
    switch (type) {
    case WeaponAttackAnimationType::Shoot:
        return shoot;
    case WeaponAttackAnimationType::MeleeOverheadSwing:
        return swing;
    case WeaponAttackAnimationType::MeleeOverheadSwingExtended:
        return extended;
    // Covers MeleeThrust and also any value outside the enum, so a caller gets a usable animation
    // in every case.
    default:
        return thrust;
    }
}

} // namespace marlow
