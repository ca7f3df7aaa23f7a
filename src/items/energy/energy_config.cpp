/*
 * Raises each loaded energy value to its minimum and then limits the ad refill, whose upper bound
 * depends on the gem refill.
 */
#include "items/energy/energy_config.h"

#include <algorithm>

#include "engine/core/log.h"

namespace marlow {

void EnergyConfig::NormalizeAfterLoad() {
    int loadedGemGrant = EnergyGemPurchaseGrant;
    EnergyRegenTime = std::max(EnergyRegenTime, 1.0f);
    EnergyMaxCap = std::max(EnergyMaxCap, 1);
    // Only the lower end is held here; EnergySystem::InitializeForSession applies the capacity.
    StartingEnergy = std::max(StartingEnergy, 0);
    EnergyRegenCount = std::max(EnergyRegenCount, 1);
    EnergyLevelConsume = std::max(EnergyLevelConsume, 0);
    EnergyGemPurchaseGrant = std::max(EnergyGemPurchaseGrant, 1);
    EnergyGemPurchaseCost = std::max(EnergyGemPurchaseCost, 0);
    EnergyGemPurchaseDailyLimit = std::max(EnergyGemPurchaseDailyLimit, 0);
    EnergyAdsDailyLimit = std::max(EnergyAdsDailyLimit, 0);

    // A gem grant of 45 gives a cap of 44, so an ad grant of 60 becomes 44. A gem grant of 1 or
    // less gives a cap of 1.
    int cap = loadedGemGrant > 1 ? loadedGemGrant - 1 : 1;
    if (EnergyAdsGrant > cap)
        engine::Log::Warning("[EnergyConfig] EnergyAdsGrant {} must be below EnergyGemPurchaseGrant {}; clamped to {}.",
                             EnergyAdsGrant, EnergyGemPurchaseGrant, cap);
    EnergyAdsGrant = EnergyAdsGrant < 1 ? 1 : std::min(EnergyAdsGrant, cap);
}

} // namespace marlow
