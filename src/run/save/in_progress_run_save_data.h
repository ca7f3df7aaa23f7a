// The checkpoint of a run in progress: everything needed to rebuild the run after the app was closed. It is the
// profile's InProgressRun member and is written with the rest of the profile; members keep this order on disk, and
// a text that is not set is written as null.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_item_data.h"
#include "engine/json/record.h"
#include "items/reward_data.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/gameplay/enemy_info.h"
#include "layoutgen/model/room_def.h"
#include "rooms/eventrooms/type_event_room.h"
#include "rooms/roguelike/player_roguelike_buff.h"

namespace marlow {

class BuildingLayout;

// A snapshot of the building layout, with the valid-cell mask flattened row by row (entry y * Width + x).
struct BuildingLayoutSaveData {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t UnderGroundHeight = 0;
    std::vector<RoomDef> Rooms;
    std::vector<CellConnection> Connections;
    std::optional<BuildingLayoutRoomGameplayConfig> RoomGameplay;
    std::optional<std::vector<bool>> ValidCellsFlat;
    RECORD(Width, Height, UnderGroundHeight, Rooms, Connections, RoomGameplay, ValidCellsFlat)

    // None for no layout.
    static std::optional<BuildingLayoutSaveData> FromLayout(const BuildingLayout* layout);
    // None when Width or Height is 0 or less; a mask of the wrong length is dropped, not partly read.
    std::shared_ptr<BuildingLayout> ToLayout() const;
};

// One map room.
struct RoomRunSaveData {
    int32_t LayoutRoomId = 0;
    bool IsVisited = false;
    bool HasLayoutEnemiesSpawned = false;
    bool IsMilestoneTimeRespawnEncounter = false;
    // 0 or less means not set.
    float LayoutEnemyStatScale = 0;
    RoomBattleDifficulty BattleDifficulty = RoomBattleDifficulty::None;
    float BattleDifficultyTargetHpLossPercent = 0;
    bool IsRescueRoom = false;
    bool IsHealRoom = false;
    bool RescuePreviewSpawned = false;
    bool RescueEncounterResolved = false;
    bool IsStrandedRescueEncounter = false;
    bool HasKeyLootPending = false;
    int32_t RewardExpCache = 0;
    std::vector<RewardData> Rewards;
    // A spawned room with no living group saves an empty list, so that enemies a rival killed stay dead.
    std::vector<EnemyInfo> Enemies;
    RECORD(LayoutRoomId, IsVisited, HasLayoutEnemiesSpawned, IsMilestoneTimeRespawnEncounter, LayoutEnemyStatScale,
           BattleDifficulty, BattleDifficultyTargetHpLossPercent, IsRescueRoom, IsHealRoom, RescuePreviewSpawned,
           RescueEncounterResolved, IsStrandedRescueEncounter, HasKeyLootPending, RewardExpCache, Rewards, Enemies)
};

struct SquadMemberHealthSaveData {
    // Sum of the agent's Health stat modifiers.
    float HealthModifier = 0;
    // The profile's talent Health modifier included above; 0 for agents that are not the player character.
    float TalentHealthModifier = 0;
    float HealthPercentModifier = 0;
    float CurrentHp = 0;
    RECORD(HealthModifier, TalentHealthModifier, HealthPercentModifier, CurrentHp)
};

struct BattleBagItemSaveData {
    std::string Uid;
    std::string ItemId;
    int32_t Level = 1;
    BagCell GridPosition;
    int32_t Rotation = 0;
    std::optional<marlow::RewardData> RewardData;
    bool IsReward = false;
    RECORD(Uid, ItemId, Level, GridPosition, Rotation, RewardData, IsReward)
};

// One player's squad: the main player, the rival bot or the boss.
struct PlayerRunSaveData {
    // The form of SquadHealth written now: 1 lacks the talent correction, 0 also the health-percent modifier.
    static constexpr int32_t CurrentSquadHealthSaveVersion = 2;

