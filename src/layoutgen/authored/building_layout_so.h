// A building drawn by hand: the grid, rooms, links, a flat mask and the rooms' gameplay roles. Levels, the side modes
// and the tutorial's first run name one by LayoutId; it plays through the same model as a generated building.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/model/cell_grid.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

class BuildingLayout;

struct BuildingLayoutSO {
    // The stable id by which levels name the layout.
    std::string LayoutId;
    int32_t Width = 8;
    int32_t Height = 8;
    // The grid row of the ground level; row 0 is the bottom.
    int32_t UnderGroundHeight = 0;
    // The enemy pool that EnemyPoolEntryIndex values refer to; for authoring previews only.
    std::string PoolGenEnemyId;
    std::vector<RoomDef> Rooms;
    std::vector<CellConnection> Connections;
    // The rooms' gameplay roles, as in BuildingLayoutRoomGameplayConfig. An entry of the configured lists may be
    // absent (null in the document): it is reported where the checks say so and otherwise left alone.
    std::vector<LayoutRoomIdRef> PlayerSpawnRooms;
    std::vector<LayoutRoomIdRef> RescueRooms;
    std::vector<std::optional<LayoutRoomHealConfig>> HealRooms;
    std::vector<std::optional<LayoutTradeOffRoomConfig>> TradeOffRooms;
    std::vector<std::optional<LayoutWeaponStoreRoomConfig>> WeaponStoreRooms;
    std::vector<std::optional<LayoutGiftRoomConfig>> GiftRooms;
    std::vector<LayoutEventRoomRef> EventRooms;
    std::vector<LayoutRoomIdRef> KeyRooms;
    std::vector<LayoutRoomIdRef> LockRooms;
    std::vector<LayoutRoomIdRef> NoEncounterRooms;
    std::vector<std::optional<LayoutRoomEnemyConfig>> EnemyConfigs;
    std::vector<std::optional<LayoutRoomLootConfig>> LootConfigs;
    std::vector<std::optional<LayoutRoomVisualConfig>> RoomVisualConfigs;
    // The mask column by column: entry column × Height + row. Absent, or of the wrong length: every cell is valid.
    std::optional<std::vector<bool>> ValidCellsFlat;
    RECORD(LayoutId, Width, Height, UnderGroundHeight, PoolGenEnemyId, Rooms, Connections, PlayerSpawnRooms,
           RescueRooms, HealRooms, TradeOffRooms, WeaponStoreRooms, GiftRooms, EventRooms, KeyRooms, LockRooms,
           NoEncounterRooms, EnemyConfigs, LootConfigs, RoomVisualConfigs, ValidCellsFlat)

    std::shared_ptr<const CellMask> GetValidCells() const;
    void SetValidCells(const CellMask* mask);
    // Null when Width or Height is below 1: such an asset cannot be played.
    std::shared_ptr<BuildingLayout> ToRuntime() const;
    // The layout's own checks, then the gameplay lists' checks.
    std::vector<std::string> ValidateLayout(bool requireNeighborCellsOnly) const;
    std::vector<std::string> ValidateRoomGameplay() const;

    // Authoring queries.
    std::map<int32_t, std::vector<int32_t>> BuildRoomAdjacency() const;
    std::map<int32_t, int32_t> BuildRoomDepthFromSpawn() const;
    bool TryFindRoomPath(int32_t startRoomId, int32_t goalRoomId, std::vector<int32_t>& path) const;
    std::vector<int32_t> GetExitRoomIds() const;

    // The first entry for the room gives its type; true when that type is not None.
    static bool TryGetEventRoomType(const std::vector<LayoutEventRoomRef>& eventRooms, int32_t roomId,
                                    TypeEventRoom& type);
    // The authoring labels of a room; an absent asset only clears them.
    static void CollectPreviewLabels(const BuildingLayoutSO* asset, int32_t roomId, bool isExit,
                                     std::vector<std::string>& labels);
};

} // namespace marlow
