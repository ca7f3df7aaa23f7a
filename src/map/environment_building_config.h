// The look of each building theme: room templates by span, decoration, heal-room visuals, doorways, exit doors, the
// elevator and the enemies' skin. One document for the themes above ground and one for the underground parking.
// Templates are resource paths; list indices matter (a room's palette is its template's index in its span list).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/theme_type.h"
#include "engine/json/record.h"

namespace marlow {

struct EnvironmentBuildingThemeData {
    std::vector<std::string> RoomPrefabsSpan2;
    std::vector<std::string> RoomPrefabsSpan3;
    std::vector<std::string> RoomPrefabsSpan4;
    std::vector<std::string> DecorationPrefabs1x;
    std::vector<std::string> DecorationPrefabs2x;
    // Indexed by the elevator sides: none, left, right, both.
    std::vector<std::string> HealRoomVisualVariants;
    std::vector<std::string> GateHorizontalLeftPrefabs;
    std::vector<std::string> GateHorizontalRightPrefabs;
    std::vector<std::string> ExistDoorLeftPrefabs;
    std::vector<std::string> ExistDoorRightPrefabs;
    // Empty: the map's own elevator.
    std::string ElevatorPrefab;
    std::string EnemySpineSkinName;
    RECORD(RoomPrefabsSpan2, RoomPrefabsSpan3, RoomPrefabsSpan4, DecorationPrefabs1x, DecorationPrefabs2x,
           HealRoomVisualVariants, GateHorizontalLeftPrefabs, GateHorizontalRightPrefabs, ExistDoorLeftPrefabs,
           ExistDoorRightPrefabs, ElevatorPrefab, EnemySpineSkinName)
};

using DictEnvironmentBuildingTheme = tsl::ordered_map<ThemeType, std::shared_ptr<EnvironmentBuildingThemeData>>;

// The themes above ground. A missing theme gives a map without rooms.
struct EnvironmentBuildingConfig {
    static constexpr std::string_view ResourcePath = "EnvironmentBuildingConfig";
    DictEnvironmentBuildingTheme themes;
    RECORD(themes)

    // The cached document; a missing one is looked up again on the next call.
    static std::shared_ptr<const EnvironmentBuildingConfig> Load();
    static void ResetCache();
    bool TryGetTheme(ThemeType themeType, std::shared_ptr<const EnvironmentBuildingThemeData>& theme) const;
    // The theme's skin name without surrounding white space; false when it has none.
    bool TryGetEnemySpineSkinName(ThemeType themeType, std::string& skinName) const;
};

// The underground parking sets; optional.
struct EnvironmentParkingThemeConfig {
    static constexpr std::string_view ResourcePath = "EnvironmentParkingThemeConfig";
    DictEnvironmentBuildingTheme themes;
    RECORD(themes)

    static std::shared_ptr<const EnvironmentParkingThemeConfig> Load();
    static void ResetCache();
    bool TryGetTheme(ThemeType themeType, std::shared_ptr<const EnvironmentBuildingThemeData>& theme) const;
};

} // namespace marlow
