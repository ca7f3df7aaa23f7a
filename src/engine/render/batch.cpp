/*
 * Holds the CPU side of what is drawn: texture pixels, and the quads queued in a pass with the
 * materials, clips and textures they use. Texture writes go into the pixels held here or, once
 * those are on the GPU alone, into patches, and raise the texture's version. A pass keeps one key
 * per quad, and materials and clips are shared by small indexes whose entry 0 is the default. To
 * draw, the keys are copied and sorted if need be, their indexes become the drawing order, and the
 * quads are gathered into batches in that order.
 */
#include "engine/render/batch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace engine::render {

namespace {

// Ids start at 1, so that 0 can stand for no texture, as a cleared pass has it. Atomic, so that
// textures made on different threads still get ids of their own.
std::atomic<uint32_t> nextTextureId{1};

} // namespace

// --- PixelBuffer ---

PixelBuffer::PixelBuffer(size_t size) : size_(size) {
    // An empty buffer holds no memory at all; its pointer stays null.
    if (size == 0) return;
    // Zeroed memory, which new textures and the added area of a resized one rely on to start out
    // transparent.
    bytes_.reset(static_cast<uint8_t*>(std::calloc(size, 1)));
    if (!bytes_) throw std::bad_alloc();
}

PixelBuffer::PixelBuffer(std::span<const uint8_t> copied) : PixelBuffer(copied.size()) {
    // memcpy must not be given null pointers, even for no bytes, and both may be null when the
    // span is empty.
    if (!copied.empty()) std::memcpy(bytes_.get(), copied.data(), copied.size());
}

// --- Texture ---

Texture::Texture(int width, int height, Filter filter, Format format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), filter_(filter), format_(format), id_(nextTextureId++),
      pixels_(size_t(width_) * size_t(height_) * size_t(BytesPerPixel())) {}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba, Filter filter) {
    // Sizes are refused here rather than raised to 1 as the constructor does, since the pixels
    // must fill the texture exactly: 2 x 2 takes 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        throw std::invalid_argument("[Render] texture pixels do not match the size");
    auto texture = std::make_shared<Texture>(width, height, filter);
    std::memcpy(texture->pixels_.data(), rgba.data(), rgba.size());
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Made at the first call and kept from then on, so its id is the same in every pass; the
    // language makes this first call safe from several threads at once.
    static const std::shared_ptr<Texture> white = [] {
        constexpr int Size = 4;
        std::vector<uint8_t> pixels(Size * Size * 4, 255);
        return FromPixels(Size, Size, pixels, Filter::Nearest);
    }();
    return white;
}

void Texture::Update(int x, int y, int width, int height, std::span<const uint8_t> pixels) {
    // A negative side counts as 0 here, so that the multiplication cannot wrap; Write then refuses
    // the rectangle.
    const size_t rowBytes = size_t(std::max(width, 0)) * size_t(BytesPerPixel());
    if (pixels.size() != rowBytes * size_t(std::max(height, 0)))
        throw std::invalid_argument("[Render] texture update outside the picture");
    Write(x, y, width, height, [&pixels, rowBytes](int row, std::span<uint8_t> bytes) {
        std::memcpy(bytes.data(), &pixels[size_t(row) * rowBytes], rowBytes);
    });
}

// Calls the writer once per row, top row of the rectangle first, with exactly that row's bytes to
// fill. The rectangle must lie wholly inside the texture, or nothing is written.
void Texture::Write(int x, int y, int width, int height, const RowWriter& write) {
    const size_t bytes = size_t(BytesPerPixel());
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > width_ || y + height > height_)
        throw std::invalid_argument("[Render] texture update outside the picture");
    const size_t rowBytes = size_t(width) * bytes;
    // With no pixels here to write into, the rectangle is kept as a patch, in the order written,
    // until the pixels are uploaded, replaced or restored.
    if (onGpuOnly_) {
        Patch patch{x, y, width, height, std::vector<uint8_t>(rowBytes * size_t(height))};
        for (int row = 0; row < height; ++row)
            write(row, {&patch.Pixels[size_t(row) * rowBytes], rowBytes});
        patches_.push_back(std::move(patch));
    } else {
        // Rows are found by the texture's full width: at 4 bytes a pixel in a texture 256 wide,
        // row 1 of a rectangle at (10, 2) starts at byte (3 * 256 + 10) * 4 = 3112.
        for (int row = 0; row < height; ++row)
            write(row, {&pixels_[(size_t(y + row) * width_ + x) * bytes], rowBytes});
    }
    ++version_;
}

