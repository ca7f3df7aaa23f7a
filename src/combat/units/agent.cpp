/*
 * Sets up an agent at the start of a run and takes it down again when it despawns, so that one
 * object can be used many times. Init clears old state, loads base stats from the config by
 * UnitID, then lets UnitBase finish before it builds the health bar and hooks the stat events.
 * OnDespawn unhooks those events and drops the weapons. The battle shield's effect follows the
 * shield value through one of these events.
 */
#include "combat/units/agent.h"

#include "combat/stats/approximately.h"

#include <cmath>
#include <limits>

#include "combat/battle/group_unit.h"
#include "combat/units/agent_config.h"
#include "combat/weapons/equipment_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/scene/node.h"

namespace marlow {

Agent::Agent() = default;
Agent::~Agent() = default;

void Agent::Init(float multipleStat) {
    // A pooled agent starts clean: whatever the last run left (a side mode's immortality, a battle shield, the
    // low-health buff's bookkeeping) goes before the modifiers are reset, so nothing is removed twice.
    Stats->IsImmortal = false;
    Stats->ClearBattleShield();
    Stats->isBuffDMGBelow30HP = false;
    Stats->appliedBelow30HPDamageBuff = 0;
    ResetModifier();
    // The gear weapon is told right after the reset, since modifiers it had put on the owner went
    // with it.
    if (_equipmentWeapon) _equipmentWeapon->OnOwnerModifiersReset();
    ClearWeapons();
    agentConfig = AgentConfigExtension::GetAgentConfig(UnitID);
    // Without a config the base stats and ExpCombat stay as they were.
    if (agentConfig) {
        for (const auto& [type, value] : agentConfig->Stats) {
            // Only health and damage grow with the multiplier: at 1.5 a health of 100 becomes 150,
            // while a move speed of 4 stays 4.
            const bool scaled = type == StatType::Health || type == StatType::Damage;
            SetBaseStat(type, scaled ? value * multipleStat : value);
        }
        Stats->ResetMaxHealth();
        ExpCombat = agentConfig->Exp;
    }
    UnitBase::Init(multipleStat);
    SetUpHpbar();
    // Removing before adding keeps a second Init without a despawn from hooking the handler twice.
    Stats->OnTriggerDamage.Remove(*this, &Agent::HandleDamageVisual);
    Stats->OnTriggerDamage.Add(*this, &Agent::HandleDamageVisual);
    Stats->OnBattleShieldChanged.Remove(*this, &Agent::RefreshBattleShieldFx);
    Stats->OnBattleShieldChanged.Add(*this, &Agent::RefreshBattleShieldFx);
    // Matches the effect to the shield now; the event covers later changes.
    RefreshBattleShieldFx();
    if (UnitType == marlow::UnitType::Enemy || UnitType == marlow::UnitType::Boss) TryApplyEnvironmentThemeSpineSkin();
    if (!_inBattlePresentation && !IsMapExploreMoving()) TryPlaySpineLoop(animIdle);
}

void Agent::MultiplyCombatStats(float factor) {
    // Factors of zero or less are ignored, so this can't wipe out an agent's health or damage.
    if (factor <= 0 || combat::Approximately(factor, 1)) return;
    Stats->Health.MultiplyBaseAndCurrent(factor);
    Stats->Damage.MultiplyBaseAndCurrent(factor);
    SetUpHpbar();
}

float Agent::GetCombatPower() {
    float power = UnitBase::GetCombatPower();
    // Adds the carried weapons through the base class version, which bypasses any override in the
    // weapon's class; empty references are skipped.
    for (auto& weapon : ListWeapons)
        if (weapon) power += weapon->UnitBase::GetCombatPower();
    return power;
}

void Agent::SetRestHealVisualActive(bool active) {
    if (restHealVisual) restHealVisual->SetActive(active);
}

void Agent::RefreshBattleShieldFx() {
    if (battleShieldFx) battleShieldFx->SetActive(Stats->RuntimeCombatData.BattleShield > 0);
}

void Agent::SetPlayerInstanceOwner(GroupUnit* owner) { playerInstanceOwner = engine::Ref<GroupUnit>(owner); }

void Agent::OnDespawn() {
    // Undoes the hooks made in Init, so that a pooled agent doesn't react to stat changes. The
    // base class goes last, once the agent's own state is cleared.
    Stats->OnTriggerDamage.Remove(*this, &Agent::HandleDamageVisual);
    Stats->OnBattleShieldChanged.Remove(*this, &Agent::RefreshBattleShieldFx);
    ListWeapons.clear();
    _weaponRestLocal.clear();
    _weaponsHiddenInElevator = false;
    UnbindEquipmentWeapon();
    UnitBase::OnDespawn();
}

} // namespace marlow
