/*
 * Maps the stats a gear tier authors to battle skills and totals a skill over what the player
 * wears. The mapping functions all read one table, so a skill's stats are defined in a single row.
 * The resolver keeps nothing between calls: it walks the equipped items each time, so a change of
 * gear shows in the next result.
 */
#include "items/gear/gear_skill_buff.h"

#include <algorithm>
#include <cmath>

#include "foundation/game/game_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"

namespace marlow {

namespace {

struct SkillStats {
    GearSkillBuffType Type;
    StatType Primary;
    StatType Secondary;
};

// A stat belongs in one row only, since TryMapToBuffType stops at the first match; NONE marks a
// skill without a second stat.
constexpr SkillStats SkillTable[] = {
    {GearSkillBuffType::DmgStack, StatType::DmgStack, StatType::DmgStackMax},
    {GearSkillBuffType::CritDmgStack, StatType::CritDmgStack, StatType::CritDmgStackMax},
    {GearSkillBuffType::HealUponKill, StatType::HealUponKill, StatType::NONE},
    {GearSkillBuffType::HealChance, StatType::HealChance, StatType::HealChanceAmount},
    {GearSkillBuffType::DodgeChance, StatType::DodgeChance, StatType::NONE},
    {GearSkillBuffType::HealOnBattleStart, StatType::HealOnBattleStart, StatType::NONE},
    {GearSkillBuffType::DamagePercentMelee, StatType::DamagePercentMelee, StatType::NONE},
    {GearSkillBuffType::DamagePercentRanged, StatType::DamagePercentRanged, StatType::NONE},
    {GearSkillBuffType::ShieldGainPercent, StatType::ShieldGainPercent, StatType::NONE},
};

const SkillStats* RowOf(GearSkillBuffType type) {
    for (const SkillStats& row : SkillTable)
        if (row.Type == type) return &row;
    return nullptr;
}

} // namespace

int GearSkillBuffAggregated::ResolveMaxStacks() const {
    // In the default rounding mode a cap of 2.5 gives 2 and 3.5 gives 4; 0.4 gives 0, which
    // TryAddStack reads as no cap.
    return maxStacks > 0 ? static_cast<int>(std::nearbyint(maxStacks)) : 0;
}

bool GearSkillBuffStatCatalog::IsPlayerSkillStat(StatType stat) {
    const int value = static_cast<int>(stat);
    // Tests by position, so the skill stats must stay contiguous in StatType with these two at the
    // ends.
    return value >= static_cast<int>(StatType::DmgStack) && value <= static_cast<int>(StatType::ShieldGainPercent);
}

bool GearSkillBuffStatCatalog::TryMapToBuffType(StatType stat, GearSkillBuffType& buffType) {
    // Without the NONE test, StatType::NONE would match HealUponKill, the first row that has no
    // second stat.
    for (const SkillStats& row : SkillTable)
        if (row.Primary == stat || (row.Secondary != StatType::NONE && row.Secondary == stat)) {
            buffType = row.Type;
            return true;
        }
    buffType = GearSkillBuffType::DmgStack;
    return false;
}

bool GearSkillBuffStatCatalog::IsPrimaryStat(GearSkillBuffType buffType, StatType stat) {
    const SkillStats* row = RowOf(buffType);
    return row && row->Primary == stat;
}

bool GearSkillBuffStatCatalog::IsSecondaryStat(GearSkillBuffType buffType, StatType stat) {
    const SkillStats* row = RowOf(buffType);
    return row && row->Secondary != StatType::NONE && row->Secondary == stat;
}

GearSkillBuffAggregated GearSkillBuffResolver::GetAggregated(GearSkillBuffType buffType) {
    GearSkillBuffAggregated total;
    GameManager* game = GameManager::Instance();
    Equipment* equipment = game ? game->EquipmentPlayer() : nullptr;
    if (!equipment) return total;
    for (const ItemDataPtr& worn : equipment->GetListEquipped()) {
        if (!worn) continue;
        const std::optional<GearSkillBuffEntry> entry = ItemConfigManager::GetSkillBuffEntry(worn.get(), buffType);
        if (!entry) continue;
        // Chances 0.6 and 0.7 add up to 1.3 and are clamped to 1 below, and caps 5 and 8 give 8;
        // value is not clamped here.
        total.value += entry->value;
        total.maxStacks = std::max(total.maxStacks, entry->maxStacks);
        total.chance += entry->chance;
    }
    total.chance = std::clamp(total.chance, 0.0f, 1.0f);
    return total;
}

} // namespace marlow
