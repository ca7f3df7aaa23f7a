// The campaign document "Configs/CampaignConfig": chapters in order, each a sequence of levels, with their missions,
// rewards and map settings; the tutorial level; the special room mechanics with the level at which each unlocks;
// the building size tiers; and the tuning of the dynamic enemy power.
//
// Every level of the campaign has a global level index from 1: the levels of all earlier chapters plus the level's
// own number (a chapter without level entries counts as 10 levels). Progress, unlock levels, rank tiers, chest
// progress keys and analytics speak in that number.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/building_shape_type.h"
#include "campaign/model/building_size_preset.h"
#include "campaign/model/map_info.h"
#include "campaign/model/ranking_type.h"
#include "campaign/model/theme_type.h"
#include "campaign/model/zone_mission_def.h"
#include "engine/json/record.h"
#include "items/reward_data.h"
#include "layoutgen/gameplay/enemy_info.h"
#include "map/environment_floor_config.h"
#include "rooms/config/special_room_mechanics_config.h"

namespace marlow {

class SeededRandom;

// The AI rival of a level.
struct OtherPlayerRankConfig {
    std::string OtherPlayerUnitId = "Player_AI_1";
    // The rival enters on a turn drawn from [min, max).
    int32_t MinTurnSpawnOtherPlayer = 1;
    int32_t MaxTurnSpawnOtherPlayer = 3;
    float OtherPlayerStatsRateMin = 0.9f;
    float OtherPlayerStatsRateMax = 1.1f;
    RECORD(OtherPlayerUnitId, MinTurnSpawnOtherPlayer, MaxTurnSpawnOtherPlayer, OtherPlayerStatsRateMin,
           OtherPlayerStatsRateMax)

    // Copies all five into the map settings' members of the same names.
    void ApplyTo(MapInfo* mapInfo) const;
};

// How the dynamic enemy power follows the player: it grows when battles are won in few attack turns and shrinks
// when they take many.
struct PowerEnemyDynamicConfig {
    // Values of 0 or less read as 1.
    float InitialValue = 1;
    // Average attack turns per battle below which the power increases, and above which it decreases.
    float MinTurn = 3;
    float MaxTurn = 8;
    // Steps as fractions (0.1 is 10 %).
    float IncreasePercent = 0.1f;
    float DecreasePercent = 0.1f;
    // Rooms a run must loot before an increase may apply.
    int32_t RoomLootCondition = 3;
    RECORD(InitialValue, MinTurn, MaxTurn, IncreasePercent, DecreasePercent, RoomLootCondition)

    float GetIncreasePercent() const { return IncreasePercent <= 0 ? 0 : IncreasePercent; }
    float GetDecreasePercent() const { return DecreasePercent <= 0 ? 0 : DecreasePercent; }
};

struct CampaignChapter;

struct CampaignLevel {
    // The level's number inside its chapter, set from its key after loading; the exact lookup by number
    // (CampaignChapter::GetLevel) rewrites it to the number asked for, so it may change on a shared record.
    mutable int32_t LevelInChapter = 1;
    marlow::ThemeType ThemeType = ThemeType::Apartment;
    // The parking area's theme; ThemeType when unset.
    std::optional<marlow::ThemeType> ParkingThemeType;
    std::optional<EnvironmentFloorConfig> FloorConfig = EnvironmentFloorConfig{};
    int32_t BagWidth = 6;
    int32_t BagHeight = 4;
    // Map size, bag and boss options; null in the document stays null.
    std::optional<BuildingSizePreset> MapPreset = BuildingSizePreset{};
    // Enemy and boss stat multipliers.
    float multipleStat = 1;
    float multipleStatBoss = 3;
    // The level's stat scale (the campaign alpha).
    float ProceduralMultiple = 1;
    // The rival; none means the level has no rival.
    std::optional<OtherPlayerRankConfig> OtherPlayer;
    // Feature ids opened when the level is reached.
    std::vector<std::string> UnlockFeatures;
    // Granted once when the player reaches the level.
    std::vector<RewardData> LevelMilestoneRewards;
    // The run's weapons, cut to the run's weapon count.
    std::vector<std::string> LevelWeaponIds;
    // Weapons the new-weapon popup presents for this level.
    std::vector<std::string> WeaponHighlight;
    std::vector<LevelWeaponMultiple> NewWeaponRoguelikeWeightMultiplier;
    std::string DisplayName;
    marlow::BuildingLayoutSource BuildingLayoutSource = BuildingLayoutSource::Procedural;
    // The authored layout's id; kept only when the source is BuildingLayoutSO.
    std::string BuildingLayoutId;
    // The level's fixed map seed; 0: none.
    int32_t LayoutSeed = 0;
    // Shapes for this level; the chapter's when empty.
    std::vector<BuildingShapeType> BuildingShapeTypes;
    // Negative keeps the rescue mechanic's own rate.
    float RescueRateInLevel = -1;
    std::optional<LevelRescueProceduralConfig> RescueProcedural;
    // Older theme reference; rewritten to "Chapter_" + the theme after loading.
    std::string ZoneId;
    // Key of the enemy pool document of the level's runs.
    std::string GenerateEnemyID;
    RECORD(LevelInChapter, ThemeType, ParkingThemeType, FloorConfig, BagWidth, BagHeight, MapPreset, multipleStat,
           multipleStatBoss, ProceduralMultiple, OtherPlayer, UnlockFeatures, LevelMilestoneRewards, LevelWeaponIds,
           WeaponHighlight, NewWeaponRoguelikeWeightMultiplier, DisplayName, BuildingLayoutSource, BuildingLayoutId,
           LayoutSeed, BuildingShapeTypes, RescueRateInLevel, RescueProcedural, ZoneId, GenerateEnemyID)

