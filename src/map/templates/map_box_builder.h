// The one builder the whole building is made with: solid boxes shaded by colour alone (sides darker, top lighter),
// since the map is lit by ambient light only. Room shells, furniture, doorways, elevators and the roof all call it.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "ui/kit/style.h"

namespace engine {
class BoxRenderer;
class Node;
} // namespace engine

namespace marlow::maptemplates {

using kit::Rgb;
// The colour darkened (below 1) or lightened (above 1), alpha kept.
glm::vec4 Shade(glm::vec4 color, float factor);

// A solid box centred at `center` in the parent's frame; not a tap target (rooms are tapped through their touch box).
engine::BoxRenderer& AddBox(engine::Node& parent, std::string name, glm::vec3 center, glm::vec3 size, glm::vec4 color);

// Furniture is placed in the room's decoration frame: x runs from 0 at the west edge of its cell toward -x (east),
// y up from the floor, and depth is measured from the back wall toward the open face. Four units to a cell.
struct FurnitureFrame {
    // Cavity depth in decoration units (the back wall's inner face is at z = -Depth).
    float Depth = 3.6f;
};

// A box standing `fromBack` units in front of the back wall, its bottom at `bottom`, centred on x.
engine::BoxRenderer& Furniture(engine::Node& root, const FurnitureFrame& frame, const std::string& name, float x,
                               float bottom, float fromBack, glm::vec3 size, glm::vec4 color);

} // namespace marlow::maptemplates
