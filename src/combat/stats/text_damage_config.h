// How the floating battle numbers look: sizes, colours (six hex digits RRGGBB) and spread. A member of the game's
// global tuning document.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

struct TextDamageConfig {
    float BloodFontSize = 0.68f;
    std::string BloodNormalColorHex = "FF2323";
    std::string CritColorHex = "FFFF00";
    std::string NormalColorHex = "FFFFFF";
    std::string MissColorHex = "BFBFBF";
    std::string ShieldColorHex = "73D1FF";
    // World units around the hit point.
    float BloodSpawnRadius = 0.5f;
    RECORD(BloodFontSize, BloodNormalColorHex, CritColorHex, NormalColorHex, MissColorHex, ShieldColorHex,
           BloodSpawnRadius)
};

} // namespace marlow
