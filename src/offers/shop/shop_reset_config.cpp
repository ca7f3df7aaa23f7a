/*
 * Finds a pack by its exact id; the returned pointer aims into ResetPacks and lives no longer than
 * that entry.
 */
#include "offers/shop/shop_reset_config.h"

namespace marlow {

const ItemShopResetConfig* ShopResetConfig::Find(const std::string& shopId) const {
    const auto found = ResetPacks.find(shopId);
    return found == ResetPacks.end() || !found->second ? nullptr : &*found->second;
}

} // namespace marlow
