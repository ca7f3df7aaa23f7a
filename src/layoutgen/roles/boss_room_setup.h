// Chooses the room that holds the zone's boss when the layout authors none: a deepest room that no other role
// claims, drawn from the map seed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"

namespace marlow {

struct MapInfo;
struct RoomDef;

class BossRoomSetup {
public:
    static constexpr uint32_t SeedSalt = 0x4b0551a3u;
    // Used when the zone's least boss depth is negative.
    static constexpr int DefaultMinDepth = 3;

    // The room id, or -1 when no room qualifies. Exactly one seeded draw when a candidate exists.
    static int32_t TryPickBossRoomId(const std::vector<RoomDef>* rooms,
                                     const std::map<int32_t, int32_t>* roomGraphDepthById, const MapInfo* mapInfo,
                                     int32_t seed, int32_t playerSpawnRoomId, const std::vector<int32_t>* rescueRoomIds,
                                     int32_t keyRoomId, int32_t lockRoomId,
                                     const std::vector<LayoutEventRoomRef>* eventRooms,
                                     const BuildingLayoutRoomGameplayConfig* gameplay);
    static LayoutRoomEnemyConfig CreateProceduralBossEnemyConfig(int32_t roomId, const std::string& bossUnitId);
    // Exits, the key, lock and spawn rooms, event, rescue and heal rooms, and rooms with a tier-1 role or listed as
    // no-encounter rooms never hold the boss.
    static bool IsExcludedBossRoom(const RoomDef& def, int32_t playerSpawnRoomId,
                                   const std::vector<int32_t>* rescueRoomIds, int32_t keyRoomId, int32_t lockRoomId,
                                   const std::vector<LayoutEventRoomRef>* eventRooms,
                                   const BuildingLayoutRoomGameplayConfig* gameplay);
    static bool IsEventRoomId(const std::vector<LayoutEventRoomRef>* eventRooms, int32_t roomId);
    static bool IsRescueRoomId(const std::vector<int32_t>* rescueRoomIds, int32_t roomId);
};

} // namespace marlow