    // Not read back.
    std::string UnitId;
    std::string DisplayName;
    int32_t CurrentRoomId = -1;
    std::vector<int32_t> VisitedRoomIds;
    int32_t TurnCount = 0;
    int32_t RescueMilestoneIndex = 0;
    // Bots only.
    int32_t TurnInitMove = 0;
    bool HasMoved = false;
    float Gold = 0;
    float Gem = 0;
    float Shard = 0;
    float CurrentHp = 0;
    int32_t SquadHealthSaveVersion = 0;
    std::vector<SquadMemberHealthSaveData> SquadHealth;
    int32_t BattleLevel = 1;
    float BattleXp = 0;
    int32_t HiddenSurvivorCount = 0;
    int32_t GearDmgStackCount = 0;
    int32_t GearCritDmgStackCount = 0;
    std::vector<BattleBagItemSaveData> BagItems;
    std::vector<BattleBagSkillCellBuffEntry> SkillCellBuffs;
    // 0 or less means not set.
    int32_t BagBaseWidth = 0;
    int32_t BagBaseHeight = 0;
    int32_t BagUpgradeLevel = 0;
    BagCell BagBaseOrigin;
    std::vector<BagCell> BagEnabledCells;
    std::vector<BagCell> BagBonusCells;
    std::map<std::string, int32_t> PowerUpStacks;
    std::map<std::string, std::vector<int32_t>> PowerUpAppliedTiers;
    std::map<std::string, float> MerchantBoostPercents;
    std::map<std::string, float> WeaponStoreDamagePercents;
    // Only the first four flags are filled; the applied low-HP buffs are written as 0 and recomputed.
    std::optional<PlayerRoguelikeBuffState> RoguelikeBuffs;
    int32_t RoguelikeRerollAdsUsed = 0;
    int32_t RoguelikeGetAllAdsUsed = 0;
    // -1: not yet granted in this run.
    int32_t FreeRerollGranted = -1;
    int32_t FreeRerollUsed = 0;
    int32_t FreeGetAllGranted = -1;
    int32_t FreeGetAllUsed = 0;
    int32_t FreeExpandBagGranted = -1;
    int32_t FreeExpandBagUsed = 0;
    // The milestone enemy multiplier the boss was spawned with; absent in older checkpoints, which then use
    // BuildingTimeCumulativeEnemyStatMultiplier.
    std::optional<float> SpawnEnemyStatMultiplier;
    RECORD((UnitId, engine::json::NullWhenEmpty), (DisplayName, engine::json::NullWhenEmpty), CurrentRoomId,
           VisitedRoomIds, TurnCount, RescueMilestoneIndex, TurnInitMove, HasMoved, Gold, Gem, Shard, CurrentHp,
           SquadHealthSaveVersion, SquadHealth, BattleLevel, BattleXp, HiddenSurvivorCount, GearDmgStackCount,
           GearCritDmgStackCount, BagItems, SkillCellBuffs, BagBaseWidth, BagBaseHeight, BagUpgradeLevel, BagBaseOrigin,
           BagEnabledCells, BagBonusCells, PowerUpStacks, PowerUpAppliedTiers, MerchantBoostPercents,
           WeaponStoreDamagePercents, RoguelikeBuffs, RoguelikeRerollAdsUsed, RoguelikeGetAllAdsUsed, FreeRerollGranted,
           FreeRerollUsed, FreeGetAllGranted, FreeGetAllUsed, FreeExpandBagGranted, FreeExpandBagUsed,
           SpawnEnemyStatMultiplier)
};

// A room id of -1 means no such room.
struct LockKeyRunSaveData {
    bool IsActive = false;
    int32_t KeyRoomId = -1;
    int32_t LockRoomId = -1;
    int32_t KeyHolderRoomId = -1;
    // "Main", "Boss", "Bot" or empty.
    std::string KeyCarrierKind;
    bool KeyRoomDiscoveredEmpty = false;
    bool IsLockRoomUnlocked = false;
    bool MainPlayerHasEnteredLockRoom = false;
    RECORD(IsActive, KeyRoomId, LockRoomId, KeyHolderRoomId, (KeyCarrierKind, engine::json::NullWhenEmpty),
           KeyRoomDiscoveredEmpty, IsLockRoomUnlocked, MainPlayerHasEnteredLockRoom)
};

struct EventRoomRunSaveEntry {
    int32_t LayoutRoomId = -1;
    TypeEventRoom Type = TypeEventRoom::None;
    bool UsedByMain = false;
    RECORD(LayoutRoomId, Type, UsedByMain)
};

struct HealRoomRunSaveEntry {
    int32_t LayoutRoomId = -1;
    bool UsedByMain = false;
    RECORD(LayoutRoomId, UsedByMain)
};

// The older form of the merchant room state: never written, read only when EventRooms is null.
struct MerchantRunSaveData {
    bool IsActive = false;
    int32_t MerchantRoomId = -1;
    bool UsedByMain = false;
    RECORD(IsActive, MerchantRoomId, UsedByMain)
};

struct RescuePendingTransferSaveData {
    int32_t RoomId = 0;
    int32_t Count = 0;
    RECORD(RoomId, Count)
};

struct RescueRunSaveData {
    int32_t MainPlayerRescuedCount = 0;
    std::vector<RescuePendingTransferSaveData> PendingTransfers;
    RECORD(MainPlayerRescuedCount, PendingTransfers)
};

struct InProgressRunSaveData {
    bool HasUnfinishedRun = false;
    std::string ChapterId;
    int32_t LevelInChapter = 1;
    int32_t MapSeed = 0;
    // Written equal to MapSeed.
    int32_t SessionSeed = 0;
    // Not read back.
    int32_t MapWidth = 0;
    int32_t MapHeight = 0;
    float RunEnemyMultipleStat = 1;
    float RunBossMultipleStat = 3;
    int32_t TurnSpawnOtherPlayer = 0;
    bool HasSpawnedBoss = false;
    bool ZoneBossKilledThisRun = false;
    bool BossRoomClearedThisRun = false;
    // Always written false; not read back.
    bool ContinuingLootAfterBossKill = false;
    bool RescueNpcSucceededThisRun = false;
    int32_t RescuedSurvivorCountThisRun = 0;
    bool MainPlayerDefeatedAIInstanceThisRun = false;
    int32_t MapLootTotalUnitsAtSpawn = 0;
    int32_t MainPlayerLootCollectedUnits = 0;
    std::vector<int32_t> CompletedRoomIds;
    std::vector<int32_t> PowerEnemyDynamicBattleTurns;
    std::optional<BuildingLayoutSaveData> Layout;
    // One entry per map room, in the map's room order.
    std::vector<RoomRunSaveData> Rooms;
    std::optional<PlayerRunSaveData> MainPlayer;
    // None until the rival has entered.
    std::optional<PlayerRunSaveData> BotPlayer;
    std::optional<PlayerRunSaveData> BossPlayer;
    std::optional<LockKeyRunSaveData> LockKey;
    // Explicitly null only in older checkpoints, which then consult Merchant.
    std::optional<std::vector<EventRoomRunSaveEntry>> EventRooms = std::vector<EventRoomRunSaveEntry>{};
    std::vector<HealRoomRunSaveEntry> HealRooms;
    std::optional<MerchantRunSaveData> Merchant;
    std::optional<RescueRunSaveData> Rescue;
    int32_t BuildingRecycleResource = 0;
    int32_t BattleBagCraftCount = 0;
    // A craft paid for with an ad or a skip-ads ticket and not made yet.
    bool BattleBagCraftPaidFor = false;
    bool MysteryBoxEncountered = false;
    int32_t MysteryBoxLootsSinceLast = 0;
    int32_t MysteryBoxRequiredGap = 0;
    int32_t MysteryBoxLastFixBattleTurns = -1;
    // Minutes of day 0..1439; -1 starts the clock again at its entry time.
    int32_t BuildingMinutesOfDay = -1;
    int32_t BuildingTimeNextMilestoneIndex = 0;
    float BuildingTimeCumulativeEnemyStatMultiplier = 1;
    std::vector<int32_t> BuildingTimeMilestoneRespawnRoomIds;
    float AnalyticsPlaySeconds = 0;
    int32_t AnalyticsMinPlayerHpPercent = 100;
    int32_t AnalyticsBattleRoomsVisited = 0;
    float AnalyticsLastBattleDps = 0;
    int32_t AnalyticsPlayerHpPercent = 100;
    int32_t AnalyticsTotalRooms = 0;
    // "boss", "fixed_battle", "battle_random" or "other".
    std::string AnalyticsLastRoomType;
    std::vector<int32_t> AnalyticsRoomIds;
    std::vector<int32_t> AnalyticsRoomCounts;
    // The rival has entered in this run; it enters once per run, also across a resume.
    bool RivalEnteredThisRun = false;
    // The searched opponent whose name the rival takes when it walks in; empty once it has entered.
    std::string PendingRivalName;
    RECORD(HasUnfinishedRun, (ChapterId, engine::json::NullWhenEmpty), LevelInChapter, MapSeed, SessionSeed, MapWidth,
           MapHeight, RunEnemyMultipleStat, RunBossMultipleStat, TurnSpawnOtherPlayer, HasSpawnedBoss,
           ZoneBossKilledThisRun, BossRoomClearedThisRun, ContinuingLootAfterBossKill, RescueNpcSucceededThisRun,
           RescuedSurvivorCountThisRun, MainPlayerDefeatedAIInstanceThisRun, MapLootTotalUnitsAtSpawn,
           MainPlayerLootCollectedUnits, CompletedRoomIds, PowerEnemyDynamicBattleTurns, Layout, Rooms, MainPlayer,
           BotPlayer, BossPlayer, LockKey, EventRooms, HealRooms, Merchant, Rescue, BuildingRecycleResource,
           BattleBagCraftCount, BattleBagCraftPaidFor, MysteryBoxEncountered, MysteryBoxLootsSinceLast,
           MysteryBoxRequiredGap, MysteryBoxLastFixBattleTurns, BuildingMinutesOfDay, BuildingTimeNextMilestoneIndex,
           BuildingTimeCumulativeEnemyStatMultiplier, BuildingTimeMilestoneRespawnRoomIds, AnalyticsPlaySeconds,
           AnalyticsMinPlayerHpPercent, AnalyticsBattleRoomsVisited, AnalyticsLastBattleDps, AnalyticsPlayerHpPercent,
           AnalyticsTotalRooms, (AnalyticsLastRoomType, engine::json::NullWhenEmpty), AnalyticsRoomIds,
           AnalyticsRoomCounts, RivalEnteredThisRun, PendingRivalName)
};

} // namespace marlow
