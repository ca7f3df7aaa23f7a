// The battle skills that rarity tiers of worn gear grant instead of a flat stat: stacking damage per room, stacking
// critical damage per critical hit, heals on kill, on hit and at battle start, a dodge chance, melee and ranged
// damage and a shield gain bonus. The catalogue maps the authored stats (DmgStack .. ShieldGainPercent) to skills;
// the resolver sums a skill over the worn gear.
#pragma once

#include <cstdint>

#include "combat/stats/stat.h"
#include "engine/json/record.h"

namespace marlow {

enum class GearSkillBuffType : int32_t {
    DmgStack = 0,
    CritDmgStack = 1,
    HealUponKill = 2,
    HealChance = 3,
    DodgeChance = 4,
    HealOnBattleStart = 5,
    DamagePercentMelee = 6,
    DamagePercentRanged = 7,
    ShieldGainPercent = 8,
};
ENUM_NAMES(GearSkillBuffType, DmgStack, CritDmgStack, HealUponKill, HealChance, DodgeChance, HealOnBattleStart,
           DamagePercentMelee, DamagePercentRanged, ShieldGainPercent)

// One item's contribution to one skill.
struct GearSkillBuffEntry {
    float value = 0;
    // The largest stack cap named; 0 for none.
    float maxStacks = 0;
    // HealChance only: the chance per hit, 0..1.
    float chance = 0;
};

// A skill summed over the worn gear.
struct GearSkillBuffAggregated {
    float value = 0;
    float maxStacks = 0;
    float chance = 0;

    bool IsActive() const { return value > 0 || maxStacks > 0 || chance > 0; }
    // 0 (no cap) when no cap above 0 is named, else the cap rounded half to even.
    int ResolveMaxStacks() const;
};

// A run player's stacks and the amounts its agent carries for them.
struct GearSkillBuffState {
    int32_t DmgStackCount = 0;
    int32_t CritDmgStackCount = 0;
    // The DamagePercent the damage stacks add to the agent now.
    float AppliedDmgStackBuff = 0;
    // The CritDamage the critical stacks add to the agent now.
    float AppliedCritDmgStackBuff = 0;

    void Reset() { *this = GearSkillBuffState{}; }
};

class GearSkillBuffStatCatalog {
public:
    // DmgStack (36) to ShieldGainPercent (47): authored in a tier's Buff_Player they define skills, not stats.
    static bool IsPlayerSkillStat(StatType stat);
    // False, with DmgStack, for a stat that belongs to no skill.
    static bool TryMapToBuffType(StatType stat, GearSkillBuffType& buffType);
    static bool IsPrimaryStat(GearSkillBuffType buffType, StatType stat);
    // The cap of the two stacking skills and the heal amount of HealChance.
    static bool IsSecondaryStat(GearSkillBuffType buffType, StatType stat);
};

class GearSkillBuffResolver {
public:
    // Over the worn items in slot order: values and chances summed (the chance clamped to 0..1), the largest cap.
    // All 0 without a game manager, equipment or worn items.
    static GearSkillBuffAggregated GetAggregated(GearSkillBuffType buffType);
    static bool HasBuff(GearSkillBuffType buffType) { return GetAggregated(buffType).IsActive(); }
};

} // namespace marlow
