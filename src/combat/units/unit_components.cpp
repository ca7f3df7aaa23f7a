/*
 * Drives a unit's timed attack as a small state machine and works out where its shots start, where
 * they point and where its movement stops. Each tick first runs down the cooldown, then advances
 * one state: idle, wind-up, performing and back to idle. The shooting parts plug into this cycle
 * by aiming when an action starts and spawning the projectile when it is performed. Stats come
 * from the bound unit, with a fallback value when the unit or the stat is missing.
 */
#include "combat/units/unit_components.h"

#include "combat/projectiles/projectile.h"

#include <glm/gtc/quaternion.hpp>

#include <limits>

#include "combat/units/unit_base.h"
#include "engine/anim/tween.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "foundation/sound/sound_manager.h"

namespace marlow {

namespace {
constexpr float RangeAttackReach = 0.1f;
constexpr float InstantWindUp = 1e-4f;
constexpr float WindUpShareOfCooldown = 0.95f;
constexpr float SamePointSquared = 1e-10f;
constexpr float NearZeroDistance = 1e-5f;
constexpr float MuzzleFlashSeconds = 0.5f;
// A ranged mover stops somewhere between this share of its range and the whole of it.
constexpr float LongRange = 2;
constexpr float ShortestStopShare = 0.7f;
constexpr float ShortestRange = 0.01f;
constexpr float ShortRangeStop = 0.1f;

// GetStat is not const, hence the cast; the caller chooses what a missing unit or stat counts as.
float MaxStatOf(const UnitBase* unit, StatType type, float missing) {
    if (!unit) return missing;
    Stat* stat = const_cast<UnitBase*>(unit)->GetStat(type);
    return stat ? stat->GetMaxValue() : missing;
}
} // namespace

// ---- the unit part

void UnitComponent::Awake() {
    ObjectComponent::Awake();
    if (!Unit)
        if (auto* unit = GetNode().Get<UnitBase>()) Unit = engine::Ref<UnitBase>(*unit);
}

UnitBase* UnitComponent::Target() const { return Unit ? Unit->target.Get() : nullptr; }
CombatStats* UnitComponent::Stats() const { return Unit ? Unit->Stats.get() : nullptr; }
glm::vec3 UnitComponent::TargetPos() const { return Unit ? Unit->PosTarget() : glm::vec3(0); }

// ---- the attack cycle

float Unit_Action::Cooldown() const {
    Stat* speed = Unit ? Unit->GetStat(StatType::SpeedAttack) : nullptr;
    // A SpeedAttack of 2 gives 0.5 s. Without the stat one action can still start after Init,
    // which zeroes tickCooldown, but the infinite cooldown then never runs down.
    return speed ? 1 / speed->GetMaxValue() : std::numeric_limits<float>::infinity();
}

float Unit_Action::RangeAttack() const { return MaxStatOf(Unit.Get(), StatType::RangeAttack, 0) + RangeAttackReach; }

void Unit_Action::Init() {
    UnitComponent::Init();
    tickCooldown = 0;
    currentState = ActionState::Idle;
    stateTimer = 0;
}

void Unit_Action::OnTick(float tickTime) {
    TickTime = tickTime;
    // The cooldown runs in every state, so wind-up and performing time count towards it and are
    // not added on top.
    if (tickCooldown > 0) tickCooldown -= tickTime;
    switch (currentState) {
    case ActionState::Idle:
        UpdateIdleState(tickTime);
        break;
    case ActionState::DelayAttack:
        UpdateDelayAttackState(tickTime);
        break;
    case ActionState::Performing:
        UpdatePerformingState(tickTime);
        break;
    }
}

void Unit_Action::UpdateIdleState(float /*tickTime*/) {
    if (tickCooldown <= 0 && CanAction()) StartAction();
}

bool Unit_Action::CanAction() { return Unit && Unit->ValidTarget() && Unit->DistanceToTarget() <= RangeAttack(); }

void Unit_Action::StartAction() {
    const float cooldown = Cooldown();
    tickCooldown = cooldown;
    OnActionTriggered.Raise();
    // A wind-up longer than the cooldown is cut to 95% of it: with SpeedAttack 2 the cooldown is
    // 0.5 s, so a DelayAttackTime of 0.6 becomes 0.475 s.
    const float delay = DelayAttackTime > cooldown ? cooldown * WindUpShareOfCooldown : DelayAttackTime;
    if (delay > InstantWindUp) {
        currentState = ActionState::DelayAttack;
        stateTimer = delay;
        return;
    }
    PickSoundClip();
    EnterPerformingState();
}

void Unit_Action::UpdateDelayAttackState(float tickTime) {
    stateTimer -= tickTime;
    if (stateTimer > 0) return;
    PickSoundClip();
    EnterPerformingState();
}

void Unit_Action::EnterPerformingState() {
    // State and timer are set before PerformAction, so an override that changes them has the last
    // word. A duration of 0 still holds the state until the next tick.
    currentState = ActionState::Performing;
    stateTimer = GetPerformDuration();
    PerformAction();
}

void Unit_Action::UpdatePerformingState(float tickTime) {
    stateTimer -= tickTime;
    if (stateTimer > 0) return;
    // DoneAction runs while the state is still Performing; a state it sets is overwritten by Idle.
    // The next action starts on a later tick at the earliest.
    DoneAction();
    currentState = ActionState::Idle;
}

void Unit_Action::PickSoundClip() {
    if (actionSoundList.empty()) return;
    lastPickedSound_ = actionSoundList[static_cast<size_t>(engine::Random::Range(0, int(actionSoundList.size())))];
}

// ---- shooting

void Unit_ShootBase::Init() {
    Unit_Action::Init();
    // A projectile set through SetBulletPrefab lasts until the next Init, which brings back
    // bulletPrefab.
    _bulletShoot = bulletPrefab;
    stateTimer = 0;
    tickCooldown = 0;
    currentState = ActionState::Idle;
}

void Unit_ShootBase::StartAction() {
    // Aim first: without a wind-up the base call performs the action at once, and the shot reads
    // DirFirePoint. With a wind-up the direction stays as it was here, even if the target moves
    // meanwhile.
    DirFirePoint = GetAimedDirection();
    Unit_Action::StartAction();
}

glm::vec3 Unit_ShootBase::GetAimedDirection() {
    if (!Unit) return DirFirePoint;
    const glm::vec3 origin = AimObject ? AimObject->WorldPosition() : Unit->GetNode().WorldPosition();
    const glm::vec3 delta = Unit->PosTarget() - origin;
    if (glm::dot(delta, delta) < SamePointSquared) return DirFirePoint;
    const float length = glm::length(delta);
    DirFirePoint = length <= NearZeroDistance ? glm::vec3(0) : delta / length;
    if (AimObject) AimObject->SetWorldRotation(GetRotationFromDirection(DirFirePoint));
    return DirFirePoint;
}

glm::vec3 Unit_ShootBase::GetSpawnPosition() const {
    if (firePoint) return firePoint->WorldPosition();
    return Unit ? Unit->GetNode().WorldPosition() : GetNode().WorldPosition();
}

glm::quat Unit_ShootBase::GetRotationFromDirection(glm::vec3 direction) {
    if (glm::dot(direction, direction) <= 0) return glm::quat(1, 0, 0, 0);
    return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
}

engine::Node* Unit_ShootBase::SpawnProjectile(glm::vec3 position, const float* customDamage) {
    if (!Unit) return nullptr;
    // UnitBase::FindTarget returns the current target, so this finds a new one only where a unit
    // type overrides it.
    if (!Unit->ValidTarget()) Unit->target = engine::Ref<UnitBase>(Unit->FindTarget());
    if (!Unit->ValidTarget() || _bulletShoot.empty()) return nullptr;
    engine::Node* projectile = Spawn(_bulletShoot, position, GetRotationFromDirection(DirFirePoint));
    if (!projectile) return nullptr;
    SpawnMuzzleFlashEffect(MuzzleFlashSeconds);
    const float speed = MaxStatOf(Unit.Get(), StatType::SpeedBullet, 0);
    const float damage = customDamage ? *customDamage : MaxStatOf(Unit.Get(), StatType::Damage, 0);
    if (auto* shot = projectile->Get<Projectile>()) shot->SetData(damage, speed, Unit->target.Get());
    return projectile;
}

engine::Node* Unit_ShootBase::SpawnMuzzleFlashEffect(float duration) {
    if (MuzzleFlashEffectPrefab.empty() || !firePoint) return nullptr;
    engine::Node* flash = Spawn(MuzzleFlashEffectPrefab, firePoint->WorldPosition(), firePoint.Get());
    if (!flash) return nullptr;
    flash->SetLocalPosition(glm::vec3(0));
    flash->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // On frame time, as a flash should.
    engine::tween::DelayedCall(duration, [flash = engine::Ref<engine::Node>(*flash)] {
        // The flash may be gone before the delay ends; the captured reference is checked for that.
        if (flash) Despawn(flash.Get());
    }).RealTime();
    return flash;
}

void Unit_ShootSimple::PerformAction() {
    if (soundOnShoot != SoundFXID::NONE)
        if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(soundOnShoot);
    SpawnProjectile(GetSpawnPosition());
}

// ---- movement

float Unit_Move::moveSpeed() const { return MaxStatOf(Unit.Get(), StatType::MoveSpeed, 0); }

void Unit_Move::Init() {
    UnitComponent::Init();
    float r = MaxStatOf(Unit.Get(), StatType::RangeAttack, 0);
    // A range of 5 stops between 3.5 and 5, a range of 2 exactly at 2, a range of 0 at 0.1. The
    // stop stays within RangeAttack(), which adds 0.1 to the stat.
    if (r > LongRange) r = engine::Random::Range(ShortestStopShare * r, r);
    RangeStop = r <= ShortestRange ? ShortRangeStop : r;
    UnitTransform = Unit ? engine::Ref<engine::Node>(Unit->GetNode()) : engine::Ref<engine::Node>();
}

bool Unit_Move::CanMove() const {
    if (!UnitTransform) return false;
    const glm::vec3 delta = DestinationPos - UnitTransform->WorldPosition();
    return glm::dot(delta, delta) > RangeStop * RangeStop;
}

} // namespace marlow