// From here on the GPU holds the only copy, patches included, unless the texture is one that keeps
// its pixels.
void Texture::UploadedPixels() {
    if (keepsPixels_) return;
    onGpuOnly_ = true;
    pixels_ = PixelBuffer();
    patches_.clear();
}

// Unlike after an upload, this applies to a texture that keeps its pixels too, and marks them as
// let go. Waiting patches are dropped, so the picture must come back whole, through SetPixels or
// RestorePixels.
void Texture::LetPixelsGo() {
    onGpuOnly_ = true;
    letGo_ = true;
    pixels_ = PixelBuffer();
    patches_.clear();
}

void Texture::RestorePixels(PixelBuffer pixels) {
    // Pixels held here are never overwritten by a restored copy, and a copy of the wrong size is
    // ignored.
    if (!onGpuOnly_ || pixels.size() != size_t(width_) * size_t(height_) * size_t(BytesPerPixel())) return;
    pixels_ = std::move(pixels);
    onGpuOnly_ = false;
    letGo_ = false;
    // The patches are newer than the restored pixels, so they are written over them, oldest first.
    // The flag is already cleared, so Update writes into the pixels instead of queueing the
    // patches again.
    std::vector<Patch> patches;
    patches.swap(patches_);
    for (const Patch& patch : patches)
        Update(patch.X, patch.Y, patch.Width, patch.Height, patch.Pixels);
}

void Texture::SetPixels(PixelBuffer pixels) {
    if (pixels.size() != size_t(width_) * size_t(height_) * size_t(BytesPerPixel()))
        throw std::invalid_argument("[Render] texture pixels do not match the size");
    pixels_ = std::move(pixels);
    onGpuOnly_ = false;
    letGo_ = false;
    // The new pixels replace the whole picture, so earlier patches must not be laid over them.
    patches_.clear();
    ++version_;
}

void Texture::Resize(int width, int height) {
    // Thrown before anything changes: there are no old pixels here to copy into the new size.
    if (onGpuOnly_) throw std::logic_error("[Render] a texture whose pixels are on the GPU alone cannot grow");
    width = std::max(width, 1), height = std::max(height, 1);
    const size_t bytes = size_t(BytesPerPixel());
    PixelBuffer grown(size_t(width) * size_t(height) * bytes);
    // Only the part common to both sizes is kept, from the first row and column: 4 x 4 made 8 x 2
    // keeps 4 x 2 pixels, and the rest is zero.
    const int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int row = 0; row < keepH; ++row)
        std::memcpy(&grown[size_t(row) * width * bytes], &pixels_[size_t(row) * width_ * bytes], size_t(keepW) * bytes);
    pixels_ = std::move(grown);
    width_ = width, height_ = height;
    ++version_;
}

// --- Quad ---

Quad Quad::Rect(glm::vec2 min, glm::vec2 max, float z, const Region& region, glm::vec4 color) {
    return Rect(min, max, z, region.UvMin, region.UvMax, color);
}

// Corners run from min along x, then up, with y pointing up while v points down the picture. So
// the corner at min takes the bottom v: for UVs (0, 0) to (1, 1) it gets (0, 1), and the top left
// corner gets (0, 0).
Quad Quad::Rect(glm::vec2 min, glm::vec2 max, float z, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, glm::vec4 color) {
    Quad quad;
    quad.Corners = {glm::vec3(min.x, min.y, z), glm::vec3(max.x, min.y, z), glm::vec3(max.x, max.y, z),
                    glm::vec3(min.x, max.y, z)};
    quad.Uvs = {glm::vec2(uvTopLeft.x, uvBottomRight.y), uvBottomRight, glm::vec2(uvBottomRight.x, uvTopLeft.y),
                uvTopLeft};
    quad.Colors = {color, color, color, color};
    return quad;
}

