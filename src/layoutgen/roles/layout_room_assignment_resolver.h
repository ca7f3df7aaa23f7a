// Gives every room of a run's building its role while the map is built: switches on the special-room features an
// authored layout needs, resolves the spawn, trader, boss, rescue, key and lock rooms (authored first, then picked
// from the seed), and rewrites the rolled enemy and loot tables by the role rules. It also answers the run's
// questions about authored enemy rooms. Stateless; it writes only into what it is given.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layoutgen/enemies/room_enemy_generator.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/rewards/room_reward_generator.h"

namespace marlow {

struct MapInfo;
struct RoomDef;

// The run's stat multipliers for ordinary enemies and for the boss, as the run controller sets them at run start.
struct RunEnemyStatMultipliers {
    float RunEnemyMultipleStat = 1;
    float RunBossMultipleStat = 1;
};

class LayoutRoomAssignmentResolver {
public:
    using Adjacency = std::map<int32_t, std::vector<int32_t>>;

    struct Assignments {
        std::vector<int32_t> RescueRoomIds;
        int32_t KeyRoomId = -1;
        int32_t LockRoomId = -1;
        std::vector<LayoutEventRoomRef> EventRooms;
        int32_t BossRoomId = -1;
        int32_t PlayerSpawnRoomId = -1;
        // The enemy entry made for a boss room picked from the seed.
        std::optional<LayoutRoomEnemyConfig> ProceduralBossEnemy;
        bool SkipProceduralRescueGeneration = false;
        bool SkipProceduralKeyLockGeneration = false;
    };

    // Seeds of the seeded steps, mixed with the map seed.
    static constexpr uint32_t LootSeedSalt = 0x27d4eb2fu;
    static constexpr uint32_t EnemyListSeedSalt = 0x3c6ef372u;

    // Every feature whose rooms the layout names is switched on (never off).
    static void EnsureAuthoredMechanicsEnabled(const BuildingLayoutRoomGameplayConfig* gameplay, MapInfo* mapInfo);
    static Assignments ResolveSpecialRooms(const std::vector<RoomDef>* rooms,
                                           const BuildingLayoutRoomGameplayConfig* gameplay,
                                           const RoomDepthById* roomGraphDepthById, const Adjacency* adjForDepth,
                                           const MapInfo* mapInfo, int32_t seed);
    // From here on the picked boss room's role is Boss.
    static void ApplyProceduralBossToGameplay(const Assignments* assignments,
                                              BuildingLayoutRoomGameplayConfig* gameplay);
    static void ApplyAuthoredEnemyOverrides(const std::vector<RoomDef>* rooms,
                                            const BuildingLayoutRoomGameplayConfig* gameplay,
                                            RoomEnemiesById* enemiesByRoomId, const PoolGenEnemyConfig* enemyConfig,
                                            const RoomDepthById* roomGraphDepthById, int32_t seed,
                                            const std::vector<int32_t>* rescueRoomIds);
    // `rng` is seeded with the map seed ^ LootSeedSalt by the caller.
    static void ApplyAuthoredLootOverrides(const BuildingLayoutRoomGameplayConfig* gameplay,
                                           RoomRewardsById* rewardsByRoomId, const RoomRewardMergedConfig* rewardConfig,
                                           SeededRandom* rng, const std::vector<std::string>* zoneWeapons,
                                           const RoomDepthById* roomGraphDepthById, const std::vector<RoomDef>* rooms);
    // The rescue rooms, in order, whose loot the layout does not author: they get pool-rolled rescue rewards.
    static std::vector<int32_t> CollectRescueRoomIdsForPoolLoot(const std::vector<int32_t>& rescueRoomIds,
                                                                const BuildingLayoutRoomGameplayConfig* gameplay);
    static bool HasAuthoredLootForRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId);

