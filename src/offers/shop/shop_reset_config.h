// The shop's limited packs: each pack id's prefix ("Daily", "Weekly" or "Monthly") gives the period after which its
// buy counter goes back to 0; an id with none of them never resets and is never shown. Read once at start-up from
// "Configs/ShopResetConfig"; the order of ResetPacks is the order the packs are shown in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "items/reward_data.h"

namespace marlow {

struct ItemShopResetConfig {
    std::string namePack;
    // Buys allowed per period.
    int32_t numberPackMax = 0;
    std::vector<std::optional<RewardData>> Rewards;
    RECORD(namePack, numberPackMax, Rewards)
};

struct ShopResetConfig {
    tsl::ordered_map<std::string, std::optional<ItemShopResetConfig>> ResetPacks;
    RECORD(ResetPacks)

    // The pack of that id, or null (also for a null entry).
    const ItemShopResetConfig* Find(const std::string& shopId) const;
};

} // namespace marlow
