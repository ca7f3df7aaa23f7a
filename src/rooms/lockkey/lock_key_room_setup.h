// The seeded choice of a run's key room and locked room when the map is built: the key lies within a depth window
// from the spawn room, the locked room deeper and a few hops further, and no room may need the locked room to reach
// the key. The same seed and building always give the same pair.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace marlow {

class SeededRandom;
struct MapInfo;
struct RoomDef;

class LockKeyRoomSetup {
public:
    using Adjacency = std::map<int32_t, std::vector<int32_t>>;

    static constexpr uint32_t SeedSalt = 0xA5A5A5A5u;

    // Both outputs -1 and false when the mechanic is off or no pair qualifies. Rescue rooms are never the key room
    // (they may be the locked room); excluded rooms are neither.
    static bool TryPickKeyLockRoomPair(const std::vector<RoomDef>* rooms,
                                       const std::map<int32_t, int32_t>* roomGraphDepthById,
                                       const Adjacency* adjForDepth, const MapInfo* mapInfo, int32_t seed,
                                       const std::vector<int32_t>* rescueRoomIds,
                                       const std::vector<int32_t>* excludedRoomIds, int32_t& keyRoomId,
                                       int32_t& lockRoomId);

    // Breadth-first hops; 0 for the same room, -1 when `fromId` has no links entry or `toId` cannot be reached.
    static int GetGraphDistance(int32_t fromId, int32_t toId, const Adjacency& adj);
    // A path from `fromId` to `goalId` that never enters `excludeId`.
    static bool CanReachExcludingNode(int32_t fromId, int32_t goalId, int32_t excludeId, const Adjacency& adj);
    // Every room but the lock room reaches the key room without entering the lock room.
    static bool AllRoomsCanReachKeyExcludingLock(int32_t keyRoomId, int32_t lockRoomId,
                                                 const std::vector<RoomDef>& rooms, const Adjacency& adj);
    // Backward Fisher-Yates: for n from the count down to 2, swap item n-1 with a uniform k below n.
    static void Shuffle(std::vector<int32_t>& list, SeededRandom& rng);
    static bool ContainsRoomId(const std::vector<int32_t>* ids, int32_t id);
};

} // namespace marlow
