// Every tuning document of the game, loaded once when the main scene starts (in a fixed order, with remote patches)
// and read by the feature systems for the rest of the run. Documents are shared by reference and read-only once
// their owners have normalised them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/config/config_helpers.h"
#include "foundation/config/game_config.h"
#include "foundation/player/profile_documents.h"
#include "progression/talents/talents_stat_config.h"

namespace marlow {

struct BattleBagUpgradeConfig;
struct DailyRewardGameConfig;
struct SevenDayChallengeGameConfig;
struct BattleBagCraftConfig;
struct BuildingTimeConfig;
struct MissionConfig;
struct MissionRankConfig;
struct LeaderBoardConfig;
struct CollectionConfig;
struct AgentConfig;
struct EnergyConfig;
struct AfkConfig;
struct PremiumCardConfig;
struct MysteryBoxConfig;
struct DailyMissionGameConfig;
struct ItemConfig;
struct ItemWeaponConfig;
struct GearItemsFileConfig;
struct CampaignConfig;
struct LevelConfig;
struct WeaponInventoryConfig;
struct WeaponInventoryEntry;
struct PoolGenEnemyConfig;
struct RoomRewardMergedConfig;
struct WeaponCombatProfile;
struct LevelInBattleConfig;
struct PowerUpConfig;
struct TutorialFlagsConfig;
struct RoguelikeTierConfig;
struct ShopConfig;
struct ShopResetConfig;
struct ShopFreeDailyConfig;
struct ChapterRewardConfig;
struct ChapterPackConfig;
struct StarterPackConfig;
struct GrowthFundGameConfig;
struct SideModeConfig;
struct SideModeFarmBPConfig;
struct SideModeFarmGoldConfig;
struct SideModeTicketConfig;
class SkillBaseConfig;

class ConfigManager {
public:
    static ConfigManager& Instance();

    // Loads every document in order and replaces every property. Throws ConfigReadError (naming the file and the
    // member) when a shipped document cannot be read; the documents after it are then not loaded.
    void ReadLocalConfigs();
    // The same; the weapon-skill registry calls it when it finds itself empty.
    void ReadAllConfigs() { ReadLocalConfigs(); }
    // Every document back to none, as before the first read: a test that follows a started game in the same
    // process begins where a test alone does.
    static void ForgetAll();
    // The text of the document path (null: "Configs/") + name, or nothing.
    std::optional<std::string> ReadConfigTextAsset(std::string_view configFileName, const char* path = nullptr) const;

