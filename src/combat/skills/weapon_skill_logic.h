// The logics that run one attack of a skill: one target, the target and its neighbours in the enemy line, or a
// burst of shots at random enemies. Every hit goes through HitTarget, which rolls the attack, applies the burst ramp,
// deals the damage and hands the result to the status effects and the perks. A logic lives for one attack.
#pragma once

#include <memory>

#include "combat/stats/combat_stats.h"

namespace marlow {

class SkillBaseConfig;
class SplashAdjacentSkillConfig;
class BurstRandomSkillConfig;
class UnitBase;
struct SkillExecutionContext;

class SkillLogicBase {
public:
    explicit SkillLogicBase(const SkillBaseConfig& config) : Config(&config) {}
    virtual ~SkillLogicBase() = default;
    virtual void Execute(SkillExecutionContext& context) = 0;

    // Rolls a fresh attack of the context's weapon (miss first, then crit) and hits with it.
    void HitTarget(SkillExecutionContext& context, UnitBase* target, float damageMultiplier);
    void HitTarget(SkillExecutionContext& context, UnitBase* target, const StatAttack& attack, float damageMultiplier);

    const SkillBaseConfig* Config;
};

class SingleTargetSkillLogic : public SkillLogicBase {
public:
    using SkillLogicBase::SkillLogicBase;
    void Execute(SkillExecutionContext& context) override;
};

class SplashAdjacentSkillLogic : public SkillLogicBase {
public:
    explicit SplashAdjacentSkillLogic(const SplashAdjacentSkillConfig& config);
    void Execute(SkillExecutionContext& context) override;
    const SplashAdjacentSkillConfig* SplashConfig;
};

class BurstRandomSkillLogic : public SkillLogicBase {
public:
    explicit BurstRandomSkillLogic(const BurstRandomSkillConfig& config);
    void Execute(SkillExecutionContext& context) override;
    // One shot at a random living enemy; nothing when none is left.
    void ExecuteOneShot(SkillExecutionContext& context);
    // The configured shots plus the perk bonus; 1 when that is below 2.
    static int ShotCount(const BurstRandomSkillConfig& config, SkillExecutionContext& context);
    const BurstRandomSkillConfig* BurstConfig;
};

class WeaponSkillLogicFactory {
public:
    // The config's own logic; without a config, a single-target logic over default values.
    static std::unique_ptr<SkillLogicBase> Create(const SkillBaseConfig* config);
};

} // namespace marlow
