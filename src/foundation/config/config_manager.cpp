/*
 * Keeps the game's tuning documents in static slots shared by the whole process, and fills,
 * replaces or clears them. A load runs three steps in a fixed order, and each setter here stores
 * one document after any fix-up its readers rely on. The campaign and chest documents are also
 * handed to ProfileDocuments, so those two slots must change only together with it.
 */
#include "foundation/config/config_manager.h"

#include "campaign/model/campaign_config.h"
#include "campaign/model/weapon_inventory_config.h"
#include "engine/core/log.h"
#include "foundation/player/profile_documents.h"
#include "progression/collection/collection_config.h"
#include "rooms/roguelike/power_up_config.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"

namespace marlow {

ConfigManager& ConfigManager::Instance() {
    // The instance carries no data: every slot is a static member, so the static setters and
    // getters work without it.
    static ConfigManager instance;
    return instance;
}

std::optional<std::string> ConfigManager::ReadConfigTextAsset(std::string_view configFileName, const char* path) const {
    // Gives the raw text, with no remote patch and no parsing. A null path and "GameConfig" read
    // "Configs/GameConfig.json"; a given path without its final "/" would run into the name.
    return config_detail::ReadDocument(config_detail::PathOr(path) + std::string(configFileName));
}

// Must list every slot: one left out would carry its document into the next start. Whoever copied
// a shared pointer keeps that document alive, but references into the dictionaries held by value
// end here.
void ConfigManager::ForgetAll() {
    gameConfig_ = {};
    chestConfigs_ = {};
    agnetConfigs_ = {};
    energyConfig_ = {};
    dailyRewardConfig_ = {};
    sevenDayChallengeConfig_ = {};
    mysteryBoxConfig_ = {};
    shopConfig_ = {};
    shopResetConfig_ = {};
    shopFreeDailyConfig_ = {};
    dailyMissionConfig_ = {};
    afkConfig_ = {};
    premiumCardConfig_ = {};
    resourceItemConfigs_ = {};
    gearItemConfigs_ = {};
    gearItemsFileConfig_ = {};
    campaignConfig_ = {};
    weaponInventoryConfig_ = {};
    levelConfigs_ = {};
    levelInBattleConfig_ = {};
    powerUpConfig_ = {};
    roguelikeTierConfig_ = {};
    battleBagUpgradeConfig_ = {};
    battleBagCraftConfig_ = {};
    buildingTimeConfig_ = {};
    tutorialFlagsConfig_ = {};
    sideModeFarmBPConfig_ = {};
    sideModeFarmGoldConfig_ = {};
    sideModeTicketConfigs_ = {};
    sideModeConfigs_ = {};
    statTalentsConfigs_ = {};
    missionConfigs_ = {};
    missionRankConfig_ = {};
    leaderBoardConfig_ = {};
    collectionConfig_ = {};
    roomRewardConfig_ = {};
    poolGenEnemyConfig_ = {};
    weaponCombatProfiles_ = {};
    weaponSkillConfigs_ = {};
    growthFundConfig_ = {};
    chapterRewardConfig_ = {};
    starterPackConfig_ = {};
    chapterPackConfig_ = {};
    // The setters passed these two on, so clearing the slots alone would not reach the profile's
    // side.
    ProfileDocuments::SetCampaign(nullptr);
    ProfileDocuments::SetChests(nullptr);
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
    // Edits the caller's object in place, before it is published; null is stored as null.
    if (config) config->NormalizeAfterLoad();
    collectionConfig_ = std::move(config);
}

void ConfigManager::SetChestConfigs(std::shared_ptr<ChestConfigTable> table) {
    chestConfigs_ = std::move(table);
    // Passes the slot, since the move above left `table` empty.
    ProfileDocuments::SetChests(chestConfigs_);
}

void ConfigManager::SetPowerUpConfig(std::shared_ptr<ConfigDict<marlow::PowerUpConfig>> config) {
    // The key overwrites any Id the record came with; null records stay in the table.
    if (config)
        for (auto& [id, record] : *config)
            if (record) record->Id = id;
    powerUpConfig_ = std::move(config);
}

void ConfigManager::SetSideModeTicketConfigs(std::shared_ptr<ConfigDict<SideModeTicketConfig>> configs) {
    // Null becomes an empty table, so after this call readers can iterate without a null check.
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
    // Static, so the returned reference outlives the call; one into a real document lasts only as
    // long as that document.
    static const tsl::ordered_map<std::string, WeaponInventoryEntry> none;
    return weaponInventoryConfig_ ? weaponInventoryConfig_->Weapons : none;
}

void ConfigManager::ReadLocalConfigs() {
    // The order is fixed: later documents' owners may read earlier ones while normalising.
    ReadRunConfigs();
    // An exception in one step skips those after it, and nothing already stored is rolled back.
    ReadOfferConfigs();
    ReadPoolAndItemConfigs();
}

} // namespace marlow
