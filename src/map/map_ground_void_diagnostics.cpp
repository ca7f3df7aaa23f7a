// Developer diagnostics of the ground's ceiling voids, reached from the developer's panel.
#include "map/map_ground_void_diagnostics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace marlow {

// Checks the room's columns with both ends included, so the result is in ascending order and empty
// when nothing is open above.
std::vector<int> CollectVoidColumnsAboveRoom(const MapManager& map, const RoomMap& room) {
    std::vector<int> columns;
    for (int c = room.MinCol; c <= room.MaxCol; ++c)
        if (map.IsVoidAboveCell(c, room.Row)) columns.push_back(c);
    return columns;
}

void LogGroundVoidRuns(const MapManager& map) {
    std::vector<int> open;
    for (int c = 0; c < map.WidthMap(); ++c)
        if (map.IsGroundTierOpenColumn(c)) open.push_back(c);
    std::vector<GroundVoidGapRun> runs = MapManager::MergeContiguousVoidColumnsIntoRuns(open);
    // Sides are assigned in place on the finished runs, and this must come before the loop below,
    // which prints IsWestSide as left or right.
    map.AssignWestEastSidesToVoidRuns(runs);
    for (const GroundVoidGapRun& run : runs)
        engine::Log::Info("[MapManager] Ground void run {}: cols {}..{} ({} ô)", run.IsWestSide ? "trái" : "phải",
                          run.ColStart, run.ColEnd, run.ColumnCount());
}

void DebugSpawnGroundCeilingVoidFills(MapManager& map) {
    if (!map.LevelMap) {
        engine::Log::Warning("[MapManager] LevelMap chưa gán.");
        return;
    }
    // The runs are logged before the fills are spawned, so the log describes the ground as it was
    // before this call added anything.
    LogGroundVoidRuns(map);
    map.SpawnGroundCeilingVoidFills();
}

void DebugListGroundFloorRoomsWithVoidAbove(const MapManager& map) {
    // Requiring at least one underground row keeps the ceiling row below from becoming negative.
    if (map.AllRoomMaps().empty() || map.HeightMap() < 1 || map.UnderGroundHeight() < 1) {
        engine::Log::Warning("[MapManager] Không có phòng, chiều cao hoặc hàng dưới mặt đất để kiểm tra.");
        return;
    }
    const int ground = map.UnderGroundHeight();
    // Rows count upward, so the topmost underground row lies one below the ground row: with an
    // underground height of 3, rooms in row 2 are checked for voids in row 3.
    const int ceiling = ground - 1;
    engine::Log::Info("[MapManager] Mặt đất tại row={} | Kiểm tra phòng trần ngang mặt đất tại row={} | void phía "
                      "trên = row={}...",
                      ground, ceiling, ground);
    std::vector<std::string> names;
    // Logs one room or filled cell and adds its name to the list that the closing summary counts.
    auto report = [&](const std::string& name, bool groundFill, const std::string& prefix, int c0, int c1,
                      const std::vector<int>& voids) {
        names.push_back(name);
        // Both end columns count: a room over columns 4 to 7 is 4 wide, so three open columns are
        // logged as partial, 3/4.
        const int width = c1 - c0 + 1;
        std::string columns;
        for (int c : voids)
            columns += (columns.empty() ? "" : ",") + std::to_string(c);
        engine::Log::Info("[MapManager] {} ({})", name, groundFill ? "GroundFillEmpty" : "real room");
        engine::Log::Info("[MapManager]   -> {}row={} (ceiling=ground) | cols={}..{} | void {} ({}/{}) at row={} | "
                          "voidCols=[{}]",
                          prefix, ceiling, c0, c1, int(voids.size()) == width ? "full" : "partial", voids.size(), width,
                          ground, columns);
    };
    for (const auto& ref : map.AllRoomMaps()) {
        const RoomMap* room = ref.Get();
        if (!room || room->Row != ceiling) continue;
        const std::vector<int> voids = CollectVoidColumnsAboveRoom(map, *room);
        if (voids.empty()) continue;
        std::string name = room->GetNode().Name();
        std::string lower = name;
        // Lowercasing a copy makes the name match ignore case while the log keeps the original
        // spelling. The unsigned char parameter matters because tolower is undefined for negative
        // char values, which non-ASCII names can contain.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        report(name, lower.find("groundfillempty") != std::string::npos,
               fmt::format("layoutId={} | ", room->LayoutRoomId), room->MinCol, room->MaxCol, voids);
    }
    // Second pass, for filled cells recorded in the map's grid instead of as rooms. Each is
    // reported as a single column, so it reads as full, 1/1.
    for (int c = 0; c < map.WidthMap(); ++c) {
        if (!map.HasEmptyCellFillAt(c, ceiling) || !map.IsVoidAboveCell(c, ceiling)) continue;
        const engine::Node* cube = map.GetEmptyCellFillObject(c, ceiling);
        // Without a node to name the cell, its position serves: column 4 in row 2 becomes
        // GroundFillEmpty_c4_r2.
        report(cube ? cube->Name() : fmt::format("GroundFillEmpty_c{}_r{}", c, ceiling), true, "", c, c, {c});
    }
    if (names.empty()) {
        engine::Log::Info("[MapManager] Không có phòng trần ngang mặt đất (row {}) nào có khoảng không phía trên.",
                          ceiling);
    } else {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        // The total covers both passes, so filled cells are counted along with real rooms.
        engine::Log::Info("[MapManager] Tổng cộng {} phòng: {}", names.size(), list);
    }
    // The runs are logged even when no room was reported, since they come from the open ground
    // columns and not from the names gathered above.
    LogGroundVoidRuns(map);
}

} // namespace marlow
