// A unit that stands on the map and fights: the hero, the heroes of rivals, enemies, bosses and rescued survivors.
// It takes its base stats from its unit definition scaled by a multiplier, counts its carried weapons in its combat
// power, and shows two small map effects (resting and a battle shield).
#pragma once

#include <glm/vec3.hpp>
#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/units/unit_base.h"
#include "engine/core/routine.h"

namespace engine {
class Node;
class RigPlayer;
class RigDefinition;
} // namespace engine

namespace marlow {

struct AgentConfig;
class Weapon;
class GroupUnit;
class EquipmentWeaponBehaviour;
class BattleInstance;
struct EquipmentWeaponLoadout;

class Agent : public UnitBase {
public:
    Agent();
    ~Agent() override;

    // ---- set per template
    std::shared_ptr<const AgentConfig> agentConfig;
    // A rival whose leader lacks it never chases the player.
    bool SmartAgent = false;
    engine::Ref<engine::Node> WeaponContainer;
    // In order of adding; a weapon is listed at most once.
    std::vector<engine::Ref<Weapon>> ListWeapons;
    float weaponFanRadius = 0.35f;
    float weaponFanAngleDegrees = 180;
    float weaponHoverAmplitude = 0.06f;
    // Seconds of one hover half-cycle (up or down).
    float weaponHoverHalfCycleDuration = 0.85f;
    // Seconds before the hover begins, per weapon index.
    float weaponHoverStagger = 0.12f;
    // The figure; found among the children (inactive ones too) when unset.
    engine::Ref<engine::RigPlayer> skeletonAnimation;
    std::string animIdle = "Idle";
    std::string animRun = "Run";
    std::string animAttack = "Attack_3";
    std::string animHit = "Hit";
    // Shown while the squad rests in a heal room.
    engine::Ref<engine::Node> restHealVisual;
    // Shown while the agent holds a battle shield.
    engine::Ref<engine::Node> battleShieldFx;

    // ---- life and stats
    void Init(float multipleStat) override;
    // Scales the base and current Health and Damage; nothing for a factor <= 0 or about 1.
    void MultiplyCombatStats(float factor);
    // The agent's own power plus that of every carried weapon.
    float GetCombatPower() override;

    // ---- carried weapons
    const std::vector<engine::Ref<Weapon>>& GetListWeapons() const { return ListWeapons; }
    // Parents the weapon to the container, gives it the run's buffs and lays every weapon out again; a weapon
    // already carried changes nothing.
    void AddWeapon(Weapon& weapon);
    // Every carried weapon, and whatever else hangs in the container, goes back to its pool.
    void ClearWeapons();
    // A talent or gear buff for the weapons of one inventory id (the gear weapon is offered it first).
    void BuffWeaponByInventoryId(const std::string& weaponInventoryId, StatType statType, float value);
    void BuffAllWeapons(StatType statType, float value);
    // The run's power-ups and the gear's weapon modifiers on one weapon; nothing without a squad owner.
    void ApplyRoguelikeBuffToWeapon(Weapon& weapon);
    // The default fan: an arc over the container, the first weapon at its right end.
    virtual void LayoutWeaponsInFan();
    virtual glm::vec3 GetWeaponRestLocalPosition(int index, int totalCount);
    void PlaceWeaponAtRest(Weapon& weapon, glm::vec3 restLocal, int index);
    // Back at its remembered rest place (or its place in the fan) with its hover running again.
    void RestartWeaponHover(Weapon& weapon);
    void SyncWeaponSortingToOwner(Weapon& weapon);
    // The figure's renderer, else the front-most renderer under the agent that is not a weapon's.
    engine::Component* GetVisualRenderer();

