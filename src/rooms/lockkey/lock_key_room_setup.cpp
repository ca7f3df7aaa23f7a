/*
 * Picks the key room and the locked room by filtering, shuffling and then testing pairs until one
 * fits. Rooms inside the key's depth window are shuffled and tried in turn; for each, deeper rooms
 * within the hop window become lock candidates, shuffled by the same generator. The first pair
 * that leaves the key reachable from all other rooms without crossing the locked room wins. The
 * links are treated as directed throughout, so a two-way door needs an entry on both sides.
 */
#include "rooms/lockkey/lock_key_room_setup.h"

#include <algorithm>
#include <deque>
#include <set>

#include "campaign/model/map_info.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

namespace {

const std::vector<int32_t>* NeighboursOf(const LockKeyRoomSetup::Adjacency& adj, int32_t id) {
    auto found = adj.find(id);
    return found == adj.end() ? nullptr : &found->second;
}

// An empty result keeps an unlisted room apart from one at depth 0.
std::optional<int32_t> DepthOf(const std::map<int32_t, int32_t>& depths, int32_t id) {
    auto found = depths.find(id);
    if (found == depths.end()) return std::nullopt;
    return found->second;
}

} // namespace

bool LockKeyRoomSetup::ContainsRoomId(const std::vector<int32_t>* ids, int32_t id) {
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

// Each step fixes the last open place. With {4, 7, 9}, drawing k = 0 at n = 3 gives {9, 7, 4}, and
// k = 1 at n = 2 changes nothing. Lists of zero or one entry draw no number, so list sizes affect
// every later draw from the same generator.
void LockKeyRoomSetup::Shuffle(std::vector<int32_t>& list, SeededRandom& rng) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        int k = rng.Next(n);
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
    }
}

int LockKeyRoomSetup::GetGraphDistance(int32_t fromId, int32_t toId, const Adjacency& adj) {
    // Checked before the equality test, so a room without a links entry gives -1 even as its own
    // target.
    if (!NeighboursOf(adj, fromId)) return -1;
    if (fromId == toId) return 0;
    std::map<int32_t, int> hops{{fromId, 0}};
    std::deque<int32_t> queue{fromId};
    while (!queue.empty()) {
        int32_t current = queue.front();
        queue.pop_front();
        const auto* neighbours = NeighboursOf(adj, current);
        if (!neighbours) continue;
        for (int32_t next : *neighbours) {
            if (hops.contains(next)) continue;
            // The queue runs in order of distance, so the first time a room is reached its hop
            // count is the smallest. With links 1 to 2 and 2 to 3, room 3 gets 2.
            hops[next] = hops[current] + 1;
            if (next == toId) return hops[next];
            queue.push_back(next);
        }
    }
    return -1;
}

bool LockKeyRoomSetup::CanReachExcludingNode(int32_t fromId, int32_t goalId, int32_t excludeId, const Adjacency& adj) {
    // Equality is tested before the exclusion, so a room reaches itself even when it is the
    // excluded one.
    if (fromId == goalId) return true;
    if (fromId == excludeId) return false;
    std::set<int32_t> seen{fromId};
    std::deque<int32_t> queue{fromId};
    while (!queue.empty()) {
        int32_t current = queue.front();
        queue.pop_front();
        const auto* neighbours = NeighboursOf(adj, current);
        if (!neighbours) continue;
        for (int32_t next : *neighbours) {
            // Skipping the excluded room before the goal test means a goal that is itself excluded
            // can't be reached from elsewhere.
            if (next == excludeId || !seen.insert(next).second) continue;
            if (next == goalId) return true;
            queue.push_back(next);
        }
    }
    return false;
}

