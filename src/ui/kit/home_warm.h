// The large pictures of popups opened from the home screen, which it has made in the background once it is up so
// that a popup's first opening finds them made. Each popup's views name their own, from the sizes they build with.
#pragma once

#include <glm/glm.hpp>

#include <span>
#include <string_view>

namespace marlow::kit {

// A picture at a size in design units, as a screen asks for it.
struct PictureAsk {
    std::string_view Path;
    glm::vec2 Size{0};
};

void WarmWithHome(std::span<const PictureAsk> pictures);
std::span<const PictureAsk> HomeWarmPictures();
// Queues those not made yet behind every picture asked for already; a frame never waits for them.
void WarmHomePictures();

} // namespace marlow::kit
