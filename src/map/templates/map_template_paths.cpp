/*
 * Composes template paths from a folder, a stem and a number, and lists them all for checks. The
 * per-theme and parking functions share the same small helpers, so both sets keep the same name
 * shapes. Indices are written as given, without a range check; the counts in the header are the
 * limits. All() calls these same functions over those counts and then adds the fixed names.
 */
#include "map/templates/map_template_paths.h"

#include <vector>

namespace marlow {
namespace {

constexpr std::string_view Folder = "Prefab/Map/";
// The parking elevator and the parking's up and down exit doors are spelled out in full in the
// header, so a change here must be made there too.
constexpr std::string_view ParkingFolder = "Prefab/Map/Parking/";

// The folder is the enumerator's own name, so renaming a ThemeType value changes every path of
// that theme.
std::string ThemeFolder(ThemeType theme) { return std::string(Folder) + engine::EnumName(theme) + "/"; }

// Span 3 with palette 1 gives "Room_Span3_P1", for themes and parking alike.
std::string RoomName(int span, int palette) {
    return "Room_Span" + std::to_string(span) + "_P" + std::to_string(palette);
}

std::string Numbered(std::string_view stem, int index) { return std::string(stem) + std::to_string(index); }

// Read by All() alone; a theme left out here still gets paths from the functions below but is
// absent from the list.
constexpr ThemeType AllThemes[] = {ThemeType::Apartment, ThemeType::Hospital, ThemeType::Office,
                                   ThemeType::PoliceStation, ThemeType::School};

} // namespace

std::string MapTemplatePaths::Room(ThemeType theme, int span, int palette) {
    return ThemeFolder(theme) + RoomName(span, palette);
}
std::string MapTemplatePaths::Decoration1x(ThemeType theme, int index) {
    return ThemeFolder(theme) + Numbered("Decor1x_", index);
}
std::string MapTemplatePaths::Decoration2x(ThemeType theme, int index) {
    return ThemeFolder(theme) + Numbered("Decor2x_", index);
}
std::string MapTemplatePaths::HealRoomVisual(ThemeType theme, int index) {
    return ThemeFolder(theme) + Numbered("HealRoom_", index);
}
std::string MapTemplatePaths::GateHorizontalLeft(ThemeType theme, int palette) {
    return ThemeFolder(theme) + Numbered("GateLeft_P", palette);
}
std::string MapTemplatePaths::GateHorizontalRight(ThemeType theme, int palette) {
    return ThemeFolder(theme) + Numbered("GateRight_P", palette);
}
std::string MapTemplatePaths::ExitDoorLeft(ThemeType theme, int palette) {
    return ThemeFolder(theme) + Numbered("ExitDoorLeft_P", palette);
}
std::string MapTemplatePaths::ExitDoorRight(ThemeType theme, int palette) {
    return ThemeFolder(theme) + Numbered("ExitDoorRight_P", palette);
}
std::string MapTemplatePaths::Elevator(ThemeType theme) { return ThemeFolder(theme) + "Elevator"; }

std::string MapTemplatePaths::ParkingRoom(int span, int palette) {
    return std::string(ParkingFolder) + RoomName(span, palette);
}
std::string MapTemplatePaths::ParkingDecoration1x(int index) {
    return std::string(ParkingFolder) + Numbered("Decor1x_", index);
}
std::string MapTemplatePaths::ParkingDecoration2x(int index) {
    return std::string(ParkingFolder) + Numbered("Decor2x_", index);
}
std::string MapTemplatePaths::ParkingGateHorizontalLeft(int palette) {
    return std::string(ParkingFolder) + Numbered("GateLeft_P", palette);
}
std::string MapTemplatePaths::ParkingGateHorizontalRight(int palette) {
    return std::string(ParkingFolder) + Numbered("GateRight_P", palette);
}
std::string MapTemplatePaths::ParkingExitDoorLeft(int palette) {
    return std::string(ParkingFolder) + Numbered("ExitDoorLeft_P", palette);
}
std::string MapTemplatePaths::ParkingExitDoorRight(int palette) {
    return std::string(ParkingFolder) + Numbered("ExitDoorRight_P", palette);
}

// The list holds 232 paths: 33 for each of five themes (9 rooms, 11 props and heal visuals, 12
// side doors, 1 elevator), 28 for parking, 27 single names, 6 wall and roof pieces and 6 doors by
// span.
std::vector<std::string> MapTemplatePaths::All() {
    std::vector<std::string> paths;
    // Copies the text at once, since the views passed in often point at temporary strings that die
    // after the call.
    auto add = [&](std::string_view path) {
        // Drops the unused entry 2 of the by-span door lists, so each adds three paths, not four.
        if (!path.empty()) paths.emplace_back(path);
    };
    for (ThemeType theme : AllThemes) {
        // Spans include their upper limit (2, 3, 4), while palettes stop before their count (0, 1,
        // 2).
        for (int span = MinRoomSpan; span <= MaxRoomSpan; ++span)
            for (int palette = 0; palette < PaletteCount; ++palette)
                add(Room(theme, span, palette));
        for (int i = 0; i < Decoration1xCount; ++i)
            add(Decoration1x(theme, i));
        for (int i = 0; i < Decoration2xCount; ++i)
            add(Decoration2x(theme, i));
        for (int i = 0; i < HealRoomVisualCount; ++i)
            add(HealRoomVisual(theme, i));
        for (int palette = 0; palette < PaletteCount; ++palette) {
            add(GateHorizontalLeft(theme, palette));
            add(GateHorizontalRight(theme, palette));
            add(ExitDoorLeft(theme, palette));
            add(ExitDoorRight(theme, palette));
        }
        add(Elevator(theme));
    }
    // Parking stands outside the theme loop because its paths carry no theme; inside, each would
    // be listed five times.
    for (int span = MinRoomSpan; span <= MaxRoomSpan; ++span)
        for (int palette = 0; palette < PaletteCount; ++palette)
            add(ParkingRoom(span, palette));
    for (int i = 0; i < Decoration1xCount; ++i)
        add(ParkingDecoration1x(i));
    for (int i = 0; i < Decoration2xCount; ++i)
        add(ParkingDecoration2x(i));
    for (int palette = 0; palette < PaletteCount; ++palette) {
        add(ParkingGateHorizontalLeft(palette));
        add(ParkingGateHorizontalRight(palette));
        add(ParkingExitDoorLeft(palette));
        add(ParkingExitDoorRight(palette));
    }
    // Kept by hand: a single path added to the header enters the list only when it is named here.
    for (std::string_view path : {GateVerticalUp,      GateVerticalDown,
                                  ElevatorDefault,     ElevatorParking,
                                  BlockGateBlinkLeft,  BlockGateBlinkRight,
                                  BlockGateBlueLeft,   BlockGateBlueRight,
                                  BlockGateGreenLeft,  BlockGateGreenRight,
                                  BoundWallLeft,       BoundWallRight,
                                  BoundWallBottom,     Roof,
                                  EmptyCellCube,       ExitDoorUp,
                                  ExitDoorDown,        ParkingExitDoorUp,
                                  ParkingExitDoorDown, NotifyAIMarker,
                                  LootMarker,          NpcRescueSurvivor,
                                  NpcMerchant,         NpcFreeSkill,
                                  NpcGiftGiver,        NpcDealer,
                                  NpcGunsmith})
        add(path);
    // A braced list needs elements of one type, and an array's length is part of its type. These
    // two hold three entries each, the by-span lists four, hence the separate loops; giving one
    // list another length means splitting its loop.
    for (auto list : {BoundWallDecor, RoofProps})
        for (std::string_view path : list)
            add(path);
    for (auto list : {ExitDoorUpBySpan, ExitDoorDownBySpan})
        for (std::string_view path : list)
            add(path);
    return paths;
}

} // namespace marlow
