/*
 * Chooses by seed which rooms of a layout become rescue rooms and which enemies guard them.
 * TryPickRescueRoomIds filters the rooms, rolls for the level, draws a count, then shuffles and
 * cuts the list; ForceEnemiesForRescueRoom replaces the enemy list of one room. The order of the
 * random draws is part of the result: adding, dropping or moving one changes the rooms a seed
 * gives.
 */
#include "rooms/rescue/rescue_room_setup.h"

#include <algorithm>

#include "campaign/model/map_info.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/enemies/room_enemy_generator.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/model/room_def.h"
#include "rooms/lockkey/lock_key_room_setup.h"

namespace marlow {

// The room id is mixed in, so two rooms under one seed start from different values, and the order
// in which rooms are handled does not matter.
int32_t RescueRoomSetup::GuardSeed(int32_t rescueRoomId, int32_t seed) {
    return static_cast<int32_t>(static_cast<uint32_t>(rescueRoomId) ^ static_cast<uint32_t>(seed) ^ GuardSeedSalt);
}

std::vector<int32_t> RescueRoomSetup::TryPickRescueRoomIds(const std::vector<RoomDef>* rooms,
                                                           const std::map<int32_t, int32_t>* roomGraphDepthById,
                                                           const MapInfo* mapInfo, int32_t seed,
                                                           const BuildingLayoutRoomGameplayConfig* gameplay) {
    if (!mapInfo || !roomGraphDepthById || !rooms || !mapInfo->IsRescueNpcMechanicEnabled()) return {};
    const RescueMechanicConfig& settings = mapInfo->Rescue;
    // Negated so that a NaN rate ends here as well.
    if (!(settings.RescueRateInLevel > 0)) return {};

    std::vector<int32_t> candidates;
    for (const RoomDef& room : *rooms) {
        if (room.IsExit) continue;
        using Role = LayoutRoomGameplayRules::Tier1Role;
        Role role = LayoutRoomGameplayRules::GetTier1Role(gameplay, room.Id);
        if (role == Role::Spawn || role == Role::Trader || role == Role::Boss) continue;
        auto depth = roomGraphDepthById->find(room.Id);
        // A room without a known depth is no candidate.
        if (depth != roomGraphDepthById->end() && depth->second >= settings.MinRoomDepth) candidates.push_back(room.Id);
    }
    if (candidates.empty()) return {};

    SeededRandom rng(static_cast<int32_t>(static_cast<uint32_t>(seed) ^ RoomSeedSalt));
    // A rate of 1 or more makes no draw here, so the count then comes from the generator's first
    // number.
    if (settings.RescueRateInLevel < 1 && !(rng.NextDouble() < settings.RescueRateInLevel)) return {};
    // A maximum of 2 draws 0, 1 or 2. The clamp turns a negative maximum into 0 and leaves room
    // for the + 1 without overflow.
    const int count = rng.Next(0, std::clamp(settings.MaxRescueRooms, 0, INT32_MAX - 1) + 1);
    if (count == 0) return {};
    LockKeyRoomSetup::Shuffle(candidates, rng);
    candidates.resize(std::min(static_cast<size_t>(count), candidates.size()));
    return candidates;
}

void RescueRoomSetup::ForceEnemiesForRescueRoom(int32_t rescueRoomId,
                                                const std::map<int32_t, int32_t>* roomGraphDepthById,
                                                const PoolGenEnemyConfig* enemyConfig, int32_t seed,
                                                std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId) {
    if (!enemyConfig || rescueRoomId < 0 || !enemiesByRoomId || !roomGraphDepthById) return;
    auto depth = roomGraphDepthById->find(rescueRoomId);
    if (depth == roomGraphDepthById->end()) return;
    SeededRandom rng(GuardSeed(rescueRoomId, seed));
    (*enemiesByRoomId)[rescueRoomId] = RoomEnemyGenerator::ForceEnemyListForDepth(enemyConfig, depth->second, &rng);
}

} // namespace marlow
