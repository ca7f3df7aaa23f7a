// Chooses the enemy group of each room of a building from the zone's enemy pool, by the room's depth from the spawn
// room, and lays groups out as formation slots. Every draw is made on the SeededRandom the caller passes.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/rewards/room_reward_generator.h"

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;
struct RoomDef;
struct CellConnection;

using RoomEnemiesById = std::map<int32_t, std::vector<EnemyInfo>>;

class EnemyFormationLayout {
public:
    // One slot per unit: an entry of n units becomes n slots of one, an empty entry one empty slot (kept, so that
    // later units keep their places).
    static std::vector<EnemyInfo> ExpandToFormationSlots(const std::vector<EnemyInfo>& listEnemy);
    static bool IsEmptySlot(const EnemyInfo* entry) { return !entry || entry->nameID.empty(); }
};

class RoomEnemyGenerator {
public:
    // Rooms missing from the depth map (unreachable) get empty lists and no draw. Without a depth map one is built
    // from the rooms and links, with the spawn room taken from the gameplay configuration.
    static RoomEnemiesById RollEnemies(const std::vector<RoomDef>* rooms,
                                       const std::vector<CellConnection>& connections, int width, int height,
                                       const PoolGenEnemyConfig* config, SeededRandom* rng,
                                       const RoomDepthById* roomDepthByRoomId,
                                       const BuildingLayoutRoomGameplayConfig* gameplay);
    // A group that can stand at the depth: a weighted draw, else the first group whose window holds the depth.
    static std::vector<EnemyInfo> ForceEnemyListForDepth(const PoolGenEnemyConfig* config, int depth,
                                                         SeededRandom* rng);
    static std::vector<EnemyInfo> CloneEnemyList(const std::vector<EnemyInfo>& src) {
        return EnemyFormationLayout::ExpandToFormationSlots(src);
    }
    static std::vector<EnemyInfo> CloneEnemyListPublic(const std::vector<EnemyInfo>& src) {
        return CloneEnemyList(src);
    }

    // A weighted group among those that hold the depth; nothing (and no draw) when none has weight.
    static const GenEnemyInfo* RollOneGenEntry(const PoolGenEnemyConfig& config, int depth, SeededRandom& rng);
};

} // namespace marlow
