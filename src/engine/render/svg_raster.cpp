/*
 * Turns SVG text into a width x height buffer of RGBA bytes. StretchesOver may first swap the text
 * for a rewritten one, SDL_image then draws it, and the result is copied into the middle of a
 * zeroed buffer. Each failure returns false with a message in error before rgba is touched, so the
 * caller's earlier pixels stay as they were.
 */
#include "engine/render/svg_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/render/svg_root.h"

namespace engine::render {

bool RasteriseSvg(std::string_view svg, int width, int height, std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "picture size must be positive";
        return false;
    }
    // Owns the rewritten text. svg is pointed at it below and the SDL stream reads that memory in
    // place, so it has to outlive the stream.
    std::optional<std::string> stretched;
    if (!StretchesOver(svg, width, height, stretched, error)) return false;
    if (stretched) svg = *stretched;
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    // IMG_LoadSizedSVG_RW only reads the stream; it is closed below.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> drawn(IMG_LoadSizedSVG_RW(source, width, height),
                                                                         &SDL_FreeSurface);
    SDL_RWclose(source);
    if (!drawn) {
        error = fmt::format("not a picture: {}", IMG_GetError());
        return false;
    }
    // The rasteriser draws straight RGBA already; anything else is converted.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> copy(nullptr, &SDL_FreeSurface);
    if (drawn->format->format != SDL_PIXELFORMAT_RGBA32) {
        copy.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!copy) {
            error = SDL_GetError();
            return false;
        }
    }
    const SDL_Surface* converted = copy ? copy.get() : drawn.get();
    // The rasteriser keeps the picture's aspect; centre what it drew in the asked-for size.
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    const int w = std::min(converted->w, width), h = std::min(converted->h, height);
    // The margins stay zero, which is transparent: a 100 x 50 drawing in a 100 x 100 buffer gets
    // offsetY 25 and fills rows 25 to 74.
    const int offsetX = (width - w) / 2, offsetY = (height - h) / 2;
    const auto* pixels = static_cast<const uint8_t*>(converted->pixels);
    // Copied row by row because pitch, the bytes from one surface row to the next, can be larger
    // than w * 4.
    for (int row = 0; row < h; ++row)
        std::memcpy(&rgba[(size_t(row + offsetY) * width + offsetX) * 4], pixels + size_t(row) * converted->pitch,
                    size_t(w) * 4);
    return true;
}

} // namespace engine::render
