// The small pieces that the daily reward's and the seven-day challenge's screens are both built from.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

#include "ui/kit/place.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
}

namespace marlow::daily_views {

// An empty child placed at `at` with the given size.
engine::Node& Box(engine::Node& parent, std::string name, kit::At at, glm::vec2 size);
// A picture that keeps its aspect and lets taps through.
engine::ui::Image& Picture(engine::Node& parent, std::string name, std::string_view path, kit::At at, glm::vec2 size);

} // namespace marlow::daily_views