    void NormalizeAfterLoad();
    marlow::ThemeType ResolveParkingThemeType() const { return ParkingThemeType.value_or(ThemeType); }
    // FloorConfig, created with its defaults first when missing.
    const EnvironmentFloorConfig& ResolveFloorConfig();
    // "Chapter_" + the level's theme.
    std::string GetLegacyZoneId() const;
    // LevelWeaponIds cut to three.
    std::vector<std::string> GetResolvedLevelWeaponIds() const;
    bool UsesFixedBuildingLayout() const {
        return BuildingLayoutSource == marlow::BuildingLayoutSource::BuildingLayoutSO && !BuildingLayoutId.empty();
    }
    // From the level's shapes, else the chapter's, else Rectangle; the seeded generator when one is given.
    BuildingShapeType RollBuildingShape(const CampaignChapter* chapter, SeededRandom* random) const;
    // DisplayName, else "<chapter name> Lv.<n>".
    std::string GetDisplayName(const CampaignChapter* chapter) const;
    // "7x7" for an authored layout or a fixed size, else the range such as "7-9x6-8".
    std::string GetMapSizeLabel() const;
    // A copy of MapPreset completed with the level's bag size, size and boss defaults; MapPreset is never changed.
    BuildingSizePreset ResolveBuildingSizePreset() const;
};

struct CampaignChapter {
    // Set from the chapter's key after loading.
    std::string ChapterId;
    // Shown when the texts have no chapter name.
    std::string DisplayName;
    std::string Description;
    // Position of the chapter in the campaign, ascending.
    int32_t SortOrder = 1;
    tsl::ordered_map<std::string, ZoneMissionDef> Missions;
    // The order in which mission codes fill the mission slots.
    std::vector<std::string> MissionOrder;
    // Granted once when the chapter is completed.
    std::vector<RewardData> ChapterMilestoneRewards;
    // Levels keyed by their number in decimal ("1", "2", ...).
    tsl::ordered_map<std::string, CampaignLevel> Levels;
    // The background map of the chapter's runs.
    std::string LevelMapID = "LevelMap1";
    std::vector<BuildingShapeType> BuildingShapeTypes;
    // Key of the room reward pool document of the chapter's runs.
    std::string GenerateRewardID;
    // Chest id to weight, for a run that met one or both of its two chest milestones.
    tsl::ordered_map<std::string, int32_t> ChestRewardOneMilestone;
    tsl::ordered_map<std::string, int32_t> ChestRewardTwoMilestone;
    // Feature ids opened when the chapter is reached.
    std::vector<std::string> UnlockFeatures;
    // Items presented as unlocked when the chapter opens.
    std::vector<RankUnlockItemData> UnlockItems;
    RECORD(ChapterId, DisplayName, Description, SortOrder, Missions, MissionOrder, ChapterMilestoneRewards,
           (Levels, engine::json::SkipNullEntries), LevelMapID, BuildingShapeTypes, GenerateRewardID,
           ChestRewardOneMilestone, ChestRewardTwoMilestone, UnlockFeatures, UnlockItems)

    static constexpr int DefaultLevelCount = 10;

