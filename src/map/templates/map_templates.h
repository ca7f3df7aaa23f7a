// Registers every template of the building: the rooms of the five themes and the parking with their furniture and
// heal-room visuals, doorways, exit doors, elevators, the shell pieces and the enemy squad. All are boxes made by the
// one colour-driven box builder; the names are in map_template_paths.h.
#pragma once

#include <glm/glm.hpp>

#include "layoutgen/graph/reachable_preview_entry_arrow_config.h"

namespace marlow {

// The sizes every room template is authored at; the map's grid cell must match.
struct MapTemplateGeometry {
    static constexpr float CellWidth = 1;
    static constexpr float CellHeight = 2;
    static constexpr float WallThickness = 0.1f;
    // Outer depth of a room box; its cavity is this less one wall.
    static constexpr float BoxDepth = 1;
    // Local units of the decoration frame to one cell.
    static constexpr float DecorUnitsPerCell = 4;
};

// The enemy squad a room spawns (a GroupUnit on an empty node).
inline constexpr const char* EnemySquadTemplatePath = "Prefab/Pool/GroupUnit";

void RegisterMapTemplates();
// The survivor, the merchant and the sage (RegisterMapTemplates registers them too).
void RegisterNpcTemplates();

// How the run's map draws the arrows on frontier rooms: the shipped picture, sized to sit inside a doorway, set in
// from the room's border and raised from the floor to the doorway's middle.
ReachablePreviewEntryArrowConfig ShippedEntryArrowConfig();

} // namespace marlow
