/*
 * Narrows the room list down to the boss room in stages and builds the enemy entry that puts the
 * boss there. Rooms with another role or without a depth are dropped first, then those nearer than
 * the required depth, then all but the deepest. The one random draw comes last and settles ties
 * between equally deep rooms. No state is kept between calls, so the result rests on the arguments
 * alone.
 */
#include "layoutgen/roles/boss_room_setup.h"

#include <algorithm>

#include "campaign/model/map_info.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

bool BossRoomSetup::IsEventRoomId(const std::vector<LayoutEventRoomRef>* eventRooms, int32_t roomId) {
    return eventRooms && std::any_of(eventRooms->begin(), eventRooms->end(),
                                     [&](const LayoutEventRoomRef& entry) { return entry.RoomId == roomId; });
}

bool BossRoomSetup::IsRescueRoomId(const std::vector<int32_t>* rescueRoomIds, int32_t roomId) {
    return rescueRoomIds && std::find(rescueRoomIds->begin(), rescueRoomIds->end(), roomId) != rescueRoomIds->end();
}

bool BossRoomSetup::IsExcludedBossRoom(const RoomDef& def, int32_t playerSpawnRoomId,
                                       const std::vector<int32_t>* rescueRoomIds, int32_t keyRoomId, int32_t lockRoomId,
                                       const std::vector<LayoutEventRoomRef>* eventRooms,
                                       const BuildingLayoutRoomGameplayConfig* gameplay) {
    // An unset role id of -1 excludes nothing as long as room ids are not negative.
    if (def.IsExit || def.Id == lockRoomId || def.Id == keyRoomId || def.Id == playerSpawnRoomId) return true;
    if (IsEventRoomId(eventRooms, def.Id) || IsRescueRoomId(rescueRoomIds, def.Id)) return true;
    // The remaining checks read the gameplay configuration, and the last one dereferences it, so a
    // null one has to return here.
    if (!gameplay) return false;
    if (LayoutRoomGameplayRules::ContainsHealRoom(gameplay, def.Id)) return true;
    return LayoutRoomGameplayRules::IsTier1Room(gameplay, def.Id) ||
           LayoutRoomGameplayRules::ContainsRoomId(gameplay->NoEncounterRooms, def.Id);
}

int32_t BossRoomSetup::TryPickBossRoomId(const std::vector<RoomDef>* rooms,
                                         const std::map<int32_t, int32_t>* roomGraphDepthById, const MapInfo* mapInfo,
                                         int32_t seed, int32_t playerSpawnRoomId,
                                         const std::vector<int32_t>* rescueRoomIds, int32_t keyRoomId,
                                         int32_t lockRoomId, const std::vector<LayoutEventRoomRef>* eventRooms,
                                         const BuildingLayoutRoomGameplayConfig* gameplay) {
    if (!rooms || !roomGraphDepthById || !mapInfo) return -1;
    // A distance of 0 is kept here, since a negative one alone selects the default, and is raised
    // to 1 when the candidates are collected.
    const int minDepth = mapInfo->BossSpawnMinGraphDistance < 0 ? DefaultMinDepth : mapInfo->BossSpawnMinGraphDistance;

    // Eligible rooms with their depths, in list order.
    std::vector<std::pair<int32_t, int32_t>> eligible;
    for (const RoomDef& room : *rooms) {
        if (IsExcludedBossRoom(room, playerSpawnRoomId, rescueRoomIds, keyRoomId, lockRoomId, eventRooms, gameplay))
            continue;
        auto depth = roomGraphDepthById->find(room.Id);
        // A room without a depth cannot be ranked, so it is left out even when no role claims it.
        if (depth != roomGraphDepthById->end()) eligible.emplace_back(room.Id, depth->second);
    }
    // With a required depth of 5 and eligible depths 1, 2 and 4, the first call finds nothing, the
    // second call with 1 returns all three, and the room at depth 4 wins.
    auto collect = [&](int atLeast) {
        std::vector<std::pair<int32_t, int32_t>> found;
        for (const auto& candidate : eligible)
            if (candidate.second >= atLeast) found.push_back(candidate);
        return found;
    };
    // Depth 0 is the spawn room itself, which never holds the boss, whatever the zone's distance says.
    std::vector<std::pair<int32_t, int32_t>> candidates = collect(std::max(minDepth, 1));
    // A building too shallow for the zone's distance still gets its boss in its deepest room.
    if (candidates.empty()) candidates = collect(1);
    if (candidates.empty()) return -1;

    // Starting from 0 is enough because each candidate has a depth of at least 1.
    int32_t deepest = 0;
    for (const auto& candidate : candidates)
        deepest = std::max(deepest, candidate.second);
    // The ids keep the order of the room list, so the same seed can pick another room if that list
    // is reordered.
    std::vector<int32_t> deepestIds;
    for (const auto& candidate : candidates)
        if (candidate.second == deepest) deepestIds.push_back(candidate.first);

    // The salt gives this draw a different seed from the generators that start on the plain map
    // seed.
    SeededRandom rng(static_cast<int32_t>(static_cast<uint32_t>(seed) ^ SeedSalt));
    // At least one candidate has the greatest depth, so the bound passed here is 1 or more.
    return deepestIds[static_cast<size_t>(rng.Next(static_cast<int32_t>(deepestIds.size())))];
}

LayoutRoomEnemyConfig BossRoomSetup::CreateProceduralBossEnemyConfig(int32_t roomId, const std::string& bossUnitId) {
    LayoutRoomEnemyConfig config;
    config.RoomId = roomId;
    config.IsBossRoom = true;
    // The group is spelled out in CustomEnemies, so the pool index is set to -1, which is no
    // position in a list.
    config.EnemyPoolEntryIndex = -1;
    config.ManualMultiple = 1;
    config.CustomEnemies = {EnemyInfo{bossUnitId, 1}};
    return config;
}

} // namespace marlow
