// The per-slot upgrade costs of the equipment document: coins and blueprints by slot level, and the slot's maximum
// level (the length of its coin list; the last coin entry is never charged).
#pragma once

#include <tsl/ordered_map.h>

#include <string>

#include "items/config/item_config.h"

namespace marlow {

class GearSlotUpgradeConfigTable {
public:
    static void Init(const tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts>* slotsByType);
    // Null before Init or when the type has no entry.
    static const GearSlotUpgradeSlotCosts* GetCosts(EquipmentType type);
    static int GetMaxSlotLevel(EquipmentType type);
    // Entry L of the coin list (from 1); 0 below 1 and past its end.
    static int GetCostCoin(EquipmentType type, int slotLevel);
    // Entry L of a non-empty blueprint list; without one, a twentieth of the coin cost, at least 1 (0 when free).
    static int GetCostBlueprint(EquipmentType type, int slotLevel);
};

} // namespace marlow