    // ---- the documents, in the order of their slots
    // The lifetime missions by id; null while the document is not loaded.
    static const std::shared_ptr<ConfigDict<MissionConfig>>& MissionConfigs() { return missionConfigs_; }
    static void SetMissionConfigs(std::shared_ptr<ConfigDict<MissionConfig>> configs) {
        missionConfigs_ = std::move(configs);
    }
    // The rank missions' pools by tier; null when missing (every pool is then empty).
    static const std::shared_ptr<marlow::MissionRankConfig>& MissionRankConfig() { return missionRankConfig_; }
    static void SetMissionRankConfig(std::shared_ptr<marlow::MissionRankConfig> config) {
        missionRankConfig_ = std::move(config);
    }
    static const std::shared_ptr<marlow::GameConfig>& GameConfig() { return gameConfig_; }
    static void SetGameConfig(std::shared_ptr<marlow::GameConfig> config) { gameConfig_ = std::move(config); }
    // The chest table by chest id, in document order; null when the document is missing. Setting it hands it to
    // the profile's rules too.
    static const std::shared_ptr<ChestConfigTable>& ChestConfigs() { return chestConfigs_; }
    static void SetChestConfigs(std::shared_ptr<ChestConfigTable> table);
    // The campaign document, completed and normalised; null when it is missing.
    static const std::shared_ptr<marlow::CampaignConfig>& CampaignConfig() { return campaignConfig_; }
    static void SetCampaignConfig(std::shared_ptr<marlow::CampaignConfig> config);
    // Never null once loaded: a missing document gives a default one.
    static const std::shared_ptr<marlow::WeaponInventoryConfig>& WeaponInventoryConfig() {
        return weaponInventoryConfig_;
    }
    static void SetWeaponInventoryConfig(std::shared_ptr<marlow::WeaponInventoryConfig> config);
    // The inventory's Weapons; empty without a document.
    static const tsl::ordered_map<std::string, WeaponInventoryEntry>& WeaponInventoryEntries();
    // The talent trees by id; null when the document is missing.
    static const std::shared_ptr<TalentsStatConfigs>& StatTalentsConfigs() { return statTalentsConfigs_; }
    static void SetStatTalentsConfigs(std::shared_ptr<TalentsStatConfigs> configs) {
        statTalentsConfigs_ = std::move(configs);
    }
    // The in-run level table; null when missing, and then nobody levels up.
    static const std::shared_ptr<marlow::LevelInBattleConfig>& LevelInBattleConfig() { return levelInBattleConfig_; }
    static void SetLevelInBattleConfig(std::shared_ptr<marlow::LevelInBattleConfig> config) {
        levelInBattleConfig_ = std::move(config);
    }
    // The power-up catalogue by id, in document order, each record's Id set to its key; null when missing.
    static const std::shared_ptr<ConfigDict<marlow::PowerUpConfig>>& PowerUpConfig() { return powerUpConfig_; }
    // Sets every record's Id to its key.
    static void SetPowerUpConfig(std::shared_ptr<ConfigDict<marlow::PowerUpConfig>> config);
    // The offer rarity weights; the built-in weights when the document is missing.
    static const std::shared_ptr<marlow::RoguelikeTierConfig>& RoguelikeTierConfig() { return roguelikeTierConfig_; }
    static void SetRoguelikeTierConfig(std::shared_ptr<marlow::RoguelikeTierConfig> config) {
        roguelikeTierConfig_ = std::move(config);
    }
    // The bag's expansion tiers; the built-in table when the document is missing.
    static const std::shared_ptr<marlow::BattleBagUpgradeConfig>& BattleBagUpgradeConfig() {
        return battleBagUpgradeConfig_;
    }
    static void SetBattleBagUpgradeConfig(std::shared_ptr<marlow::BattleBagUpgradeConfig> config) {
        battleBagUpgradeConfig_ = std::move(config);
    }
    // The building clock's settings; the defaults when the document is missing.
    static const std::shared_ptr<marlow::BuildingTimeConfig>& BuildingTimeConfig() { return buildingTimeConfig_; }
    static void SetBuildingTimeConfig(std::shared_ptr<marlow::BuildingTimeConfig> config) {
        buildingTimeConfig_ = std::move(config);
    }
    // The two side modes' documents; default ones when they are missing.
    static const std::shared_ptr<marlow::SideModeFarmBPConfig>& SideModeFarmBPConfig() { return sideModeFarmBPConfig_; }
    static void SetSideModeFarmBPConfig(std::shared_ptr<marlow::SideModeFarmBPConfig> config) {
        sideModeFarmBPConfig_ = std::move(config);
    }
    static const std::shared_ptr<marlow::SideModeFarmGoldConfig>& SideModeFarmGoldConfig() {
        return sideModeFarmGoldConfig_;
    }
    static void SetSideModeFarmGoldConfig(std::shared_ptr<marlow::SideModeFarmGoldConfig> config) {
        sideModeFarmGoldConfig_ = std::move(config);
    }
    // The bag's craft costs; the built-in costs when the document is missing.
    static const std::shared_ptr<marlow::BattleBagCraftConfig>& BattleBagCraftConfig() { return battleBagCraftConfig_; }
    static void SetBattleBagCraftConfig(std::shared_ptr<marlow::BattleBagCraftConfig> config) {
        battleBagCraftConfig_ = std::move(config);
    }
    // Weapon inventory id to combat profile, and skill id to skill; the weapon skill registry holds the same maps.
    static const std::shared_ptr<ConfigDict<WeaponCombatProfile>>& WeaponCombatProfiles() {
        return weaponCombatProfiles_;
    }
    static const std::shared_ptr<ConfigDict<SkillBaseConfig>>& WeaponSkillConfigs() { return weaponSkillConfigs_; }
    // The older per-level documents of the folder "LevelConfig"; nothing reads them.
    static const ConfigDict<LevelConfig>& levelConfigs() { return levelConfigs_; }
    // Unit id to unit definition, merged from the documents of the folder "AgentConfig"; the name is spelt so by every
    // reader.
    static const ConfigDict<AgentConfig>& AgnetConfigs() { return agnetConfigs_; }
    static void SetAgnetConfigs(ConfigDict<AgentConfig> configs) { agnetConfigs_ = std::move(configs); }
    // The shop catalogue and the limited packs' resets; null when the document is missing (logged), and the shop
    // then sells nothing of it.
    static const std::shared_ptr<const marlow::ShopConfig>& ShopConfig() { return shopConfig_; }
    static void SetShopConfig(std::shared_ptr<const marlow::ShopConfig> config) { shopConfig_ = std::move(config); }
    static const std::shared_ptr<const marlow::ShopResetConfig>& ShopResetConfig() { return shopResetConfig_; }
    static void SetShopResetConfig(std::shared_ptr<const marlow::ShopResetConfig> config) {
        shopResetConfig_ = std::move(config);
    }
    // "MW_DailyMission/DailyMissionConfig", normalised; an empty document when it is missing.
    static const std::shared_ptr<const marlow::DailyMissionGameConfig>& DailyMissionConfig() {
        return dailyMissionConfig_;
    }
    static void SetDailyMissionConfig(std::shared_ptr<const marlow::DailyMissionGameConfig> config) {
        dailyMissionConfig_ = std::move(config);
    }
    // "GrowthFund/GrowthFundConfig"; an empty document when it is missing.
    static const std::shared_ptr<GrowthFundGameConfig>& GrowthFundConfig() { return growthFundConfig_; }
    static void SetGrowthFundConfig(std::shared_ptr<GrowthFundGameConfig> config) {
        growthFundConfig_ = std::move(config);
    }
    // The chapter reward track, normalised; an empty track when it is missing.
    static const std::shared_ptr<marlow::ChapterRewardConfig>& ChapterRewardConfig() { return chapterRewardConfig_; }
    static void SetChapterRewardConfig(std::shared_ptr<marlow::ChapterRewardConfig> config) {
        chapterRewardConfig_ = std::move(config);
    }
    // The offline leaderboard; never null once loaded (a missing document gives the defaults).
    static const std::shared_ptr<marlow::LeaderBoardConfig>& LeaderBoardConfig() { return leaderBoardConfig_; }
    static void SetLeaderBoardConfig(std::shared_ptr<marlow::LeaderBoardConfig> config) {
        leaderBoardConfig_ = std::move(config);
    }
    // The daily login reward days; an empty document when it is missing.
    static const std::shared_ptr<DailyRewardGameConfig>& DailyRewardConfig() { return dailyRewardConfig_; }
    static void SetDailyRewardConfig(std::shared_ptr<DailyRewardGameConfig> config) {
        dailyRewardConfig_ = std::move(config);
    }
    // The seven-day challenge; a default document when it is missing.
    static const std::shared_ptr<SevenDayChallengeGameConfig>& SevenDayChallengeConfig() {
        return sevenDayChallengeConfig_;
    }
    static void SetSevenDayChallengeConfig(std::shared_ptr<SevenDayChallengeGameConfig> config) {
        sevenDayChallengeConfig_ = std::move(config);
    }
    // "AfkConfig"; a default document when it is missing, read as it stands.
    static const std::shared_ptr<marlow::AfkConfig>& AfkConfig() { return afkConfig_; }
    static void SetAfkConfig(std::shared_ptr<marlow::AfkConfig> config) { afkConfig_ = std::move(config); }
    // "EnergyConfig", normalised; a default document when it is missing.
    static const std::shared_ptr<const marlow::EnergyConfig>& EnergyConfig() { return energyConfig_; }
    // "MysteryBoxConfig", normalised; null until the documents are read (readers fall back to the defaults).
    static const std::shared_ptr<const marlow::MysteryBoxConfig>& MysteryBoxConfig() { return mysteryBoxConfig_; }
    static void SetMysteryBoxConfig(std::shared_ptr<const marlow::MysteryBoxConfig> config) {
        mysteryBoxConfig_ = std::move(config);
    }
    // The starter pack's tuning, normalised; null when missing (readers use the defaults).
    static const std::shared_ptr<marlow::StarterPackConfig>& StarterPackConfig() { return starterPackConfig_; }
    static void SetStarterPackConfig(std::shared_ptr<marlow::StarterPackConfig> config) {
        starterPackConfig_ = std::move(config);
    }
    // The chapter packs, normalised; an empty table when it is missing.
    static const std::shared_ptr<marlow::ChapterPackConfig>& ChapterPackConfig() { return chapterPackConfig_; }
    static void SetChapterPackConfig(std::shared_ptr<marlow::ChapterPackConfig> config) {
        chapterPackConfig_ = std::move(config);
    }
    // The free daily slots, normalised; the defaults when the document is missing.
    static const std::shared_ptr<const marlow::ShopFreeDailyConfig>& ShopFreeDailyConfig() {
        return shopFreeDailyConfig_;
    }
    static void SetShopFreeDailyConfig(std::shared_ptr<const marlow::ShopFreeDailyConfig> config) {
        shopFreeDailyConfig_ = std::move(config);
    }
    // The collection's catalogue, normalised; never null once loaded (empty when the document is missing).
    static const std::shared_ptr<marlow::CollectionConfig>& CollectionConfig() { return collectionConfig_; }
    // Normalises it.
    static void SetCollectionConfig(std::shared_ptr<marlow::CollectionConfig> config);
    // "PremiumCardConfig", normalised; a default (cardless) document when it is missing.
    static const std::shared_ptr<marlow::PremiumCardConfig>& PremiumCardConfig() { return premiumCardConfig_; }
    static void SetPremiumCardConfig(std::shared_ptr<marlow::PremiumCardConfig> config) {
        premiumCardConfig_ = std::move(config);
    }
    // The side-mode tickets by resource code and the side-mode catalogue by mode code, every entry normalised;
    // empty when missing. Setting them normalises their entries.
    static const std::shared_ptr<ConfigDict<SideModeTicketConfig>>& SideModeTicketConfigs() {
        return sideModeTicketConfigs_;
    }
    static void SetSideModeTicketConfigs(std::shared_ptr<ConfigDict<SideModeTicketConfig>> configs);
    static const std::shared_ptr<ConfigDict<SideModeConfig>>& SideModeConfigs() { return sideModeConfigs_; }
    static void SetSideModeConfigs(std::shared_ptr<ConfigDict<SideModeConfig>> configs);
    // Which tutorials run, normalised; the enter-game-only document when it is missing.
    static const std::shared_ptr<marlow::TutorialFlagsConfig>& TutorialFlagsConfig() { return tutorialFlagsConfig_; }
    static void SetTutorialFlagsConfig(std::shared_ptr<marlow::TutorialFlagsConfig> config) {
        tutorialFlagsConfig_ = std::move(config);
    }
    // The room reward and enemy pool documents, one per file of "RoomGenerator/GenRewards" and
    // "RoomGenerator/GenEnemys", keyed by file name (the map settings' GenerateRewardID and GenerateEnemyID).
    static const ConfigDict<RoomRewardMergedConfig>& RoomRewardConfig() { return roomRewardConfig_; }
    static const ConfigDict<marlow::PoolGenEnemyConfig>& PoolGenEnemyConfig() { return poolGenEnemyConfig_; }
    // "ItemConfig/ResourceItems" (empty when missing) and the Items of "ItemConfig/EquipmentItems" (empty when
    // missing); the item registry is built from both.
    static const ConfigDict<ItemConfig>& ResourceItemConfigs() { return resourceItemConfigs_; }
    static const ConfigDict<ItemWeaponConfig>& GearItemConfigs() { return gearItemConfigs_; }
    static const std::shared_ptr<GearItemsFileConfig>& GearItemsFileConfig() { return gearItemsFileConfig_; }

private:
    ConfigManager() = default;

