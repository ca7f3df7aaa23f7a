// What a side-mode run is started with and what it won.
#pragma once

#include <tsl/ordered_map.h>

#include "items/equipment_type.h"
#include "sidemodes/side_mode_type.h"

namespace marlow {

struct SideModeRunRequest {
    SideModeType Mode = SideModeType::FarmBP;
    int Stage = 1;
};

struct SideModeRunResult {
    SideModeType Mode = SideModeType::FarmBP;
    int Stage = 0;
    bool IsWin = false;
    // Left early or failed to start.
    bool IsAborted = false;
    // Blueprints won per equipment type, random-type fragments included under their rolled types.
    tsl::ordered_map<EquipmentType, int> Blueprints;
    // How many of the blueprints came from random-type fragments.
    int BlueprintRandom = 0;
    int Gem = 0;
    int Hammer = 0;
    int Coin = 0;
};

} // namespace marlow
