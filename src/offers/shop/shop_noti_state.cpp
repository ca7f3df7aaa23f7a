#include "offers/shop/shop_noti_state.h"

#include "offers/chests/chest_system.h"
#include "offers/shop/shop_free_daily_system.h"

namespace marlow {

bool ShopNotiState::HasTopupNoti() {
    // TODO(offers): or ChapterPackSystem::HasRedDot(), once the chapter packs exist.
    return ShopFreeDailySystem::HasAnyClaimable();
}

bool ShopNotiState::HasEquipmentNoti() { return ChestSystem::Instance().HasAnyShopChestClaimable(); }

} // namespace marlow
