// The room generator's reward and enemy pools and the item documents, read last.
#include "foundation/config/config_manager.h"

#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/rewards/room_reward_config.h"

namespace marlow {

void ConfigManager::ReadPoolAndItemConfigs() {
    // 39-40. The room reward and enemy pools.
    roomRewardConfig_ = ConfigHelpers<RoomRewardMergedConfig>::ReadDictFolderConfig("RoomGenerator/GenRewards");
    poolGenEnemyConfig_ = ConfigHelpers<marlow::PoolGenEnemyConfig>::ReadDictFolderConfig("RoomGenerator/GenEnemys");
    // 41-42. The item documents, then the registry built from them.
    ReadItemConfigs();
}

void ConfigManager::ReadItemConfigs() {
    auto resources = ConfigHelpers<ConfigDict<ItemConfig>>::ReadConfig("ItemConfig/ResourceItems");
    resourceItemConfigs_ = resources ? std::move(*resources) : ConfigDict<ItemConfig>{};
    gearItemsFileConfig_ = ConfigHelpers<marlow::GearItemsFileConfig>::ReadConfig("ItemConfig/EquipmentItems");
    if (!gearItemsFileConfig_) gearItemsFileConfig_ = std::make_shared<marlow::GearItemsFileConfig>();
    gearItemConfigs_ = gearItemsFileConfig_->Items;
    GearSlotUpgradeConfigTable::Init(&gearItemsFileConfig_->SlotUpgrade);
    GearTierStatMultiplierTable::Init(gearItemsFileConfig_->TierStatMultipliers);
    ItemConfigManager::Init(resourceItemConfigs_, gearItemConfigs_);
}

} // namespace marlow
