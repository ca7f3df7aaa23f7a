// The settings of one run's map: the background, the bag size, the loot and enemy pools, the rescue milestones, the
// eight special room mechanics, the rival, the boss, the chests a run can earn and the run's weapons. A campaign run
// builds a fresh one from its chapter and level; the tutorial run uses the campaign document's own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/building_shape_type.h"
#include "campaign/model/building_size_preset.h"
#include "engine/json/record.h"
#include "rooms/config/special_room_mechanics_config.h"

namespace marlow {

struct PoolGenEnemyConfig;
struct RoomRewardMergedConfig;

struct RankUnlockItemData {
    std::string ItemId;
    std::string Tooltip;
    RECORD(ItemId, Tooltip)
};

// How strongly power-up offers of one weapon weigh in a level's runs.
struct LevelWeaponMultiple {
    std::string WeaponId;
    float Multiple = 1;
    RECORD(WeaponId, Multiple)

    // The first entry naming the weapon decides (its Multiple when above 0, else 1); 1 when none does.
    static float Resolve(const std::vector<LevelWeaponMultiple>* list, std::string_view weaponId);
};

struct MapInfo {
    static constexpr int32_t MaxRunWeaponCount = 3;
    static constexpr int32_t MaxTutorialWeaponCount = 3;

    std::string LevelMapID = "LevelMap1";
    // The player's battle bag grid, in cells.
    int32_t SizeBagWidth = 0;
    int32_t SizeBagHeight = 0;
    // Keys of the room reward pool and of the enemy pool documents.
    std::string GenerateRewardID;
    std::string GenerateEnemyID;
    // Turn thresholds of the rescue milestones, in any order.
    std::vector<int32_t> RequiredTurnsBeforeRescue;
    RescueMechanicConfig Rescue;
    KeyLockRoomMechanicConfig KeyLockRoom;
    MerchantRoomMechanicConfig MerchantRoom;
    FreeSkillRoomMechanicConfig FreeSkillRoom;
    TradeOffRoomMechanicConfig TradeOffRoom;
    WeaponStoreRoomMechanicConfig WeaponStoreRoom;
    GiftRoomMechanicConfig GiftRoom;
    HealRoomMechanicConfig HealRoom;
    bool IsOtherPlayerMechanicEnabled = false;
    std::string OtherPlayerUnitId = "Player_AI_1";
    // The rival enters on a turn drawn from [min, max).
    int32_t MinTurnSpawnOtherPlayer = 1;
    int32_t MaxTurnSpawnOtherPlayer = 3;
    // The rival's stats are the player's scaled by a rate drawn from this range.
    float OtherPlayerStatsRateMin = 0.9f;
    float OtherPlayerStatsRateMax = 1.1f;
    std::string BossUnitId = "Enemy_Boss";
    // 0: no boss.
    int32_t BossFirstAppearTurn = 19;
    // Least number of room links between the player and where the boss spawns.
    int32_t BossSpawnMinGraphDistance = 3;
    // Chest id to weight, for a run that met one or both of its two chest milestones.
    tsl::ordered_map<std::string, int32_t> ChestRewardOneMilestone;
    tsl::ordered_map<std::string, int32_t> ChestRewardTwoMilestone;
    // Nothing reads it.
    std::vector<RankUnlockItemData> UnlockItems;
    std::vector<std::string> LevelWeaponIds;
    std::vector<LevelWeaponMultiple> NewWeaponRoguelikeWeightMultiplier;
    std::vector<std::string> TutorialWeaponIds;
    marlow::BuildingSizePreset BuildingSizePreset;
    std::vector<BuildingShapeType> BuildingShapeTypes;
    // Size of the run's weapon pool; below 1 means 3.
    int32_t RunWeaponCountLimit = 0;
    RECORD(LevelMapID, SizeBagWidth, SizeBagHeight, GenerateRewardID, GenerateEnemyID, RequiredTurnsBeforeRescue,
           Rescue, KeyLockRoom, MerchantRoom, FreeSkillRoom, TradeOffRoom, WeaponStoreRoom, GiftRoom, HealRoom,
           IsOtherPlayerMechanicEnabled, OtherPlayerUnitId, MinTurnSpawnOtherPlayer, MaxTurnSpawnOtherPlayer,
           OtherPlayerStatsRateMin, OtherPlayerStatsRateMax, BossUnitId, BossFirstAppearTurn, BossSpawnMinGraphDistance,
           ChestRewardOneMilestone, ChestRewardTwoMilestone, UnlockItems, LevelWeaponIds,
           NewWeaponRoguelikeWeightMultiplier, TutorialWeaponIds, BuildingSizePreset, BuildingShapeTypes,
           RunWeaponCountLimit)

