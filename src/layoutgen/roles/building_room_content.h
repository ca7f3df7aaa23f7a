// Everything a run's building holds besides its walls, rolled in the order the map's set-up runs it: room loot and
// enemy groups by depth, the roles (rescue, key, lock and boss rooms) with the authored enemies and loot laid over the
// rolled ones, the rescue rooms' own loot, the room icons and the battle difficulties. The same seed and building give
// the same content, but for reward levels and the Threat-or-Random icon, which the unseeded sources draw. A rescue
// feature that found no room, a key and lock feature without its pair and a switched-on event-room kind without a room
// of its kind are logged as warnings, in that order, after the authored loot's own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layoutgen/enemies/room_battle_difficulty_scaler.h"
#include "layoutgen/roles/layout_room_assignment_resolver.h"
#include "layoutgen/roles/room_visual_category_resolver.h"

namespace marlow {

struct MapInfo;
struct RoomDef;
struct CellConnection;

struct BuildingRoomContent {
    RoomRewardsById RewardsByRoomId;
    RoomEnemiesById EnemiesByRoomId;
    LayoutRoomAssignmentResolver::Assignments Assignments;
    // The layout's own configuration, or one made for a procedural boss; null when neither exists.
    std::shared_ptr<BuildingLayoutRoomGameplayConfig> Gameplay;
    std::map<int32_t, RoomVisualCategoryResolver::RoomVisualSetup> VisualSetupByRoomId;
    std::map<int32_t, RoomBattleDifficultyScaler::RoomRoll> DifficultyByRoomId;

    static constexpr uint32_t RescueRewardSeedSalt = 0x52e5c911u;

    // `spawnRoomId` is the room the squad starts in; `adjacency` is the room graph the depths were counted on, null
    // when the building has none. `mapInfo` receives the features the layout switches on;
    // `gameplay` receives a procedural boss entry.
    static BuildingRoomContent Roll(const std::vector<RoomDef>& rooms, const std::vector<CellConnection>& connections,
                                    int width, int height, int32_t spawnRoomId, const RoomDepthById& depthByRoomId,
                                    const LayoutRoomAssignmentResolver::Adjacency* adjacency,
                                    std::shared_ptr<BuildingLayoutRoomGameplayConfig> gameplay, MapInfo& mapInfo,
                                    const RoomRewardMergedConfig* rewardConfig, const PoolGenEnemyConfig* enemyConfig,
                                    const std::vector<std::string>& zoneWeapons, int32_t seed);

    // The same roll in its steps, so that a build spread over frames can rest after the first: first the loot and
    // the enemy groups by depth...
    static BuildingRoomContent RollLootAndEnemies(const std::vector<RoomDef>& rooms,
                                                  const std::vector<CellConnection>& connections, int width, int height,
                                                  const RoomDepthById& depthByRoomId,
                                                  std::shared_ptr<BuildingLayoutRoomGameplayConfig> gameplay,
                                                  const RoomRewardMergedConfig* rewardConfig,
                                                  const PoolGenEnemyConfig* enemyConfig, int32_t seed);
    // ...then the features the layout's authored rooms need are switched on in `mapInfo` (the map registers its heal
    // rooms after this)...
    void EnableAuthoredMechanics(MapInfo& mapInfo) const;
    // ...then the roles with the authored enemies and loot laid over them, the rescue rooms' loot, the icons and the
    // difficulties. The difficulties count from the room the roles put the squad in, else from `spawnRoomId`.
    void AssignRoles(const std::vector<RoomDef>& rooms, const std::vector<CellConnection>& connections, int width,
                     int height, int32_t spawnRoomId, const RoomDepthById& depthByRoomId,
                     const LayoutRoomAssignmentResolver::Adjacency* adjacency, MapInfo& mapInfo,
                     const RoomRewardMergedConfig* rewardConfig, const PoolGenEnemyConfig* enemyConfig,
                     const std::vector<std::string>& zoneWeapons, int32_t seed);
};
// The map's set-up rolls its building's content in these steps before it places the rooms, resting a frame after
// the loot and enemies when it is spread over frames.

} // namespace marlow