Quad Quad::PlacedRect(const glm::mat4& toTarget, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
                      glm::vec2 uvBottomRight, glm::vec4 color) {
    // The matrix times (min.x, min.y, 0, 1) written out; the other corners add the transformed
    // edges, which saves a full product for each. This holds for matrices that leave w at 1, as w
    // is dropped.
    const glm::vec4 origin = toTarget[0] * min.x + toTarget[1] * min.y + toTarget[3];
    const glm::vec4 across = toTarget[0] * (max.x - min.x), up = toTarget[1] * (max.y - min.y);
    Quad quad;
    quad.Corners = {glm::vec3(origin), glm::vec3(origin + across), glm::vec3(origin + across + up),
                    glm::vec3(origin + up)};
    quad.Uvs = {glm::vec2(uvTopLeft.x, uvBottomRight.y), uvBottomRight, glm::vec2(uvBottomRight.x, uvTopLeft.y),
                uvTopLeft};
    quad.Colors = {color, color, color, color};
    return quad;
}

// Drops w without dividing by it, so the matrix should be one that leaves w at 1.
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
    keys_.clear();
    materials_.clear();
    // Index 0 must be the default material, and below the default clip, before anything is queued.
    materials_.push_back(Material{});
    clips_.clear();
    clips_.push_back(ClipRect{});
    clipStack_.clear();
    textures_.clear();
    lastTextureId_ = 0;
    sortDepth_.reset();
}

void Pass::GiveBackStorage() {
    LetStorageGo(quads_);
    LetStorageGo(keys_);
    LetStorageGo(reordered_);
    LetStorageGo(materials_);
    LetStorageGo(clips_);
    LetStorageGo(clipStack_);
    LetStorageGo(textures_);
    // Puts back the default entries at index 0, which the emptied lists have lost.
    Clear();
}

// Order counts from first, and each entry names the quad that moves to that slot: with first 5,
// {2, 0, 1} puts old quad 7 at 5, 5 at 6 and 6 at 7.
void Pass::Reorder(size_t first, std::span<const uint32_t> order) {
    if (first > quads_.size() || order.size() != quads_.size() - first)
        throw std::invalid_argument("[Render] a reorder must name every quad after its start once");
    reordered_.assign(quads_.begin() + std::ptrdiff_t(first), quads_.end());
    // With the length already matched, no index out of range and none repeated means that every
    // quad is named once.
    std::vector<bool> placed(order.size(), false);
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] >= order.size() || placed[order[i]])
            throw std::invalid_argument("[Render] a reorder must name every quad after its start once");
        placed[order[i]] = true;
        quads_[first + i] = reordered_[order[i]];
        // A key carries its quad's index, so it is made again for the new slot.
        keys_[first + i] = DrawKey::Of(quads_[first + i], uint32_t(first + i), kind_ == PassKind::World);
    }
}

uint16_t Pass::InternMaterial(const Material& material) {
    // Few distinct materials a frame; the normal one is always index 0.
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == material) return uint16_t(i);
    // Keeps indexes within 16 bits; the highest given out is 0xfffe.
    if (materials_.size() >= 0xffff) throw std::length_error("[Render] too many materials in one pass");
    materials_.push_back(material);
    return uint16_t(materials_.size() - 1);
}

uint32_t Pass::WhiteId() { return Texture::White()->Id(); }

// The pass shares ownership of each texture, once per id, so that it lives until the pass is
// cleared. A null one counts as the white texture.
void Pass::KeepTexture(const TextureRef& texture) {
    const TextureRef& used = texture ? texture : Texture::White();
    const uint32_t id = used->Id();
    if (std::none_of(textures_.begin(), textures_.end(), [id](const TextureRef& t) { return t->Id() == id; }))
        textures_.push_back(used);
    lastTextureId_ = id;
}

float Pass::DepthOf(glm::vec3 point) const {
    const glm::vec4 clip = viewProjection_ * glm::vec4(point, 1);
    // w grows with distance under a perspective camera; under an orthographic one it is 1 and z carries it.
    return perspective_ ? clip.w : clip.z;
}

void Pass::SetSortCentre(std::optional<glm::vec3> centre) {
    sortDepth_.reset();
    // Measured with the view projection set at this moment, so that must be set first.
    if (centre) sortDepth_ = DepthOf(*centre);
}

void Pass::SetViewProjection(const glm::mat4& viewProjection) {
    viewProjection_ = viewProjection;
    // These entries are what x, y and z add to w; if all are 0, w is the same at every point and
    // cannot serve as depth.
    perspective_ = viewProjection[0][3] != 0 || viewProjection[1][3] != 0 || viewProjection[2][3] != 0;
}

