// The player-facing names of gear and of the six equipment slots, from the text table with readable fallbacks.
#pragma once

#include <string>

#include "items/equipment_type.h"

namespace marlow {

struct ItemConfig;

class EquipmentLocalization {
public:
    // "equipment_name_<code in lower case>" when the table has it, else the definition's DisplayName, else its code;
    // empty for no definition.
    static std::string GetName(const ItemConfig* config);
    // "equipment_type_<member in lower case>" when the table has it, else the member's name.
    static std::string GetTypeName(EquipmentType type);
};

} // namespace marlow
