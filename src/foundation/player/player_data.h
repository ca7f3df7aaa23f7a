// The player's saved record: resources, energy, idle-reward stamps, tutorial flags, inventory and gear, chests and
// chest keys, missions, statistics, campaign progress, unlocks, run counters, the pools rolled for the next run,
// battle chest slots and the in-progress run checkpoint. It is the last module of the save file, so its restore step
// (repairs, then the one-time migrations in a fixed order) sees every other module restored.
//
// Members are stored under these names, in this order; two have JSON names of their own ("ZoneProgress",
// "ZoneBuildingSizePoolData"), and the run counter is written a second time under its older name.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/campaign_map_pool_save_data.h"
#include "campaign/model/chapter_progress_data.h"
#include "campaign/model/chapter_run_stats_data.h"
#include "campaign/model/ranking_type.h"
#include "campaign/model/weapon_pool_save_data.h"
#include "campaign/ui/tab_button_enum.h"
#include "combat/units/hero_gender.h"
#include "engine/json/json.h"
#include "foundation/player/game_resource.h"
#include "foundation/save/saveable.h"
#include "items/blueprints/gear_blueprint_wallet.h"
#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/reward_data.h"
#include "offers/chests/battle_chest_slot_data.h"
#include "offers/chests/chest_data.h"
#include "offers/chests/pending_chest_open_data.h"
#include "offers/shop/shop_free_daily_data.h"
#include "progression/missions/mission_data.h"
#include "progression/profile/user_profile.h"
#include "tutorial/tutorial_id.h"

namespace marlow {

class SavingSystem;
struct CampaignConfig;

class PlayerData : public ISaveable {
public:
    using UtcTime = std::chrono::system_clock::time_point;

    static constexpr int InventorySlotCount = 100;
    static constexpr int BattleChestSlotCount = 4;
    static constexpr int ActiveMissionSlotCount = 3;

    // Sets the defaults and registers the record with the save system, when one is given.
    explicit PlayerData(SavingSystem* saveSystem = nullptr);

    // ---- identity and play time
    // Alias sent as an analytics user property; a non-empty remote alias replaces it.
    std::string userAlias = "Default";
    // Total foreground play time in seconds, added at each save.
    float playedTime = 0;
    UserProfile userProfile;

    // ---- resources (energy is the energy system's, below)
    GameResource Gold{GameResourceType::Gold};
    GameResource Coin{GameResourceType::Coin};
    GameResource Gem{GameResourceType::Gem};
    GameResource SkipAdsTicket{GameResourceType::SkipAdsTicket};
    // Converted to blueprints by the migration and kept at 0 afterwards.
    GameResource Shard{GameResourceType::Shard};
    GameResource Hammer{GameResourceType::Hammer};

    // ---- energy
    int32_t Energy = 0;
    // Regeneration is counted from here; the zero time until set.
    UtcTime EnergyRegenAnchorUtc{};
    // Set when the starting energy was granted.
    bool EnergyDataInitialized = false;
    // Gem refills bought on EnergyGemPurchaseUtcDate.
    int32_t EnergyGemPurchasesToday = 0;
    UtcTime EnergyGemPurchaseUtcDate{};
    int32_t EnergyAdsWatchesToday = 0;
    // Older separate bonus energy; folded into Energy by the migration.
    int32_t BonusEnergy = 0;
    bool EnergyBonusSplitMigrated = false;
    bool EnergyUnifiedMigrated = false;

    // ---- time stamps and idle rewards
    // Stamped at every capture; read by the time-reset system.
    UtcTime lastLoginTime{};
    // Beginning of the current idle accumulation.
    UtcTime afkLastClaimUtc{};
    // Older name of the accumulation start.
    UtcTime afkAccumulateStartUtc{};
    UtcTime afkClaimCooldownEndUtc{};
    // Timed item rolls already processed, by pool kind ("Blueprint", "Equipment").
    tsl::ordered_map<std::string, int32_t> afkRollsProcessed;
    int32_t afkBlueprintRollsProcessed = 0;
    int32_t afkEquipmentRollsProcessed = 0;
    std::vector<RewardData> afkPendingItemRewards;
    std::vector<RewardData> afkRolledBlueprintRewards;
    int32_t afkFixedBlueprintRandomUnitsResolved = 0;
    // Quick idle-reward uses today, by cost kind ("Ads", "Energy").
    tsl::ordered_map<std::string, int32_t> afkQuickUsesToday;
    int32_t afkQuickAdsUsedToday = 0;
    int32_t afkQuickEnergyUsedToday = 0;
    UtcTime afkQuickUseUtcDate{};

