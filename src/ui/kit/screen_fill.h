// A flat colour across the whole window behind a screen. A screen's canvas is the portrait column in the middle of a
// wide window, so a colour on the screen's own root leaves the window's sides to the clear colour; this one reaches
// them, the sides of a tall phone's and a phone's canvas being the window's anyway.
#pragma once

#include <string_view>

#include <glm/vec4.hpp>

namespace engine {
class Node;
namespace ui {
class Image;
}
} // namespace engine

namespace marlow::kit {

// Adds the colour as a child of `parent` named `name`, stretched over it and across the window; it takes no taps
// unless its image is told to.
engine::ui::Image& ScreenFill(engine::Node& parent, std::string_view name, glm::vec4 color);

} // namespace marlow::kit
