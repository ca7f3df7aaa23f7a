/*
 * Checks how DrawSprite turns a SpriteShape into quads on a Pass, by their number, corners and
 * UVs. The tests start from the picture made by SlicedPicture and vary the mode, size, pivot, flip
 * or fill. Xs and Ys reduce a pass to its distinct corner coordinates, so a layout is compared as
 * a set of grid lines whatever the order of its quads. Mostly the transform is the identity, so
 * the expected numbers are the shape's own units.
 */
#include "engine/render/sprite_shape.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine::render;

namespace {

// In UVs 100 pixels are 0.5, so a border of 10 is 0.05 of u and one of 20 is 0.1 of v.
Region SlicedPicture() {
    // A 100 x 100 picture at the top-left quarter of a 200 x 200 atlas, borders 10 left/right, 20 bottom/top.
    Region region;
    region.Texture = std::make_shared<Texture>(200, 200, Texture::Filter::Linear);
    region.UvMin = {0, 0};
    region.UvMax = {0.5f, 0.5f};
    region.PixelSize = {100, 100};
    region.Border = {10, 20, 10, 20};
    return region;
}

// Floats are compared exactly, so pieces that should share an edge must agree to the last bit or
// an extra entry appears.
std::set<float> Xs(const Pass& pass) {
    std::set<float> xs;
    for (const auto& q : pass.Quads())
        for (const auto& c : q.Shape.Corners)
            xs.insert(c.x);
    return xs;
}
std::set<float> Ys(const Pass& pass) {
    std::set<float> ys;
    for (const auto& q : pass.Quads())
        for (const auto& c : q.Shape.Corners)
            ys.insert(c.y);
    return ys;
}

} // namespace

TEST(SpriteShapes, NineSliceKeepsCornersAndStretchesTheMiddle) {
    Pass pass(PassKind::Ui);
    SpriteShape shape{
        .Picture = SlicedPicture(), .Size = {300, 80}, .Pivot = {0, 0}, .Mode = DrawMode::Sliced, .PixelsPerUnit = 1};
    EXPECT_EQ(DrawSprite(pass, shape, glm::mat4(1)), 9);
    // The borders keep their 10 on each side and the middle takes the other 280.
    EXPECT_EQ(Xs(pass), (std::set<float>{0, 10, 290, 300}));
    EXPECT_EQ(Ys(pass), (std::set<float>{0, 20, 60, 80}));
    // The bottom-left corner piece shows the picture's bottom-left corner: u 0..0.05, v 0.5 (bottom) .. 0.4.
    const Quad& corner = pass.Quads()[0].Shape;
    EXPECT_FLOAT_EQ(corner.Uvs[0].x, 0);
    EXPECT_FLOAT_EQ(corner.Uvs[0].y, 0.5f);
    EXPECT_FLOAT_EQ(corner.Uvs[2].x, 0.05f);
    EXPECT_FLOAT_EQ(corner.Uvs[2].y, 0.4f);
}

TEST(SpriteShapes, BordersShrinkTogetherWhenTheRectangleIsSmallerThanThey) {
    Pass pass(PassKind::Ui);
    // Borders of 10 + 10 and 20 + 20 need twice the size given, so each is halved to 5 and 10. The
    // centred pivot puts the seam at 0.
    SpriteShape shape{.Picture = SlicedPicture(),
                      .Size = {10, 20},
                      .Pivot = {0.5f, 0.5f},
                      .Mode = DrawMode::Sliced,
                      .PixelsPerUnit = 1};
    DrawSprite(pass, shape, glm::mat4(1));
    EXPECT_EQ(pass.Quads().size(), 4u); // the middle row and column have no size left
    EXPECT_EQ(Xs(pass), (std::set<float>{-5, 0, 5}));
    EXPECT_EQ(Ys(pass), (std::set<float>{-10, 0, 10}));
}

TEST(SpriteShapes, TiledRepeatsAtThePicturesSizeAndCutsTheLastTile) {
    Region plain = SlicedPicture();
    // Without borders the whole 100 x 100 picture repeats: 250 across makes two full tiles and one
    // of 50.
    plain.Border = glm::vec4(0);
    Pass pass(PassKind::Ui);
    SpriteShape shape{
        .Picture = plain, .Size = {250, 100}, .Pivot = {0, 0}, .Mode = DrawMode::Tiled, .PixelsPerUnit = 1};
    EXPECT_EQ(DrawSprite(pass, shape, glm::mat4(1)), 3);
    EXPECT_EQ(Xs(pass), (std::set<float>{0, 100, 200, 250}));
    // The last tile shows half the picture.
    const Quad& last = pass.Quads()[2].Shape;
    EXPECT_FLOAT_EQ(last.Uvs[1].x - last.Uvs[0].x, 0.25f);
}

TEST(SpriteShapes, SimpleFollowsPivotFlipAndTransform) {
    Pass pass(PassKind::World);
    SpriteShape shape{.Picture = SlicedPicture(), .Size = {2, 1}, .Pivot = {0.5f, 0}, .FlipX = true};
    // glm takes the values column by column, so the last four are the translation (10, 0, 5).
    const glm::mat4 move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 5, 1);
    EXPECT_EQ(DrawSprite(pass, shape, move), 1);
    const Quad& q = pass.Quads()[0].Shape;
    // Width 2 about a pivot of 0.5 runs from -1 to 1, and a pivot of 0 in y starts the sprite at
    // the node's height.
    EXPECT_EQ(q.Corners[0], glm::vec3(9, 0, 5));
    EXPECT_EQ(q.Corners[2], glm::vec3(11, 1, 5));
    EXPECT_FLOAT_EQ(q.Uvs[0].x, 0.5f); // flipped: the left corner shows the picture's right edge
}

// A bar's fill: a simple picture drawn for its left share only, the picture cut rather than squeezed.
TEST(SpriteShapes, AFillAmountDrawsTheLeftShareOfASimplePicture) {
    struct Case {
        float fill;
        int quads;
        float right, uRight;
    };
    // A fill of 0.25 gives 25 of 100 units and 0.25 * 0.5 = 0.125 of u. A fill of 1.5 draws the
    // same as 1, and 0 draws no quad.
    for (const Case c :
         {Case{0.25f, 1, 25, 0.125f}, Case{1, 1, 100, 0.5f}, Case{1.5f, 1, 100, 0.5f}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.fill);
        Pass pass(PassKind::Ui);
        Region picture = SlicedPicture();
        picture.Border = {0, 0, 0, 0};
        SpriteShape shape{.Picture = picture, .Size = {100, 40}, .Pivot = {0, 0}, .FillAmount = c.fill};
        ASSERT_EQ(DrawSprite(pass, shape, glm::mat4(1)), c.quads);
        // An empty fill leaves no quad to index below.
        if (!c.quads) continue;
        EXPECT_EQ(Xs(pass), (std::set<float>{0, c.right}));
        const Quad& quad = pass.Quads()[0].Shape;
        EXPECT_FLOAT_EQ(quad.Uvs[0].x, 0);
        EXPECT_FLOAT_EQ(quad.Uvs[2].x, c.uRight);
    }
}
