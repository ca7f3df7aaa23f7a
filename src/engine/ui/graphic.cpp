/*
 * Turns UI graphics into quads in a render pass. A graphic's Paint works in its own local space
 * with its unfaded colour, and UiPainter then applies the placement, the groups' fade and the sort
 * key. Image picks a drawing path by its type and manages when its atlas picture may be lent out
 * and when it is reclaimed. DimLayer draws strips and corner pieces around a hole, and its hit
 * test follows the same rounded shape.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// ---- painter

void UiPainter::Add(const render::Quad& local, const render::TextureRef& texture, const render::Material& material) {
    // Moves and fades a copy of the quad, so callers pass local corners and unfaded colours; a
    // colour already put through Faded would be dimmed twice.
    render::Quad quad = local.Transformed(toPass_);
    for (glm::vec4& color : quad.Colors)
        color.a *= alpha_;
    pass_.Add(quad, texture, material, key_);
}

void UiPainter::Sprite(const render::Region& picture, const ui::Rect& rect, glm::vec4 color, render::DrawMode mode,
                       float pixelsPerUnit, const render::Material& material) {
    render::SpriteShape shape;
    shape.Picture = picture;
    shape.Size = rect.Size;
    shape.Pivot = {0, 0};
    // DrawSprite goes straight to the pass and not through Add, so the fade is applied here.
    shape.Color = Faded(color);
    shape.Mode = mode;
    shape.PixelsPerUnit = pixelsPerUnit;
    // A translation to the rectangle's lower corner, which matches the zero pivot: the shape grows
    // from there by its size.
    const glm::mat4 at = toPass_ * glm::mat4{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {rect.Min, 0, 1}};
    render::DrawSprite(pass_, shape, at, material, key_);
}

// ---- graphic

bool Graphic::Shown() const {
    if (!Enabled() || IsDestroying()) return false;
    const Node& node = GetNode();
    // Counts the fade of the groups only; a graphic whose own colour or tint is transparent still
    // passes as shown.
    return node.ActiveInHierarchy() && CanvasGroup::For(node).Alpha > 0;
}

// ---- image

void Image::LendPictures() {
    if (!Sprite.Key) return;
    // A hidden image lends at once, a shown one only while the store is lending shown pictures
    // too. Otherwise a shown image whose sprite is still lent takes hold of it again.
    if (!Shown() || render::PictureStore::LendingShown())
        render::PictureStore::Lend(Sprite);
    else if (Sprite.Lent())
        render::PictureStore::Rehold(Sprite);
}

void Image::OnEnable() { render::PictureStore::Reclaim(Sprite); }

// The image's own value wins, then the store's scale, then 1. A picture 200 pixels wide at 2
// pixels per unit prefers 100 units; a multiplier of 2 makes that 50.
float Image::EffectivePixelsPerUnit() const {
    const float multiplier = PixelsPerUnitMultiplier > 0 ? PixelsPerUnitMultiplier : 1;
    if (PixelsPerUnit > 0) return PixelsPerUnit * multiplier;
    const float scale = render::PictureStore::Main().Scale();
    return (scale > 0 ? scale : 1) * multiplier;
}

float Image::PreferredSize(int axis) const {
    if (!Sprite) return -1;
    return Sprite.PixelSize[axis] / EffectivePixelsPerUnit();
}

void Image::SetNativeSize() {
    if (!Sprite) return;
    RectTransform& rect = Rect();
    rect.SetSizeWithCurrentAnchors(0, PreferredSize(0));
    rect.SetSizeWithCurrentAnchors(1, PreferredSize(1));
}

ui::Rect Image::DrawRect() const {
    ui::Rect rect = Rect().LocalRect();
    // Sliced and tiled pictures are built to fill any shape, so the aspect is kept for the other
    // two types only.
    const bool keepsShape = Type == ImageType::Simple || Type == ImageType::Filled;
    if (!PreserveAspect || !keepsShape || !Sprite || Sprite.PixelSize.x <= 0 || Sprite.PixelSize.y <= 0) return rect;
    const float aspect = Sprite.PixelSize.x / Sprite.PixelSize.y;
    glm::vec2 size = rect.Size;
    // Shrinks the side that is too long. A 200x100 picture (aspect 2) in a 300x300 rectangle has 1
    // < 2, so the height becomes 150 and the result is centred.
    if (size.x / std::max(size.y, 1e-6f) > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    return {rect.Centre() - size * 0.5f, size};
}

void Image::Paint(UiPainter& painter) {
    const glm::vec4 color = DrawColor();
    if (color.a <= 0) return;
    const ui::Rect rect = DrawRect();
    if (rect.Size.x <= 0 || rect.Size.y <= 0) return;
    // OnEnable is not enough: an image faded out by a group can lend its picture and come back
    // without being enabled again. It comes after the early returns so that an image with nothing
    // to draw does not ask.
    render::PictureStore::Reclaim(Sprite);
    switch (Type) {
    case ImageType::Filled:
        PaintFilled(painter, rect, color);
        return;
    case ImageType::Sliced:
        painter.Sprite(Sprite, rect, color, render::DrawMode::Sliced, EffectivePixelsPerUnit(), Material);
        return;
    case ImageType::Tiled:
        painter.Sprite(Sprite, rect, color, render::DrawMode::Tiled, EffectivePixelsPerUnit(), Material);
        return;
    case ImageType::Simple:
        painter.Sprite(Sprite, rect, color, render::DrawMode::Simple, EffectivePixelsPerUnit(), Material);
        return;
    }
}

namespace {

// Texture coordinates of a point of the rectangle (v grows downwards in the texture).
glm::vec2 UvAt(const render::Region& sprite, const ui::Rect& rect, glm::vec2 point) {
    // The point's share of the rectangle, 0 to 1 on each axis; the floor on the size avoids
    // dividing by zero.
    const glm::vec2 f = (point - rect.Min) / glm::max(rect.Size, glm::vec2(1e-6f));
    const glm::vec2 uvMin = sprite ? sprite.UvMin : glm::vec2(0);
    const glm::vec2 uvMax = sprite ? sprite.UvMax : glm::vec2(1);
    return {uvMin.x + (uvMax.x - uvMin.x) * f.x, uvMax.y + (uvMin.y - uvMax.y) * f.y};
}

// The rectangle is the whole picture's and the corners are those of the part drawn, so a partial
// fill uncovers the picture instead of squeezing it.
render::Quad QuadOf(const render::Region& sprite, const ui::Rect& rect, std::array<glm::vec2, 4> corners,
                    glm::vec4 color) {
    render::Quad quad;
    for (size_t i = 0; i < 4; ++i) {
        quad.Corners[i] = {corners[i], 0};
        quad.Uvs[i] = UvAt(sprite, rect, corners[i]);
        quad.Colors[i] = color;
    }
    return quad;
}

// The point where a ray from the rectangle's centre at `angle` (radians) leaves it.
glm::vec2 Perimeter(const ui::Rect& rect, float angle) {
    const glm::vec2 half = rect.Size * 0.5f;
    const glm::vec2 dir(std::cos(angle), std::sin(angle));
    // The nearer of the two edge distances wins. In a 200x100 rectangle at 45 degrees, tx is about
    // 141 and ty about 71, so the ray leaves through the top, 50 right of the centre. An axis the
    // ray hardly moves along gets a huge distance and drops out.
    const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return rect.Centre() + dir * std::min(tx, ty);
}

} // namespace

void Image::PaintFilled(UiPainter& painter, const ui::Rect& rect, glm::vec4 color) {
    const float amount = std::clamp(FillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const render::TextureRef& texture = Sprite.Texture;
    if (Fill != FillMethod::Radial360) {
        ui::Rect part = rect;
        const int axis = Fill == FillMethod::Horizontal ? 0 : 1;
        part.Size[axis] *= amount;
        // Filling from the far side moves the start: 200 wide at 0.25 covers the first 50 units
        // for origin 0, else the last 50.
        if (Origin != 0) part.Min[axis] = rect.Max()[axis] - part.Size[axis];
        const glm::vec2 a = part.Min, b = part.Max();
        painter.Add(QuadOf(Sprite, rect, {a, glm::vec2(b.x, a.y), b, glm::vec2(a.x, b.y)}, color), texture, Material);
        return;
    }
    // Radial: a fan of triangles from the centre, cut at the rectangle's corners so that each edge is straight.
    constexpr float pi = std::numbers::pi_v<float>;
    // Angles grow counter-clockwise from the right, so the bottom is -pi/2 and a clockwise sweep
    // is negative.
    const float start = -pi / 2 + float(Origin % 4) * (pi / 2);
    const float sweep = amount * 2 * pi * (FillClockwise ? -1.0f : 1.0f);
    const glm::vec2 half = rect.Size * 0.5f;
    const float cornerAngle = std::atan2(half.y, half.x);
    std::vector<float> cuts{start};
    const float corners[4] = {cornerAngle, pi - cornerAngle, pi + cornerAngle, 2 * pi - cornerAngle};
    // The corner angles lie within one turn, but a sweep can run below 0 or past it, so each is
    // tried at several whole turns. In a square, a clockwise quarter from the bottom runs from -90
    // to -180 degrees and meets the corner at 225 - 360 = -135.
    for (int turn = -2; turn <= 2; ++turn)
        for (float corner : corners) {
            const float at = corner + float(turn) * 2 * pi;
            const bool inside = sweep > 0 ? (at > start && at < start + sweep) : (at < start && at > start + sweep);
            if (inside) cuts.push_back(at);
        }
    cuts.push_back(start + sweep);
    // Sorted along the sweep, so the start stays first, the end last, and neighbours bound one
    // triangle.
    if (sweep > 0)
        std::sort(cuts.begin(), cuts.end());
    else
        std::sort(cuts.begin(), cuts.end(), std::greater<>());
    const glm::vec2 centre = rect.Centre();
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const glm::vec2 p = Perimeter(rect, cuts[i]), q = Perimeter(rect, cuts[i + 1]);
        // The last corner is repeated to make a triangle out of a quad. A full turn on a square
        // has 6 cuts and so 5 triangles.
        painter.Add(QuadOf(Sprite, rect, {centre, p, q, q}, color), texture, Material);
    }
}

// ---- dim layer

namespace {

// A quarter disc's outside: opaque where a point is farther than the radius from the texture's bottom-left corner,
// with a soft edge, so that four of them round the corners of the hole.
const render::TextureRef& CornerTexture() {
    // Built on first use and shared by every layer. The pixels are white and differ only in alpha,
    // so the quad's colour decides the dim.
    static const render::TextureRef texture = [] {
        constexpr int size = 64;
        std::vector<uint8_t> pixels(size_t(size) * size * 4, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Row 0 is the top of the texture; the disc's centre is the bottom-left corner.
                const float dx = float(x) + 0.5f, dy = float(size - 1 - y) + 0.5f;
                const float distance = std::sqrt(dx * dx + dy * dy);
                // The edge is one texel wide: a distance of 63 gives 0, 63.5 gives 0.5 and 64
                // gives 1.
                const float alpha = std::clamp(distance - float(size) + 1.0f, 0.0f, 1.0f);
                pixels[(size_t(y) * size + size_t(x)) * 4 + 3] = uint8_t(std::lround(alpha * 255));
            }
        return render::Texture::FromPixels(size, size, pixels);
    }();
    return texture;
}

} // namespace

// Takes the upright box around the target's corners in this layer's space, so a rotated target
// gets a larger hole. The box is computed once: call this again when the target moves.
void DimLayer::HighlightRect(const RectTransform& target, float padding) {
    const auto corners = target.WorldCorners();
    const Node& self = GetNode();
    glm::vec2 min(1e30f), max(-1e30f);
    for (const glm::vec3& corner : corners) {
        const glm::vec2 local(self.InverseTransformPoint(corner));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    Hole = ui::Rect{min - glm::vec2(padding), max - min + glm::vec2(2 * padding)};
}

void DimLayer::Paint(UiPainter& painter) {
    const glm::vec4 color = DrawColor();
    if (color.a <= 0) return;
    const ui::Rect rect = Rect().LocalRect();
    const auto white = render::Texture::White();
    const auto fill = [&](glm::vec2 a, glm::vec2 b) {
        if (b.x - a.x <= 0 || b.y - a.y <= 0) return;
        painter.Add(render::Quad::Rect(a, b, 0, {0, 0}, {1, 1}, color), white, Material);
    };
    if (!Hole) {
        fill(rect.Min, rect.Max());
        return;
    }
    // Clamping keeps the strips inside the layer. A hole wholly outside collapses onto an edge,
    // and the strips then cover everything.
    const glm::vec2 lo = glm::clamp(Hole->Min, rect.Min, rect.Max());
    const glm::vec2 hi = glm::clamp(Hole->Max(), rect.Min, rect.Max());
    // Around the hole: below, above, left and right of it.
    fill(rect.Min, {rect.Max().x, lo.y});
    // The strips below and above span the full width, those at the sides only the hole's height.
    // They must not overlap, or a translucent dim would look darker there.
    fill({rect.Min.x, hi.y}, rect.Max());
    fill({rect.Min.x, lo.y}, {lo.x, hi.y});
    fill({hi.x, lo.y}, {rect.Max().x, hi.y});
    // The corners of the hole, rounded: each corner square is dimmed outside its quarter disc.
    const float r = std::clamp(CornerRadius, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    if (r <= 0) return;
    const auto& corner = CornerTexture();
    // uv (0,1) is the disc's centre; each corner mirrors the texture so that the centre faces into the hole.
    const auto square = [&](glm::vec2 a, glm::vec2 b, bool flipX, bool flipY) {
        render::Quad quad = render::Quad::Rect(a, b, 0, {0, 0}, {1, 1}, color);
        for (glm::vec2& uv : quad.Uvs) {
            if (flipX) uv.x = 1 - uv.x;
            if (flipY) uv.y = 1 - uv.y;
        }
        painter.Add(quad, corner, Material);
    };
    square({hi.x - r, hi.y - r}, hi, false, false);          // top right
    square({lo.x, hi.y - r}, {lo.x + r, hi.y}, true, false); // top left
    square({hi.x - r, lo.y}, {hi.x, lo.y + r}, false, true); // bottom right
    square(lo, {lo.x + r, lo.y + r}, true, true);            // bottom left
}

bool DimLayer::HitsLocal(glm::vec2 local) const {
    if (!Hole) return true;
    const ui::Rect hole = *Hole;
    if (!hole.Contains(local)) return true;
    // Inside the hole's box: only the rounded-off corners still dim (and block).
    const float r = std::clamp(CornerRadius, 0.0f, std::min(hole.Size.x, hole.Size.y) * 0.5f);
    // The nearest point of the hole shrunk by the radius. For a hole from 0 to 200 with radius 40,
    // (10, 10) is about 42 from (40, 40) and is hit, while (20, 20) is about 28 away and passes
    // through. Along a straight edge the distance never exceeds the radius. Change this together
    // with the rounding in Paint.
    const glm::vec2 inner = glm::clamp(local, hole.Min + glm::vec2(r), hole.Max() - glm::vec2(r));
    return glm::length(local - inner) > r;
}

} // namespace engine::ui
