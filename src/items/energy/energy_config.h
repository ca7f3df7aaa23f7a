// The energy tuning document "Configs/EnergyConfig": capacity, regeneration, the level entry cost and the two daily
// refills (gems and rewarded ads).
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace marlow {

struct EnergyConfig {
    int32_t EnergyMaxCap = 45;
    // Energy of a new profile, clamped to 0..EnergyMaxCap.
    int32_t StartingEnergy = 45;
    float EnergyRegenTime = 600;  // seconds per regeneration tick
    int32_t EnergyRegenCount = 1; // energy per tick
    // Cost of entering a level; 0 makes entry free.
    int32_t EnergyLevelConsume = 5;
    int32_t EnergyGemPurchaseGrant = 45;
    // Gems per purchase; 0 makes it free.
    int32_t EnergyGemPurchaseCost = 100;
    // Gem purchases per UTC day; 0 means unlimited.
    int32_t EnergyGemPurchaseDailyLimit = 5;
    int32_t EnergyAdsGrant = 10;
    // Ad refills per UTC day; 0 means none.
    int32_t EnergyAdsDailyLimit = 3;
    RECORD(EnergyMaxCap, StartingEnergy, EnergyRegenTime, EnergyRegenCount, EnergyLevelConsume, EnergyGemPurchaseGrant,
           EnergyGemPurchaseCost, EnergyGemPurchaseDailyLimit, EnergyAdsGrant, EnergyAdsDailyLimit)

    // Clamps every value into its range; an ad refill always grants less than a gem purchase (unless both grant 1).
    void NormalizeAfterLoad();
    void AfterRead() { NormalizeAfterLoad(); }
};

} // namespace marlow
