/*
 * Decides by chance whether a stun lands and keeps the records behind that decision.
 * RollStunApplyChance reads them, OnStunGranted fills them, and OnStunEnded and OnAttackLanded
 * each take back one part, while a boss's stun count stays until a Reset. The three tables are
 * static and so shared by all battles.
 */
#include "combat/effects/battle_stun_mechanics.h"

#include <algorithm>
#include <cmath>

#include "campaign/model/weapon_inventory_config.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/units/player_ai.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"

namespace marlow {

float BattleStunMechanics::ConfiguredResistPercent() {
    const auto& config = ConfigManager::WeaponInventoryConfig();
    return config ? std::clamp(config->StunLoopResistPercent, 0.0f, 1.0f) : DefaultResistPercent;
}

float BattleStunMechanics::ConfiguredBossResistPerStun() {
    const auto& config = ConfigManager::WeaponInventoryConfig();
    return config ? std::clamp(config->BossStunResistPerStun, 0.0f, 1.0f) : DefaultBossResistPerStun;
}

bool BattleStunMechanics::RollStunApplyChance(UnitBase* target, const SkillExecutionContext* context,
                                              float extraChance) {
    if (IsStunImmune(target)) return false;
    // A crit stun passes 1, so a target that is already stunned, at the default resistance of 0.8,
    // leaves a chance of 0.2. At 0 or less, or 1 or more, the result is settled without drawing a
    // random number.
    const float chance = extraChance - GetResistPercent(target);
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    if (context && context->Rng) return context->Rng->NextDouble() < chance;
    return engine::Random::Value() <= chance;
}

float BattleStunMechanics::GetResistPercent(UnitBase* target) {
    if (!target) return 0;
    auto found = ActiveResist.find(target);
    const float active = found != ActiveResist.end() ? found->second : 0;
    // Combines the two as independent chances to resist, so the result cannot pass 1: 0.8 while
    // stunned and 0.5 from one boss stun give 1 - 0.2 * 0.5 = 0.9.
    return 1 - (1 - active) * (1 - GetBossStackResistPercent(target));
}

float BattleStunMechanics::GetBossStackResistPercent(UnitBase* target) {
    if (!target) return 0;
    auto found = BossStunCount.find(target);
    const int count = found != BossStunCount.end() ? found->second : 0;
    if (count < 1) return 0;
    // Each stun cuts what is left: at 0.5, two stuns give 1 - 0.25 = 0.75.
    return 1 - std::pow(1 - ConfiguredBossResistPerStun(), static_cast<float>(count));
}

bool BattleStunMechanics::IsBoss(const UnitBase* unit) {
    return unit && (unit->UnitType == UnitType::Boss || dynamic_cast<const Boss*>(unit));
}

bool BattleStunMechanics::IsStunImmune(const UnitBase* unit) { return unit && BossStunImmune.contains(unit); }

void BattleStunMechanics::OnStunGranted(UnitBase* target) {
    if (!target) return;
    if (IsBoss(target)) {
        BossStunCount[target] += 1;
        BossStunImmune.insert(target);
    }
    if (const float resist = ConfiguredResistPercent(); resist > 0) ActiveResist[target] = resist;
}

void BattleStunMechanics::OnStunEnded(UnitBase* target) { ActiveResist.erase(target); }

void BattleStunMechanics::OnAttackLanded(UnitBase* source) {
    // Immunity is stored under the boss's own address, so a weapon's hit must be credited to its
    // owner or the boss would stay immune.
    if (auto* weapon = dynamic_cast<Weapon*>(source); weapon && weapon->Owner()) source = weapon->Owner();
    BossStunImmune.erase(source);
}

void BattleStunMechanics::Reset() {
    ActiveResist.clear();
    BossStunCount.clear();
    BossStunImmune.clear();
}

void BattleStunMechanics::Reset(const std::vector<engine::Ref<UnitBase>>& units) {
    for (const auto& unit : units) {
        const UnitBase* key = unit.Get();
        if (!key) continue;
        ActiveResist.erase(key);
        BossStunCount.erase(key);
        BossStunImmune.erase(key);
    }
}

} // namespace marlow
