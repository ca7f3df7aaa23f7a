#include "foundation/config/config_manager.h"

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/weapon_inventory_config.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/units/agent_config.h"
#include "dailylibs/adapters/daily_mission_game_config.h"
#include "dailylibs/adapters/daily_reward_manager.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "engine/core/log.h"
#include "foundation/player/profile_documents.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_config.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/chests/chest_config.h"
#include "offers/growthfund/growth_fund_game_config.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/shop/shop_config.h"
#include "offers/shop/shop_free_daily_config.h"
#include "offers/shop/shop_reset_config.h"
#include "offers/starterpack/starter_pack_config.h"
#include "progression/afk/afk_config.h"
#include "progression/collection/collection_config.h"
#include "progression/leaderboard/leader_board_config.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_rank_config.h"
#include "progression/premium/premium_card_config.h"
#include "rooms/mysterybox/mystery_box_config.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/building_clock.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/farm_gold/farm_gold_config.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"
#include "tutorial/tutorial_flags_config.h"

namespace marlow {

ConfigManager& ConfigManager::Instance() {
    static ConfigManager instance;
    return instance;
}

std::optional<std::string> ConfigManager::ReadConfigTextAsset(std::string_view configFileName, const char* path) const {
    return config_detail::ReadDocument(config_detail::PathOr(path) + std::string(configFileName));
}

void ConfigManager::SetCampaignConfig(std::shared_ptr<marlow::CampaignConfig> config) {
    campaignConfig_ = std::move(config);
    // The profile's migrations and the player model read the same document.
    ProfileDocuments::SetCampaign(campaignConfig_);
}

void ConfigManager::SetWeaponInventoryConfig(std::shared_ptr<marlow::WeaponInventoryConfig> config) {
    weaponInventoryConfig_ = std::move(config);
}

void ConfigManager::SetCollectionConfig(std::shared_ptr<marlow::CollectionConfig> config) {
    if (config) config->NormalizeAfterLoad();
    collectionConfig_ = std::move(config);
}

void ConfigManager::SetChestConfigs(std::shared_ptr<ChestConfigTable> table) {
    chestConfigs_ = std::move(table);
    ProfileDocuments::SetChests(chestConfigs_);
}

void ConfigManager::SetPowerUpConfig(std::shared_ptr<ConfigDict<marlow::PowerUpConfig>> config) {
    if (config)
        for (auto& [id, record] : *config)
            if (record) record->Id = id;
    powerUpConfig_ = std::move(config);
}

void ConfigManager::SetSideModeTicketConfigs(std::shared_ptr<ConfigDict<SideModeTicketConfig>> configs) {
    if (!configs) configs = std::make_shared<ConfigDict<SideModeTicketConfig>>();
    for (auto& [code, config] : *configs)
        if (config) config->NormalizeAfterLoad();
    sideModeTicketConfigs_ = std::move(configs);
}

void ConfigManager::SetSideModeConfigs(std::shared_ptr<ConfigDict<SideModeConfig>> configs) {
    if (!configs) configs = std::make_shared<ConfigDict<SideModeConfig>>();
    for (auto& [code, config] : *configs)
        if (config) config->NormalizeAfterLoad();
    sideModeConfigs_ = std::move(configs);
}

const tsl::ordered_map<std::string, WeaponInventoryEntry>& ConfigManager::WeaponInventoryEntries() {
    static const tsl::ordered_map<std::string, WeaponInventoryEntry> none;
    return weaponInventoryConfig_ ? weaponInventoryConfig_->Weapons : none;
}

void ConfigManager::ReadLocalConfigs() {
    // The order is fixed: later documents' owners may read earlier ones while normalising.
    // 1. The global tuning; null when missing.
    gameConfig_ = ConfigHelpers<marlow::GameConfig>::ReadConfig("GameConfig");
    // 2-3. The lifetime missions and the rank missions' pools; null when missing.
    missionConfigs_ = ConfigHelpers<ConfigDict<MissionConfig>>::ReadConfig("MissionConfigs");
    missionRankConfig_ = ConfigHelpers<marlow::MissionRankConfig>::ReadConfig("MissionRankConfig");
    // 4. The chest table; null when missing.
    SetChestConfigs(ConfigHelpers<ChestConfigTable>::ReadConfig("ChestConfigs"));
    // 5. The talent trees; null when missing.
    statTalentsConfigs_ = ConfigHelpers<TalentsStatConfigs>::ReadConfig("StatTalentsConfigs");
    // 6. The campaign; a member the document sets to null reads back as its default, and reading completes and
    // normalises it. Null when missing.
    SetCampaignConfig(ConfigHelpers<marlow::CampaignConfig>::ReadConfig("CampaignConfig"));
    // 7. The weapon inventory, or a default one.
    auto weapons = ConfigHelpers<marlow::WeaponInventoryConfig>::ReadConfig("WeaponInventoryConfig");
    SetWeaponInventoryConfig(weapons ? weapons : std::make_shared<marlow::WeaponInventoryConfig>());
    agnetConfigs_ = ConfigHelpers<AgentConfig>::ReadDictFolderMergeFiles<AgentConfig>("AgentConfig");
    // 9. The older per-level documents.
    levelConfigs_ = ConfigHelpers<LevelConfig>::ReadDictFolderConfig("LevelConfig");
    // 10. The in-run level table; null when missing.
    levelInBattleConfig_ = ConfigHelpers<marlow::LevelInBattleConfig>::ReadConfig("LevelInBattleConfig");
    // 11. The power-up catalogue; null when missing.
    SetPowerUpConfig(ConfigHelpers<ConfigDict<marlow::PowerUpConfig>>::ReadConfig("PowerUpConfig"));
    // 12. The offer rarity weights.
    roguelikeTierConfig_ = ConfigHelpers<marlow::RoguelikeTierConfig>::ReadConfig("RoguelikeTierConfig");
    if (!roguelikeTierConfig_) roguelikeTierConfig_ = marlow::RoguelikeTierConfig::CreateDefault();
    // 13. The bag's expansion tiers.
    battleBagUpgradeConfig_ = ConfigHelpers<marlow::BattleBagUpgradeConfig>::ReadConfig("BattleBagUpgradeConfig");
    if (!battleBagUpgradeConfig_) battleBagUpgradeConfig_ = marlow::BattleBagUpgradeConfig::CreateDefault();
    // 14. The building clock.
    buildingTimeConfig_ = ConfigHelpers<marlow::BuildingTimeConfig>::ReadConfig("BuildingTimeConfig");
    if (!buildingTimeConfig_) buildingTimeConfig_ = marlow::BuildingTimeConfig::CreateDefault();
    // 15-16. The two side modes.
    sideModeFarmBPConfig_ = ConfigHelpers<marlow::SideModeFarmBPConfig>::ReadConfig("SideModeFarmBPConfig");
    if (!sideModeFarmBPConfig_) sideModeFarmBPConfig_ = std::make_shared<marlow::SideModeFarmBPConfig>();
    sideModeFarmGoldConfig_ = ConfigHelpers<marlow::SideModeFarmGoldConfig>::ReadConfig("SideModeFarmGoldConfig");
    if (!sideModeFarmGoldConfig_) sideModeFarmGoldConfig_ = std::make_shared<marlow::SideModeFarmGoldConfig>();
    // 17. The bag's craft costs.
    battleBagCraftConfig_ = ConfigHelpers<marlow::BattleBagCraftConfig>::ReadConfig("BattleBagCraftConfig");
    if (!battleBagCraftConfig_) battleBagCraftConfig_ = marlow::BattleBagCraftConfig::CreateDefault();
    // 18-19. The weapons' combat profiles (empty when missing) and skills (the skill reader applies its own remote
    // patch), handed to the weapon skill registry.
    weaponCombatProfiles_ = ConfigHelpers<ConfigDict<WeaponCombatProfile>>::ReadConfig("WeaponCombatProfile");
    if (!weaponCombatProfiles_) weaponCombatProfiles_ = std::make_shared<ConfigDict<WeaponCombatProfile>>();
    weaponSkillConfigs_ = std::make_shared<ConfigDict<SkillBaseConfig>>(
        WeaponSkillConfigDeserializer::ReadFromResources("WeaponSkillConfig"));
    WeaponSkillConfigRegistry::Load(weaponCombatProfiles_, weaponSkillConfigs_);
    // 20-21. The shop catalogue and the limited packs; null when missing.
    shopConfig_ = ConfigHelpers<marlow::ShopConfig>::ReadConfig("ShopConfig");
    shopResetConfig_ = ConfigHelpers<marlow::ShopResetConfig>::ReadConfig("ShopResetConfig");
    // 22. The offline leaderboard, or the defaults.
    leaderBoardConfig_ = ConfigHelpers<marlow::LeaderBoardConfig>::ReadConfig("LeaderBoardConfig");
    if (!leaderBoardConfig_) leaderBoardConfig_ = std::make_shared<marlow::LeaderBoardConfig>();
    // 23. The idle rewards.
    afkConfig_ = ConfigHelpers<marlow::AfkConfig>::ReadConfig("AfkConfig");
    if (!afkConfig_) afkConfig_ = std::make_shared<marlow::AfkConfig>();
    // 24. The daily login rewards.
    {
        auto daily = ConfigHelpers<DailyRewardGameConfig>::ReadConfig(DailyRewardGameConfig::ConfigName,
                                                                      DailyRewardGameConfig::ConfigPath);
        if (!daily) daily = std::make_shared<DailyRewardGameConfig>();
        daily->NormalizeAfterLoad();
        dailyRewardConfig_ = daily;
    }
    // 25. The daily missions.
    {
        auto missions = ConfigHelpers<marlow::DailyMissionGameConfig>::ReadConfig(
            marlow::DailyMissionGameConfig::ConfigName, marlow::DailyMissionGameConfig::ConfigPath);
        if (!missions) missions = std::make_shared<marlow::DailyMissionGameConfig>();
        missions->NormalizeAfterLoad();
        dailyMissionConfig_ = missions;
    }
    // 26. The seven-day challenge.
    {
        auto challenge = ConfigHelpers<SevenDayChallengeGameConfig>::ReadConfig(
            SevenDayChallengeGameConfig::ConfigName, SevenDayChallengeGameConfig::ConfigPath);
        if (!challenge) challenge = std::make_shared<SevenDayChallengeGameConfig>();
        challenge->NormalizeAfterLoad();
        sevenDayChallengeConfig_ = challenge;
    }
    // 27. The growth fund.
    growthFundConfig_ = ConfigHelpers<GrowthFundGameConfig>::ReadConfig(GrowthFundGameConfig::ConfigName,
                                                                        GrowthFundGameConfig::ConfigPath);
    if (!growthFundConfig_) growthFundConfig_ = std::make_shared<GrowthFundGameConfig>();
    growthFundConfig_->NormalizeAfterLoad();
    // 28. The chapter reward track.
    chapterRewardConfig_ = ConfigHelpers<marlow::ChapterRewardConfig>::ReadConfig("ChapterRewardConfig");
    if (!chapterRewardConfig_) chapterRewardConfig_ = std::make_shared<marlow::ChapterRewardConfig>();
    chapterRewardConfig_->NormalizeAfterLoad();
    // 29. Energy; the profile's energy migration reads the same document.
    {
        auto energy = ConfigHelpers<marlow::EnergyConfig>::ReadConfig("EnergyConfig");
        if (!energy) energy = std::make_shared<marlow::EnergyConfig>();
        energy->NormalizeAfterLoad();
        energyConfig_ = energy;
        ProfileDocuments::SetEnergy(energy);
    }
    // 30. The mystery box.
    {
        auto box = ConfigHelpers<marlow::MysteryBoxConfig>::ReadConfig("MysteryBoxConfig");
        if (!box) box = std::make_shared<marlow::MysteryBoxConfig>();
        box->NormalizeAfterLoad();
        mysteryBoxConfig_ = box;
    }
    // 31-32. The starter pack and the chapter packs.
    starterPackConfig_ = ConfigHelpers<marlow::StarterPackConfig>::ReadConfig("StarterPackConfig");
    if (!starterPackConfig_) starterPackConfig_ = std::make_shared<marlow::StarterPackConfig>();
    starterPackConfig_->NormalizeAfterLoad();
    chapterPackConfig_ = ConfigHelpers<marlow::ChapterPackConfig>::ReadConfig("ChapterPackConfig");
    if (!chapterPackConfig_) chapterPackConfig_ = std::make_shared<marlow::ChapterPackConfig>();
    chapterPackConfig_->NormalizeAfterLoad();
    // 34. The free daily slots.
    {
        auto freeDaily = ConfigHelpers<marlow::ShopFreeDailyConfig>::ReadConfig("ShopFreeDailyConfig");
        if (!freeDaily) freeDaily = std::make_shared<marlow::ShopFreeDailyConfig>();
        freeDaily->NormalizeAfterLoad();
        shopFreeDailyConfig_ = freeDaily;
    }
    // 35. The collection's catalogue, or an empty one.
    {
        auto collection = ConfigHelpers<marlow::CollectionConfig>::ReadConfig("CollectionConfig");
        SetCollectionConfig(collection ? collection : std::make_shared<marlow::CollectionConfig>());
    }
    // 33. The premium cards.
    {
        auto cards = ConfigHelpers<marlow::PremiumCardConfig>::ReadConfig("PremiumCardConfig");
        if (!cards) cards = std::make_shared<marlow::PremiumCardConfig>();
        cards->NormalizeAfterLoad();
        premiumCardConfig_ = cards;
    }
    // 36-37. The side-mode tickets (remotely patched) and the side-mode catalogue (not patched).
    SetSideModeTicketConfigs(ConfigHelpers<ConfigDict<SideModeTicketConfig>>::ReadConfig("SideModeTicketConfig"));
    SetSideModeConfigs(ConfigHelpers<ConfigDict<SideModeConfig>>::ReadConfig("SideModeConfig"));
    // 38. Which tutorials run; without the document only the enter-game tutorial.
    {
        auto flags = ConfigHelpers<marlow::TutorialFlagsConfig>::ReadConfig("TutorialFlagsConfig");
        if (!flags) flags = marlow::TutorialFlagsConfig::CreateDefaultOnlyEnterGameEnabled();
        flags->NormalizeAfterLoad();
        tutorialFlagsConfig_ = flags;
    }
    // 39-40. The room reward and enemy pools.
    roomRewardConfig_ = ConfigHelpers<RoomRewardMergedConfig>::ReadDictFolderConfig("RoomGenerator/GenRewards");
    poolGenEnemyConfig_ = ConfigHelpers<marlow::PoolGenEnemyConfig>::ReadDictFolderConfig("RoomGenerator/GenEnemys");
    // 41-42. The item documents, then the registry built from them.
    ReadItemConfigs();
    engine::Log::Info("[Config] Tuning documents loaded");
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
