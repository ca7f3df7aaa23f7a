// The small tables the map's room graph is made of: shaft links between rooms, the predecessors of a search, and the
// elevators by the room and column they stand in. Maps hold a few dozen rooms, so the tables are lists searched in
// order, which also keeps every walk over them in the order the rooms were added.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace marlow {

class RoomMap;
class ElevatorController;

// One shaft link between two different rooms, by layout id.
struct RoomShaftLink {
    int Column = 0;
    int FromRoomId = 0;
    int ToRoomId = 0;
    bool operator==(const RoomShaftLink&) const = default;
};

// The rooms one shaft chain joins in a column, ids ascending.
struct RoomShaftGroup {
    int Column = 0;
    std::vector<RoomMap*> Rooms;
};

// Rooms and the rooms a shaft joins them to, undirected, each list without repeats, in the order the links came.
class RoomShaftAdjacency {
public:
    // Nothing for a missing room or a room linked to itself.
    void AddUndirectedShaftEdge(RoomMap* a, RoomMap* b);
    // Null when the room has no entry.
    const std::vector<engine::Ref<RoomMap>>* Find(const RoomMap* room) const;
    void Clear();
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<engine::Ref<RoomMap>>& GetOrAdd(RoomMap* room);
    std::vector<std::pair<engine::Ref<RoomMap>, std::vector<engine::Ref<RoomMap>>>> entries_;
};

// The room a breadth-first search reached each room from; the start has none.
class RoomCameFromMap {
public:
    void Set(RoomMap* room, RoomMap* from);
    bool Contains(const RoomMap* room) const;
    // Null for the start and for rooms not reached.
    RoomMap* From(const RoomMap* room) const;

private:
    std::vector<std::pair<engine::Ref<RoomMap>, engine::Ref<RoomMap>>> entries_;
};

// Which ways the elevator of a room in one column travels.
struct ElevatorDirections {
    bool CanGoUp = false;
    bool CanGoDown = false;
};

// A table keyed by (room, column).
template <class T>
class RoomColumnTable {
public:
    T* Find(const RoomMap* room, int column) {
        for (auto& entry : entries_)
            if (entry.Room.Get() == room && entry.Column == column) return &entry.Value;
        return nullptr;
    }
    const T* Find(const RoomMap* room, int column) const {
        return const_cast<RoomColumnTable*>(this)->Find(room, column);
    }
    T& GetOrAdd(RoomMap* room, int column) {
        if (T* found = Find(room, column)) return *found;
        entries_.push_back({engine::Ref<RoomMap>(room), column, T{}});
        return entries_.back().Value;
    }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    // Calls f(room, column, value) for every entry, in the order the entries were added.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& entry : entries_)
            f(entry.Room.Get(), entry.Column, entry.Value);
    }

private:
    struct Entry {
        engine::Ref<RoomMap> Room;
        int Column = 0;
        T Value;
    };
    std::vector<Entry> entries_;
};

using ElevatorDirectionMap = RoomColumnTable<ElevatorDirections>;
using ElevatorByRoomColumn = RoomColumnTable<engine::Ref<ElevatorController>>;

} // namespace marlow
