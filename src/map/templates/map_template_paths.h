// Resource paths of every template the building is made of: rooms by theme, span and palette, their furniture and
// heal-room visuals, doorways, exit doors, elevators, the shell (walls, roof, empty-cell cube), the backdrop and the
// map's markers. The map build, the gates, the elevators and the rooms spawn them by these names; the theme documents
// ("EnvironmentBuildingConfig", "EnvironmentParkingThemeConfig") list the per-theme ones. Names never change once
// shipped: saved documents and remote patches refer to them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/model/theme_type.h"

namespace marlow {

struct MapTemplatePaths {
    // Each span list holds this many palettes; a room's palette is its template's index in the list.
    static constexpr int PaletteCount = 3;
    static constexpr int MinRoomSpan = 2;
    static constexpr int MaxRoomSpan = 4;
    // Heal-room visuals, by the sides with an elevator: none, left, right, both.
    static constexpr int HealRoomVisualCount = 4;
    // Floor props per theme: one-cell and two-cell.
    static constexpr int Decoration1xCount = 4;
    static constexpr int Decoration2xCount = 3;

    // ---- per theme (listed by the theme documents)
    // "Prefab/Map/Apartment/Room_Span2_P0"; span 2..4, palette 0..PaletteCount - 1.
    static std::string Room(ThemeType theme, int span, int palette);
    // "Prefab/Map/Apartment/Decor1x_0", "Prefab/Map/Apartment/Decor2x_0".
    static std::string Decoration1x(ThemeType theme, int index);
    static std::string Decoration2x(ThemeType theme, int index);
    // "Prefab/Map/Apartment/HealRoom_0"; index as HealRoomVisualCount says.
    static std::string HealRoomVisual(ThemeType theme, int index);
    // Side doorways and side exit doors, one per palette: "Prefab/Map/Apartment/GateLeft_P0", "GateRight_P0",
    // "ExitDoorLeft_P0", "ExitDoorRight_P0".
    static std::string GateHorizontalLeft(ThemeType theme, int palette);
    static std::string GateHorizontalRight(ThemeType theme, int palette);
    static std::string ExitDoorLeft(ThemeType theme, int palette);
    static std::string ExitDoorRight(ThemeType theme, int palette);
    // "Prefab/Map/Apartment/Elevator".
    static std::string Elevator(ThemeType theme);

    // ---- the underground parking (one set, listed for every theme by the parking document)
    // "Prefab/Map/Parking/Room_Span2_P0" and the same shapes as above.
    static std::string ParkingRoom(int span, int palette);
    static std::string ParkingDecoration1x(int index);
    static std::string ParkingDecoration2x(int index);
    static std::string ParkingGateHorizontalLeft(int palette);
    static std::string ParkingGateHorizontalRight(int palette);
    static std::string ParkingExitDoorLeft(int palette);
    static std::string ParkingExitDoorRight(int palette);

