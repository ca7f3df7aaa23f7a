// The low-level drawing interface: textures, atlas regions, materials, and textured quads queued into passes.
// Everything on screen (sprites, text, UI images, particles, trails) ends up as quads in a pass; at the end of the
// frame each pass is sorted and cut into as few draw calls as the textures, materials and clip rectangles allow.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace engine::render {

// A fixed number of bytes that start as zeros. A large block comes zeroed from the system and takes neither time nor
// memory until it is written: a new atlas page or a large picture's texture opens at once, and rows that nothing is
// drawn into stay free.
class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(size_t size);
    explicit PixelBuffer(std::span<const uint8_t> copied);
    PixelBuffer(PixelBuffer&& other) noexcept : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    uint8_t& operator[](size_t at) { return bytes_[at]; }
    uint8_t operator[](size_t at) const { return bytes_[at]; }
    operator std::span<const uint8_t>() const { return {bytes_.get(), size_}; }
    std::span<uint8_t> Bytes() { return {bytes_.get(), size_}; }

private:
    struct Free {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
    size_t size_ = 0;
};

// A picture for the GPU. It keeps its RGBA pixels on the CPU and uploads them the first time it is drawn (and again
// after an Update), so textures can be made before any GL context exists and tests can batch without one. One that
// lets go of its pixels once uploaded (an atlas page) keeps only the rectangles updated since, until they are
// uploaded in turn; the device reads its pixels back before its GL context goes.
class Texture {
public:
    enum class Filter : uint8_t { Linear, Nearest };
    // Rgba: straight (not premultiplied) RGBA, 8 bits a channel. Alpha: one byte a pixel, drawn as white with that
    // alpha (text coverage), a quarter of the memory here and on the GPU.
    enum class Format : uint8_t { Rgba, Alpha };

    // An Rgba texture of these pixels, rows from the top; size must be width * height * 4.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                               Filter filter = Filter::Linear);
    // A texture of one colour, for untextured quads (solid shapes, debug lines, dim layers).
    static const std::shared_ptr<Texture>& White();

