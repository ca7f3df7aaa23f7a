/*
 * Implements the shaft links and the search predecessors as vectors of pairs, scanned from the
 * front and matched by room pointer. Adding a link writes it under both rooms, creating entries as
 * needed. Setting a predecessor again replaces the old one in place, so an entry keeps its
 * position.
 */
#include "map/room_graph.h"

#include <algorithm>

#include "map/room_map.h"

namespace marlow {

namespace {
bool Holds(const std::vector<engine::Ref<RoomMap>>& rooms, const RoomMap* room) {
    return std::any_of(rooms.begin(), rooms.end(), [room](const engine::Ref<RoomMap>& r) { return r.Get() == room; });
}
} // namespace

void RoomShaftAdjacency::AddUndirectedShaftEdge(RoomMap* a, RoomMap* b) {
    if (!a || !b || a == b) return;
    auto& fromA = GetOrAdd(a);
    if (!Holds(fromA, b)) fromA.emplace_back(b);
    // The first list must be finished before this call: GetOrAdd may append to entries_ and
    // reallocate it, which leaves fromA dangling.
    auto& fromB = GetOrAdd(b);
    if (!Holds(fromB, a)) fromB.emplace_back(a);
}

const std::vector<engine::Ref<RoomMap>>* RoomShaftAdjacency::Find(const RoomMap* room) const {
    if (!room) return nullptr;
    for (const auto& [key, links] : entries_)
        if (key.Get() == room) return &links;
    return nullptr;
}

std::vector<engine::Ref<RoomMap>>& RoomShaftAdjacency::GetOrAdd(RoomMap* room) {
    for (auto& [key, links] : entries_)
        if (key.Get() == room) return links;
    entries_.emplace_back(engine::Ref<RoomMap>(room), std::vector<engine::Ref<RoomMap>>{});
    return entries_.back().second;
}

void RoomShaftAdjacency::Clear() {
    for (auto& entry : entries_)
        entry.second.clear();
    entries_.clear();
}

void RoomCameFromMap::Set(RoomMap* room, RoomMap* from) {
    for (auto& [key, value] : entries_)
        if (key.Get() == room) {
            value = engine::Ref<RoomMap>(from);
            return;
        }
    entries_.emplace_back(engine::Ref<RoomMap>(room), engine::Ref<RoomMap>(from));
}

// Tells a start room stored with a null predecessor from a room with no entry, since From returns
// null for both.
bool RoomCameFromMap::Contains(const RoomMap* room) const {
    return std::any_of(entries_.begin(), entries_.end(), [room](const auto& e) { return e.first.Get() == room; });
}

RoomMap* RoomCameFromMap::From(const RoomMap* room) const {
    for (const auto& [key, value] : entries_)
        if (key.Get() == room) return value.Get();
    return nullptr;
}

} // namespace marlow