    // ---- shared by every theme (set on the map)
    // Shaft openings: on the ceiling of the lower room and on the floor of the upper room of a vertical link.
    static constexpr std::string_view GateVerticalUp = "Prefab/Map/Shared/GateVerticalUp";
    static constexpr std::string_view GateVerticalDown = "Prefab/Map/Shared/GateVerticalDown";
    // The map's own elevator (when a theme names none) and the parking rows' elevator.
    static constexpr std::string_view ElevatorDefault = "Prefab/Map/Shared/Elevator";
    static constexpr std::string_view ElevatorParking = "Prefab/Map/Parking/Elevator";
    // Side walls closed where a room has no side neighbour.
    static constexpr std::string_view BlockGateBlinkLeft = "Prefab/Map/Shared/BlockGateBlinkLeft";
    static constexpr std::string_view BlockGateBlinkRight = "Prefab/Map/Shared/BlockGateBlinkRight";
    static constexpr std::string_view BlockGateBlueLeft = "Prefab/Map/Shared/BlockGateBlueLeft";
    static constexpr std::string_view BlockGateBlueRight = "Prefab/Map/Shared/BlockGateBlueRight";
    static constexpr std::string_view BlockGateGreenLeft = "Prefab/Map/Shared/BlockGateGreenLeft";
    static constexpr std::string_view BlockGateGreenRight = "Prefab/Map/Shared/BlockGateGreenRight";
    // The building's outer walls and the ground under it.
    static constexpr std::string_view BoundWallLeft = "Prefab/Map/Shared/BoundWallLeft";
    static constexpr std::string_view BoundWallRight = "Prefab/Map/Shared/BoundWallRight";
    static constexpr std::string_view BoundWallBottom = "Prefab/Map/Shared/BoundWallBottom";
    // Pieces hung on the outer walls beside edge rooms.
    static constexpr std::array<std::string_view, 3> BoundWallDecor = {
        "Prefab/Map/Shared/WallDecor_Pipe", "Prefab/Map/Shared/WallDecor_Sign", "Prefab/Map/Shared/WallDecor_Ac"};
    // The roof slab over every top-floor column, and the props that may stand on it.
    static constexpr std::string_view Roof = "Prefab/Map/Shared/Roof";
    static constexpr std::array<std::string_view, 3> RoofProps = {
        "Prefab/Map/Shared/RoofProp_Antenna", "Prefab/Map/Shared/RoofProp_Tank", "Prefab/Map/Shared/RoofProp_Vent"};
    // Fills a grid cell inside the building that has no room.
    static constexpr std::string_view EmptyCellCube = "Prefab/Map/Shared/EmptyCellCube";
    // Exit doors in a room's ceiling (up) or floor (down): one template, and by room span. The by-span lists are read
    // at entry 0 for span 2, 1 for span 3 and 3 for span 4; entry 2 is never read and stays empty.
    static constexpr std::string_view ExitDoorUp = "Prefab/Map/Shared/ExitDoorUp";
    static constexpr std::string_view ExitDoorDown = "Prefab/Map/Shared/ExitDoorDown";
    static constexpr std::array<std::string_view, 4> ExitDoorUpBySpan = {"Prefab/Map/Shared/ExitDoorUp_Span2",
                                                                         "Prefab/Map/Shared/ExitDoorUp_Span3", "",
                                                                         "Prefab/Map/Shared/ExitDoorUp_Span4"};
    static constexpr std::array<std::string_view, 4> ExitDoorDownBySpan = {"Prefab/Map/Shared/ExitDoorDown_Span2",
                                                                           "Prefab/Map/Shared/ExitDoorDown_Span3", "",
                                                                           "Prefab/Map/Shared/ExitDoorDown_Span4"};
    static constexpr std::string_view ParkingExitDoorUp = "Prefab/Map/Parking/ExitDoorUp";
    static constexpr std::string_view ParkingExitDoorDown = "Prefab/Map/Parking/ExitDoorDown";

    // ---- the backdrop
    static constexpr std::string_view LevelMapsFolder = "Prefab/LevelMaps/";
    // Backdrops LevelMap1 to LevelMap5, one for each theme (apartments, hospital, offices, police station, school).
    static constexpr std::string_view DefaultLevelMapId = "LevelMap1";
    static constexpr std::string_view LevelMap1 = "Prefab/LevelMaps/LevelMap1";

    // ---- pictures the map's settings name
    // The entry arrow on a reachable room's highlight (pointing east; the arrow turns it).
    static constexpr std::string_view EntryArrowSprite = "map/entry_arrow.svg";

    // ---- markers and figures on the map (pooled)
    // The rival's power marker over its squad.
    static constexpr std::string_view NotifyAIMarker = "Prefab/Pool/NotifyAI";
    // The loot marker that rises over a room whose loot was taken.
    static constexpr std::string_view LootMarker = "Prefab/Pool/UI_NotifyLoot";
    // Figures standing in event rooms.
    static constexpr std::string_view NpcRescueSurvivor = "Units/NPC_RescueSurvivor";
    static constexpr std::string_view NpcMerchant = "Units/NPC_Merchant";
    static constexpr std::string_view NpcFreeSkill = "Units/NPC_FreeSkill";
    static constexpr std::string_view NpcGiftGiver = "Units/NPC_GiftGiver";
    static constexpr std::string_view NpcDealer = "Units/NPC_Dealer";
    static constexpr std::string_view NpcGunsmith = "Units/NPC_Gunsmith";

    // Every template of the building named here (the per-theme ones for all five themes; not the backdrop, which its
    // own loader registers), for checks that all are registered.
    static std::vector<std::string> All();
};

} // namespace marlow