    void NormalizeAfterLoad();
    // The localized "chapter_name_<id>", else DisplayName, else the id, else "Chapter".
    std::string GetDisplayName() const;
    // The number of level entries, or 10 when there are none.
    int GetLevelCount() const { return Levels.empty() ? DefaultLevelCount : static_cast<int>(Levels.size()); }
    // The level keyed n, else the first whose LevelInChapter is n; null when none.
    const CampaignLevel* GetLevel(int n) const;
    // The level with the highest number not above n, else the lowest; null without levels.
    const CampaignLevel* GetNearestLevel(int n) const;
    // MissionOrder, else the mission codes in ordinal order.
    std::vector<std::string> GetOrderedMissionCodes() const;
    int GetMissionSetCount() const { return GetOrderedMissionCodes().empty() ? 0 : 1; }
    const ZoneMissionDef* FindMissionDef(std::string_view code) const;
    // The theme of the level nearest to level 1, Apartment without levels.
    marlow::ThemeType GetPrimaryThemeType() const;
    // The chapter id, else "Chapter_" + the primary theme.
    std::string GetLegacyZoneId() const;
    BuildingShapeType GetRandomBuildingShapeType() const { return RollBuildingShape(nullptr); }
    // An entry of BuildingShapeTypes (Rectangle without any), from the seeded generator when one is given.
    BuildingShapeType RollBuildingShape(SeededRandom* random) const;
    // The joined-buildings settings of the size preset of the level nearest to level 1; none without one.
    std::optional<marlow::CompoundBuildingConfig> GetCompoundBuildingConfig() const;
    // The map settings of a run of this chapter's level (null: defaults without a level).
    MapInfo BuildMapInfo(const CampaignLevel* level) const;
};

struct CampaignConfig {
    static constexpr std::string_view TutorialChapterId = "Chapter_Tutorial";
    static constexpr std::string_view FallbackChapterId = "Chapter_Apartment";

    std::string InitialChapterId = std::string(FallbackChapterId);
    // Values below 1 read as 1.
    int32_t InitialLevelInChapter = 1;
    // Enemy and boss stat multipliers of the tutorial run.
    float TutorialMultipleStat = 0.5f;
    float TutorialMultipleStatBoss = 3;
    // The tutorial's stat scale when its level has none above 0.
    float TutorialProceduralMultiple = 1;
    PowerEnemyDynamicConfig PowerEnemyDynamic;
    std::vector<BuildingSizeTypeDef> BuildingSizeTypes;
    ZoneGlobalDefaults GlobalDefaults;
    SpecialRoomMechanicsConfig SpecialRoomMechanics;
    // The global level at which each mechanic unlocks; an unlisted mechanic stays locked.
    std::vector<SpecialRoomMechanicUnlockDef> SpecialRoomMechanicUnlocks;
    // Created with the level defaults after loading when absent.
    std::optional<CampaignLevel> TutorialLevel;
    // The tutorial run's map settings; the run holds them by reference.
    std::shared_ptr<MapInfo> TutorialMapInfo;
    tsl::ordered_map<std::string, CampaignChapter> Chapters;
    // Nothing reads it.
    int32_t InitialLevel = 1;
    RECORD(InitialChapterId, InitialLevelInChapter, TutorialMultipleStat, TutorialMultipleStatBoss,
           TutorialProceduralMultiple, PowerEnemyDynamic, BuildingSizeTypes, GlobalDefaults, SpecialRoomMechanics,
           SpecialRoomMechanicUnlocks, TutorialLevel, TutorialMapInfo, (Chapters, engine::json::SkipNullEntries),
           InitialLevel)

    // Chapter ids from their keys, level numbers from theirs, the tutorial level created.
    void NormalizeAfterLoad();
    void AfterRead() { NormalizeAfterLoad(); }

    static bool IsTutorialChapterId(std::string_view chapterId) { return chapterId == TutorialChapterId; }
    // InitialChapterId when it is a chapter, else the first chapter's id, else "Chapter_Apartment".
    std::string GetInitialChapterId() const;
    int GetInitialLevelInChapter() const { return InitialLevelInChapter < 1 ? 1 : InitialLevelInChapter; }

    // Every chapter by SortOrder ascending; chapters of equal order keep the document's order.
    std::vector<const CampaignChapter*> GetChaptersOrdered() const;
    const CampaignChapter* GetChapterById(std::string_view chapterId) const;
    const CampaignChapter* GetFirstChapter() const;
    const CampaignChapter* GetChapterBySortOrder(int sortOrder) const;
    // The chapter after the one of that id in campaign order; null for the last or an unknown id.
    const CampaignChapter* GetNextChapter(std::string_view chapterId) const;
    // The 1-based position in campaign order; 1 for an empty or unknown id.
    int GetChapterOrdinalNumber(std::string_view chapterId) const;

    // "Level 2-3" (or the localized "campaign_level_label") and "Level 2-3/10".
    std::string FormatChapterLevelLabel(std::string_view chapterId, int levelInChapter) const;
    std::string FormatChapterLevelProgressLabel(std::string_view chapterId, int levelInChapter) const;

