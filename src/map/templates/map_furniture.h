// The furniture of the five themes and of the parking, made of boxes in the decoration frame: the props that a
// room's one-cell and two-cell decoration templates hold, and the bed of a heal stop.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <functional>

#include "campaign/model/theme_type.h"
#include "map/templates/map_box_builder.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"

namespace engine {
class Node;
} // namespace engine

namespace marlow::maptemplates {

struct ThemeLook;

inline constexpr float DecorScale = MapTemplateGeometry::CellWidth / MapTemplateGeometry::DecorUnitsPerCell;
// In decoration units: a cell is 4 wide, the cavity this deep and this tall.
inline constexpr float DecorDepth = (MapTemplateGeometry::BoxDepth - MapTemplateGeometry::WallThickness) / DecorScale;
inline constexpr float DecorHeight =
    (MapTemplateGeometry::CellHeight - 2 * MapTemplateGeometry::WallThickness) / DecorScale;
inline constexpr float DecorWall = MapTemplateGeometry::WallThickness / DecorScale;
inline constexpr FurnitureFrame Frame{DecorDepth};

using PropBuilder = std::function<void(engine::Node&, const ThemeLook&)>;

// Four one-cell props per theme: two on the floor (west and east half of the cell) and two on the back wall (left
// and right), so that the two a cell takes never overlap; and three two-cell props.
struct ThemeProps {
    std::array<PropBuilder, MapTemplatePaths::Decoration1xCount> OneCell;
    std::array<PropBuilder, MapTemplatePaths::Decoration2xCount> TwoCell;
};

ThemeProps PropsOf(ThemeType theme);
ThemeProps ParkingProps();

// A bed against the back wall, its head at the west end.
void Bed(engine::Node& r, const ThemeLook& l, float x, float width, glm::vec4 sheet, glm::vec4 frame);

} // namespace marlow::maptemplates
