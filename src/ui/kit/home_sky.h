// The evening sky behind the home screen and the screens beside it (talents, equipment, leaderboard): a gradient
// and the street, stretched over the screen, with the city and the moon keeping their shapes on any window.
#pragma once

namespace engine {
class Node;
namespace ui {
class Image;
}
} // namespace engine

namespace marlow::kit {

// Adds the sky over the whole of `parent` as a child named "Sky" and returns its stretched base image.
engine::ui::Image& HomeSky(engine::Node& parent);

} // namespace marlow::kit
