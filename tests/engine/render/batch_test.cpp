/*
 * Checks how queued quads become draw calls: a Pass collects quads with a texture, material, sort
 * key and clip, BuildBatches sorts them and cuts the sorted run into batches, and QuadBatcher lays
 * out vertices in that same order. Sorting comes before cutting, so the number of batches depends
 * on which quads end up side by side. Results are indices into the pass's queue, which lets the
 * tests compare orders as plain lists. The last test covers the pixel storage of Texture by
 * itself.
 */
#include "engine/render/batch.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/core/random.h"
#include "engine/render/lit.h"
#include "engine/render/quad_batcher.h"

using namespace engine::render;

namespace {

// Each call makes a separate texture, and that is what cuts batches; the white pixels are just
// filler of the size FromPixels expects, 8 * 8 * 4 = 256 bytes by default.
TextureRef MakeTexture(int size = 8) {
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 255);
    return Texture::FromPixels(size, size, pixels);
}

// A unit square whose first corner is (x, y, z), so tests can recognise a quad by its position
// after sorting.
Quad At(float x, float y, float z = 0) { return Quad::Rect({x, y}, {x + 1, y + 1}, z, {0, 0}, {1, 1}); }

struct Batched {
    std::vector<uint32_t> Order;
    std::vector<Batch> Batches;
};

Batched Build(const Pass& pass) {
    Batched out;
    BuildBatches(pass, out.Order, out.Batches);
    return out;
}

} // namespace

TEST(Batching, SpritesOfOneAtlasAndMaterialMakeOneDrawCall) {
    const TextureRef atlas = MakeTexture();
    Pass pass(PassKind::World);
    for (int i = 0; i < 2000; ++i)
        pass.Add(At(float(i % 50), float(i / 50)), atlas, {}, {0, i % 7});
    const Batched built = Build(pass);
    ASSERT_EQ(built.Batches.size(), 1u);
    EXPECT_EQ(built.Batches[0].QuadCount, 2000u);
}

TEST(Batching, TextureMaterialAndClipChangesCutBatches) {
    const TextureRef a = MakeTexture(), b = MakeTexture();
    const Material grey{Effect::Grayscale, {1, 0, 0, 0}};
    // All keys are equal here, so the quads stay in the order they were added and the cuts follow
    // the calls below.
    Pass pass(PassKind::Ui);
    pass.Add(At(0, 0), a);
    pass.Add(At(1, 0), a);
    pass.Add(At(2, 0), b);           // other texture
    pass.Add(At(3, 0), b, grey);     // other material
    pass.Add(At(4, 0), b, grey);     // same again: joins
    pass.PushClip({0, 0, 100, 100}); // clipped: new batch
    pass.Add(At(5, 0), b, grey);
    pass.PopClip();
    pass.PushClip({0, 0, 100, 100}); // an equal rectangle reuses the clip and keeps batching
    pass.Add(At(6, 0), b, grey);
    pass.PopClip();
    const Batched built = Build(pass);
    ASSERT_EQ(built.Batches.size(), 4u);
    EXPECT_EQ(built.Batches[0].QuadCount, 2u);
    EXPECT_EQ(built.Batches[1].QuadCount, 1u);
    EXPECT_EQ(built.Batches[2].QuadCount, 2u);
    EXPECT_EQ(built.Batches[3].QuadCount, 2u);
    EXPECT_EQ(pass.ClipAt(built.Batches[3].ClipIndex), (ClipRect{0, 0, 100, 100}));
}

TEST(Batching, NestedClipsIntersect) {
    Pass pass(PassKind::Ui);
    pass.PushClip({0, 0, 100, 100});
    // The inner rectangle spans 50 to 150 by 80 to 180; the part inside the outer one is 50 to 100
    // by 80 to 100, hence 50 wide and 20 high.
    pass.PushClip({50, 80, 100, 100});
    EXPECT_EQ(pass.CurrentClip(), (ClipRect{50, 80, 50, 20}));
    pass.PopClip();
    EXPECT_EQ(pass.CurrentClip(), (ClipRect{0, 0, 100, 100}));
    pass.PopClip();
    EXPECT_FALSE(pass.CurrentClip().has_value());
}

