// The run's theme: which template lists the build, the gates and the decoration read for each grid row.
#include <algorithm>

#include "campaign/run/campaign_run_context.h"
#include "engine/core/log.h"
#include "map/environment_building_config.h"
#include "map/map_manager.h"
#include "map/room_decoration_plan.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {

using List = std::vector<std::string>;

// The pointer aims into the entry's own vector and does not keep it alive, so use it before the
// next ResolveEnvironmentThemeForRun, which may drop the entry. A null entry gives null, and the
// counting helpers below take that as an empty list.
const List* ListOf(const std::shared_ptr<const EnvironmentBuildingThemeData>& entry,
                   List EnvironmentBuildingThemeData::* member) {
    return entry ? &((*entry).*member) : nullptr;
}

} // namespace

// Settles the two theme types first, then looks up their data. The parking depth and entry are
// either set together at the very end or left cleared, so every early return leaves the rows on
// the building's theme alone.
void MapManager::ResolveEnvironmentThemeForRun(std::shared_ptr<CampaignRunContext> context) {
    std::shared_ptr<CampaignRunContext> source = context;
    // A context passed in wins; the game manager's current one is asked for only when the caller
    // gave null.
    if (!source)
        if (GamePlayManager* gpm = GamePlayManager::Instance()) source = gpm->CurrCampaignRunContext();
    EnvironmentFloorConfig floorConfig = EnvironmentFloorConfig::CreateDefault();
    if (source) {
        _activeEnvironmentTheme = source->ThemeType;
        _activeParkingTheme = source->ParkingThemeType;
        floorConfig = source->FloorConfig;
    } else {
        // With no run at all both themes are Apartment, and the floor settings stay at the
        // defaults created above.
        _activeEnvironmentTheme = ThemeType::Apartment;
        _activeParkingTheme = ThemeType::Apartment;
    }

    std::shared_ptr<const EnvironmentBuildingConfig> config = EnvironmentBuildingConfig::Load();
    std::shared_ptr<const EnvironmentBuildingThemeData> entry;
    if (!config || !config->TryGetTheme(_activeEnvironmentTheme, entry)) {
        engine::Log::Error("[MapManager] EnvironmentBuildingConfig missing theme: {}",
                           engine::EnumName(_activeEnvironmentTheme));
        // Without a theme entry the building lists come back as null. The parking is dropped as
        // well, so no row keeps lists from an earlier run, and the elevator falls back to the
        // manager's own prefab.
        _activeThemeEntry.reset();
        _activeElevatorPrefab = elevatorPrefab;
        ClearUndergroundParkingThemeLists();
        _decorTry2xWeight = 0;
        _decorUse1xWeight = 0;
        return;
    }
    // A negative weight in the run's settings counts as 0: -0.5 becomes 0, while 0.3 stays 0.3.
    _decorTry2xWeight = std::max(floorConfig.DecorTry2xWeight, 0.0f);
    _decorUse1xWeight = std::max(floorConfig.DecorUse1xWeight, 0.0f);
    _activeThemeEntry = entry;
    // A theme may leave its elevator out; the empty path then means the manager's own prefab.
    _activeElevatorPrefab = entry->ElevatorPrefab.empty() ? elevatorPrefab : entry->ElevatorPrefab;

    // This has to come before the returns below. A run without parking would otherwise keep the
    // parking entry and depth of the run before it.
    ClearUndergroundParkingThemeLists();
    // A minimum depth below 1 means this run has no parking, so its config is not even loaded.
    if (floorConfig.MinDepthFromGround < 1) return;
    std::shared_ptr<const EnvironmentParkingThemeConfig> parking = EnvironmentParkingThemeConfig::Load();
    std::shared_ptr<const EnvironmentBuildingThemeData> parkingEntry;
    if (!parking || !parking->TryGetTheme(_activeParkingTheme, parkingEntry)) return;
    // This depth is what switches the parking on: UsesUndergroundParkingThemeForGridRow tests it
    // and not the entry, so set it only once the entry has been found.
    _undergroundParkingMinDepthFromGround = floorConfig.MinDepthFromGround;
    _undergroundParkingThemeEntry = parkingEntry;
}

void MapManager::ClearUndergroundParkingThemeLists() {
    _undergroundParkingThemeEntry.reset();
    _undergroundParkingMinDepthFromGround = 0;
}

bool MapManager::UsesUndergroundParkingThemeForGridRow(int row) const {
    return _undergroundParkingMinDepthFromGround >= 1 && row < _underGroundHeight;
}

// Row 0 is the deepest. With _underGroundHeight 3, rows 0, 1 and 2 give depths 2, 1 and 0. Row 3
// and higher give 0 too, so a 0 alone does not tell the top underground row from one above ground.
int MapManager::GetUndergroundDepthFromGround(int row) const {
    return row < _underGroundHeight ? _underGroundHeight - 1 - row : 0;
}

