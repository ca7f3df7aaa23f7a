// What a weapon's attack does: the skill configurations of the document "WeaponSkillConfig" (whom an attack hits and
// how often, and the status effects its hits apply) and the combat profiles of "WeaponCombatProfile" (each weapon
// inventory id's crit chance, crit damage, miss chance, attack style and skill).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "combat/effects/status_effect_type.h"
#include "engine/json/record.h"
#include "items/config/item_config.h"

namespace marlow {

class SkillLogicBase;

enum class WeaponSkillType : int32_t { SingleTarget = 0, SplashAdjacent = 1, BurstRandom = 2 };
ENUM_NAMES(WeaponSkillType, SingleTarget, SplashAdjacent, BurstRandom)

class SkillBaseConfig {
public:
    virtual ~SkillBaseConfig() = default;
    // A new logic over this configuration, for one attack.
    virtual std::unique_ptr<SkillLogicBase> CreateLogic() const = 0;

    std::string DisplayName;
    WeaponSkillType SkillType = WeaponSkillType::SingleTarget;
    // Applied by every hit that deals damage; only Blood acts.
    StatusEffectType OnHitEffect = StatusEffectType::None;
    // Bleed damage per turn as a fraction of the damage dealt.
    float BloodDamagePercentPerTurn = 0.25f;
    int32_t BloodDurationTurns = 3;
    // Applied by a crit that deals damage; only Stun acts.
    StatusEffectType OnCritEffect = StatusEffectType::None;
    int32_t StunTurnsOnCrit = 1;
    // Kept as read: on-hit bleeds always stack.
    bool StackOnHitEffect = false;
    // A stun from a crit is added as a new instance instead of extending the running one.
    bool StackOnCritEffect = false;
    bool StackStatusEffects = false;

protected:
    SkillBaseConfig() = default;
    SkillBaseConfig(const SkillBaseConfig&) = default;
};

#define MARLOW_SKILL_BASE_MEMBERS                                                                                      \
    DisplayName, SkillType, OnHitEffect, BloodDamagePercentPerTurn, BloodDurationTurns, OnCritEffect, StunTurnsOnCrit, \
        StackOnHitEffect, StackOnCritEffect, StackStatusEffects

class SingleTargetSkillConfig : public SkillBaseConfig {
public:
    SingleTargetSkillConfig() { SkillType = WeaponSkillType::SingleTarget; }
    std::unique_ptr<SkillLogicBase> CreateLogic() const override;
    RECORD(MARLOW_SKILL_BASE_MEMBERS)
};

class SplashAdjacentSkillConfig : public SkillBaseConfig {
public:
    SplashAdjacentSkillConfig() { SkillType = WeaponSkillType::SplashAdjacent; }
    std::unique_ptr<SkillLogicBase> CreateLogic() const override;
    float PrimaryDamagePercent = 1;
    float SecondaryDamagePercent = 0.5f;
    int32_t SecondaryTargetCount = 2;
    RECORD(MARLOW_SKILL_BASE_MEMBERS, PrimaryDamagePercent, SecondaryDamagePercent, SecondaryTargetCount)
};

class BurstRandomSkillConfig : public SkillBaseConfig {
public:
    BurstRandomSkillConfig() { SkillType = WeaponSkillType::BurstRandom; }
    std::unique_ptr<SkillLogicBase> CreateLogic() const override;
    int32_t BurstShotCount = 1;
    // Game seconds between two shots of the stepped attack.
    float ShotInterval = 0.15f;
    RECORD(MARLOW_SKILL_BASE_MEMBERS, BurstShotCount, ShotInterval)
};

#undef MARLOW_SKILL_BASE_MEMBERS

struct WeaponCombatProfile {
    std::string DisplayName;
    // 0 to 1.
    float CritChance = 0;
    // 1.5 = 150 %; <= 0 reads as 1.5.
    float CritDamage = 1.5f;
    float MissChance = 0;
    // A key of "WeaponSkillConfig".
    std::string SkillId;
    // Read by the equipment's attack-style damage bonus.
    std::optional<marlow::WeaponType> AttackStyle;
    RECORD(DisplayName, CritChance, CritDamage, MissChance, SkillId, AttackStyle)
};

} // namespace marlow
