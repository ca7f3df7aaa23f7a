/*
 * Each call asks the owning systems afresh, so a red dot here holds no state that could lag behind
 * a claim.
 */
#include "offers/shop/shop_noti_state.h"

#include "offers/chests/chest_system.h"
#include "offers/packs/chapter_pack_system.h"
#include "offers/shop/shop_free_daily_system.h"

namespace marlow {

bool ShopNotiState::HasTopupNoti() { return ShopFreeDailySystem::HasAnyClaimable() || ChapterPackSystem::HasRedDot(); }

bool ShopNotiState::HasEquipmentNoti() { return ChestSystem::Instance().HasAnyShopChestClaimable(); }

} // namespace marlow