    // The stat scale of an authored enemy room: its ManualMultiple (1 when not above 0, with a warning) times the
    // run's boss or enemy multiplier. False without a configuration, a run or an entry.
    static bool TryResolveLayoutEnemyStatScale(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId,
                                               const RunEnemyStatMultipliers* gpm, float& statScale, bool& isBossRoom);
    // The same with the running run's enemy and boss multipliers; false outside a run.
    static bool TryGetRoomPowerMultiplier(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId,
                                          float& powerMultiplier, bool& isBossPower);
    static float ResolveLayoutEnemyStatScale(const LayoutRoomEnemyConfig* cfg, const RunEnemyStatMultipliers* gpm);
    static float ResolveEnemyPowerMultiplier(const LayoutRoomEnemyConfig* cfg, const RunEnemyStatMultipliers* gpm) {
        return ResolveLayoutEnemyStatScale(cfg, gpm);
    }
    static bool TryGetFixedBattleExp(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId, int& exp);

    // ---- the steps the operations above are made of
    static void CollectAuthoredAssignments(const BuildingLayoutRoomGameplayConfig* gameplay, Assignments& assignments);
    static void FillProceduralRescueRooms(const std::vector<RoomDef>& rooms,
                                          const BuildingLayoutRoomGameplayConfig* gameplay,
                                          const RoomDepthById& roomGraphDepthById, const MapInfo& mapInfo, int32_t seed,
                                          Assignments& assignments);
    static std::vector<int32_t> CollectKeyLockExcludedRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                              const Assignments& assignments);
    static void FillProceduralBossRoom(const std::vector<RoomDef>& rooms,
                                       const BuildingLayoutRoomGameplayConfig* gameplay,
                                       const RoomDepthById& roomGraphDepthById, const MapInfo& mapInfo, int32_t seed,
                                       Assignments& assignments);
    static void AppendUniqueIds(std::vector<int32_t>& target, const std::vector<LayoutRoomIdRef>& source);
    static int32_t FirstRoomId(const std::vector<LayoutRoomIdRef>& list);
    static int32_t FindBossRoomId(const BuildingLayoutRoomGameplayConfig* gameplay);
    static const LayoutRoomEnemyConfig* FindEnemyConfig(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                        int32_t roomId);
    static void ClearEnemiesForEventRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomEnemiesById& enemies);
    static void ClearEnemiesForHealRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomEnemiesById& enemies);
    static void ClearRewardsForEventRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomRewardsById& rewards);
    static void ClearRewardsForHealRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomRewardsById& rewards);
    // Spawn and trader rooms lose their enemies; on the loot table, every room that ClearsProceduralLoot.
    static void FinalizeTier1ExclusiveRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomEnemiesById* enemies,
                                            RoomRewardsById* rewards);
    static std::vector<EnemyInfo> ResolveEnemyList(const LayoutRoomEnemyConfig& cfg,
                                                   const PoolGenEnemyConfig* enemyConfig,
                                                   const RoomDepthById* roomGraphDepthById, int32_t roomId,
                                                   int32_t seed);
    static std::vector<RewardData> ResolveLootRoomRewards(const std::vector<RewardData>* authored,
                                                          const RoomRewardMergedConfig* rewardConfig, int32_t roomId,
                                                          const RoomDepthById* roomGraphDepthById,
                                                          const std::vector<RoomDef>* rooms, SeededRandom* rng,
                                                          const std::vector<std::string>* zoneWeapons);
    static int ResolveRoomDepthForLootRoll(int32_t roomId, const RoomDepthById* roomGraphDepthById,
                                           const RoomRewardMergedConfig* rewardConfig);
    static bool IsExitRoom(const std::vector<RoomDef>* rooms, int32_t roomId);
    static std::optional<RewardData> RollRandomModeReward(LayoutLootRandomMode mode, int roomDepth,
                                                          const RoomRewardMergedConfig* rewardConfig, SeededRandom* rng,
                                                          const std::vector<std::string>* zoneWeapons);
    // One of the zone weapons at slots 1 to 3, as a pickable; one draw when there is a candidate.
    static std::optional<RewardData> RollRandomZoneWeapon(const std::vector<std::string>* zoneWeapons,
                                                          SeededRandom* rng);
    // A bag item worth coins that is no weapon, key, chest or coin booster.
    static bool IsValuableNonWeaponCode(std::string_view codeReward, const std::vector<std::string>* zoneWeapons);
    static void ApplyAuthoredLootOverridesOnPooledReward(const RewardData& authored, RewardData& rolled);
};

} // namespace marlow