bool LockKeyRoomSetup::AllRoomsCanReachKeyExcludingLock(int32_t keyRoomId, int32_t lockRoomId,
                                                        const std::vector<RoomDef>& rooms, const Adjacency& adj) {
    // Every room reaches the key exactly when the key reaches it walking the links backwards, so one search from
    // the key answers for all rooms.
    Adjacency reversed;
    // A link from 1 to 2 is stored as 2 to 1, so the search from the key finds the rooms that can
    // walk to it.
    for (const auto& [from, neighbours] : adj)
        for (int32_t to : neighbours)
            reversed[to].push_back(from);
    std::set<int32_t> reached{keyRoomId};
    std::deque<int32_t> queue;
    if (keyRoomId != lockRoomId) queue.push_back(keyRoomId);
    while (!queue.empty()) {
        int32_t current = queue.front();
        queue.pop_front();
        const auto* neighbours = NeighboursOf(reversed, current);
        if (!neighbours) continue;
        for (int32_t next : *neighbours)
            if (next != lockRoomId && reached.insert(next).second) queue.push_back(next);
    }
    // The locked room is exempt, as it is never entered by the search. One other unreached room is
    // enough to reject the pair.
    return std::all_of(rooms.begin(), rooms.end(),
                       [&](const RoomDef& room) { return room.Id == lockRoomId || reached.contains(room.Id); });
}

bool LockKeyRoomSetup::TryPickKeyLockRoomPair(const std::vector<RoomDef>* rooms,
                                              const std::map<int32_t, int32_t>* roomGraphDepthById,
                                              const Adjacency* adjForDepth, const MapInfo* mapInfo, int32_t seed,
                                              const std::vector<int32_t>* rescueRoomIds,
                                              const std::vector<int32_t>* excludedRoomIds, int32_t& keyRoomId,
                                              int32_t& lockRoomId) {
    // Set before any return, so each failure leaves both ids at -1.
    keyRoomId = -1;
    lockRoomId = -1;
    if (!mapInfo || !mapInfo->IsLockKeyMechanicEnabled() || !rooms || !roomGraphDepthById || !adjForDepth) return false;
    const KeyLockRoomMechanicConfig& settings = mapInfo->KeyLockRoom;

    std::vector<int32_t> keyCandidates;
    for (const RoomDef& room : *rooms) {
        if (room.IsExit || ContainsRoomId(rescueRoomIds, room.Id) || ContainsRoomId(excludedRoomIds, room.Id)) continue;
        // A room without a recorded depth can't be placed in the window and is left out.
        auto depth = DepthOf(*roomGraphDepthById, room.Id);
        if (depth && *depth >= settings.MinKeyRoomDepthFromSpawn && *depth <= settings.MaxKeyRoomDepthFromSpawn)
            keyCandidates.push_back(room.Id);
    }
    if (keyCandidates.empty()) return false;

    // The salt is mixed in as unsigned bits, which avoids sign trouble. The pair depends on the
    // order of the rooms as well as the seed, because the shuffle starts from list order.
    SeededRandom rng(static_cast<int32_t>(static_cast<uint32_t>(seed) ^ SeedSalt));
    Shuffle(keyCandidates, rng);
    for (int32_t keyId : keyCandidates) {
        const int32_t keyDepth = DepthOf(*roomGraphDepthById, keyId).value_or(0);
        std::vector<int32_t> lockCandidates;
        for (const RoomDef& room : *rooms) {
            if (room.Id == keyId || room.IsExit || ContainsRoomId(excludedRoomIds, room.Id)) continue;
            auto depth = DepthOf(*roomGraphDepthById, room.Id);
            // The locked room must be strictly deeper: with the key at depth 3, only rooms from
            // depth 4 on remain.
            if (!depth || *depth <= keyDepth) continue;
            // Hops are counted from the key room, not taken as a difference of depths. A key at
            // depth 2 and a room at depth 4 on another branch may be 6 hops apart, which a window
            // of 2 to 4 rejects.
            int hops = GetGraphDistance(keyId, room.Id, *adjForDepth);
            if (hops >= 0 && hops >= settings.MinLockRoomDepthFromKey && hops <= settings.MaxLockRoomDepthFromKey)
                lockCandidates.push_back(room.Id);
        }
        // A key room without a suitable partner isn't a failure yet; the next candidate is tried.
        if (lockCandidates.empty()) continue;
        Shuffle(lockCandidates, rng);
        for (int32_t lockId : lockCandidates) {
            // This test searches the whole graph, so it runs last and stops at the first lock
            // candidate that passes.
            if (AllRoomsCanReachKeyExcludingLock(keyId, lockId, *rooms, *adjForDepth)) {
                keyRoomId = keyId;
                lockRoomId = lockId;
                return true;
            }
        }
    }
    return false;
}

} // namespace marlow