    // ---- tutorial and first-run flags
    // Completed tutorials, keyed by name.
    tsl::ordered_map<TutorialId, bool> TutData;
    int32_t TutorialBattleBagPickOpenCount = 0;
    bool MysteryBoxIntroShown = false;
    ShopFreeDailyData ShopFreeDaily;
    bool TutorialFirstPlayCompleted = false;

    // ---- levels, inventory and gear
    // Kept in the file; nothing reads it.
    int32_t CurrentLevelPlayer = 0;
    int32_t CurrentLevelTalents = 0;
    int32_t CurrentLevelTalentsSecondary = 0;
    // Kept in the file; nothing reads it.
    int32_t maxSizeInventory = 1;
    // The last item instance id handed out.
    int32_t nextItemInstanceId = 0;
    // The bag: an empty slot is null.
    std::vector<ItemDataPtr> itemInventory = std::vector<ItemDataPtr>(InventorySlotCount);
    tsl::ordered_map<EquipmentType, ItemDataPtr> EquippedItems;
    tsl::ordered_map<EquipmentType, int32_t> GearSlotLevels;
    GearBlueprintWallet GearBlueprints;
    bool GearSlotUpgradeSystemMigrated = false;
    bool ShardConvertedToBlueprints = false;

    // ---- chests, missions and statistics
    // A new record has a zeroed entry for each chest type of the chest document; a type added later gets one on
    // first use (ChestSystem::GetOrCreateChestData).
    tsl::ordered_map<std::string, ChestData> ChestDatas;
    tsl::ordered_map<std::string, marlow::MissionData> MissionData;
    // The active rank mission slots; an empty slot is null (older saves wrote an empty text, which is empty too).
    std::vector<std::optional<std::string>> MissionIDActives =
        std::vector<std::optional<std::string>>(ActiveMissionSlotCount);
    tsl::ordered_map<std::string, int32_t> PlayerStatisticsData;

    // ---- rank (the older progress model) and campaign
    int32_t CurrentRankPoint = 0;
    // Older highest rank; source of the campaign migration.
    RankingType MaxRankingReached = RankingType::Rank_0;
    std::vector<RankingType> ClaimedRankMilestoneRewards;
    std::string CurrentChapterId;
    // From 1.
    int32_t CurrentLevelInChapter = 1;
    std::string MaxChapterIdReached;
    int32_t MaxLevelInChapterReached = 1;
    std::vector<std::string> ClaimedChapterMilestoneRewardIds;
    std::vector<std::string> ClaimedLevelMilestoneRewardIds;
    std::vector<std::string> ClaimedChapterRewardIds;
    // Kept in the file; nothing reads it.
    tsl::ordered_map<std::string, int32_t> ChapterLevelBuildingPercent;
    std::vector<std::string> ChapterLevelsWon;
    // Keys held per shop chest id.
    tsl::ordered_map<std::string, int32_t> ChestKeyCounts;
    bool ChestKeyPerChestMigrated = false;
    tsl::ordered_map<std::string, ChapterProgressData> ChapterProgress;
    bool CampaignProgressMigrated = false;
    bool ChapterStructureMigrated = false;
    // The chapter just completed, whose popup is still to be shown.
    std::string PendingChapterCompleteId;
    // Global level indices over all chapters, from 1.
    int32_t CurrentCampaignLevel = 0;
    int32_t MaxCampaignLevelReached = 0;
    // −1 until known.
    int32_t HighestCampaignLevelStarted = -1;
    // Older claimed milestones by global level index; superseded by ClaimedChapterMilestoneRewardIds.
    std::vector<int32_t> ClaimedChapterMilestoneRewards;

    // ---- unlocks, counters and run data
    std::vector<TabButtonEnum> UnlockedMainTabs;
    std::vector<std::string> UnlockedFeatures;
    int32_t PlayCountSinceLastCampaignLevelChange = 0;
    int32_t TotalRunCount = 0;
    int32_t ShopChestOpenCount = 0;
    tsl::ordered_map<std::string, int32_t> ShopChestOpenCountByType;
    // Older finished-match count; the live count is in the preference store.
    int32_t PvpMatchCount = 0;
    // Enemy power factor of the dynamic difficulty; set to its initial value on restore when not positive.
    float PowerEnemyDynamic = 0;
    // Per chapter key; an older "Zone_" record found under the chapter key is the same record under both.
    tsl::ordered_map<std::string, std::shared_ptr<ChapterRunStatsData>> ChapterRunStats;
    WeaponPoolSaveData WeaponPoolData;
    CampaignMapPoolSaveData CampaignMapPoolData;
    std::vector<BattleChestSlotData> battleChestSlots = std::vector<BattleChestSlotData>(BattleChestSlotCount);
    HeroGender heroGender = HeroGender::Male;
    // The in-progress run checkpoint; null when there is none. Kept as stored: the run's save system reads and
    // writes it as its record (InProgressRunSaveData).
    engine::json::Value InProgressRun;
    std::vector<PendingChestOpenData> PendingChestOpens;