TEST(Batching, UiSortsByLayerThenOrderAndKeepsQueueOrderOnTies) {
    Pass pass(PassKind::Ui);
    const TextureRef t = MakeTexture();
    pass.Add(At(0, 0), t, {}, {5, 0});  // 0
    pass.Add(At(0, 0), t, {}, {1, 2});  // 1
    pass.Add(At(0, 0), t, {}, {1, 0});  // 2
    pass.Add(At(0, 0), t, {}, {1, 2});  // 3: ties with 1, stays after it
    pass.Add(At(0, 0), t, {}, {-3, 9}); // 4
    // Layer outranks order, so quad 4 comes first at layer -3 despite its order of 9.
    EXPECT_EQ(Build(pass).Order, (std::vector<uint32_t>{4, 2, 1, 3, 0}));
}

TEST(Batching, WorldDrawsFartherFirstWithinAnOrder) {
    Pass pass(PassKind::World);
    // The camera sits at the origin looking along +z, so a larger z is farther away.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    pass.SetViewProjection(glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) * view);
    const TextureRef t = MakeTexture();
    pass.Add(At(0, 0, 5), t);              // 0: middle
    pass.Add(At(0, 0, 9), t);              // 1: farthest
    pass.Add(At(0, 0, 2), t);              // 2: nearest
    pass.Add(At(0, 0, 1), t, {}, {0, -1}); // 3: nearest of all, but a lower order draws first
    EXPECT_EQ(Build(pass).Order, (std::vector<uint32_t>{3, 1, 0, 2}));
}

TEST(Batching, InterleavedTexturesAtOneOrderCostACallEach) {
    // The batcher keeps the sorted order: what decides draw calls is that pictures share one atlas.
    const TextureRef a = MakeTexture(), b = MakeTexture();
    Pass pass(PassKind::Ui);
    for (int i = 0; i < 6; ++i)
        pass.Add(At(0, 0), i % 2 ? a : b);
    // With equal keys the alternating quads keep their places, so no two neighbours share a
    // texture.
    EXPECT_EQ(Build(pass).Batches.size(), 6u);
}

TEST(Batching, DrawOrderMatchesAStableSortOfLayerOrderAndDepth) {
    // Keys that differ in every byte the sort looks at: negative and large layers and orders, depths of both
    // signs (and both zeros), and many ties.
    engine::Random::Seed(7);
    const TextureRef t = MakeTexture();
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    Pass pass(PassKind::World);
    pass.SetViewProjection(glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) * view);
    // The values reach past 16 bits on both sides of zero, and 255 next to 256 shows a mistake in
    // carrying from one byte to the next.
    const int layers[] = {-70000, -1, 0, 3, 1 << 20};
    const int orders[] = {-300, 0, 2, 255, 256, 70000};
    const float depths[] = {-4.0f, -0.0f, 0.0f, 0.5f, 9.0f, 1000.0f};
    // 3000 quads share 5 * 6 * 6 = 180 combinations, so ties are certain. The bounds passed to
    // Range are the array sizes and must change with them.
    for (int i = 0; i < 3000; ++i) {
        const int layer = layers[engine::Random::Range(0, 5)];
        const int order = orders[engine::Random::Range(0, 6)];
        const float depth = depths[engine::Random::Range(0, 6)];
        // The sort centre is set anew before each Add, so quads of one shape can differ in depth
        // alone.
        pass.SetSortCentre(glm::vec3(0, 0, depth));
        pass.Add(At(0, 0), t, {}, {layer, order});
    }
    const auto quads = pass.Quads();
    std::vector<uint32_t> expected(quads.size());
    std::iota(expected.begin(), expected.end(), 0u);
    // The reference order: layer and order ascending, then depth descending. -0.0 and 0.0 compare
    // equal, so such quads must stay in queue order like other ties.
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
        const QueuedQuad& x = quads[a];
        const QueuedQuad& y = quads[b];
        if (x.Key.Layer != y.Key.Layer) return x.Key.Layer < y.Key.Layer;
        if (x.Key.Order != y.Key.Order) return x.Key.Order < y.Key.Order;
        return x.Depth > y.Depth;
    });
    EXPECT_EQ(Build(pass).Order, expected);
}