    // The steps of ReadLocalConfigs, in its order, one file each.
    void ReadRunConfigs();
    void ReadOfferConfigs();
    void ReadPoolAndItemConfigs();
    void ReadItemConfigs();

    inline static std::shared_ptr<marlow::GameConfig> gameConfig_;
    inline static std::shared_ptr<ChestConfigTable> chestConfigs_;
    inline static ConfigDict<AgentConfig> agnetConfigs_;
    inline static std::shared_ptr<const marlow::EnergyConfig> energyConfig_;
    inline static std::shared_ptr<DailyRewardGameConfig> dailyRewardConfig_;
    inline static std::shared_ptr<SevenDayChallengeGameConfig> sevenDayChallengeConfig_;
    inline static std::shared_ptr<const marlow::MysteryBoxConfig> mysteryBoxConfig_;
    inline static std::shared_ptr<const marlow::ShopConfig> shopConfig_;
    inline static std::shared_ptr<const marlow::ShopResetConfig> shopResetConfig_;
    inline static std::shared_ptr<const marlow::ShopFreeDailyConfig> shopFreeDailyConfig_;
    inline static std::shared_ptr<const marlow::DailyMissionGameConfig> dailyMissionConfig_;
    inline static std::shared_ptr<marlow::AfkConfig> afkConfig_;
    inline static std::shared_ptr<marlow::PremiumCardConfig> premiumCardConfig_;
    inline static ConfigDict<ItemConfig> resourceItemConfigs_;
    inline static ConfigDict<ItemWeaponConfig> gearItemConfigs_;
    inline static std::shared_ptr<marlow::GearItemsFileConfig> gearItemsFileConfig_;
    inline static std::shared_ptr<marlow::CampaignConfig> campaignConfig_;
    inline static std::shared_ptr<marlow::WeaponInventoryConfig> weaponInventoryConfig_;
    inline static ConfigDict<LevelConfig> levelConfigs_;
    inline static std::shared_ptr<marlow::LevelInBattleConfig> levelInBattleConfig_;
    inline static std::shared_ptr<ConfigDict<marlow::PowerUpConfig>> powerUpConfig_;
    inline static std::shared_ptr<marlow::RoguelikeTierConfig> roguelikeTierConfig_;
    inline static std::shared_ptr<marlow::BattleBagUpgradeConfig> battleBagUpgradeConfig_;
    inline static std::shared_ptr<marlow::BattleBagCraftConfig> battleBagCraftConfig_;
    inline static std::shared_ptr<marlow::BuildingTimeConfig> buildingTimeConfig_;
    inline static std::shared_ptr<marlow::TutorialFlagsConfig> tutorialFlagsConfig_;
    inline static std::shared_ptr<marlow::SideModeFarmBPConfig> sideModeFarmBPConfig_;
    inline static std::shared_ptr<marlow::SideModeFarmGoldConfig> sideModeFarmGoldConfig_;
    inline static std::shared_ptr<ConfigDict<SideModeTicketConfig>> sideModeTicketConfigs_;
    inline static std::shared_ptr<ConfigDict<SideModeConfig>> sideModeConfigs_;
    inline static std::shared_ptr<TalentsStatConfigs> statTalentsConfigs_;
    inline static std::shared_ptr<ConfigDict<MissionConfig>> missionConfigs_;
    inline static std::shared_ptr<marlow::MissionRankConfig> missionRankConfig_;
    inline static std::shared_ptr<marlow::LeaderBoardConfig> leaderBoardConfig_;
    inline static std::shared_ptr<marlow::CollectionConfig> collectionConfig_;
    inline static ConfigDict<RoomRewardMergedConfig> roomRewardConfig_;
    inline static ConfigDict<marlow::PoolGenEnemyConfig> poolGenEnemyConfig_;
    inline static std::shared_ptr<ConfigDict<WeaponCombatProfile>> weaponCombatProfiles_;
    inline static std::shared_ptr<ConfigDict<SkillBaseConfig>> weaponSkillConfigs_;
    inline static std::shared_ptr<GrowthFundGameConfig> growthFundConfig_;
    inline static std::shared_ptr<marlow::ChapterRewardConfig> chapterRewardConfig_;
    inline static std::shared_ptr<marlow::StarterPackConfig> starterPackConfig_;
    inline static std::shared_ptr<marlow::ChapterPackConfig> chapterPackConfig_;
};

} // namespace marlow
