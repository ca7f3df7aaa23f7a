#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/render/atlas.h"

using engine::render::PictureStore;
using engine::render::Region;

namespace {

constexpr const char* Bar = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
<rect x="0" y="0" width="200" height="100" fill="#ffc533"/></svg>)";

// A store that counts how often each picture is read, that is drawn anew.
struct CountingStore {
    PictureStore Store;
    std::map<std::string, int> Reads;
    CountingStore() {
        Store.SetReader([this](const std::string& path) -> std::optional<std::string> {
            ++Reads[path];
            return std::string(Bar);
        });
    }
};

} // namespace

TEST(PictureStore, ASizeNearOneDrawnAlreadyReusesItsPixels) {
    struct Case {
        const char* Why;
        glm::vec2 Later;
        bool Reused;
    };
    const Case cases[] = {
        {"the same size", {100, 50}, true},
        {"a little smaller, same proportions", {90, 45}, true},
        {"a pixel off the proportions", {99, 49}, true},
        {"larger: it would blur", {104, 52}, false},
        {"much smaller: too coarse a scaling", {60, 30}, false},
        {"other proportions: it would squeeze", {96, 42}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        CountingStore pictures;
        const Region first = pictures.Store.Get("bar.svg", {100, 50});
        ASSERT_TRUE(first);
        const Region later = pictures.Store.Get("bar.svg", c.Later, {4, 4, 4, 4});
        ASSERT_TRUE(later);
        EXPECT_EQ(pictures.Reads["bar.svg"], c.Reused ? 1 : 2);
        // Whatever it is drawn from, a picture measures as asked, with its border in those pixels.
        EXPECT_EQ(later.PixelSize, c.Later);
        EXPECT_EQ(later.Border, glm::vec4(4));
        if (c.Reused) {
            EXPECT_EQ(later.Texture, first.Texture);
            EXPECT_EQ(later.UvMin, first.UvMin);
            EXPECT_EQ(later.UvMax, first.UvMax);
        }
    }
}

TEST(PictureStore, SizesThatWanderRunAfterRunStopFillingTheAtlas) {
    CountingStore pictures;
    // A bag's cells come out a pixel or two different with each layout.
    for (int round = 0; round < 20; ++round)
        for (float width : {120.0f, 118.0f, 121.0f, 116.0f, 119.0f})
            ASSERT_TRUE(pictures.Store.Get("bar.svg", {width, width / 2}));
    EXPECT_LE(pictures.Reads["bar.svg"], 2);
    EXPECT_EQ(pictures.Store.Pictures().PageCount(), 1);
}

namespace {

using engine::render::Atlas;

std::vector<uint8_t> Filled(int width, int height, uint8_t tag) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, tag);
    return pixels;
}

// Every pixel of the region still holds its picture's tag: no later picture was written over it.
bool Intact(const Region& region, int pageSize, uint8_t tag) {
    const glm::ivec2 min(region.UvMin * float(pageSize) + 0.5f), max(region.UvMax * float(pageSize) + 0.5f);
    if (min.x < 0 || min.y < 0 || max.x > pageSize || max.y > pageSize) return false;
    const auto pixels = region.Texture->Pixels();
    for (int y = min.y; y < max.y; ++y)
        for (int x = min.x; x < max.x; ++x)
            if (pixels[(size_t(y) * size_t(pageSize) + size_t(x)) * 4] != tag) return false;
    return true;
}

} // namespace

TEST(Atlas, TheRoomBesideATallPictureFillsBeforeANewPageOpens) {
    Atlas atlas(256, 0);
    const Region tall = atlas.Add(100, 250, Filled(100, 250, 1));
    std::vector<Region> squares;
    for (int i = 0; i < 15; ++i)
        squares.push_back(atlas.Add(50, 50, Filled(50, 50, uint8_t(10 + i))));
    EXPECT_EQ(atlas.PageCount(), 1) << "three columns of five squares fit beside the tall picture";
    EXPECT_TRUE(Intact(tall, 256, 1));
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(Intact(squares[size_t(i)], 256, uint8_t(10 + i))) << i;
    atlas.Add(50, 50, Filled(50, 50, 99));
    EXPECT_EQ(atlas.PageCount(), 2);
    // A small picture still finds the strip left at the bottom of the first page.
    const Region strip = atlas.Add(100, 6, Filled(100, 6, 100));
    EXPECT_EQ(strip.Texture, tall.Texture);
}

TEST(Atlas, PicturesOfMixedSizesPackTightlyWithoutOverlapping) {
    constexpr int PageSize = 512, Padding = 2;
    Atlas atlas(PageSize, Padding);
    std::mt19937 random(7);
    std::vector<std::pair<Region, uint8_t>> added;
    double area = 0;
    for (int i = 0; i < 300; ++i) {
        // Mostly icons, now and then a large panel or a full-height picture.
        const int roll = int(random() % 20);
        const int width = roll == 0 ? 300 + int(random() % 200) : 8 + int(random() % (roll < 4 ? 200 : 60));
        const int height = roll == 1 ? 400 + int(random() % 100) : 8 + int(random() % (roll < 4 ? 160 : 60));
        const uint8_t tag = uint8_t(1 + i % 250);
        added.emplace_back(atlas.Add(width, height, Filled(width, height, tag)), tag);
        area += double(width + 2 * Padding) * (height + 2 * Padding);
    }
    for (const auto& [region, tag] : added)
        ASSERT_TRUE(Intact(region, PageSize, tag)) << int(tag);
    const double pagesOfArea = area / (PageSize * PageSize);
    EXPECT_LE(atlas.PageCount(), int(pagesOfArea * 1.25) + 1) << pagesOfArea << " pages of pictures";
}
