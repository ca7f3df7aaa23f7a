// The whole-building rolls of RoomEnemyGenerator and RoomBattleDifficultyScaler.
#include "foundation/core/seeded_random.h"
#include "layoutgen/enemies/room_battle_difficulty_scaler.h"
#include "layoutgen/enemies/room_enemy_generator.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

// Walks all rooms of a building, once to fill them with enemy groups and once to give the eligible
// ones a battle difficulty. RollEnemies draws from one shared generator in room order, so an extra
// room or a changed chance shifts the draws of the rooms after it. RollRoomDifficulties reads an
// enemy map of the type RollEnemies returns, so the enemies have to be settled first, and it seeds
// a generator per room instead.
RoomEnemiesById RoomEnemyGenerator::RollEnemies(const std::vector<RoomDef>* rooms,
                                                const std::vector<CellConnection>& connections, int width, int height,
                                                const PoolGenEnemyConfig* config, SeededRandom* rng,
                                                const RoomDepthById* roomDepthByRoomId,
                                                const BuildingLayoutRoomGameplayConfig* gameplay) {
    RoomEnemiesById enemies;
    if (!rooms || !rng) return enemies;
    RoomDepthById built;
    if (config && !roomDepthByRoomId) {
        // Rooms the spawn room cannot reach are missing from it.
        built = RoomGraphDepthFromSpawn::BuildDepthByRoomIdOrEmpty(rooms, &connections, width, height, gameplay,
                                                                   nullptr, 0);
        roomDepthByRoomId = &built;
    }
    for (const RoomDef& room : *rooms) {
        // Creates the entry before any check, so a room without enemies still appears in the
        // result with an empty list.
        auto& list = enemies[room.Id];
        list.clear();
        if (!config) continue;
        auto depth = roomDepthByRoomId->find(room.Id);
        if (depth == roomDepthByRoomId->end()) continue;
        float chance = config->GetSpawnRateForDepth(depth->second);
        // A chance of 1 or more takes no draw, which also affects the rooms that follow. At 0.4 a
        // draw of 0.4 or above leaves the room empty.
        if (chance < 1 && rng->NextDouble() >= chance) continue;
        if (const GenEnemyInfo* group = RollOneGenEntry(*config, depth->second, *rng))
            list = EnemyFormationLayout::ExpandToFormationSlots(group->listEnemy);
    }
    return enemies;
}

std::map<int32_t, RoomBattleDifficultyScaler::RoomRoll> RoomBattleDifficultyScaler::RollRoomDifficulties(
    const std::vector<RoomDef>* rooms, const BuildingLayoutRoomGameplayConfig* gameplay,
    const std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId, const std::vector<int>* eventRoomIds,
    int playerSpawnRoomId, const PoolGenEnemyConfig* enemyConfig, int32_t seed) {
    std::map<int32_t, RoomRoll> rolls;
    if (!enemyConfig || !rooms || !enemyConfig->BattleDifficulty || !enemyConfig->BattleDifficulty->IsEnabled())
        return rolls;
    for (const RoomDef& room : *rooms) {
        if (!IsEligibleRoom(room.Id, gameplay, enemiesByRoomId, eventRoomIds, playerSpawnRoomId)) continue;
        SeededRandom rng(RoomSeed(seed, room.Id));
        RoomRoll roll;
        // Rooms that are not eligible or fail the roll have no entry, so a lookup must allow for a
        // missing id.
        if (TryRoll(&*enemyConfig->BattleDifficulty, &rng, roll)) rolls[room.Id] = roll;
    }
    return rolls;
}

} // namespace marlow
