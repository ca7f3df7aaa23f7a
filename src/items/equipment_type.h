// The six gear slots; slot levels belong to these.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class EquipmentType : int32_t { Weapon = 0, Armor = 1, Artifact = 2, Helmet = 3, Gloves = 4, Boots = 5 };
ENUM_NAMES(EquipmentType, Weapon, Armor, Artifact, Helmet, Gloves, Boots)

} // namespace marlow
