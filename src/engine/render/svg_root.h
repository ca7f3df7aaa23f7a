// The root element of an SVG picture's text, read and written anew: how a picture is told to stretch over the size
// it is drawn at rather than fit inside it, and how one so told is drawn at that size.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::render {

// The picture's own size, which the rasteriser fits inside the size asked for: its root's width and height when it
// gives both, else its view box's; none when it gives neither.
std::optional<std::pair<double, double>> OwnSize(std::string_view svg);

// The text with its root saying preserveAspectRatio="none"; unchanged when it has no root to say it on.
std::string ToldToStretch(std::string_view svg);

// For a picture that stretches (preserveAspectRatio="none" on its root), the text to draw instead: its own size set
// to width x height, its view box stretched over it, since the rasteriser fits a picture's own size inside the size
// asked for. None for a picture that fits. False, with the error, when it stretches but has neither a view box nor
// its own size to stretch.
bool StretchesOver(std::string_view svg, int width, int height, std::optional<std::string>& stretched,
                   std::string& error);

} // namespace engine::render
