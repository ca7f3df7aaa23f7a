/*
 * Runs a ranged turn as a coroutine: fix the shot direction, aim, wait out the wind-up, fire, turn
 * back. Firing takes one of three paths: a weapon unit goes through WeaponAttackExecutor, an agent
 * with a gear weapon skill through its own attack, and other units fire one plain shot. The first
 * two are handed PlayBurstShotVisuals as a callback, while the plain path plays the same visuals
 * itself and applies the damage after a short delay. Recoil is a tween with its own id, which for
 * a weapon may share a node with the idle hover.
 */
#include "combat/units/action_shoot.h"

#include <cmath>

#include "combat/battle/battle_instance.h"
#include "combat/skills/weapon_attack_executor.h"
#include "combat/units/agent.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
constexpr float NearZeroDistance = 1e-5f;
// A squared length: kicks and turns no longer than 0.0001 count as none.
constexpr float NoKickSquared = 1e-8f;

bool IsDead(const UnitBase* unit) { return !unit || unit->IsRemove(); }

// Gives the unit its starting rotation back even when the turn is cut short before
// CoRestoreRotation has run.
struct RestoreRotationOnExit {
    engine::Ref<UnitBase> unit;
    glm::quat rotation;
    ~RestoreRotationOnExit() {
        if (unit) unit->GetNode().SetWorldRotation(rotation);
    }
};
} // namespace

void Action_Shoot::PlayAttackSoundIfConfigured() const { PlaySoundFxIfConfigured(AttackSoundOr(fallbackAttackSound)); }

glm::vec3 Action_Shoot::GetSpawnPosition() const {
    return firePoint ? firePoint->WorldPosition() : GetNode().WorldPosition();
}

// Without a muzzle the shot flies along the action's own right axis.
glm::vec3 Action_Shoot::ShotEffectDirection() const { return firePoint ? firePoint->Right() : GetNode().Right(); }

engine::Node& Action_Shoot::RecoilPart() { return recoilTransform ? *recoilTransform : GetNode(); }

void Action_Shoot::KillWeaponRecoilTween(engine::Node* target) {
    // Kills by id, so that other tweens on the node, such as the hover, keep running.
    engine::tween::Kill(target ? target : &RecoilPart(), WeaponRecoilTweenId);
}

void Action_Shoot::PlayWeaponRecoilIfConfigured() {
    // Recoil is for weapon units; an agent that shoots gets none, whatever its settings.
    if (!enableWeaponRecoil || !unit || unit->UnitType != UnitType::Weapon || weaponRecoilDuration <= 0) return;
    engine::Node& part = RecoilPart();
    const bool own = &part == &GetNode();
    // A fast burst can fire again before the last recoil ends; removing it first keeps the punches
    // from piling up.
    KillWeaponRecoilTween(&part);
    // The recoil and the idle hover share the node: the kick stops the hover, its end restarts it.
    if (own) engine::tween::Kill(&part);
    const bool kick = glm::dot(weaponRecoilPosition, weaponRecoilPosition) > NoKickSquared;
    const bool turn = glm::dot(weaponRecoilRotation, weaponRecoilRotation) > NoKickSquared;
    if (!kick && !turn) return;
    // The joined punches run side by side. With the defaults the part jerks 0.08 back against its
    // right axis while it turns by -10 degrees about z, both within 0.14 seconds.
    auto recoil = engine::tween::Sequence();
    recoil.SetId(WeaponRecoilTweenId).SetTarget(&part);
    if (kick)
        recoil.Join(engine::tween::PunchPosition(part, part.Right() * weaponRecoilPosition.x, weaponRecoilDuration,
                                                 weaponRecoilVibrato, weaponRecoilElasticity));
    if (turn)
        recoil.Join(engine::tween::PunchRotation(part, weaponRecoilRotation, weaponRecoilDuration, weaponRecoilVibrato,
                                                 weaponRecoilElasticity));
    if (own)
        recoil.OnComplete([self = engine::Ref<Action_Shoot>(*this)] {
            // The action may be destroyed before the tween completes, so the callback holds a
            // reference and tests it.
            if (self) self->TryRestartWeaponHover();
        });
}

