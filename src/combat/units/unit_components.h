// Parts that attach to a unit and run on the owner's tick calls: the tick-driven attack cycle with its shooting
// variants, and the movement part. Units are never ticked, so in the game these parts are created, initialised and
// removed but never advance; battles act through the turn actions instead. A unit that is ticked behaves as here.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "foundation/core/object_on_tick.h"
#include "foundation/sound/sound_ids.h"

namespace engine {
class Node;
}

namespace marlow {

class UnitBase;
class CombatStats;

// A part bound to a unit.
class UnitComponent : public ObjectComponent {
public:
    // The unit on the same object when unset.
    engine::Ref<UnitBase> Unit;
    // Not used.
    float DelayTime = 0;

    UnitBase* Target() const;
    CombatStats* Stats() const;
    glm::vec3 TargetPos() const;

protected:
    void Awake() override;
};

class Unit_Action : public UnitComponent {
public:
    enum class ActionState : int32_t { Idle = 0, DelayAttack = 1, Performing = 2 };

    // Clip paths; one is picked when the action fires, none is played.
    std::vector<std::string> actionSoundList;
    engine::Event<> OnActionTriggered;
    // Wind-up between the start of an action and its effect.
    float DelayAttackTime = 0;
    // Seconds until the next action may start.
    float tickCooldown = 0;
    ActionState currentState = ActionState::Idle;
    // Seconds left in the current state.
    float stateTimer = 0;

    // 1 / SpeedAttack; infinite without the stat.
    float Cooldown() const;
    // RangeAttack + 0.1.
    float RangeAttack() const;

    void Init() override;
    void OnTick(float tickTime) override;
    void ResetCooldown() { tickCooldown = Cooldown(); }

    virtual void UpdateIdleState(float tickTime);
    virtual void UpdateDelayAttackState(float tickTime);
    virtual void UpdatePerformingState(float tickTime);
    virtual void StartAction();
    virtual void EnterPerformingState();
    virtual void PerformAction() {}
    virtual float GetPerformDuration() { return 0; }
    // A valid target within range.
    virtual bool CanAction();
    virtual void DoneAction() {}

    // The clip picked last; empty without clips.
    const std::string& LastPickedSound() const { return lastPickedSound_; }

protected:
    void PickSoundClip();

private:
    std::string lastPickedSound_;
};

class Unit_ShootBase : public Unit_Action {
public:
    // Where projectiles and the muzzle flash start.
    engine::Ref<engine::Node> firePoint;
    // Turned towards the target when aiming.
    engine::Ref<engine::Node> AimObject;
    // Template paths.
    std::string bulletPrefab;
    std::string MuzzleFlashEffectPrefab;
    glm::vec3 DirFirePoint{0};

    void Init() override;
    void StartAction() override;
    // Keeps the last direction when the target stands on the aim origin.
    glm::vec3 GetAimedDirection();
    glm::vec3 GetSpawnPosition() const;
    static glm::quat GetRotationFromDirection(glm::vec3 direction);
    // The projectile's node, or null without a valid target; damage defaults to the unit's Damage.
    engine::Node* SpawnProjectile(glm::vec3 position, const float* customDamage = nullptr);
    // Under the fire point, back to its pool after the seconds.
    engine::Node* SpawnMuzzleFlashEffect(float duration);
    void SetBulletPrefab(std::string prefab) { _bulletShoot = std::move(prefab); }

protected:
    std::string _bulletShoot;
};

class Unit_ShootSimple : public Unit_ShootBase {
public:
    SoundFXID soundOnShoot = SoundFXID::NONE;
    void PerformAction() override;
};

class Unit_Move : public UnitComponent {
public:
    // Distance at which a move counts as arrived.
    float RangeStop = 0;
    glm::vec3 DestinationPos{0};
    // Not used.
    float AvoidanceWeight = 1;
    bool showDebugGizmos = false;
    // Not used.
    glm::vec3 VelocityTarget{0};
    engine::Ref<engine::Node> UnitTransform;

    float moveSpeed() const;
    void Init() override;
    // Moves nothing itself.
    void OnTick(float tickTime) override { TickTime = tickTime; }
    bool CanMove() const;
};

} // namespace marlow
