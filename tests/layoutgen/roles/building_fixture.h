// Small random buildings for the role tests: floors of rooms joined along each floor and by a few stairs between
// floors, with the spawn room (an exit) at the bottom left and a second exit at the bottom right.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "foundation/core/seeded_random.h"
#include "layoutgen/model/room_def.h"

namespace testsupport {

struct TestBuilding {
    std::vector<marlow::RoomDef> Rooms;
    std::map<int32_t, std::vector<int32_t>> Adjacency;
    std::map<int32_t, int32_t> Depth;
    int32_t SpawnRoomId = 0;
};

inline void Link(TestBuilding& building, int32_t a, int32_t b) {
    auto add = [&](int32_t from, int32_t to) {
        auto& list = building.Adjacency[from];
        if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
    };
    add(a, b);
    add(b, a);
}

inline TestBuilding MakeBuilding(int32_t seed, int floors, int roomsPerFloor) {
    marlow::SeededRandom rng(seed);
    TestBuilding building;
    auto id = [&](int floor, int index) { return floor * roomsPerFloor + index; };
    for (int floor = 0; floor < floors; ++floor)
        for (int index = 0; index < roomsPerFloor; ++index) {
            bool exit = floor == 0 && (index == 0 || index == roomsPerFloor - 1);
            building.Rooms.push_back({id(floor, index), floor, index * 2, 2, exit});
            building.Adjacency[id(floor, index)];
            if (index > 0 && rng.Next(5) > 0) Link(building, id(floor, index - 1), id(floor, index));
        }
    // Every floor gets at least one stair up, and the rooms a missing doorway cut off get one of their own.
    for (int floor = 0; floor + 1 < floors; ++floor) {
        int stairs = 1 + rng.Next(2);
        for (int s = 0; s < stairs; ++s) {
            int index = rng.Next(roomsPerFloor);
            Link(building, id(floor, index), id(floor + 1, index));
        }
    }
    // Join whatever is still cut off to its left neighbour or the room below.
    for (bool changed = true; changed;) {
        changed = false;
        building.Depth.clear();
        std::deque<int32_t> queue{building.SpawnRoomId};
        building.Depth[building.SpawnRoomId] = 0;
        while (!queue.empty()) {
            int32_t room = queue.front();
            queue.pop_front();
            for (int32_t next : building.Adjacency[room])
                if (building.Depth.emplace(next, building.Depth[room] + 1).second) queue.push_back(next);
        }
        for (const auto& room : building.Rooms) {
            if (building.Depth.contains(room.Id)) continue;
            int index = room.Id % roomsPerFloor;
            Link(building, room.Id, index > 0 ? room.Id - 1 : room.Id - roomsPerFloor);
            changed = true;
        }
    }
    return building;
}

} // namespace testsupport
