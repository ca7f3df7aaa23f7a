// Drawing an SVG picture into pixels, as the picture store's workers (or the store itself, without them) do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// Draws SVG text into straight RGBA pixels of exactly this size: the picture is fitted inside, keeping its aspect,
// unless its root says preserveAspectRatio="none", when it is stretched over the whole size as SVG stretches it.
// Paths, shapes, strokes and gradients are drawn; <use>, <text> and clip paths are not.
bool RasteriseSvg(std::string_view svg, int width, int height, std::vector<uint8_t>& rgba, std::string& error);

} // namespace engine::render
