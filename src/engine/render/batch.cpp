#include "engine/render/batch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

namespace engine::render {

namespace {

std::atomic<uint32_t> nextTextureId{1};

} // namespace

// --- Texture ---

Texture::Texture(int width, int height, Filter filter)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), filter_(filter), id_(nextTextureId++),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba, Filter filter) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        throw std::invalid_argument("[Render] texture pixels do not match the size");
    auto texture = std::make_shared<Texture>(width, height, filter);
    std::memcpy(texture->pixels_.data(), rgba.data(), rgba.size());
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        constexpr int Size = 4;
        std::vector<uint8_t> pixels(Size * Size * 4, 255);
        return FromPixels(Size, Size, pixels, Filter::Nearest);
    }();
    return white;
}

void Texture::Update(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > width_ || y + height > height_ ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        throw std::invalid_argument("[Render] texture update outside the picture");
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels_[(size_t(y + row) * width_ + x) * 4], &rgba[size_t(row) * width * 4], size_t(width) * 4);
    ++version_;
}

void Texture::Resize(int width, int height) {
    width = std::max(width, 1), height = std::max(height, 1);
    std::vector<uint8_t> grown(size_t(width) * size_t(height) * 4, 0);
    const int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int row = 0; row < keepH; ++row)
        std::memcpy(&grown[size_t(row) * width * 4], &pixels_[size_t(row) * width_ * 4], size_t(keepW) * 4);
    pixels_ = std::move(grown);
    width_ = width, height_ = height;
    ++version_;
}

// --- Quad ---

Quad Quad::Rect(glm::vec2 min, glm::vec2 max, float z, const Region& region, glm::vec4 color) {
    return Rect(min, max, z, region.UvMin, region.UvMax, color);
}

Quad Quad::Rect(glm::vec2 min, glm::vec2 max, float z, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, glm::vec4 color) {
    Quad quad;
    quad.Corners = {glm::vec3(min.x, min.y, z), glm::vec3(max.x, min.y, z), glm::vec3(max.x, max.y, z),
                    glm::vec3(min.x, max.y, z)};
    quad.Uvs = {glm::vec2(uvTopLeft.x, uvBottomRight.y), uvBottomRight, glm::vec2(uvBottomRight.x, uvTopLeft.y),
                uvTopLeft};
    quad.Colors = {color, color, color, color};
    return quad;
}

Quad Quad::Transformed(const glm::mat4& matrix) const {
    Quad out = *this;
    for (auto& corner : out.Corners)
        corner = glm::vec3(matrix * glm::vec4(corner, 1));
    return out;
}

// --- Pass ---

Pass::Pass(PassKind kind) : kind_(kind) { Clear(); }

void Pass::Clear() {
    quads_.clear();
    materials_.clear();
    materials_.push_back(Material{});
    clips_.clear();
    clips_.push_back(ClipRect{});
    clipStack_.clear();
    textures_.clear();
    lastTextureId_ = 0;
    sortDepth_.reset();
}

uint16_t Pass::InternMaterial(const Material& material) {
    // Few distinct materials a frame; the normal one is always index 0.
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == material) return uint16_t(i);
    if (materials_.size() >= 0xffff) throw std::length_error("[Render] too many materials in one pass");
    materials_.push_back(material);
    return uint16_t(materials_.size() - 1);
}

void Pass::Add(const Quad& quad, const TextureRef& texture, const Material& material, SortKey key) {
    const TextureRef& used = texture ? texture : Texture::White();
    const uint32_t id = used->Id();
    if (id != lastTextureId_) {
        if (std::none_of(textures_.begin(), textures_.end(), [id](const TextureRef& t) { return t->Id() == id; }))
            textures_.push_back(used);
        lastTextureId_ = id;
    }
    QueuedQuad& queued = quads_.emplace_back();
    queued.Shape = quad;
    queued.TextureId = id;
    queued.MaterialIndex = material == Material{} ? 0 : InternMaterial(material);
    queued.ClipIndex = clipStack_.empty() ? 0 : clipStack_.back();
    queued.Key = key;
    if (kind_ == PassKind::World)
        queued.Depth = sortDepth_ ? *sortDepth_ : DepthOf((quad.Corners[0] + quad.Corners[2]) * 0.5f);
}

float Pass::DepthOf(glm::vec3 point) const {
    const glm::vec4 clip = viewProjection_ * glm::vec4(point, 1);
    // w grows with distance under a perspective camera; under an orthographic one it is 1 and z carries it.
    return perspective_ ? clip.w : clip.z;
}

void Pass::SetSortCentre(std::optional<glm::vec3> centre) {
    sortDepth_.reset();
    if (centre) sortDepth_ = DepthOf(*centre);
}

void Pass::SetViewProjection(const glm::mat4& viewProjection) {
    viewProjection_ = viewProjection;
    perspective_ = viewProjection[0][3] != 0 || viewProjection[1][3] != 0 || viewProjection[2][3] != 0;
}

void Pass::PushClip(ClipRect rect) {
    if (!clipStack_.empty()) {
        const ClipRect& outer = clips_[clipStack_.back()];
        const int x0 = std::max(rect.X, outer.X), y0 = std::max(rect.Y, outer.Y);
        const int x1 = std::min(rect.X + rect.Width, outer.X + outer.Width);
        const int y1 = std::min(rect.Y + rect.Height, outer.Y + outer.Height);
        rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // Reuse an equal rectangle so that sibling lists under one mask still batch together.
    auto found = std::find(clips_.begin() + 1, clips_.end(), rect);
    if (found == clips_.end()) {
        if (clips_.size() >= 0xffff) throw std::length_error("[Render] too many clip rectangles in one pass");
        clips_.push_back(rect);
        found = clips_.end() - 1;
    }
    clipStack_.push_back(uint16_t(found - clips_.begin()));
}

void Pass::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

std::optional<ClipRect> Pass::CurrentClip() const {
    if (clipStack_.empty()) return std::nullopt;
    return clips_[clipStack_.back()];
}

const TextureRef& Pass::TextureById(uint32_t id) const {
    for (const auto& texture : textures_)
        if (texture->Id() == id) return texture;
    return Texture::White();
}

// --- Batching ---

void BuildBatches(const Pass& pass, std::vector<uint32_t>& order, std::vector<Batch>& batches) {
    const auto quads = pass.Quads();
    order.resize(quads.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    batches.clear();
    if (quads.empty()) return;

    const bool world = pass.Kind() == PassKind::World;
    // Ties fall back to the queue index, which makes the sort stable without the temporary buffer of stable_sort.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const QueuedQuad& qa = quads[a];
        const QueuedQuad& qb = quads[b];
        if (qa.Key.Layer != qb.Key.Layer) return qa.Key.Layer < qb.Key.Layer;
        if (qa.Key.Order != qb.Key.Order) return qa.Key.Order < qb.Key.Order;
        if (world && qa.Depth != qb.Depth) return qa.Depth > qb.Depth;
        return a < b;
    });

    for (uint32_t i = 0; i < order.size(); ++i) {
        const QueuedQuad& q = quads[order[i]];
        if (!batches.empty()) {
            Batch& last = batches.back();
            if (last.TextureId == q.TextureId && last.MaterialIndex == q.MaterialIndex &&
                last.ClipIndex == q.ClipIndex) {
                ++last.QuadCount;
                continue;
            }
        }
        batches.push_back(Batch{q.TextureId, q.MaterialIndex, q.ClipIndex, i, 1});
    }
}

} // namespace engine::render
