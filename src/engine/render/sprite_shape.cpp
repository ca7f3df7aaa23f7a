#include "engine/render/sprite_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"

namespace engine::render {

namespace {

// Tiled pictures with very small tiles could ask for millions of quads; past this the tile grows instead.
constexpr int MaxTilesPerAxis = 64;

struct Span {
    float From, To;     // position
    float UvFrom, UvTo; // texture coordinate
};

// Cuts [0, size] into a start border, a middle and an end border; borders shrink together when they do not fit.
std::array<Span, 3> Slices(float size, float borderFrom, float borderTo, float uvFrom, float uvTo, float uvBorderFrom,
                           float uvBorderTo) {
    const float sum = borderFrom + borderTo;
    if (sum > size && sum > 0) {
        const float shrink = size / sum;
        borderFrom *= shrink, borderTo *= shrink;
    }
    return {Span{0, borderFrom, uvFrom, uvFrom + uvBorderFrom},
            Span{borderFrom, size - borderTo, uvFrom + uvBorderFrom, uvTo - uvBorderTo},
            Span{size - borderTo, size, uvTo - uvBorderTo, uvTo}};
}

// Repeats the middle span at the tile size, cutting the last tile (and its uvs) short.
int Tiles(const Span& middle, float tile, std::array<Span, MaxTilesPerAxis>& out) {
    const float length = middle.To - middle.From;
    if (length <= 0) return 0;
    if (tile <= 0) tile = length;
    tile = std::max(tile, length / MaxTilesPerAxis);
    int count = 0;
    for (float at = middle.From; at < middle.To - 1e-6f && count < MaxTilesPerAxis; at += tile) {
        const float end = std::min(at + tile, middle.To);
        const float part = (end - at) / tile;
        out[count++] = {at, end, middle.UvFrom, middle.UvFrom + (middle.UvTo - middle.UvFrom) * part};
    }
    return count;
}

// Calls out(quad) for each quad of the shape, placed by toTarget; returns how many.
template <class Out>
int ForEachQuad(const SpriteShape& shape, const glm::mat4& toTarget, Out&& out) {
    const Region& picture = shape.Picture;
    const glm::vec2 size = shape.Size;
    const glm::vec2 origin = -shape.Pivot * size;
    // Texture v grows downwards; the quads' y grows upwards, so the bottom of a span takes UvMax.y.
    float u0 = picture.UvMin.x, u1 = picture.UvMax.x;
    float v0 = picture.UvMax.y, v1 = picture.UvMin.y;
    if (shape.FlipX) std::swap(u0, u1);
    if (shape.FlipY) std::swap(v0, v1);

    const bool sliced = shape.Mode != DrawMode::Simple && glm::any(glm::greaterThan(picture.Border, glm::vec4(0))) &&
                        picture.PixelSize.x > 0 && picture.PixelSize.y > 0;
    // The whole picture in one quad: most sprites and images.
    if (!sliced && shape.Mode != DrawMode::Tiled) {
        const float fill = std::clamp(shape.FillAmount, 0.0f, 1.0f);
        if (size.x <= 0 || size.y <= 0 || fill <= 0) return 0;
        out(Quad::PlacedRect(toTarget, origin, origin + glm::vec2(size.x * fill, size.y), {u0, v1},
                             {u0 + (u1 - u0) * fill, v0}, shape.Color));
        return 1;
    }

    std::array<Span, 3> xs{Span{0, size.x, u0, u1}}, ys{Span{0, size.y, v0, v1}};
    int xCount = 1, yCount = 1;
    if (sliced) {
        const float ppu = std::max(shape.PixelsPerUnit, 1e-4f);
        const glm::vec4 border = picture.Border / ppu; // left, bottom, right, top in units
        const float du = (u1 - u0) / picture.PixelSize.x, dv = (v1 - v0) / picture.PixelSize.y;
        // With a flip the left border of the picture ends up on the right, and so on.
        const float left = shape.FlipX ? border.z : border.x, right = shape.FlipX ? border.x : border.z;
        const float bottom = shape.FlipY ? border.w : border.y, top = shape.FlipY ? border.y : border.w;
        xs = Slices(size.x, left, right, u0, u1, left * ppu * du, right * ppu * du);
        ys = Slices(size.y, bottom, top, v0, v1, bottom * ppu * dv, top * ppu * dv);
        xCount = yCount = 3;
    }

    int queued = 0;
    const auto emit = [&](const Span& x, const Span& y) {
        if (x.To - x.From <= 0 || y.To - y.From <= 0) return;
        out(Quad::PlacedRect(toTarget, origin + glm::vec2(x.From, y.From), origin + glm::vec2(x.To, y.To),
                             {x.UvFrom, y.UvTo}, {x.UvTo, y.UvFrom}, shape.Color));
        ++queued;
    };

    if (shape.Mode != DrawMode::Tiled) {
        for (int j = 0; j < yCount; ++j)
            for (int i = 0; i < xCount; ++i)
                emit(xs[i], ys[j]);
        return queued;
    }

    // Tiled: borders as in slicing, the middle repeated at the picture's size in units.
    const float ppu = std::max(shape.PixelsPerUnit, 1e-4f);
    const Span midX = xCount == 3 ? xs[1] : xs[0], midY = yCount == 3 ? ys[1] : ys[0];
    const float tileW =
        (xCount == 3 ? picture.PixelSize.x - picture.Border.x - picture.Border.z : picture.PixelSize.x) / ppu;
    const float tileH =
        (yCount == 3 ? picture.PixelSize.y - picture.Border.y - picture.Border.w : picture.PixelSize.y) / ppu;
    std::array<Span, MaxTilesPerAxis> tilesX, tilesY;
    const int nx = Tiles(midX, tileW, tilesX), ny = Tiles(midY, tileH, tilesY);
    const auto row = [&](const Span& y) {
        if (xCount == 3) emit(xs[0], y);
        for (int i = 0; i < nx; ++i)
            emit(tilesX[i], y);
        if (xCount == 3) emit(xs[2], y);
    };
    if (yCount == 3) row(ys[0]);
    for (int j = 0; j < ny; ++j)
        row(tilesY[j]);
    if (yCount == 3) row(ys[2]);
    return queued;
}

} // namespace

int DrawSprite(Pass& pass, const SpriteShape& shape, const glm::mat4& toTarget, const Material& material, SortKey key) {
    return ForEachQuad(shape, toTarget,
                       [&](const Quad& quad) { pass.Add(quad, shape.Picture.Texture, material, key); });
}

void AppendSpriteQuads(const SpriteShape& shape, const glm::mat4& toTarget, std::vector<Quad>& out) {
    ForEachQuad(shape, toTarget, [&](const Quad& quad) { out.push_back(quad); });
}

} // namespace engine::render