    // ---- the gear weapon
    // Takes the behaviour, unbinding any other first.
    void BindEquipmentWeapon(std::shared_ptr<EquipmentWeaponBehaviour> behaviour);
    // Keeps the bound gear weapon when its loadout is the same; otherwise disposes it and creates one for the
    // loadout (none for an empty loadout: the agent then attacks the plain way).
    void BindEquipmentWeapon(const EquipmentWeaponLoadout& loadout);
    EquipmentWeaponBehaviour* EquipmentWeapon() const { return _equipmentWeapon.get(); }
    void UnbindEquipmentWeapon();
    // The bound gear weapon's proxy, which attacks in the agent's own turn; null without one.
    Weapon* EquipmentWeaponProxy() const;
    bool HasEquipmentWeaponSkill() const { return EquipmentWeaponProxy() != nullptr; }
    void RefreshEquipmentWeaponRoguelike();
    // The gear weapon's attack at once; false when the agent has none.
    bool TryExecuteEquipmentWeaponAttack(BattleInstance& battle);
    // The gear weapon's stepped attack; onShotFired runs before each shot.
    engine::Routine CoExecuteEquipmentWeaponAttack(BattleInstance* battle, std::function<void()> onShotFired);

    // ---- the figure's animation (all on the player's one track)
    void StartAnimAttack();
    // Seconds left of the attack animation now playing; 0 when another plays.
    float GetAttackAnimRemainingTime();
    void NotifyTurnActionVisualFinished();
    void PlayHitThenIdle();
    void ConfigureSpineAnimSet(const std::string& idle, const std::string& run, const std::string& hit,
                               const std::string& attack);
    void TryPlaySpineLoop(const std::string& name);
    // Logs an error when the figure has no such animation.
    void TryPlaySpineOnce(const std::string& name);
    bool SpineAnimationNameExists(const std::string& name);
    bool HasValidSpine();
    void EnsureSpineAnimationResolved();
    const engine::RigDefinition* SpineSkeletonData();
    void ApplyHeroSkin(const std::string& skinName, const std::string& weaponSkin);
    // The active theme's enemy skin, when it names one.
    void TryApplyEnvironmentThemeSpineSkin();

    // ---- walking on the map
    void NotifyExploreMoveBegin(glm::vec3 targetPos);
    void NotifyExploreMoveEnd();
    void ForceMapLocomotionIdle();
    void RefreshExploreLocomotion();
    bool IsMapExploreMoving() const { return !_inBattlePresentation && _mapMoveDepth > 0; }
    bool IsInBattlePresentation() const { return _inBattlePresentation; }

    // ---- battle
    void OnBeginBattle(marlow::TeamID battleSide) override;
    void OnEndBattle() override;
    void OnBattlePresentationChanged(bool inBattle) override;
    void SetMapGameplayVisualVisible(bool visible) override;
    // Weapons hidden during an elevator ride stay hidden while the agent is.
    void SetWeaponsHiddenInElevator(bool hidden);

    // ---- map effects
    void SetRestHealVisualActive(bool active);
    // Shows the shield effect exactly while the stats hold a battle shield.
    void RefreshBattleShieldFx();
    // The player whose squad the agent leads (a squad of the run's players).
    void SetPlayerInstanceOwner(GroupUnit* owner);
    GroupUnit* PlayerInstanceOwner() const { return playerInstanceOwner.Get(); }

    void OnDespawn() override;

protected:
    tsl::ordered_map<Weapon*, glm::vec3> _weaponRestLocal;
    bool _inBattlePresentation = false;
    // Map moves in progress (nested begin and end notifications).
    int _mapMoveDepth = 0;
    engine::Ref<GroupUnit> playerInstanceOwner;
    bool _attackTurnVisualActive = false;
    std::shared_ptr<EquipmentWeaponBehaviour> _equipmentWeapon;
    bool _weaponsHiddenInElevator = false;

    void HandleDamageVisual(float damageAmount);
    bool IsAlive() const { return Stats && !Stats->isDead; }
    // Ends the weapon's hover and puts its pivot back in its place.
    static void StopWeaponHover(Weapon& weapon);
};

} // namespace marlow
