// The equipment type a fragment type stands for (all but the random one).
#pragma once

#include "items/equipment_type.h"
#include "sidemodes/blueprint_fragment_type.h"

namespace marlow {

struct BlueprintFragmentTypeExtensions {
    // Types 0 to 5 match the equipment types of the same number.
    static bool TryGetEquipmentType(BlueprintFragmentType type, EquipmentType& equipmentType) {
        const int value = static_cast<int>(type);
        if (value < 0 || value > 5) {
            equipmentType = EquipmentType{};
            return false;
        }
        equipmentType = static_cast<EquipmentType>(value);
        return true;
    }
};

} // namespace marlow
