// A campaign level's floor settings: how many rows the building keeps below ground (which also turns the parking
// theme on) and how decorations are chosen.
#pragma once

#include <algorithm>

#include "engine/json/record.h"

namespace marlow {

struct EnvironmentFloorConfig {
    // Underground rows the layout generator aims for; 1 or more also turns the underground parking theme on.
    int32_t MinDepthFromGround = 1;
    // Weight of trying a two-cell decoration, against using one-cell decorations.
    float DecorTry2xWeight = 3;
    float DecorUse1xWeight = 1;
    RECORD(MinDepthFromGround, DecorTry2xWeight, DecorUse1xWeight)

    static EnvironmentFloorConfig CreateDefault() { return {}; }
    // A copy with nothing negative.
    EnvironmentFloorConfig Copy() const {
        return {std::max(MinDepthFromGround, 0), std::max(DecorTry2xWeight, 0.0f), std::max(DecorUse1xWeight, 0.0f)};
    }
    int32_t ToTargetUnderGroundHeight() const { return std::max(MinDepthFromGround, 0); }
};

} // namespace marlow
