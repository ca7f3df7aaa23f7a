#include "combat/units/agent.h"

#include "combat/stats/approximately.h"

#include <cmath>
#include <limits>

#include "combat/battle/group_unit.h"
#include "combat/units/agent_config.h"
#include "combat/weapons/weapon.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {} // namespace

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
    // TODO(combat): tell the bound equipment weapon that its owner's modifiers were reset.
    // TODO(combat): ClearWeapons() returns the carried weapons to their pools.
    ListWeapons.clear();
    _weaponRestLocal.clear();
    agentConfig = AgentConfigExtension::GetAgentConfig(UnitID);
    if (agentConfig) {
        for (const auto& [type, value] : agentConfig->Stats) {
            const bool scaled = type == StatType::Health || type == StatType::Damage;
            SetBaseStat(type, scaled ? value * multipleStat : value);
        }
        Stats->ResetMaxHealth();
        ExpCombat = agentConfig->Exp;
    }
    UnitBase::Init(multipleStat);
    SetUpHpbar();
    Stats->OnTriggerDamage.Remove(*this, &Agent::HandleDamageVisual);
    Stats->OnTriggerDamage.Add(*this, &Agent::HandleDamageVisual);
    Stats->OnBattleShieldChanged.Remove(*this, &Agent::RefreshBattleShieldFx);
    Stats->OnBattleShieldChanged.Add(*this, &Agent::RefreshBattleShieldFx);
    RefreshBattleShieldFx();
    // TODO(combat): TryApplyEnvironmentThemeSpineSkin() for enemies and bosses; loop the idle animation when
    // neither in battle presentation nor moving on the map.
}

void Agent::MultiplyCombatStats(float factor) {
    if (factor <= 0 || combat::Approximately(factor, 1)) return;
    Stats->Health.MultiplyBaseAndCurrent(factor);
    Stats->Damage.MultiplyBaseAndCurrent(factor);
    SetUpHpbar();
}

float Agent::GetCombatPower() {
    float power = UnitBase::GetCombatPower();
    for (auto& weapon : ListWeapons)
        if (weapon) power += weapon->UnitBase::GetCombatPower();
    return power;
}

void Agent::LayoutWeaponsInFan() {
    // TODO(combat): the weapon fan around the container.
}

glm::vec3 Agent::GetWeaponRestLocalPosition(Weapon& weapon) {
    auto found = _weaponRestLocal.find(&weapon);
    // TODO(combat): the default fan place of a weapon without a stored rest position.
    return found != _weaponRestLocal.end() ? found->second : glm::vec3(0);
}

Weapon* Agent::EquipmentWeaponProxy() const {
    // TODO(combat): the bound equipment weapon's proxy.
    return nullptr;
}

bool Agent::TryExecuteEquipmentWeaponAttack(BattleInstance& /*battle*/) {
    // TODO(combat): the equipment weapon's attack in a battle without presentation.
    return false;
}

void Agent::OnBeginBattle(marlow::TeamID battleSide) {
    UnitBase::OnBeginBattle(battleSide);
    // TODO(combat): the equipment weapon's battle begin.
}

void Agent::OnEndBattle() {
    UnitBase::OnEndBattle();
    // TODO(combat): the equipment weapon's battle end.
}

void Agent::OnBattlePresentationChanged(bool inBattle) {
    _inBattlePresentation = inBattle;
    // TODO(combat): the battle idle or map idle animation.
}

void Agent::SetMapGameplayVisualVisible(bool visible) {
    UnitBase::SetMapGameplayVisualVisible(visible);
    // TODO(combat): the carried weapons follow the agent's map visibility.
}

void Agent::SetRestHealVisualActive(bool active) {
    if (restHealVisual) restHealVisual->SetActive(active);
}

void Agent::RefreshBattleShieldFx() {
    if (battleShieldFx) battleShieldFx->SetActive(Stats->RuntimeCombatData.BattleShield > 0);
}

void Agent::SetPlayerInstanceOwner(GroupUnit* owner) { playerInstanceOwner = engine::Ref<GroupUnit>(owner); }

void Agent::HandleDamageVisual(float /*damage*/) {
    // TODO(combat): the hit animation.
}

void Agent::OnDespawn() {
    Stats->OnTriggerDamage.Remove(*this, &Agent::HandleDamageVisual);
    Stats->OnBattleShieldChanged.Remove(*this, &Agent::RefreshBattleShieldFx);
    ListWeapons.clear();
    _weaponRestLocal.clear();
    _weaponsHiddenInElevator = false;
    // TODO(combat): unbind the equipment weapon.
    UnitBase::OnDespawn();
}

} // namespace marlow
