// One formation slot of a room's enemy group: which unit stands there and how many of it.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

struct EnemyInfo {
    // The enemy unit id; empty marks an empty formation slot.
    std::string nameID;
    // Below 2 means one unit.
    int number = 1;
    RECORD(nameID, number)

    bool operator==(const EnemyInfo&) const = default;
};

} // namespace marlow
