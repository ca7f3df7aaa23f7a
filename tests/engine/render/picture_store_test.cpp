#include <gtest/gtest.h>

#include <map>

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
