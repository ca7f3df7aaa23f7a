// The expansion tiers of a bag: the tuning document "BattleBagUpgradeConfig" (Configs/), with a built-in table
// when it is missing or lists no tiers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

struct BattleBagUpgradeTier {
    // Columns (left and right together) the enabled area may reach beyond the base once this tier is applied: a
    // cap, not an increment; negative counts as 0.
    int32_t PaddingX = 0;
    // The same for rows, bottom and top together.
    int32_t PaddingY = 0;
    // Cells the tier enables; 0 or less can never be applied.
    int32_t SlotsToUnlock = 0;
    // Recycle resource the tier costs; 0 or less is free.
    int32_t RecycleCost = 0;
    RECORD(PaddingX, PaddingY, SlotsToUnlock, RecycleCost)
};

struct BattleBagUpgradeConfig {
    // The tier at index n applies when the bag's upgrade level is n.
    std::vector<BattleBagUpgradeTier> Upgrades;
    RECORD(Upgrades)

    static std::shared_ptr<BattleBagUpgradeConfig> CreateDefault();
    // The loaded document when it has a tier, else a new default.
    static std::shared_ptr<const BattleBagUpgradeConfig> Resolve();

    const BattleBagUpgradeTier* TryGetTier(int upgradeLevel) const;
    // The largest PaddingX (negatives as 0) of the tiers below the level.
    int MaxPaddingX(int upToExclusiveLevel) const;
    int MaxPaddingY(int upToExclusiveLevel) const;
    void GetTierPaddingCaps(int upgradeLevel, const BattleBagUpgradeTier* tier, int& capX, int& capY) const;
    void GetTierPaddingDeltas(int upgradeLevel, const BattleBagUpgradeTier* tier, int& deltaX, int& deltaY) const;
};

} // namespace marlow