    Texture(int width, int height, Filter filter, Format format = Format::Rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Texture::Filter Filtering() const { return filter_; }
    Texture::Format PixelFormat() const { return format_; }
    // Bytes of one pixel in Pixels(), in Update's rows and in patches: 4 for Rgba, 1 for Alpha.
    int BytesPerPixel() const { return format_ == Format::Alpha ? 1 : 4; }
    // A number unique among all textures made in this process; batches compare it.
    uint32_t Id() const { return id_; }

    // Replaces a rectangle of pixels, in the texture's format (text atlases add glyphs this way). Uploaded before
    // the next draw.
    void Update(int x, int y, int width, int height, std::span<const uint8_t> pixels);
    // The same, written in place a row at a time from the top: write(row, its width * BytesPerPixel() bytes).
    using RowWriter = std::function<void(int row, std::span<uint8_t> bytes)>;
    void Write(int x, int y, int width, int height, const RowWriter& write);
    // Grows the picture; old pixels keep their place at the top-left, new ones are transparent. Not for a texture
    // whose pixels went to the GPU alone.
    void Resize(int width, int height);
    // Every pixel; empty while only the GPU holds them.
    std::span<const uint8_t> Pixels() const { return pixels_; }

    // ---- pixels held by the GPU alone
    // On: once the device has uploaded every pixel, the CPU copy is let go.
    void SetKeepsPixels(bool keeps) { keepsPixels_ = keeps; }
    bool PixelsOnGpuOnly() const { return onGpuOnly_; }
    // A rectangle changed since the last upload, while the pixels are on the GPU alone.
    struct Patch {
        int X = 0, Y = 0, Width = 0, Height = 0;
        std::vector<uint8_t> Pixels; // in the texture's format
    };
    std::span<const Patch> Patches() const { return patches_; }
    // The device calls these: it uploaded every pixel, or every patch; or it read every pixel back from the GPU
    // (the patches not uploaded yet go over them).
    void UploadedPixels();
    void UploadedPatches() { patches_.clear(); }
    void RestorePixels(PixelBuffer pixels);
    // The pixels go from everywhere (a large picture that no frame shows): from here now, and from a device once it is
    // told (Device::Forget). Until RestorePixels or SetPixels brings them back, no device, whatever its GL context (a
    // game started again in the same process opens another), sends it up or draws from it.
    void LetPixelsGo();
    bool PixelsLetGo() const { return letGo_; }
    // Every pixel at once, in the texture's format, taken as they are (a picture made elsewhere for it).
    void SetPixels(PixelBuffer pixels);

    // Grows with every change of the pixels; the GL device uploads again when it differs from what it has.
    uint32_t Version() const { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    Filter filter_ = Filter::Linear;
    Format format_ = Format::Rgba;
    uint32_t id_ = 0;
    uint32_t version_ = 1;
    PixelBuffer pixels_;
    bool keepsPixels_ = true;
    bool onGpuOnly_ = false;
    bool letGo_ = false;
    std::vector<Patch> patches_;
};

using TextureRef = std::shared_ptr<Texture>;

// What a picture store knows one of its placed pictures by (defined with the store).
struct PictureKey;

// A rectangle of a texture: one picture in an atlas. Uv (0,0) is the top-left of the texture.
struct Region {
    TextureRef Texture;
    glm::vec2 UvMin{0, 0}; // top-left
    glm::vec2 UvMax{1, 1}; // bottom-right
    glm::vec2 PixelSize{0, 0};
    // Nine-slice borders in pixels of the picture: left, bottom, right, top (all 0 for a plain picture).
    glm::vec4 Border{0, 0, 0, 0};
    // Shared by every copy of a picture that a picture store placed in its atlas: while one is alive, no other
    // picture takes its place.
    std::shared_ptr<const void> Hold;
    // Set with Hold, and kept by a copy that lent its place back (a graphic nothing shows): such a region asks its
    // store for the picture again before it is drawn (PictureStore::Reclaim).
    std::shared_ptr<const PictureKey> Key;

    explicit operator bool() const { return Texture != nullptr; }
    bool Lent() const { return Key && !Hold; }
};

// How a quad's pixels are shaded. Quads batch together only when their materials are equal.
enum class Effect : uint8_t {
    Normal,     // texture x colour
    Grayscale,  // Param.x = amount 0..1 (1 = fully grey)
    Silhouette, // the picture's shape filled with Param (rgba), times the quad colour's alpha
    Shine,    // a bright band sweeping across: Param.x = start (unscaled seconds), y = duration s (negative: it sweeps
              // again every -y s), z = band width 0..1, w = strength (0: 0.8)
    Additive, // texture x colour added onto what is behind (glows, sparks)
    Emission, // texture x colour, lit up by Param.rgb (the emission colour) where the picture is opaque
};

struct Material {
    Effect Kind = Effect::Normal;
    glm::vec4 Param{0, 0, 0, 0};

    friend bool operator==(const Material&, const Material&) = default;
};

// Where a quad falls in its pass. World passes order by Layer, then Order, then farther from the camera first
// (the pass measures the quad's centre); UI passes by Layer (the canvas sort order), then Order. Equal keys keep
// the order in which quads were queued, so UI drawn in hierarchy order stays in that order.
struct SortKey {
    int32_t Layer = 0;
    int32_t Order = 0;
    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// Four corners in the pass's space: bottom-left, bottom-right, top-right, top-left, each with its uv and colour.
struct Quad {
    std::array<glm::vec3, 4> Corners{};
    std::array<glm::vec2, 4> Uvs{};
    std::array<glm::vec4, 4> Colors{glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)};

    // An upright rectangle at depth z covering [min, max], showing the whole region, in one colour.
    static Quad Rect(glm::vec2 min, glm::vec2 max, float z, const Region& region, glm::vec4 color = glm::vec4(1));
    // The same rectangle with explicit uvs (top-left, bottom-right), for glyphs and parts of pictures.
    static Quad Rect(glm::vec2 min, glm::vec2 max, float z, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
                     glm::vec4 color = glm::vec4(1));
    // The same rectangle, drawn in a flat space (z = 0) that the matrix places: the corners are the transformed
    // bottom-left one plus the transformed edges, cheaper than transforming each corner.
    static Quad PlacedRect(const glm::mat4& toTarget, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
                           glm::vec2 uvBottomRight, glm::vec4 color = glm::vec4(1));
    Quad Transformed(const glm::mat4& matrix) const;
};

// A clip rectangle in framebuffer pixels, origin bottom-left.
struct ClipRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

enum class PassKind : uint8_t {
    World, // perspective or orthographic camera, depth-tested against the lit boxes
    Ui,    // orthographic, in pixels with y up, no depth; clip rectangles apply
};

// One queued quad, as the batcher keeps it.
struct QueuedQuad {
    Quad Shape;
    uint32_t TextureId = 0;
    uint16_t MaterialIndex = 0;
    uint16_t ClipIndex = 0; // 0 = no clip
    SortKey Key;
    float Depth = 0; // clip-space depth of the centre in world passes (larger = farther)
};

// Where one queued quad falls in its pass's draw order, packed into two words so that sorting moves 16 bytes of
// integers rather than the quads: layer and order, then depth (farther first, world passes only), then the queue
// index, which keeps ties in the order they were queued.
struct DrawKey {
    uint64_t Placement = 0; // layer in the high half, order in the low, both biased to sort as unsigned
    uint64_t DepthAndIndex = 0;

    static DrawKey Of(const QueuedQuad& quad, uint32_t index, bool byDepth) {
        // Farther first: the larger the depth, the smaller its word.
        const uint32_t depth = byDepth ? ~Ordered(quad.Depth) : 0;
        return {uint64_t(Biased(quad.Key.Layer)) << 32 | Biased(quad.Key.Order), uint64_t(depth) << 32 | index};
    }
    uint32_t Index() const { return uint32_t(DepthAndIndex); }
    friend bool operator<(const DrawKey& a, const DrawKey& b) {
        return a.Placement != b.Placement ? a.Placement < b.Placement : a.DepthAndIndex < b.DepthAndIndex;
    }

private:
    // Offsets a signed value so that unsigned comparison orders it as before.
    static uint32_t Biased(int32_t value) { return std::bit_cast<uint32_t>(value) ^ 0x80000000u; }
    // A float's bits rearranged so that unsigned comparison orders them as the floats (-0 counts as +0).
    static uint32_t Ordered(float value) {
        const uint32_t bits = std::bit_cast<uint32_t>(value + 0.0f);
        return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    }
};

// A list of quads drawn with one view-projection. The renderer makes the passes of each frame; whoever draws
// queues quads into the pass it is given. Storage is kept from frame to frame, so queuing allocates nothing
// once a scene has settled.
class Pass {
public:
    explicit Pass(PassKind kind = PassKind::World);

    PassKind Kind() const { return kind_; }
    const glm::mat4& ViewProjection() const { return viewProjection_; }
    void SetViewProjection(const glm::mat4& viewProjection);
    // The framebuffer size in pixels the pass draws into (UI passes lay out in these pixels).
    glm::ivec2 Viewport() const { return viewport_; }
    void SetViewport(glm::ivec2 size) { viewport_ = size; }

    // Queues a quad. The texture is kept alive until the pass is cleared; a null texture draws white. Inline, as
    // every picture and glyph of a frame comes through here.
    void Add(const Quad& quad, const TextureRef& texture, const Material& material = {}, SortKey key = {}) {
        const uint32_t id = texture ? texture->Id() : WhiteId();
        if (id != lastTextureId_) KeepTexture(texture);
        const uint16_t materialIndex = material == Material{} ? 0 : InternMaterial(material);
        const uint16_t clip = clipStack_.empty() ? 0 : clipStack_.back();
        float depth = 0;
        if (kind_ == PassKind::World)
            depth = sortDepth_ ? *sortDepth_ : DepthOf((quad.Corners[0] + quad.Corners[2]) * 0.5f);
        quads_.emplace_back(quad, id, materialIndex, clip, key, depth); // made in place: the quad is copied once
        keys_.push_back(DrawKey::Of(quads_.back(), uint32_t(quads_.size() - 1), kind_ == PassKind::World));
    }

    // While set, world quads sort by the distance of this point instead of their own centres: the renderer sets
    // it to each drawable's centre, so that the pieces of one picture or label stay together.
    void SetSortCentre(std::optional<glm::vec3> centre);

    // Clip rectangles (UI passes): quads queued while one is pushed are cut to it; nested rectangles intersect.
    void PushClip(ClipRect rect);
    void PopClip();
    std::optional<ClipRect> CurrentClip() const;

    // Puts the quads queued from `first` on in another order: the i-th becomes the one that was order[i] places
    // after `first`. The order must name each of them once. UI canvases use it to group pictures of one texture.
    void Reorder(size_t first, std::span<const uint32_t> order);

    // Empties the pass for the next frame, keeping its storage.
    void Clear();
    // Empties the pass and lets its storage go: the frames after it make room for their own need.
    void GiveBackStorage();

    // For the batcher.
    std::span<const QueuedQuad> Quads() const { return quads_; }
    // The draw key of each quad, kept as they are queued so that sorting reads 16 bytes a quad.
    std::span<const DrawKey> Keys() const { return keys_; }
    const Material& MaterialAt(uint16_t index) const { return materials_[index]; }
    const ClipRect& ClipAt(uint16_t index) const { return clips_[index]; }
    const TextureRef& TextureById(uint32_t id) const;

private:
    static uint32_t WhiteId();
    void KeepTexture(const TextureRef& texture);
    uint16_t InternMaterial(const Material& material);
    float DepthOf(glm::vec3 point) const;

    PassKind kind_;
    glm::mat4 viewProjection_{1};
    bool perspective_ = false;
    std::optional<float> sortDepth_;
    glm::ivec2 viewport_{0, 0};
    std::vector<QueuedQuad> quads_;
    std::vector<DrawKey> keys_;         // one for each quad
    std::vector<QueuedQuad> reordered_; // scratch for Reorder
    std::vector<Material> materials_;
    std::vector<ClipRect> clips_;      // index 0 is the unused "no clip" entry
    std::vector<uint16_t> clipStack_;  // indices into clips_
    std::vector<TextureRef> textures_; // the textures used this frame (few: atlases)
    uint32_t lastTextureId_ = 0;
};

// One draw call: a run of sorted quads sharing texture, material and clip.
struct Batch {
    uint32_t TextureId = 0;
    uint16_t MaterialIndex = 0;
    uint16_t ClipIndex = 0;
    uint32_t FirstQuad = 0; // index into the sorted order
    uint32_t QuadCount = 0;
};

// Lets a container's storage go. Assigning `{}` to a vector empties it but keeps its storage.
template <typename Storage>
void LetStorageGo(Storage& storage) {
    storage = Storage();
}

// Storage that sorting reuses from frame to frame.
struct BatchScratch {
    std::vector<DrawKey> Keys;
    std::vector<DrawKey> Sorted;
};

// Sorts a pass's quads (stable, by its kind's rule): `order` receives the quad indices in draw order. It is
// cleared first and keeps its storage.
void SortForDrawing(const Pass& pass, std::vector<uint32_t>& order, BatchScratch& scratch);
// Adds the quad drawn next (at `drawIndex` in the draw order) to the last batch, or starts one.
inline void ExtendBatches(std::vector<Batch>& batches, const QueuedQuad& quad, uint32_t drawIndex) {
    if (!batches.empty()) {
        Batch& last = batches.back();
        if (last.TextureId == quad.TextureId && last.MaterialIndex == quad.MaterialIndex &&
            last.ClipIndex == quad.ClipIndex) {
            ++last.QuadCount;
            return;
        }
    }
    batches.push_back(Batch{quad.TextureId, quad.MaterialIndex, quad.ClipIndex, drawIndex, 1});
}
// Sorts and cuts into batches: both vectors are cleared first and keep their storage.
void BuildBatches(const Pass& pass, std::vector<uint32_t>& order, std::vector<Batch>& batches, BatchScratch& scratch);
// The same with scratch storage of its own.
void BuildBatches(const Pass& pass, std::vector<uint32_t>& order, std::vector<Batch>& batches);

} // namespace engine::render