    bool IsRescueNpcMechanicEnabled() const { return Rescue.Enabled; }
    bool IsLockKeyMechanicEnabled() const { return KeyLockRoom.Enabled; }
    bool IsMerchantRoomMechanicEnabled() const { return MerchantRoom.Enabled; }
    bool IsFreeSkillRoomMechanicEnabled() const { return FreeSkillRoom.Enabled; }
    bool IsTradeOffRoomMechanicEnabled() const { return TradeOffRoom.Enabled; }
    bool IsWeaponStoreRoomMechanicEnabled() const { return WeaponStoreRoom.Enabled; }
    bool IsGiftRoomMechanicEnabled() const { return GiftRoom.Enabled; }
    bool IsHealRoomMechanicEnabled() const { return HealRoom.Enabled; }
    int32_t ResolvedRunWeaponCountLimit() const {
        return RunWeaponCountLimit < 1 ? MaxRunWeaponCount : RunWeaponCountLimit;
    }
    float RescueRewardCountMultiplier() const { return Rescue.RewardCountMultiplier; }

    // Rescue milestone k (from 0): the k-th threshold in ascending order; past the last, the last plus the spacing
    // once for every milestone beyond. False with 0 when there are no thresholds or k is negative.
    bool TryGetRescueMilestoneTurnThreshold(int milestoneIndex, int& turnThreshold) const;
    bool IsRescueTurnThresholdReached(int turnCount, int milestoneIndex, int& currentThreshold) const;
    bool TryGetNextRescueMilestone(int currentMilestoneIndex, int& nextOrdinal1Based, int& nextTurnThreshold) const;
    // The gap of the last two thresholds (the only one when there is one), at least 1.
    int GetRescueTurnSpacingAfterConfiguredMilestones() const;

    // The first min(count, max(maxCount, 1)) entries, leaving out empty ones.
    static std::vector<std::string> ResolveWeaponIds(const std::vector<std::string>& list, int maxCount = 3);
    std::vector<std::string> GetResolvedLevelWeaponIds() const;
    std::vector<std::string> GetResolvedTutorialWeaponIds() const;
    // The level's weapons; for a tutorial run without them, the tutorial's; empty when neither gives any.
    std::vector<std::string> ResolveRunWeaponPool(std::string_view zoneId) const;

    // A chest id drawn by weight from the chest maps; empty when the map is empty or its weights sum to 0 or less.
    static std::string GetRandomChestRewardIdFromWeights(const tsl::ordered_map<std::string, int32_t>& weights);
    std::string GetRandomOneMilestoneChestRewardId() const;
    std::string GetRandomTwoMilestoneChestRewardId() const;
    std::string GetRandomChestRewardId() const;

    // The room reward and enemy pool documents under GenerateRewardID and GenerateEnemyID; null when the id is empty
    // or names no document.
    std::shared_ptr<RoomRewardMergedConfig> GetRoomRewardConfig() const;
    std::shared_ptr<PoolGenEnemyConfig> GetPoolGenEnemyConfig() const;
    // The run's room reward pool: the weapon pool's resolution of GenerateRewardID with ResolveRunWeaponPool(zoneId),
    // else GetRoomRewardConfig(). A side-mode run's own pool comes first.
    std::shared_ptr<RoomRewardMergedConfig> GetResolvedRoomRewardConfig(std::string_view zoneId) const;

private:
    const std::vector<int32_t>& SortedRescueThresholds() const;
    // Sorted on first use; the thresholds are not read again after that.
    mutable std::optional<std::vector<int32_t>> sortedRescueThresholds_;
};

} // namespace marlow
