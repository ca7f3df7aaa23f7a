// What the home shop sells, tab by tab: the chest offers by fixed name, the daily, weekly and monthly limited packs,
// the deals and the gem and gold top-ups. Read once at start-up from "Configs/ShopConfig" and read-only afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "offers/shop/data_shop_item.h"

namespace marlow {

using ShopItemList = std::vector<std::shared_ptr<DataShopItem>>;

struct ShopConfig {
    // The chest tab's offers: "ChestSilvel", "ChestGold", "ChestBaner_1_x1" and "ChestBaner_1_x10".
    tsl::ordered_map<std::string, std::shared_ptr<DataShopItem>> dictionaryShop;
    ShopItemList listPacksDaily;
    ShopItemList listPacksWeekly;
    ShopItemList listPacksMonthly;
    ShopItemList listPacksSale;
    ShopItemList listItemGem;
    ShopItemList listItemGold;
    RECORD(dictionaryShop, listPacksDaily, listPacksWeekly, listPacksMonthly, listPacksSale, listItemGem, listItemGold)

    // The entry of that name, or null (also for a null entry).
    std::shared_ptr<DataShopItem> Find(const std::string& name) const;
};

} // namespace marlow