    RECORD(userAlias, playedTime, userProfile, Gold, Coin, Gem, SkipAdsTicket, Shard, Hammer, Energy,
           EnergyRegenAnchorUtc, EnergyDataInitialized, EnergyGemPurchasesToday, EnergyGemPurchaseUtcDate,
           EnergyAdsWatchesToday, BonusEnergy, EnergyBonusSplitMigrated, EnergyUnifiedMigrated, lastLoginTime,
           afkLastClaimUtc, afkAccumulateStartUtc, afkClaimCooldownEndUtc, afkRollsProcessed,
           afkBlueprintRollsProcessed, afkEquipmentRollsProcessed, afkPendingItemRewards, afkRolledBlueprintRewards,
           afkFixedBlueprintRandomUnitsResolved, afkQuickUsesToday, afkQuickAdsUsedToday, afkQuickEnergyUsedToday,
           afkQuickUseUtcDate, TutData, TutorialBattleBagPickOpenCount, MysteryBoxIntroShown, ShopFreeDaily,
           TutorialFirstPlayCompleted, CurrentLevelPlayer, CurrentLevelTalents, CurrentLevelTalentsSecondary,
           maxSizeInventory, nextItemInstanceId, itemInventory, EquippedItems, GearSlotLevels, GearBlueprints,
           GearSlotUpgradeSystemMigrated, ShardConvertedToBlueprints, ChestDatas, MissionData, MissionIDActives,
           PlayerStatisticsData, CurrentRankPoint, MaxRankingReached, ClaimedRankMilestoneRewards,
           (CurrentChapterId, engine::json::NullWhenEmpty), CurrentLevelInChapter,
           (MaxChapterIdReached, engine::json::NullWhenEmpty), MaxLevelInChapterReached,
           ClaimedChapterMilestoneRewardIds, ClaimedLevelMilestoneRewardIds, ClaimedChapterRewardIds,
           ChapterLevelBuildingPercent, ChapterLevelsWon, ChestKeyCounts, ChestKeyPerChestMigrated, ChapterProgress,
           CampaignProgressMigrated, ChapterStructureMigrated, (PendingChapterCompleteId, engine::json::NullWhenEmpty),
           CurrentCampaignLevel, MaxCampaignLevelReached, HighestCampaignLevelStarted, ClaimedChapterMilestoneRewards,
           UnlockedMainTabs, UnlockedFeatures, PlayCountSinceLastCampaignLevelChange, TotalRunCount, ShopChestOpenCount,
           ShopChestOpenCountByType, PvpMatchCount, PowerEnemyDynamic, (ChapterRunStats, "ZoneProgress"),
           WeaponPoolData, (CampaignMapPoolData, "ZoneBuildingSizePoolData"), battleChestSlots, heroGender,
           InProgressRun, PendingChestOpens,
           (PlayCountSinceLastCampaignLevelChange, "PlayCountSinceLastRankingTierChange"))

    // The older name of PlayCountSinceLastCampaignLevelChange.
    int32_t PlayCountSinceLastRankingTierChange() const { return PlayCountSinceLastCampaignLevelChange; }
    void SetPlayCountSinceLastRankingTierChange(int32_t value) { PlayCountSinceLastCampaignLevelChange = value; }

    // The one-time migrations have nothing to convert in a profile made on this version: the first-launch set-up
    // marks them done, so that the next restore does not run them over what the first session earned.
    void MarkOneTimeMigrationsDone();

    // ---- ISaveable
    std::string_view SaveName() const override { return "PlayerData"; }
    std::string_view CapturedTypeName() const override { return "marlow::PlayerData"; }
    // The record itself, after stamping lastLoginTime with the current UTC time.
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    // Repairs and migrations, in their fixed order.
    void RestoreState() override;

private:
    void MigrateShardToBlueprints();
    void MigrateIdleRewardCounters();
    void MigrateCampaignFromRank();
    void MigrateChapterStructure();
    void MigrateZoneMissionsToChapter(const CampaignConfig& campaign);
    void SyncFlatCampaignLevels(const CampaignConfig& campaign);
    void MigrateEnergy();
};

} // namespace marlow
