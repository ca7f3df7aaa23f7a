// The rescue rooms of a run: the seeded choice of the rooms and of the guards forced on them when the map is built
// (the same seed and building always give the same ones), and the encounter each holds: its guards in the middle of
// the room and the survivor in the corner by the entrance, spawned when the map is built (rooms that show their
// rescue before a visit) or when a squad first arrives.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <vector>

#include "layoutgen/gameplay/enemy_info.h"

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;
struct MapInfo;
class PlayerInstance;
struct PoolGenEnemyConfig;
class RoomMap;
struct RoomDef;

// Where an encounter stands: the survivor by the entrance facing into the room, the guards at the centre facing it.
struct RescuePreviewLayout {
    glm::vec3 NpcPosition{0};
    int NpcFacing = 1;
    glm::vec3 EnemyPosition{0};
    int EnemyFacing = -1;
};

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

    // Marks the room as a rescue room and spawns its encounter now when it shows before a visit.
    static void SpawnPreview(RoomMap* room, const MapInfo* mapInfo, bool showContentBeforeVisit);
    // A squad arrives (or is about to fight) in a rescue room whose encounter has not spawned yet.
    static void EnsureEncounterSpawned(RoomMap* room, const MapInfo* mapInfo);
    // Guards and survivor; a room whose guards cannot be spawned stays a rescue room without a survivor.
    static void SpawnPreviewContent(RoomMap* room, const MapInfo* mapInfo);
    static bool TryGetRescuePreviewLayout(RoomMap* room, RescuePreviewLayout& layout,
                                          RoomMap* entranceOverride = nullptr);
    // The neighbour with the smallest depth, the first of equal ones; none without neighbours.
    static RoomMap* PickEntranceNeighbor(RoomMap* room);
    // The room a freed survivor walks out to: where its rescuer came in from, else the rescuer's last gate room,
    // else the shallowest neighbour, else the first one.
    static bool TryPickExitGate(RoomMap* rescueRoom, PlayerInstance* rescuer, RoomMap*& exitNeighbor);
    static bool IsNeighbor(RoomMap* room, const RoomMap* neighbor);
    // Once the main player stands on the map: encounters that show before a visit lift their cover.
    static void ApplyPostSpawnReveal();
};

} // namespace marlow
