/*
 * Holds a copy of the upgrade costs per equipment type and answers level and price queries from
 * it. Init fills the table, and until then the queries find no costs and return 0 or null.
 */
#include "items/gear/gear_slot_upgrade_config_table.h"

#include <algorithm>
#include <optional>

namespace marlow {

namespace {
std::optional<tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts>>& SlotsByType() {
    static std::optional<tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts>> slots;
    return slots;
}
} // namespace

void GearSlotUpgradeConfigTable::Init(const tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts>* slotsByType) {
    // Replaces the whole table, so pointers handed out by GetCosts before this call are no longer
    // valid. A null argument leaves an empty table.
    SlotsByType() = slotsByType ? *slotsByType : tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts>{};
}

const GearSlotUpgradeSlotCosts* GearSlotUpgradeConfigTable::GetCosts(EquipmentType type) {
    auto& slots = SlotsByType();
    if (!slots) return nullptr;
    // The keys are the enum's names as text, so a key spelled differently in the data is never
    // found.
    auto found = slots->find(engine::EnumName(type));
    return found == slots->end() ? nullptr : &found->second;
}

int GearSlotUpgradeConfigTable::GetMaxSlotLevel(EquipmentType type) {
    const auto* costs = GetCosts(type);
    return costs ? static_cast<int>(costs->CostCoinUpgrade.size()) : 0;
}

int GearSlotUpgradeConfigTable::GetCostCoin(EquipmentType type, int slotLevel) {
    const auto* costs = GetCosts(type);
    if (slotLevel <= 0 || !costs || slotLevel > static_cast<int>(costs->CostCoinUpgrade.size())) return 0;
    // Levels count from 1 and the list from 0: level 1 reads entry 0.
    return costs->CostCoinUpgrade[static_cast<size_t>(slotLevel - 1)];
}

int GearSlotUpgradeConfigTable::GetCostBlueprint(EquipmentType type, int slotLevel) {
    if (slotLevel <= 0) return 0;
    const auto* costs = GetCosts(type);
    if (costs && !costs->CostBlueprintUpgrade.empty()) {
        // A blueprint list shorter than the coin list costs 0 past its end; the coin rule below is
        // not used then.
        if (slotLevel > static_cast<int>(costs->CostBlueprintUpgrade.size())) return 0;
        return costs->CostBlueprintUpgrade[static_cast<size_t>(slotLevel - 1)];
    }
    int coin = GetCostCoin(type, slotLevel);
    if (coin <= 0) return 0;
    // Integer division: 450 coins give 22 blueprints, and 15 coins give 0, raised to 1.
    return std::max(coin / 20, 1);
}

} // namespace marlow
