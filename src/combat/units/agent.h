// A unit that stands on the map and fights: the hero, the heroes of rivals, enemies, bosses and rescued survivors.
// It takes its base stats from its unit definition scaled by a multiplier, counts its carried weapons in its combat
// power, and shows two small map effects (resting and a battle shield).
#pragma once

#include <glm/vec3.hpp>
#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/units/unit_base.h"

namespace engine {
class Node;
}

namespace marlow {

struct AgentConfig;
class Weapon;
class GroupUnit;
class EquipmentWeaponBehaviour;
class BattleInstance;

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
    // The skeleton component; found among the children when unset.
    engine::Ref<engine::Component> skeletonAnimation;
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

    // ---- weapons (laid out and hovered by the weapon binding)
    const std::vector<engine::Ref<Weapon>>& GetListWeapons() const { return ListWeapons; }
    virtual void LayoutWeaponsInFan();
    virtual glm::vec3 GetWeaponRestLocalPosition(Weapon& weapon);
    // The bound gear weapon's proxy, which attacks in the agent's own turn; null without one.
    Weapon* EquipmentWeaponProxy() const;
    // The gear weapon's attack in a battle without presentation; false when the agent has none.
    bool TryExecuteEquipmentWeaponAttack(BattleInstance& battle);

    // ---- battle
    void OnBeginBattle(marlow::TeamID battleSide) override;
    void OnEndBattle() override;
    void OnBattlePresentationChanged(bool inBattle) override;
    void SetMapGameplayVisualVisible(bool visible) override;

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

    void HandleDamageVisual(float damage);
};

} // namespace marlow