void Action_Shoot::TryRestartWeaponHover() {
    Weapon* weapon = dynamic_cast<Weapon*>(unit.Get());
    // The action's unit need not be a weapon; one on the action's own node serves as well. Without
    // both a weapon and an agent above it, nothing is restarted.
    if (!weapon) weapon = GetNode().Get<Weapon>();
    Agent* agent = weapon ? weapon->GetNode().GetInParent<Agent>(true) : GetNode().GetInParent<Agent>(true);
    if (weapon && agent) agent->RestartWeaponHover(*weapon);
}

void Action_Shoot::PlayBurstShotVisuals() {
    PlayAttackSoundIfConfigured();
    PlayAttackFX(GetSpawnPosition(), ShotEffectDirection());
    PlayWeaponRecoilIfConfigured();
}

// Has no step for an agent's gear weapon, unlike the melee version, because PerformAction sends
// such agents down their own path.
void Action_Shoot::ExecuteTurnDamage() {
    if (TryExecuteWeaponTurnDamage()) return;
    ExecuteDirectHit();
}

engine::Routine Action_Shoot::CoAimTowardsTarget() {
    co_await CoTurnRightAxisTowards(engine::Ref<engine::Node>(GetNode()), dirShoot, aimAlignDuration);
}

engine::Routine Action_Shoot::CoRestoreRotation(glm::quat targetWorldRotation) {
    if (!unit) co_return;
    co_await CoRotateTo(engine::Ref<engine::Node>(unit->GetNode()), targetWorldRotation, restoreRotationDuration);
}

engine::Routine Action_Shoot::PerformAction() {
    if (!unit || IsDead(currentTarget.Get())) co_return;
    glm::vec3 delta = currentTarget->PosCenter() - GetNode().WorldPosition();
    delta.z = 0;
    const float length = glm::length(delta);
    // A unit vector in the plane: an offset of (3, 4) becomes (0.6, 0.8). A target on the same
    // spot gives zero instead of a division by zero.
    dirShoot = length <= NearZeroDistance ? glm::vec3(0) : delta / length;
    // Taken before the aim, so that it holds the rotation from before the turn.
    RestoreRotationOnExit restore{unit, unit->GetNode().WorldRotation()};
    if (canAim) co_await CoAimTowardsTarget();
    auto* agent = dynamic_cast<Agent*>(unit.Get());
    if (agent) agent->StartAnimAttack();
    co_await engine::GameSeconds(delayAttack);

    if (auto* weapon = dynamic_cast<Weapon*>(unit.Get())) {
        if (BattleInstance* battle = FindUnitBattle()) {
            // One battle flag switches off both critical hits and double hits, so it is passed
            // twice.
            const bool suppress = battle->SuppressCritAndDoubleHit;
            co_await WeaponAttackExecutor::CoExecute(
                engine::Ref<Weapon>(*weapon), battle, suppress, suppress,
                [self = engine::Ref<Action_Shoot>(*this)] {
                    // Each call plays one shot's visuals; the action may be gone by then while the
                    // attack still runs.
                    if (self) self->PlayBurstShotVisuals();
                },
                WeaponAttackExecutor::CreateRng());
        }
    } else if (agent && agent->HasEquipmentWeaponSkill()) {
        // Without a battle nothing is fired, here as in the weapon path, and the unit just turns
        // back.
        if (BattleInstance* battle = FindUnitBattle())
            co_await agent->CoExecuteEquipmentWeaponAttack(battle, [self = engine::Ref<Action_Shoot>(*this)] {
                if (self) self->PlayBurstShotVisuals();
            });
    } else {
        PlayAttackSoundIfConfigured();
        PlayAttackFX(GetSpawnPosition(), ShotEffectDirection());
        PlayWeaponRecoilIfConfigured();
        // The effect starts first and the damage follows 0.15 seconds later, so the shot is seen
        // before it lands.
        co_await engine::GameSeconds(PlainShotHitDelay);
        ExecuteTurnDamage();
    }
    co_await CoRestoreRotation(restore.rotation);
}

} // namespace marlow
