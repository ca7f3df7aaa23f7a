// The seeded choice of a run's rescue rooms and of the guards forced on them when the map is built. The same seed and
// building always give the same rooms and guards.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "layoutgen/gameplay/enemy_info.h"

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;
struct MapInfo;
struct PoolGenEnemyConfig;
struct RoomDef;

class RescueRoomSetup {
public:
    static constexpr uint32_t RoomSeedSalt = 0xDEECE66Du;
    static constexpr uint32_t GuardSeedSalt = 0x7F4A7C15u;

    // Up to MaxRescueRooms rooms at least MinRoomDepth deep that are not exits and hold no exclusive authored role;
    // empty when the mechanic is off, the level's rescue roll fails or the drawn count is 0.
    static std::vector<int32_t> TryPickRescueRoomIds(const std::vector<RoomDef>* rooms,
                                                     const std::map<int32_t, int32_t>* roomGraphDepthById,
                                                     const MapInfo* mapInfo, int32_t seed,
                                                     const BuildingLayoutRoomGameplayConfig* gameplay);
    // Gives a rescue room the enemy group that the pool always produces for its depth.
    static void ForceEnemiesForRescueRoom(int32_t rescueRoomId, const std::map<int32_t, int32_t>* roomGraphDepthById,
                                          const PoolGenEnemyConfig* enemyConfig, int32_t seed,
                                          std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId);
    static int32_t GuardSeed(int32_t rescueRoomId, int32_t seed);
};

} // namespace marlow
