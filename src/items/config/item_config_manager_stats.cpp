// What worn gear adds to the player's and the weapons' stats: base stats by level scaled by the rarity tier, and the
// extra buffs of every ladder tier up to the item's own.
#include <algorithm>
#include <cmath>

#include "campaign/model/weapon_pool_system.h"
#include "combat/stats/approximately.h"
#include "foundation/game/game_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"
#include "items/rarity_set_up.h"

namespace marlow {

namespace {

const ItemEquipmentConfig* GearOf(const ItemData* item) {
    return item ? ItemConfigManager::GetEquipmentConfig(item->codeItem) : nullptr;
}

// Sums into an existing entry or creates it. try_emplace leaves a present value alone, so the
// addition runs only for a stat seen before, and the write goes through it.value().
void AddTo(StatValues& into, StatType stat, float value) {
    auto [it, inserted] = into.try_emplace(stat, value);
    if (!inserted) it.value() += value;
}

// Calls visit for each ladder tier from Common while its value is at most the rarity, with the table's entry.
template <class Visit>
void ForEachTierUpTo(const ItemConfigManager::RarityTable& table, Rarity rarity, Visit&& visit) {
    for (Rarity tier : RaritySetUp::GearTiers()) {
        // Leaving the loop instead of skipping the tier relies on GearTiers being in ascending
        // enum order; a higher tier placed early would cut off the ones behind it.
        if (static_cast<int>(tier) > static_cast<int>(rarity)) break;
        auto found = table.find(tier);
        // The table may have gaps: a tier without an entry adds nothing and the walk goes on.
        if (found != table.end()) visit(found->second);
    }
}

} // namespace

StatValues ItemConfigManager::GetBaseStatModifiersAtLevel(const ItemEquipmentConfig* config, int level) {
    StatValues stats;
    // Level 0 has to leave here: level - 1 would turn into a huge size_t and the min below would
    // pick the last entry.
    if (!config || level <= 0) return stats;
    for (const auto& [stat, values] : config->StatModifiers) {
        // The stat keeps its key with 0. Going on would wrap values.size() - 1 and read past an
        // empty array.
        if (values.empty()) {
            stats.insert_or_assign(stat, 0.0f);
            continue;
        }
        // With the values 10 and 12, level 1 reads index 0 (10), and level 5 asks for index 4 but
        // is held to index 1 (12).
        const size_t index = std::min(static_cast<size_t>(level - 1), values.size() - 1);
        stats.insert_or_assign(stat, values[index]);
    }
    return stats;
}

void ItemConfigManager::ApplyTierMultiplierToBaseStats(StatValues& stats, Rarity rarity) {
    if (stats.empty()) return;
    const float multiplier = GearTierStatMultiplierTable::GetMultiplier(rarity);
    // Returning before the rounding is what keeps fractions: 2.5 stays 2.5 at multiplier 1, while
    // 1.5 makes it 3.75 and then 4.
    if (combat::Approximately(multiplier, 1)) return;
    for (auto it = stats.begin(); it != stats.end(); ++it) {
        // The float variable matters for the rounding. 1.1f times 10 is 11 in single precision,
        // but the same product in double lies just above 11 and would round up to 12.
        const float scaled = multiplier * it->second;
        it.value() = std::ceil(scaled);
    }
}

StatValues ItemConfigManager::GetMultipleStatByLevel(std::string_view codeItem, int level, Rarity rarity) {
    const ItemEquipmentConfig* gear = GetEquipmentConfig(codeItem);
    if (!gear) return {};
    StatValues stats = GetBaseStatModifiersAtLevel(gear, level);
    ApplyTierMultiplierToBaseStats(stats, rarity);
    return stats;
}

// GearOf returns null for a null item, so the test on gear also guards the reads of item below it.
StatValues ItemConfigManager::GetPlayerStatModifiersItem(const ItemData* item) {
    const ItemEquipmentConfig* gear = GearOf(item);
    if (!gear || item->level <= 0) return {};
    const Rarity rarity = item->Rarity();
    StatValues stats = GetBaseStatModifiersAtLevel(gear, item->level);
    // Scaling comes before the tier buffs, so these are neither multiplied nor rounded. A base of
    // 10 at multiplier 1.5 with a buff of 0.5 gives 15.5; adding first would give 16.
    ApplyTierMultiplierToBaseStats(stats, rarity);
    if (rarity != Rarity::None && !gear->StatModifiersByRarity.empty())
        AccumulatePlayerRarityBuffs(gear->StatModifiersByRarity, rarity, stats);
    return stats;
}

// Tiers are cumulative: 2 on a lower tier and 3 on a higher one give 5 for the same stat. The
// values are added to what "into" already holds, so the caller can pass the scaled base stats.
// GetSkillBuffEntry walks the same BuffPlayer lists for the skill side.
void ItemConfigManager::AccumulatePlayerRarityBuffs(const RarityTable& table, Rarity rarity, StatValues& into) {
    ForEachTierUpTo(table, rarity, [&](const EquipmentRarityStatModifiers& tier) {
        for (const auto& [stat, value] : tier.BuffPlayer)
            if (!GearSkillBuffStatCatalog::IsPlayerSkillStat(stat)) AddTo(into, stat, value);
    });
}

// Base stats take no part here, and the item's level counts only as a test that it is above 0; the
// amounts depend on the rarity alone.
StatValues ItemConfigManager::GetWeaponStatModifiersItem(const ItemData* item) {
    const ItemEquipmentConfig* gear = GearOf(item);
    StatValues stats;
    if (!gear || item->level <= 0) return stats;
    const Rarity rarity = item->Rarity();
    if (rarity == Rarity::None) return stats;
    AccumulateGlobalWeaponRarityBuffs(gear->StatModifiersByRarity, rarity, stats);
    return stats;
}

void ItemConfigManager::AccumulateGlobalWeaponRarityBuffs(const RarityTable& table, Rarity rarity, StatValues& into) {
    ForEachTierUpTo(table, rarity, [&](const EquipmentRarityStatModifiers& tier) {
        for (const auto& [stat, value] : tier.BuffWeapon)
            if (stat != StatType::NONE) AddTo(into, stat, value);
    });
}

StatValues ItemConfigManager::GetWeaponTargetStatModifiersItem(const ItemData* item,
                                                               std::string_view weaponInventoryId) {
    StatValues stats;
    const ItemEquipmentConfig* gear = GearOf(item);
    if (!gear || weaponInventoryId.empty() || gear->StatModifiersByRarity.empty()) return stats;
    const Rarity rarity = item->Rarity();
    if (rarity == Rarity::None) return stats;
    // The tier tables are searched with the resolved id. When the helper returns nothing for the
    // given id, the id is tried as it was passed in.
    std::string id = WeaponInventoryIdHelper::ResolveInventoryId(weaponInventoryId);
    if (id.empty()) id = std::string(weaponInventoryId);
    ForEachTierUpTo(gear->StatModifiersByRarity, rarity, [&](const EquipmentRarityStatModifiers& tier) {
        auto found = tier.BuffWeaponTarget.find(id);
        // This return leaves only the visit of one tier; the next tier may still name the weapon.
        if (found == tier.BuffWeaponTarget.end()) return;
        for (const auto& [stat, value] : found->second)
            if (stat != StatType::NONE) AddTo(stats, stat, value);
    });
    return stats;
}

StatValues ItemConfigManager::GetEquippedWeaponTargetStatModifiers(std::string_view weaponInventoryId) {
    StatValues stats;
    GameManager* game = GameManager::Instance();
    Equipment* equipment = game ? game->EquipmentPlayer() : nullptr;
    if (weaponInventoryId.empty() || !equipment) return stats;
    for (const ItemDataPtr& worn : equipment->GetListEquipped()) {
        if (!worn) continue;
        // The returned map is a temporary that the range-for keeps alive until the loop ends, so
        // the bound references stay valid.
        for (const auto& [stat, value] : GetWeaponTargetStatModifiersItem(worn.get(), weaponInventoryId))
            AddTo(stats, stat, value);
    }
    return stats;
}

// Merges every BuffPlayer stat that maps to the wanted skill, across the tiers up to the item's
// own, into one entry. The entry is created at the first matching stat, so a caller can tell a
// skill that is named with a value of 0 from one that is not named.
std::optional<GearSkillBuffEntry> ItemConfigManager::GetSkillBuffEntry(const ItemData* item,
                                                                       GearSkillBuffType buffType) {
    const ItemEquipmentConfig* gear = GearOf(item);
    if (!gear || gear->StatModifiersByRarity.empty()) return std::nullopt;
    const Rarity rarity = item->Rarity();
    if (rarity == Rarity::None) return std::nullopt;
    std::optional<GearSkillBuffEntry> entry;
    ForEachTierUpTo(gear->StatModifiersByRarity, rarity, [&](const EquipmentRarityStatModifiers& tier) {
        for (const auto& [stat, value] : tier.BuffPlayer) {
            GearSkillBuffType mapped;
            if (!GearSkillBuffStatCatalog::TryMapToBuffType(stat, mapped) || mapped != buffType) continue;
            if (!entry) entry.emplace();
            if (GearSkillBuffStatCatalog::IsPrimaryStat(buffType, stat)) {
                // For HealChance the primary stat is the probability and the healed amount comes
                // from HealChanceAmount below. The other skills keep their primary stat in value.
                if (buffType == GearSkillBuffType::HealChance)
                    entry->chance += value;
                else
                    entry->value += value;
            } else if (stat == StatType::HealChanceAmount) {
                entry->value += value;
            } else if (stat == StatType::DmgStackMax || stat == StatType::CritDmgStackMax) {
                // Stack limits are not summed: tiers with 3 and 5 give 5, not 8.
                entry->maxStacks = std::max(entry->maxStacks, value);
            }
        }
    });
    // Clamped once after all tiers are summed, so 0.75 and 0.5 end as 1 and not as 1.25.
    if (entry && buffType == GearSkillBuffType::HealChance) entry->chance = std::clamp(entry->chance, 0.0f, 1.0f);
    return entry;
}

} // namespace marlow
