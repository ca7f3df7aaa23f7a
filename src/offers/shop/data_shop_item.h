// One entry of the shop catalogue: its name (the source of its shown name and of its analytics pack id), its shop
// icon, how it is paid and what it grants. The shop's widgets keep the entry they show and hand that same record to
// the reward processor when the player buys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "items/reward_data.h"

namespace marlow {

struct DataShopItem {
    enum class PriceTypeEnum : int32_t {
        // Taken with its button; also the value of an entry that names no price type.
        Direct = 0,
        Gem = 1,
        WatchAds = 2,
    };

    std::string ItemName;
    std::string ShopIconID;
    PriceTypeEnum PriceType = PriceTypeEnum::Direct;
    // Gems to pay for a Gem entry; read for no other price type.
    float Price = 0;
    // Granted in list order; a null entry in the document stays as an empty slot and is skipped.
    std::vector<std::optional<RewardData>> Rewards;
    RECORD(ItemName, ShopIconID, PriceType, Price, Rewards)

    // The localized "shop_item_<name>" (trimmed, lower-case, blanks as underscores), else the name as written.
    std::string DisplayName() const;
    // The chest id of the first reward when that reward is a chest; empty otherwise.
    std::string GetPrimaryChestId() const;
    // The first reward, when the list has one that is not null.
    const RewardData* FirstReward() const;
};
ENUM_NAMES(DataShopItem::PriceTypeEnum, Direct, Gem, WatchAds)

} // namespace marlow
