// The tuning of the shop's two free daily slots: per slot, a free claim and a number of ad claims per UTC day, each
// with its amount. Read from "Configs/ShopFreeDailyConfig"; a missing document, and every member it leaves out,
// keeps the defaults below.
#pragma once

#include "engine/json/record.h"

namespace engine::json {
class Reader;
}

namespace marlow {

struct ShopFreeDailySlotConfig {
    bool FreeEnabled = true;
    int32_t FreeAmount = 0;
    bool AdsEnabled = true;
    int32_t AdAmount = 0;
    int32_t AdsPerDay = 0;
    RECORD(FreeEnabled, FreeAmount, AdsEnabled, AdAmount, AdsPerDay)

    // Negative amounts and counts become 0.
    void Normalize();
};

struct ShopFreeDailyConfig {
    // A member the document sets to null reads as a fresh slot configuration (both claims on, nothing granted).
    ShopFreeDailySlotConfig Gem{.FreeAmount = 10, .AdAmount = 10, .AdsPerDay = 2};
    ShopFreeDailySlotConfig Gold{.FreeAmount = 500, .AdAmount = 500, .AdsPerDay = 1};
    RECORD(Gem, Gold)

    void NormalizeAfterLoad();
};

// Each slot is read over its defaults, so that a member the document leaves out keeps its default value.
void JsonRead(const engine::json::Reader& in, ShopFreeDailyConfig& out);

} // namespace marlow
