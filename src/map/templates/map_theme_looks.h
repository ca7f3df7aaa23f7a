// The colours of each building theme and of the underground parking: three wall palettes (a room's palette is its
// template's index in its span list), floor, ceiling, trim and the furniture colours. The templates are built from
// these alone, so a theme's look is changed here.
#pragma once

#include <glm/glm.hpp>

#include <array>

#include "campaign/model/theme_type.h"
#include "map/templates/map_template_paths.h"

namespace marlow::maptemplates {

struct ThemeLook {
    // Back wall per palette; side walls are drawn a shade darker.
    std::array<glm::vec4, MapTemplatePaths::PaletteCount> Walls;
    glm::vec4 Floor;
    glm::vec4 Ceiling;
    // Skirting, door frames and the lamp's rim.
    glm::vec4 Trim;
    // Furniture: main, second, third colour and a bright accent.
    std::array<glm::vec4, 4> Furniture;
    // The warm or cold light under each ceiling lamp.
    glm::vec4 Light;
};

const ThemeLook& LookOf(ThemeType theme);
const ThemeLook& ParkingLook();

} // namespace marlow::maptemplates