bool MapManager::ListHasAnyNonNullPrefab(const std::vector<std::string>* list) {
    return CountNonNullInDecorList(list) > 0;
}

// An empty string holds a place in a list but names no template: {"a", "", "b"} counts 2. A null
// list counts 0.
int MapManager::CountNonNullInDecorList(const std::vector<std::string>* list) {
    if (!list) return 0;
    return static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& p) { return !p.empty(); }));
}

// Rooms and decoration fall back to the theme's own lists when the parking list has no template.
#define MARLOW_PARKING_FALLBACK_LIST(Name, Member)                                                                     \
    const std::vector<std::string>* MapManager::Name(int row) const {                                                  \
        if (UsesUndergroundParkingThemeForGridRow(row)) {                                                              \
            const List* parking = ListOf(_undergroundParkingThemeEntry, &EnvironmentBuildingThemeData::Member);        \
            if (ListHasAnyNonNullPrefab(parking)) return parking;                                                      \
        }                                                                                                              \
        return ListOf(_activeThemeEntry, &EnvironmentBuildingThemeData::Member);                                       \
    }
// Doorways and exit doors of parking rows are the parking's, even when it has none.
#define MARLOW_PARKING_STRICT_LIST(Name, Member)                                                                       \
    const std::vector<std::string>* MapManager::Name(int row) const {                                                  \
        if (UsesUndergroundParkingThemeForGridRow(row))                                                                \
            return ListOf(_undergroundParkingThemeEntry, &EnvironmentBuildingThemeData::Member);                       \
        return ListOf(_activeThemeEntry, &EnvironmentBuildingThemeData::Member);                                       \
    }

// The fallback is decided for each list on its own: a parking row can take its two-cell rooms from
// the parking and its three-cell rooms from the building's theme. A parking list of nothing but
// empty strings also falls back. The strict getters can return null or an empty list, which their
// callers must handle.
MARLOW_PARKING_FALLBACK_LIST(RoomPrefabsSpan2ForGridRow, RoomPrefabsSpan2)
MARLOW_PARKING_FALLBACK_LIST(RoomPrefabsSpan3ForGridRow, RoomPrefabsSpan3)
MARLOW_PARKING_FALLBACK_LIST(RoomPrefabsSpan4ForGridRow, RoomPrefabsSpan4)
MARLOW_PARKING_FALLBACK_LIST(DecorationPrefabs1xForGridRow, DecorationPrefabs1x)
MARLOW_PARKING_FALLBACK_LIST(DecorationPrefabs2xForGridRow, DecorationPrefabs2x)
MARLOW_PARKING_STRICT_LIST(GateHorizontalLeftPrefabsForGridRow, GateHorizontalLeftPrefabs)
MARLOW_PARKING_STRICT_LIST(GateHorizontalRightPrefabsForGridRow, GateHorizontalRightPrefabs)
MARLOW_PARKING_STRICT_LIST(ExistDoorLeftPrefabsForGridRow, ExistDoorLeftPrefabs)
MARLOW_PARKING_STRICT_LIST(ExistDoorRightPrefabsForGridRow, ExistDoorRightPrefabs)

#undef MARLOW_PARKING_FALLBACK_LIST
#undef MARLOW_PARKING_STRICT_LIST

const std::vector<std::string>* MapManager::HealRoomVisualVariantsForGridRow(int /*row*/) const {
    // Heal rooms look the same underground.
    return ListOf(_activeThemeEntry, &EnvironmentBuildingThemeData::HealRoomVisualVariants);
}

// The room-template pick lives beside the theme lists it reads, apart from the furnishing code.
std::string MapManager::PickRoomPrefabFromList(const std::vector<std::string>* list, SeededRandom& stream,
                                               bool& pickedFromList, int& indexInList) {
    return RoomDecorationPlan::PickRoomTemplate(list, stream, pickedFromList, indexInList);
}

std::string MapManager::PickRoomPrefabForSpan(int span, int gridRow, SeededRandom& stream, bool& pickedFromList,
                                              int& indexInList) const {
    // Any span other than 2 or 3 reads the four-cell list, so a span of 1 or 5 ends up there too.
    // The row has already settled parking or building by the time a template is drawn, and the
    // list handed on may be null.
    const std::vector<std::string>* list = span == 2   ? RoomPrefabsSpan2ForGridRow(gridRow)
                                           : span == 3 ? RoomPrefabsSpan3ForGridRow(gridRow)
                                                       : RoomPrefabsSpan4ForGridRow(gridRow);
    return PickRoomPrefabFromList(list, stream, pickedFromList, indexInList);
}

} // namespace marlow
