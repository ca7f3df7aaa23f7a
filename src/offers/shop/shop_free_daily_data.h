// The state of the shop's two free daily slots (gems and coins) for one UTC day.
#pragma once

#include "engine/json/record.h"

namespace marlow {

struct ShopFreeDailySlotData {
    // Today's free claim is used.
    bool FreeClaimed = false;
    // Ad claims made today.
    int32_t AdsWatched = 0;
    RECORD(FreeClaimed, AdsWatched)
};

struct ShopFreeDailyData {
    // The UTC day number these states belong to.
    int32_t Day = 0;
    ShopFreeDailySlotData Gem;
    ShopFreeDailySlotData Gold;
    RECORD(Day, Gem, Gold)
};

} // namespace marlow
