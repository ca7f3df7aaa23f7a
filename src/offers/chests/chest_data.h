// The per-chest counters of the profile, by chest id.
#pragma once

#include "engine/json/record.h"

namespace marlow {

struct ChestData {
    // Openings counted for the guaranteed-tier periods.
    int32_t countOpen = 0;
    // Rewarded-ad openings this UTC day.
    int32_t countOpenAds = 0;
    // The free claim of a daily chest was used this UTC day.
    bool freeClaimedToday = false;
    RECORD(countOpen, countOpenAds, freeClaimedToday)
};

} // namespace marlow