void Pass::PushClip(ClipRect rect) {
    // The enclosing clip is already cut by those around it, so meeting that one is enough. {80,
    // 50, 40, 40} inside {0, 0, 100, 100} becomes {80, 50, 20, 40}; rectangles that do not meet
    // get a zero side, not a negative one.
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
    // The rectangle itself stays in the list, so indexes already given out remain good. A pop with
    // nothing pushed does nothing.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

std::optional<ClipRect> Pass::CurrentClip() const {
    if (clipStack_.empty()) return std::nullopt;
    return clips_[clipStack_.back()];
}

const TextureRef& Pass::TextureById(uint32_t id) const {
    for (const auto& texture : textures_)
        if (texture->Id() == id) return texture;
    // An id that this pass does not keep draws as white.
    return Texture::White();
}

// --- Batching ---

namespace {

// The bytes of a key that sorting looks at, least significant first: the four of the depth, then the eight of the
// placement. The index is left out: keys start in queue order, and a radix sort keeps that order among equals.
constexpr int SortedBytes = 12;

uint8_t SortedByte(const DrawKey& key, int byte) {
    // Byte 0 is bits 32 to 39 of the depth and index word, and byte 5 is bits 8 to 15 of the
    // placement.
    return byte < 4 ? uint8_t(key.DepthAndIndex >> (32 + 8 * byte)) : uint8_t(key.Placement >> (8 * (byte - 4)));
}

// Sorts keys that are in queue order by placement and depth, keeping queue order among equals: a byte at a time
// from the least significant (a radix sort), skipping the bytes that all keys share. Most passes have a few layers
// and orders, and an orthographic view gives every quad one depth, so one or two rounds over the keys do it, with
// none of the unpredictable branches of a comparison sort.
void RadixSort(std::vector<DrawKey>& keys, std::vector<DrawKey>& spare) {
    DrawKey differing; // the bits in which some key differs from the first
    for (const DrawKey& key : keys) {
        differing.Placement |= key.Placement ^ keys[0].Placement;
        differing.DepthAndIndex |= key.DepthAndIndex ^ keys[0].DepthAndIndex;
    }
    spare.resize(keys.size());
    for (int byte = 0; byte < SortedBytes; ++byte) {
        if (SortedByte(differing, byte) == 0) continue;
        std::array<uint32_t, 256> starts{}; // counts first, then where each byte value's keys begin
        for (const DrawKey& key : keys)
            ++starts[SortedByte(key, byte)];
        uint32_t start = 0;
        // Each count is swapped for the sum of those before it: counts 2, 0, 3 become starts 0, 2,
        // 2.
        for (uint32_t& slot : starts)
            start += std::exchange(slot, start);
        // Going forwards keeps keys with equal bytes in their present order, without which a round
        // would undo the ones before it.
        for (const DrawKey& key : keys)
            spare[starts[SortedByte(key, byte)]++] = key;
        // After each round the result is in keys, however many rounds were skipped.
        keys.swap(spare);
    }
}

} // namespace

// For a caller with no scratch to reuse; the sorting buffers are allocated anew at each call.
void BuildBatches(const Pass& pass, std::vector<uint32_t>& order, std::vector<Batch>& batches) {
    BatchScratch scratch;
    BuildBatches(pass, order, batches, scratch);
}

void SortForDrawing(const Pass& pass, std::vector<uint32_t>& order, BatchScratch& scratch) {
    std::vector<DrawKey>& keys = scratch.Keys;
    // The pass is left as it is: only this copy is sorted, and the order refers to quads by their
    // index in the pass.
    keys.assign(pass.Keys().begin(), pass.Keys().end());
    // UI drawn in hierarchy order, and pictures queued in their order, need no sort at all.
    if (!std::is_sorted(keys.begin(), keys.end())) RadixSort(keys, scratch.Sorted);
    order.clear();
    order.reserve(keys.size());
    for (const DrawKey& key : keys)
        order.push_back(key.Index());
}

void BuildBatches(const Pass& pass, std::vector<uint32_t>& order, std::vector<Batch>& batches, BatchScratch& scratch) {
    SortForDrawing(pass, order, scratch);
    batches.clear();
    const auto quads = pass.Quads();
    // The batch is told i, the place in the drawing order, not the quad's index in the pass.
    for (uint32_t i = 0; i < order.size(); ++i)
        ExtendBatches(batches, quads[order[i]], i);
}

} // namespace engine::render