TEST(Batching, VerticesFollowTheDrawOrderWithPackedColours) {
    const TextureRef t = MakeTexture();
    Pass big(PassKind::Ui), small(PassKind::Ui);
    for (int i = 0; i < 10; ++i)
        big.Add(At(float(i), 0), t);
    Quad quad = At(5, 6);
    // Each corner tries one conversion: 0.5 * 255 = 127.5 rounds to 128, 2 and -1 clamp to 255 and
    // 0, and 0.2 * 255 gives 51.
    quad.Colors = {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 0.5f), glm::vec4(2, -1, 0.2f, 1),
                   glm::vec4(std::nanf(""), 0, 0, 0)};
    // Added first but with order 1, so its four vertices start at index 4, behind those of the
    // coloured quad.
    small.Add(At(0, 0), t, {}, {1, 0}); // drawn second
    small.Add(quad, t);
    QuadBatcher batcher;
    batcher.Prepare(big);
    batcher.Prepare(small); // a smaller pass after a bigger one: only its own vertices
    const auto vertices = batcher.Vertices();
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[0].Position, glm::vec3(5, 6, 0));
    EXPECT_EQ(vertices[4].Position, glm::vec3(0, 0, 0));
    // Red first in memory; clamped to 0..1, rounded, and NaN taken as 0.
    const auto bytes = [](uint32_t packed) {
        std::array<uint8_t, 4> out;
        // Copying the bytes shows the colour as it lies in memory, which is the layout under test.
        std::memcpy(out.data(), &packed, 4);
        return out;
    };
    EXPECT_EQ(bytes(vertices[0].Color), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(bytes(vertices[1].Color), (std::array<uint8_t, 4>{0, 255, 0, 128}));
    EXPECT_EQ(bytes(vertices[2].Color), (std::array<uint8_t, 4>{255, 0, 51, 255}));
    EXPECT_EQ(bytes(vertices[3].Color), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    // The standalone function must agree with what the batcher stores.
    EXPECT_EQ(PackColor(glm::vec4(0, 1, 0, 0.5f)), vertices[1].Color);
}

TEST(Batching, AReorderMustNameEveryQuadOnce) {
    const TextureRef t = MakeTexture();
    Pass pass(PassKind::Ui);
    for (int i = 0; i < 4; ++i)
        pass.Add(At(float(i), 0), t);
    const std::vector<uint32_t> swapped{1, 0}, repeated{0, 0}, short_{0};
    // The indices count from the given start, so {1, 0} at 2 swaps quads 2 and 3, and the list
    // must cover all the quads from there on.
    pass.Reorder(2, swapped);
    EXPECT_EQ(pass.Quads()[2].Shape.Corners[0].x, 3.0f);
    EXPECT_EQ(pass.Quads()[3].Shape.Corners[0].x, 2.0f);
    // Naming a quad twice would lose another, so a repeated or short list is refused.
    EXPECT_THROW(pass.Reorder(2, repeated), std::invalid_argument);
    EXPECT_THROW(pass.Reorder(2, short_), std::invalid_argument);
}

TEST(Textures, UpdateAndResizeKeepPixels) {
    auto texture = std::make_shared<Texture>(2, 2, Texture::Filter::Nearest);
    const std::vector<uint8_t> red{255, 0, 0, 255};
    // Writes one pixel at column 1, row 1; its first byte is at (1 * 2 + 1) * 4 = 12.
    texture->Update(1, 1, 1, 1, red);
    EXPECT_EQ(texture->Pixels()[(1 * 2 + 1) * 4], 255);
    // A wider row moves the same pixel to byte (1 * 4 + 1) * 4 = 20, so rows have to be copied one
    // by one; the added area is zero.
    texture->Resize(4, 3);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Pixels()[(1 * 4 + 1) * 4], 255);
    EXPECT_EQ(texture->Pixels()[(1 * 4 + 3) * 4], 0);
    // Columns 3 and 4 are asked for but the width is 4. The 8 bytes are right for 2 by 1 pixels,
    // so it is the rectangle that is refused.
    EXPECT_THROW(texture->Update(3, 0, 2, 1, std::vector<uint8_t>(8)), std::invalid_argument);
    // Four bytes are one pixel, while 2 by 2 needs 16.
    EXPECT_THROW(Texture::FromPixels(2, 2, red), std::invalid_argument);
}