    const CampaignLevel* GetLevel(std::string_view chapterId, int levelInChapter) const;
    // In the chapter, or the first chapter when the id is unknown.
    const CampaignLevel* GetNearestLevel(std::string_view chapterId, int levelInChapter) const;

    // The global index of a chapter's level (clamped into the chapter); an id not in the campaign (the tutorial
    // chapter too) gives the total level count.
    int ToGlobalLevelIndex(std::string_view chapterId, int levelInChapter) const;
    // The chapter and level of a global index (below 1 counts as 1, beyond the campaign as its last level); false
    // only when the campaign has no chapter.
    bool TryFromGlobalLevelIndex(int globalIndex, std::string& chapterId, int& levelInChapter) const;
    int GetTotalLevelCount() const;
    const CampaignLevel* GetLevelByGlobalIndex(int globalIndex) const;
    // "Lv" + the global index.
    std::string ToChestProgressKey(std::string_view chapterId, int levelInChapter) const;

    // The lists when they have entries, else null.
    const std::vector<RewardData>* GetChapterMilestoneRewards(std::string_view chapterId) const;
    const std::vector<RewardData>* GetLevelMilestoneRewards(std::string_view chapterId, int levelInChapter) const;

    // True when the unlock table lists the mechanic at or below the level reached.
    bool IsSpecialRoomMechanicUnlocked(std::string_view mechanicId, int maxLevelReached) const;

    // Building size tiers: the document's, ordered, or the built-in defaults when it lists none.
    std::vector<BuildingSizeTypeDef> GetBuildingSizeTypesOrdered() const;
    std::optional<BuildingSizeTypeDef> GetBuildingSizeTypeDef(std::string_view sizeId) const;
    bool IsBuildingSizeUnlocked(std::string_view sizeId, RankingType maxRankReached) const;
    bool IsBuildingSizeUnlocked(std::string_view sizeId, int maxLevelReached) const;
    std::vector<std::string> GetUnlockedBuildingSizeIds(RankingType maxRankReached) const;
    std::vector<std::string> GetUnlockedBuildingSizeIds(int maxLevelReached) const;
    std::string GetBuildingSizeDisplayName(std::string_view sizeId) const;
    std::string GetBuildingSizePlainDisplayName(std::string_view sizeId) const;
    std::string GetBuildingSizeDisplayColor(std::string_view sizeId) const;
    // The text inside the first colour tag.
    static std::string StripRichTextTags(std::string_view text);
    static std::string NormalizeHexColor(std::string_view color);

    float GetBuildingShapeSizeMultiplier(BuildingShapeType shape) const;
    void ApplyBuildingShapeSizeMultiplier(BuildingShapeType shape, int& width, int& height) const;

    // The merchant's coin boost from the global default.
    void ApplyMapInfoDefaults(MapInfo* mapInfo) const;
    // The eight mechanics (switched by the unlock table at the player's reach), the level's rescue overrides and
    // the rival.
    void ApplyChapterMechanics(MapInfo* mapInfo, const CampaignLevel* level) const;
};

// A chapter and level pair, ordered by chapter first; its text is "chapter.level".
struct ChapterID {
    int32_t chapter = 0;
    int32_t level = 0;
    RECORD(chapter, level)

    auto operator<=>(const ChapterID&) const = default;
    std::string ToString() const { return std::to_string(chapter) + "." + std::to_string(level); }
};

// The older per-level documents of the folder "Configs/LevelConfig"; loaded, read by nothing. Their enemies are the
// rooms' formation slot records.
struct WaveData {
    std::vector<EnemyInfo> enemiesSpawn;
    std::vector<EnemyInfo> playerAgentsSpawn;
    int32_t rewardGold = 0;
    int32_t rewardCoin = 0;
    RECORD(enemiesSpawn, playerAgentsSpawn, rewardGold, rewardCoin)
};

struct LevelConfig {
    std::string spawnItemID;
    int32_t StartCoinInBattle = 0;
    std::string BuildingUnlockConfigKey;
    float multipleInLevel = 1;
    int32_t maxUnitSpawn = 2147483647;
    tsl::ordered_map<std::string, float> AvaidSpawner;
    tsl::ordered_map<int32_t, WaveData> waves;
    RECORD(spawnItemID, StartCoinInBattle, BuildingUnlockConfigKey, multipleInLevel, maxUnitSpawn, AvaidSpawner, waves)
};

} // namespace marlow

template <>
struct std::hash<marlow::ChapterID> {
    size_t operator()(const marlow::ChapterID& id) const noexcept {
        return std::hash<int64_t>{}((static_cast<int64_t>(id.chapter) << 32) ^ static_cast<uint32_t>(id.level));
    }
};
