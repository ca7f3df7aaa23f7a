// Whether a stun lands: a unit that is already stunned resists a new one, and a boss grows a resistance with every
// stun and cannot be stunned again until it has landed an attack of its own. The bookkeeping is shared by every
// battle; each battle clears it for its own participants when it starts and when it ends.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/core/object.h"

namespace marlow {

class UnitBase;
struct SkillExecutionContext;

class BattleStunMechanics {
public:
    static constexpr float DefaultResistPercent = 0.8f;
    static constexpr float DefaultBossResistPerStun = 0.5f;

    // The weapon inventory document's StunLoopResistPercent and BossStunResistPerStun, clamped to [0, 1].
    static float ConfiguredResistPercent();
    static float ConfiguredBossResistPerStun();

    static bool RollStunApplyChance(UnitBase* target, const SkillExecutionContext* context, float extraChance);
    static float GetResistPercent(UnitBase* target);
    static float GetBossStackResistPercent(UnitBase* target);
    static bool IsBoss(const UnitBase* unit);
    static bool IsStunImmune(const UnitBase* unit);

    static void OnStunGranted(UnitBase* target);
    static void OnStunEnded(UnitBase* target);
    static void OnAttackLanded(UnitBase* source);
    // Forgets everything.
    static void Reset();
    // Forgets the given units only, so that one battle's start or end leaves other battles' bosses alone.
    static void Reset(const std::vector<engine::Ref<UnitBase>>& units);

private:
    // Keyed by the unit's address; entries are dropped when their battle ends, so none outlives its unit's use.
    inline static std::map<const UnitBase*, float> ActiveResist;
    inline static std::map<const UnitBase*, int> BossStunCount;
    inline static std::set<const UnitBase*> BossStunImmune;
};

} // namespace marlow
