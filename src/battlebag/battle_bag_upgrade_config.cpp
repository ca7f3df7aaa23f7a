/*
 * Supplies the table of expansion tiers and tells how far a bag may grow at a given level. Resolve
 * chooses between the loaded and the built-in table. The padding methods take the maximum over the
 * tiers below a level, so a later tier with a smaller cap does not lower the limit.
 */
#include "battlebag/battle_bag_upgrade_config.h"

#include <algorithm>

#include "foundation/config/config_manager.h"

namespace marlow {

std::shared_ptr<BattleBagUpgradeConfig> BattleBagUpgradeConfig::CreateDefault() {
    auto config = std::make_shared<BattleBagUpgradeConfig>();
    // Four tiers, 11 cells in all.
    config->Upgrades = {{1, 1, 3, 5}, {1, 1, 3, 10}, {2, 1, 3, 15}, {2, 2, 2, 20}};
    return config;
}

std::shared_ptr<const BattleBagUpgradeConfig> BattleBagUpgradeConfig::Resolve() {
    const auto& loaded = ConfigManager::BattleBagUpgradeConfig();
    if (loaded && !loaded->Upgrades.empty()) return loaded;
    return CreateDefault();
}

// The pointer leads into Upgrades, so it holds only while the config lives and the list is
// unchanged. Null means no tier exists at that level.
const BattleBagUpgradeTier* BattleBagUpgradeConfig::TryGetTier(int upgradeLevel) const {
    if (upgradeLevel < 0 || size_t(upgradeLevel) >= Upgrades.size()) return nullptr;
    return &Upgrades[size_t(upgradeLevel)];
}

// The level itself is excluded: in the default table level 2 sees paddings 1 and 1 and gives 1,
// level 3 gives 2. Level 0 gives 0.
int BattleBagUpgradeConfig::MaxPaddingX(int upToExclusiveLevel) const {
    int best = 0;
    for (size_t i = 0; i < Upgrades.size() && int(i) < upToExclusiveLevel; ++i)
        best = std::max(best, std::max(Upgrades[i].PaddingX, 0));
    return best;
}

int BattleBagUpgradeConfig::MaxPaddingY(int upToExclusiveLevel) const {
    int best = 0;
    for (size_t i = 0; i < Upgrades.size() && int(i) < upToExclusiveLevel; ++i)
        best = std::max(best, std::max(Upgrades[i].PaddingY, 0));
    return best;
}

void BattleBagUpgradeConfig::GetTierPaddingCaps(int upgradeLevel, const BattleBagUpgradeTier* tier, int& capX,
                                                int& capY) const {
    capX = MaxPaddingX(upgradeLevel);
    capY = MaxPaddingY(upgradeLevel);
    if (!tier) return;
    capX = std::max(capX, std::max(tier->PaddingX, 0));
    capY = std::max(capY, std::max(tier->PaddingY, 0));
}

// What the tier adds beyond those below it. The default tier at level 2 has PaddingX 2 and
// PaddingY 1 after two tiers of 1 and 1, so the deltas are 1 and 0.
void BattleBagUpgradeConfig::GetTierPaddingDeltas(int upgradeLevel, const BattleBagUpgradeTier* tier, int& deltaX,
                                                  int& deltaY) const {
    int capX = 0, capY = 0;
    GetTierPaddingCaps(upgradeLevel, tier, capX, capY);
    deltaX = std::max(0, capX - MaxPaddingX(upgradeLevel));
    deltaY = std::max(0, capY - MaxPaddingY(upgradeLevel));
}

} // namespace marlow
