// The blueprint fragments of the blueprint farm; a bag item that is a fragment names one.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class BlueprintFragmentType : int32_t {
    Weapon = 0,
    Armor = 1,
    Artifact = 2,
    Helmet = 3,
    Gloves = 4,
    Boots = 5,
    Random = 6,
};
ENUM_NAMES(BlueprintFragmentType, Weapon, Armor, Artifact, Helmet, Gloves, Boots, Random)

} // namespace marlow
