#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/picture_workers.h"
#include "engine/scene/scene.h"
#include "support/picture_places.h"

using engine::render::PictureStore;
using engine::render::Region;
using testsupport::FramesShowingNothing;

namespace {

constexpr const char* Bar = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
<rect x="0" y="0" width="200" height="100" fill="#ffc533"/></svg>)";

// A store that counts how often each picture is read, that is drawn anew; "stripes/" pictures are striped, the others
// a flat bar.
struct CountingStore {
    PictureStore Store;
    std::map<std::string, int> Reads;
    CountingStore() {
        Store.SetReader([this](const std::string& path) -> std::optional<std::string> {
            ++Reads[path];
            return path.starts_with("stripes/") ? testsupport::StripedSvg() : std::string(Bar);
        });
    }
};

} // namespace

namespace {

// The size of a region's place on its page, in pixels.
glm::vec2 PlaceSize(const Region& region) {
    return glm::round((region.UvMax - region.UvMin) * glm::vec2(region.Texture->Width(), region.Texture->Height()));
}

} // namespace

TEST(PictureStore, EverySizeAskedForIsDrawnAtThatSizeNeverScaledFromANearOne) {
    struct Case {
        const char* Why;
        glm::vec2 Later;
        bool SameCopy;
    };
    const Case cases[] = {
        {"the same size", {100, 50}, true},
        {"a little smaller, same proportions", {90, 45}, false},
        {"a pixel smaller", {99, 49}, false},
        {"a little larger", {104, 52}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        CountingStore pictures;
        const Region first = pictures.Store.Get("bar.svg", {100, 50});
        ASSERT_TRUE(first);
        const Region later = pictures.Store.Get("bar.svg", c.Later, {4, 4, 4, 4});
        ASSERT_TRUE(later);
        EXPECT_EQ(pictures.Reads["bar.svg"], c.SameCopy ? 1 : 2);
        // Drawn from a place of exactly its own size, its border in those pixels.
        EXPECT_EQ(later.PixelSize, c.Later);
        EXPECT_EQ(PlaceSize(later), c.Later);
        EXPECT_EQ(later.Border, glm::vec4(4));
        EXPECT_EQ(later.UvMin == first.UvMin, c.SameCopy);
        // The first copy is still there for whoever shows it at its size.
        EXPECT_EQ(pictures.Store.Get("bar.svg", {100, 50}).UvMin, first.UvMin);
        EXPECT_EQ(pictures.Reads["bar.svg"], c.SameCopy ? 1 : 2);
    }
}

TEST(PictureStore, SizesThatWanderRunAfterRunGiveTheirPlacesBackRatherThanFillingPages) {
    CountingStore pictures;
    // A bag's cells come out a few pixels different with each layout; the screen shows this run's size alone. Each
    // copy is about a twentieth of a page, so without giving places back the sizes would fill two pages.
    Region shown;
    std::vector<glm::vec2> sizes;
    for (int run = 0; run < 60; ++run) {
        const float width = 560 + 2 * float((run * 37) % 60);
        shown = pictures.Store.Get("bar.svg", {width, width / 2});
        ASSERT_TRUE(shown);
        EXPECT_EQ(PlaceSize(shown), glm::vec2(width, width / 2));
        sizes.push_back(shown.PixelSize);
    }
    EXPECT_EQ(pictures.Store.Pictures().PageCount(), 1);
    // The size shown now kept its place; one let go is drawn anew when asked for again.
    const int reads = pictures.Reads["bar.svg"];
    EXPECT_EQ(pictures.Store.Get("bar.svg", sizes.back()).UvMin, shown.UvMin);
    EXPECT_EQ(pictures.Reads["bar.svg"], reads);
}

namespace {

// Whether two regions of a page share a pixel.
bool Overlap(const Region& a, const Region& b) {
    return a.Texture == b.Texture && a.UvMin.x < b.UvMax.x && b.UvMin.x < a.UvMax.x && a.UvMin.y < b.UvMax.y &&
           b.UvMin.y < a.UvMax.y;
}

} // namespace

TEST(PictureStore, APlaceNothingShowsAnyMoreIsTakenBeforeANewPageOpens) {
    CountingStore pictures;
    // Four pictures fill a page (each 1024 pixels square with its padding); one stays on screen.
    const Region shown = pictures.Store.Get("a0.svg", {1020, 1020});
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(pictures.Store.Get(fmt::format("a{}.svg", i), {1020, 1020}));
    ASSERT_EQ(pictures.Store.Pictures().PageCount(), 1);

    // A layout of other proportions asks for the same pictures a little smaller: they take the places let go.
    std::vector<Region> later;
    for (int i = 1; i < 4; ++i) {
        later.push_back(pictures.Store.Get(fmt::format("a{}.svg", i), {1000, 900}));
        ASSERT_TRUE(later.back());
        EXPECT_FALSE(Overlap(later.back(), shown)) << "a picture on screen keeps its place";
    }
    EXPECT_EQ(pictures.Store.Pictures().PageCount(), 1);
    // The padding beside the smaller one is cleared of what the larger one drew there, or it would show at its edge.
    const auto& page = later[0].Texture;
    const glm::ivec2 corner(later[0].UvMin * float(page->Width()) + 0.5f);
    const auto alpha = [&](int x, int y) {
        return page->Pixels()[(size_t(y) * size_t(page->Width()) + size_t(x)) * 4 + 3];
    };
    EXPECT_GT(alpha(corner.x + 990, corner.y + 450), 0) << "the picture itself is drawn";
    EXPECT_EQ(alpha(corner.x + 1000, corner.y + 450), 0);
    EXPECT_EQ(alpha(corner.x + 1001, corner.y + 450), 0);

    // With every place shown, a picture let go is drawn anew on a new page, and a shown one stays as it is.
    EXPECT_TRUE(pictures.Store.Get("a1.svg", {1020, 1020}));
    EXPECT_EQ(pictures.Reads["a1.svg"], 3);
    EXPECT_EQ(pictures.Store.Pictures().PageCount(), 2);
    EXPECT_EQ(pictures.Store.Get("a0.svg", {1020, 1020}).UvMin, shown.UvMin);
    EXPECT_EQ(pictures.Reads["a0.svg"], 1);
}

TEST(PictureStore, ALargePictureTakesRoomThatSeveralPlacesNothingHoldsMakeSideBySide) {
    struct Case {
        const char* Why;
        std::vector<int> LetGo; // of sixteen quarter-page-wide pictures in four rows of four
        int Pages;
        bool RoomLeft = false; // for another picture of a quarter page
    };
    const Case cases[] = {
        {"four side by side in a square", {0, 1, 4, 5}, 1},
        {"a row of four, and two more under it", {8, 9, 10, 11, 12, 13}, 1, true},
        {"four apart: no room of the size among them", {0, 2, 8, 10}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        CountingStore pictures;
        std::map<int, Region> held;
        for (int i = 0; i < 16; ++i)
            held[i] = pictures.Store.Get(fmt::format("q{}.svg", i), {508, 508});
        ASSERT_EQ(pictures.Store.Pictures().PageCount(), 1);
        for (int i : c.LetGo)
            held.erase(i);

        const Region large = pictures.Store.Get("large.svg", {1020, 1020});
        ASSERT_TRUE(large);
        EXPECT_EQ(pictures.Store.Pictures().PageCount(), c.Pages);
        for (const auto& [i, region] : held)
            EXPECT_FALSE(Overlap(large, region)) << "q" << i << " is kept";
        // It is drawn where it went, and a picture kept keeps its pixels and is not drawn again.
        const auto& page = large.Texture;
        const glm::ivec2 centre((large.UvMin + large.UvMax) * 0.5f * float(page->Width()));
        EXPECT_GT(page->Pixels()[(size_t(centre.y) * size_t(page->Width()) + size_t(centre.x)) * 4 + 3], 0);
        for (const auto& [i, region] : held) {
            EXPECT_EQ(pictures.Store.Get(fmt::format("q{}.svg", i), {508, 508}).UvMin, region.UvMin);
            EXPECT_EQ(pictures.Reads[fmt::format("q{}.svg", i)], 1);
        }
        // The places it did not need are still there for the next.
        if (c.RoomLeft) {
            EXPECT_TRUE(pictures.Store.Get("small.svg", {500, 500}));
            EXPECT_EQ(pictures.Store.Pictures().PageCount(), 1);
        }
    }
}

namespace {

// Every pixel of a region, read from its texture's own copy.
// A frame that shows the picture, sent up as the device does, then frames that show nothing for long enough that
// the driver may let it go.
// A UI pass that draws the picture in one small quad, as a frame that shows it.
engine::render::Pass UiShowing(const Region& picture) {
    engine::render::Pass ui(engine::render::PassKind::Ui);
    ui.Add(engine::render::Quad::Rect({0, 0}, {10, 10}, 0, picture), picture.Texture);
    return ui;
}

void ShownThenLetGo(PictureStore& store, std::span<const engine::render::Pass* const> shown, const Region& picture) {
    store.FinishDrawn(shown);
    picture.Texture->UploadedPixels();
    FramesShowingNothing(store);
}

std::vector<uint8_t> PixelsOf(const Region& region) {
    const engine::render::Texture& page = *region.Texture;
    if (page.Pixels().empty()) return {};
    const glm::ivec2 min(glm::round(region.UvMin * glm::vec2(page.Width(), page.Height())));
    const glm::ivec2 size(region.PixelSize);
    std::vector<uint8_t> pixels;
    for (int y = min.y; y < min.y + size.y; ++y) {
        const auto row =
            page.Pixels().subspan((size_t(y) * size_t(page.Width()) + size_t(min.x)) * 4, size_t(size.x) * 4);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

// A picture of its own drawn, shown by a frame and then by none for long enough that the driver forgets its texture:
// the pixels it was drawn with.
std::vector<uint8_t> DrawnShownAndForgotten(PictureStore& store, std::span<const engine::render::Pass* const> shown,
                                            const Region& picture) {
    store.Finish();
    std::vector<uint8_t> drawn = PixelsOf(picture);
    ShownThenLetGo(store, shown, picture);
    EXPECT_EQ(store.TakeForgotten(), std::vector<uint32_t>{picture.Texture->Id()});
    return drawn;
}

} // namespace

// Pictures that nothing shows any more, given back here and there between those still held, leave the pages much
// room but in pieces: a large picture that no piece holds then takes a texture of its own, as a picture larger than
// half a page does, rather than a new page that it would keep for good with the small ones that come after it.
TEST(PictureStore, ALargePictureNoPlaceHoldsTakesATextureOfItsOwnWhileThePagesHaveTheRoomInPieces) {
    struct Case {
        const char* Why;
        std::vector<int> LetGo; // of sixteen quarter-page-wide pictures in four rows of four
        glm::vec2 Asked;
        int Workers;
        bool OwnTexture;
    };
    const std::vector<int> checkerboard{0, 2, 5, 7, 8, 10, 13, 15};
    const Case cases[] = {
        {"half the page let go in pieces", checkerboard, {1020, 1020}, 0, true},
        {"the same, drawn on workers", checkerboard, {1020, 1020}, 2, true},
        {"a picture of a sixteenth of a page", checkerboard, {520, 520}, 0, true},
        {"a quarter of the page let go: the page is full, and a new one opens", {0, 2, 8, 10}, {1020, 1020}, 0, false},
    };
    // What the picture looks like on a page.
    std::vector<uint8_t> onPage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        CountingStore pictures;
        pictures.Store.SetWorkers(c.Workers);
        {
            CountingStore fresh;
            const Region alone = fresh.Store.Get("large.svg", c.Asked);
            ASSERT_TRUE(fresh.Store.Pictures().OnPage(alone));
            onPage = PixelsOf(alone);
        }
        std::map<int, Region> held;
        for (int i = 0; i < 16; ++i)
            held[i] = pictures.Store.Get(fmt::format("q{}.svg", i), {508, 508});
        pictures.Store.Finish();
        for (int i : c.LetGo)
            held.erase(i);

        const Region large = pictures.Store.Get("large.svg", c.Asked);
        pictures.Store.Finish();
        ASSERT_TRUE(large);
        EXPECT_EQ(pictures.Store.Pictures().PageCount(), c.OwnTexture ? 1 : 2);
        EXPECT_EQ(pictures.Store.Pictures().OnPage(large), !c.OwnTexture);
        EXPECT_EQ(large.PixelSize, c.Asked);
        EXPECT_EQ(PixelsOf(large), onPage) << "drawn as it would be on a page";
        if (!c.OwnTexture) continue;
        // With the page's transparent padding around it, so that its edges draw as they would on a page.
        const auto& texture = *large.Texture;
        EXPECT_EQ(glm::ivec2(texture.Width(), texture.Height()), glm::ivec2(c.Asked) + 4);
        EXPECT_TRUE(std::ranges::all_of(texture.Pixels().subspan(0, size_t(texture.Width()) * 2 * 4),
                                        [](uint8_t byte) { return byte == 0; }));
        // Asked for again, it is the same picture; the places held keep theirs, and a small picture still finds
        // one of the pieces.
        EXPECT_EQ(pictures.Store.Get("large.svg", c.Asked).Texture, large.Texture);
        EXPECT_EQ(pictures.Reads["large.svg"], 1);
        for (const auto& [i, region] : held)
            EXPECT_EQ(pictures.Store.Get(fmt::format("q{}.svg", i), {508, 508}).UvMin, region.UvMin);
        EXPECT_TRUE(pictures.Store.Pictures().OnPage(pictures.Store.Get("small.svg", {300, 300})));
        EXPECT_EQ(pictures.Store.Pictures().PageCount(), 1);

        // Like a large picture, the driver lets it go once no frame has shown it for a while, and it is drawn anew
        // when a frame shows it again.
        const engine::render::Pass ui = UiShowing(large);
        const engine::render::Pass* shown[] = {&ui};
        ShownThenLetGo(pictures.Store, shown, large);
        EXPECT_EQ(pictures.Store.TakeForgotten(), std::vector<uint32_t>{large.Texture->Id()});
        pictures.Store.FinishDrawn(shown);
        // Laid out again from its pixels kept packed, with workers or without.
        EXPECT_EQ(pictures.Reads["large.svg"], 1);
        EXPECT_EQ(PixelsOf(large), onPage);
    }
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

namespace {

using engine::render::PictureJob;
using engine::render::PictureWorkers;

std::string Square(const char* fill, int size) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">
<rect x="2" y="2" width="{1}" height="{1}" rx="6" fill="{2}" stroke="#1b1733" stroke-width="4"/></svg>)",
                       size, size - 4, fill);
}

} // namespace

TEST(PictureStore, PicturesMadeOnWorkersMatchThoseMadeInPlace) {
    struct Ask {
        std::string Path;
        glm::vec2 Size;
    };
    const std::map<std::string, std::string> files = {
        {"red.svg", Square("#ff5a5f", 64)},
        {"green.svg", Square("#5fd35f", 64)},
        {"blue.svg", Square("#45a8ff", 64)},
        {"panel.svg", Square("#4a4685", 64)},
    };
    std::vector<Ask> asks;
    for (int i = 0; i < 8; ++i)
        for (const char* path : {"red.svg", "green.svg", "blue.svg"})
            asks.push_back({path, glm::vec2(40 + 23 * i)});
    // Too wide to share a page: a texture of its own.
    asks.push_back({"panel.svg", {2200, 40}});
    const auto reader = [&files](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    };

    PictureStore inPlace, onWorkers;
    inPlace.SetReader(reader);
    onWorkers.SetReader(reader);
    onWorkers.SetWorkers(3);
    std::vector<Region> expected, made;
    for (const Ask& ask : asks) {
        expected.push_back(inPlace.Get(ask.Path, ask.Size));
        made.push_back(onWorkers.Get(ask.Path, ask.Size));
    }
    onWorkers.Finish();
    EXPECT_FALSE(onWorkers.Busy());

    for (size_t i = 0; i < asks.size(); ++i) {
        SCOPED_TRACE(asks[i].Path + " at " + std::to_string(int(asks[i].Size.x)));
        ASSERT_TRUE(expected[i]);
        ASSERT_TRUE(made[i]);
        // The same place in the same packing, and the same pixels.
        EXPECT_EQ(made[i].UvMin, expected[i].UvMin);
        EXPECT_EQ(made[i].UvMax, expected[i].UvMax);
        EXPECT_EQ(made[i].Texture->Width(), expected[i].Texture->Width());
        EXPECT_EQ(PixelsOf(made[i]), PixelsOf(expected[i]));
    }
    EXPECT_EQ(onWorkers.Pictures().PageCount(), inPlace.Pictures().PageCount());

    // A store that goes with pictures still being made finishes them first.
    PictureStore leaving;
    leaving.SetReader(reader);
    leaving.SetWorkers(2);
    for (int i = 0; i < 6; ++i)
        leaving.Get("red.svg", glm::vec2(300 + i));
}

TEST(PictureWorkers, WaitingForSomeJobsDrawsThemHereAndLeavesTheRestQueued) {
    // No threads of its own: nothing runs until it is waited for.
    PictureWorkers workers(0);
    std::vector<std::shared_ptr<PictureJob>> jobs;
    for (const char* fill : {"#ff5a5f", "#5fd35f", "#45a8ff"}) {
        auto job = std::make_shared<PictureJob>();
        job->Svg = Square(fill, 32);
        job->Width = job->Height = 32;
        workers.Push(job);
        jobs.push_back(job);
    }
    EXPECT_TRUE(workers.Waiting(*jobs[1]));
    workers.WaitFor({jobs[1]});
    EXPECT_FALSE(workers.Done(*jobs[0]));
    EXPECT_TRUE(workers.Done(*jobs[1]));
    EXPECT_FALSE(workers.Done(*jobs[2]));
    EXPECT_TRUE(workers.Waiting(*jobs[0]));
    EXPECT_FALSE(workers.Waiting(*jobs[1]));
    EXPECT_EQ(jobs[1]->Rgba.size(), 32u * 32 * 4);
    EXPECT_TRUE(jobs[1]->Error.empty());
    // The middle of the square is its fill.
    EXPECT_EQ(jobs[1]->Rgba[(16 * 32 + 16) * 4 + 1], 0xd3);
    // A job that cannot be drawn says why and leaves no pixels.
    auto empty = std::make_shared<PictureJob>();
    empty->Svg = Square("#ff5a5f", 32);
    workers.Push(empty);
    workers.Wait();
    for (const auto& job : jobs) {
        EXPECT_TRUE(workers.Done(*job));
        EXPECT_FALSE(workers.Waiting(*job));
    }
    EXPECT_EQ(jobs[2]->Rgba[(16 * 32 + 16) * 4 + 2], 0xff);
    EXPECT_TRUE(workers.Done(*empty));
    EXPECT_FALSE(empty->Error.empty());
    EXPECT_TRUE(empty->Rgba.empty());
}

TEST(PictureStore, APictureInATextureOfItsOwnLastsAsLongAsItsRegionsAndTakesNoPlaceInTheAtlas) {
    CountingStore pictures;
    // A glow that reaches further for each rarer card: every size larger than the last, each let go before the
    // next. In the atlas they would keep their places for good, about five pages of them.
    std::weak_ptr<engine::render::Texture> last;
    for (int step = 0; step < 120; ++step) {
        const float width = 300.0f + 4.0f * float(step);
        const Region shown = pictures.Store.GetOwnTexture("bar.svg", {width, width / 2});
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown.PixelSize, glm::vec2(width, std::round(width / 2)));
        last = shown.Texture;
    }
    EXPECT_EQ(pictures.Store.Pictures().PageCount(), 0);
    EXPECT_TRUE(last.expired()) << "nothing shows the last size any more";

    // Held, it is the same picture each time it is asked for; once let go, it is drawn anew.
    const Region held = pictures.Store.GetOwnTexture("bar.svg", {400, 200});
    const Region again = pictures.Store.GetOwnTexture("bar.svg", {400, 200});
    EXPECT_EQ(again.Texture, held.Texture);
    EXPECT_EQ(pictures.Reads["bar.svg"], 121);
    std::weak_ptr<engine::render::Texture> gone;
    {
        const Region shortLived = pictures.Store.GetOwnTexture("bar.svg", {500, 250});
        gone = shortLived.Texture;
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(pictures.Store.GetOwnTexture("bar.svg", {500, 250}));
    EXPECT_EQ(pictures.Reads["bar.svg"], 123);
    // The atlas's own copy of the same size is another picture.
    const Region packed = pictures.Store.Get("bar.svg", {400, 200});
    EXPECT_NE(packed.Texture, held.Texture);
    EXPECT_EQ(pictures.Store.Pictures().PageCount(), 1);
}

TEST(PictureWorkers, JobsForLaterWaitBehindTheOthersAndAreTakenWhenWanted) {
    PictureWorkers workers(0);
    auto job = [](const char* fill) {
        auto made = std::make_shared<PictureJob>();
        made->Svg = Square(fill, 32);
        made->Width = made->Height = 32;
        return made;
    };
    const auto later = job("#ff5a5f"), first = job("#5fd35f"), second = job("#45a8ff");
    workers.Push(later, true);
    workers.Push(first);
    workers.Push(second);
    // Waiting for a picture never draws one made for later.
    workers.WaitFor({second});
    EXPECT_TRUE(workers.Done(*second));
    EXPECT_FALSE(workers.Done(*first));
    EXPECT_FALSE(workers.Done(*later));
    // One made for later that is wanted now is drawn at once.
    workers.WaitFor({later});
    EXPECT_TRUE(workers.Done(*later));
    EXPECT_FALSE(workers.Done(*first));
    const auto last = job("#4a4685");
    workers.Push(last, true);
    workers.Wait();
    EXPECT_TRUE(workers.Done(*first));
    EXPECT_TRUE(workers.Done(*last));
    EXPECT_EQ(last->Rgba.size(), 32u * 32 * 4);
}

TEST(PictureStore, AWarmedPictureIsMadeOnTheWorkersAndFoundByItsSize) {
    CountingStore counting;
    PictureStore& store = counting.Store;
    store.SetScale(0.5f);
    // Without workers a warm-up would hold the caller: it does nothing.
    store.Warm("bar.svg", {400, 200});
    EXPECT_FALSE(store.Made("bar.svg", {400, 200}));
    EXPECT_EQ(counting.Reads["bar.svg"], 0);

    store.SetWorkers(2);
    store.Warm("bar.svg", {400, 200});
    store.Warm("bar.svg", {400, 200});
    store.Finish();
    EXPECT_TRUE(store.Warmed("bar.svg", {400, 200}));
    // It takes no place in the atlas until it is asked for, so that the atlas packs as it would without it.
    EXPECT_FALSE(store.Made("bar.svg", {400, 200}));
    EXPECT_EQ(store.Pictures().PageCount(), 0);
    const Region region = store.Get("bar.svg", {400, 200});
    ASSERT_TRUE(region);
    EXPECT_EQ(region.PixelSize, glm::vec2(200, 100));
    EXPECT_FALSE(store.Warmed("bar.svg", {400, 200}));
    // Already drawn: the first frame that shows it waits for nothing.
    store.TakeFinished();
    EXPECT_FALSE(store.Busy());
    EXPECT_EQ(counting.Reads["bar.svg"], 1);
    // Its pixels are in: the bar's yellow.
    EXPECT_EQ(PixelsOf(region)[(50 * 200 + 100) * 4], 0xff);
}

// A backdrop as wide or tall as the screen leaves only a strip of a page beside it: it takes a texture of its own,
// padded as on a page so that its edges draw the same, while a picture of half a page still goes on one.
TEST(PictureStore, APictureLargerThanHalfAPageTakesATextureOfItsOwnWithThePagesPadding) {
    CountingStore pictures;
    const Region half = pictures.Store.Get("half.svg", {1020, 1020});
    EXPECT_TRUE(pictures.Store.Pictures().OnPage(half));
    const Region backdrop = pictures.Store.Get("backdrop.svg", {1100, 400});
    ASSERT_TRUE(backdrop);
    EXPECT_FALSE(pictures.Store.Pictures().OnPage(backdrop));
    EXPECT_EQ(pictures.Store.Pictures().PageCount(), 1);
    EXPECT_EQ(backdrop.PixelSize, glm::vec2(1100, 400));
    const auto& texture = *backdrop.Texture;
    ASSERT_EQ(glm::ivec2(texture.Width(), texture.Height()), glm::ivec2(1104, 404));
    EXPECT_EQ(glm::ivec2(backdrop.UvMin * glm::vec2(1104, 404) + 0.5f), glm::ivec2(2, 2));
    EXPECT_EQ(glm::ivec2(backdrop.UvMax * glm::vec2(1104, 404) + 0.5f), glm::ivec2(1102, 402));
    const auto alpha = [&](int x, int y) { return texture.Pixels()[(size_t(y) * 1104 + size_t(x)) * 4 + 3]; };
    // The bar keeps its proportions: it fills the picture's height, centred across it.
    EXPECT_EQ(alpha(552, 1), 0);
    EXPECT_GT(alpha(552, 2), 0);
    EXPECT_GT(alpha(552, 401), 0);
    EXPECT_EQ(alpha(552, 402), 0);
    // Asked for again, it is the same picture.
    EXPECT_EQ(pictures.Store.Get("backdrop.svg", {1100, 400}).Texture, backdrop.Texture);
    EXPECT_EQ(pictures.Reads["backdrop.svg"], 1);
}

// A screen built again over a large picture whose pixels the driver let go, and that no packed copy of them can lay
// out again, starts drawing it anew on the workers at once, so that its first frame finds it made; the frame that
// shows it takes those pixels, not a second drawing.
TEST(PictureStore, ALargePictureLetGoIsDrawnAnewAsSoonAsAScreenAsksForItAgain) {
    CountingStore pictures;
    pictures.Store.SetWorkers(2);
    const Region backdrop = pictures.Store.Get("stripes/backdrop.svg", {1100, 400});
    const engine::render::Pass ui = UiShowing(backdrop);
    const engine::render::Pass* shown[] = {&ui};
    ShownThenLetGo(pictures.Store, shown, backdrop);
    ASSERT_EQ(pictures.Store.TakeForgotten(), std::vector<uint32_t>{backdrop.Texture->Id()});

    EXPECT_EQ(pictures.Store.Get("stripes/backdrop.svg", {1100, 400}).Texture, backdrop.Texture);
    pictures.Store.Finish();
    EXPECT_EQ(pictures.Reads["stripes/backdrop.svg"], 2) << "drawn anew when asked for";
    pictures.Store.FinishDrawn(shown);
    EXPECT_EQ(pictures.Reads["stripes/backdrop.svg"], 2) << "and not a third time when shown";
    ASSERT_FALSE(backdrop.Texture->PixelsOnGpuOnly());
    EXPECT_GT(backdrop.Texture->Pixels()[(size_t(200) * 1104 + 552) * 4 + 3], 0);
}

// A large picture that its screens have no more use for (a layer shown at another height now) goes, with the pixels
// it keeps packed, once nothing outside the store holds it, and is drawn anew if it is asked for again; one still held
// by another (a hidden screen), or asked for again before then, stays.
TEST(PictureStore, ALargePictureNoScreenWantsGoesOnceNothingElseHoldsIt) {
    CountingStore pictures;
    const std::string path = "stripes/sky.svg";
    constexpr glm::vec2 Size{1100, 400};
    Region shown = pictures.Store.Get(path, Size);
    Region hidden = shown;
    const std::weak_ptr<engine::render::Texture> texture = shown.Texture;
    pictures.Store.LetGo(path, Size);
    shown = {};
    FramesShowingNothing(pictures.Store);
    EXPECT_TRUE(pictures.Store.Made(path, Size)) << "a hidden screen still holds it";

    hidden = {};
    pictures.Store.FinishDrawn({});
    EXPECT_FALSE(pictures.Store.Made(path, Size));
    EXPECT_TRUE(pictures.Store.Held().Pictures.empty());
    EXPECT_TRUE(texture.expired()) << "its texture and the driver's copy of it go";
    Region again = pictures.Store.Get(path, Size);
    EXPECT_EQ(pictures.Reads[path], 2) << "drawn anew when asked for again";

    // Asked for again before it went (a screen built anew at that height), it is wanted again and kept as any other.
    pictures.Store.LetGo(path, Size);
    EXPECT_TRUE(pictures.Store.Get(path, Size));
    again = {};
    pictures.Store.FinishDrawn({});
    EXPECT_TRUE(pictures.Store.Made(path, Size));
}

// A picture in a texture of its own that no frame has shown for a while lets go of its pixels: those the driver has,
// or those still waiting here for a first frame (a screen built and never shown), or a hidden card's glow. A frame
// that shows it again draws it anew first.
TEST(PictureStore, APictureInATextureOfItsOwnThatNoFrameShowsLetsGoOfItsPixelsWhereverTheyAre) {
    struct Case {
        const char* Why;
        bool OwnTexture; // asked for with GetOwnTexture, else a large picture asked for with Get
        bool DrawnOnce;
        int Workers;
    };
    const Case cases[] = {
        {"a large picture no frame has shown yet", false, false, 0},
        {"the same, drawn on workers", false, false, 2},
        {"a glow of its own that a hidden card keeps, shown once", true, true, 2},
        {"the same without workers", true, true, 0},
        {"a glow of its own never shown", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        CountingStore pictures;
        pictures.Store.SetWorkers(c.Workers);
        const std::string path = "glow.svg";
        const Region picture =
            c.OwnTexture ? pictures.Store.GetOwnTexture(path, {600, 600}) : pictures.Store.Get(path, {1100, 400});
        pictures.Store.Finish();
        ASSERT_TRUE(picture);
        ASSERT_FALSE(pictures.Store.Pictures().OnPage(picture));
        const std::vector<uint8_t> drawn = PixelsOf(picture);
        ASSERT_FALSE(drawn.empty());

        const engine::render::Pass ui = UiShowing(picture);
        const engine::render::Pass* shown[] = {&ui};
        if (c.DrawnOnce) {
            pictures.Store.FinishDrawn(shown);
            picture.Texture->UploadedPixels(); // as the device does once it has sent it up
        }
        FramesShowingNothing(pictures.Store);
        EXPECT_EQ(pictures.Store.TakeForgotten(), std::vector<uint32_t>{picture.Texture->Id()});
        EXPECT_TRUE(picture.Texture->Pixels().empty()) << "no copy of its pixels is left here";
        const auto held = pictures.Store.Held().Pictures;
        ASSERT_EQ(held.size(), 1u);
        EXPECT_TRUE(held[0].LetGo);
        EXPECT_EQ(held[0].CpuBytes, 0u);

        pictures.Store.FinishDrawn(shown);
        // Laid out for the frame that shows it from its pixels kept packed, with workers or without; an effect of
        // its own keeps none and is drawn anew.
        EXPECT_EQ(pictures.Reads[path], c.OwnTexture ? 2 : 1);
        EXPECT_EQ(PixelsOf(picture), drawn);
        EXPECT_TRUE(pictures.Store.TakeForgotten().empty());
    }
}

// A game started again in the same process makes a new world, whose clock starts at 0: a large picture that the old
// world showed for a minute is let go once no frame of the new one has shown it for a while, not once the new clock
// has passed the old.
TEST(PictureStore, ALargePictureIsLetGoOnTimeInANewWorldWhoseClockStartedAgain) {
    CountingStore pictures;
    Region picture;
    {
        engine::World old;
        picture = pictures.Store.Get("glow.svg", {1100, 400});
        ASSERT_FALSE(pictures.Store.Pictures().OnPage(picture));
        const engine::render::Pass ui = UiShowing(picture);
        const engine::render::Pass* shown[] = {&ui};
        for (int frame = 0; frame < 240; ++frame) {
            engine::Clock::Main().BeginFrame(0.25);
            pictures.Store.FinishDrawn(shown);
        }
        picture.Texture->UploadedPixels();
    }
    engine::World fresh;
    FramesShowingNothing(pictures.Store);
    EXPECT_EQ(pictures.Store.TakeForgotten(), std::vector<uint32_t>{picture.Texture->Id()});
}

// A frame waits for the pictures it shows, not for those whose quads lie wholly beyond its view (a curtain waiting
// above the screen to slide in): their pixels come in once drawn, and the frame that brings one into view, even in
// part, waits for it.
TEST(PictureStore, AFrameWaitsForNoPictureWhoseQuadsLieWhollyBeyondItsView) {
    // Keeps the one worker busy for a while: what is asked for meanwhile waits in its queue.
    std::string heavy =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000" viewBox="0 0 2000 2000">)";
    for (int ring = 0; ring < 20; ++ring)
        heavy += fmt::format(R"(<circle cx="1000" cy="1000" r="{}" fill="#{:06x}" opacity="0.5"/>)", 1400 - ring * 60,
                             0x101010 * (ring % 15));
    heavy += "</svg>";
    PictureStore store;
    store.SetReader([&heavy](const std::string& path) -> std::optional<std::string> {
        return path == "heavy.svg" ? heavy : Square("#45a8ff", 64);
    });
    store.SetWorkers(1);
    const Region busy = store.Get("heavy.svg", {2000, 2000});
    constexpr glm::vec2 View{540, 960}, Size{100, 100};
    struct Beyond {
        const char* Edge;
        glm::vec2 Out, Across; // the quad's corner wholly beyond the edge, and across it
    };
    const Beyond edges[] = {{"top", {220, 961}, {220, 900}},
                            {"bottom", {220, -101}, {220, -50}},
                            {"left", {-101, 400}, {-99, 400}},
                            {"right", {541, 400}, {480, 400}}};
    std::vector<Region> pictures;
    for (const Beyond& edge : edges)
        pictures.push_back(store.Get(std::string(edge.Edge) + ".svg", Size));
    const auto frame = [&](glm::vec2 Beyond::* corner) {
        engine::render::Pass ui(engine::render::PassKind::Ui);
        ui.SetViewProjection(glm::orthoLH_NO(0.0f, View.x, 0.0f, View.y, -1.0f, 1.0f));
        for (size_t i = 0; i < pictures.size(); ++i) {
            const glm::vec2 at = edges[i].*corner;
            ui.Add(engine::render::Quad::Rect(at, at + Size, 0, pictures[i]), pictures[i].Texture);
        }
        const engine::render::Pass* passes[] = {&ui};
        store.FinishDrawn(passes);
    };
    // The middle of each picture: the square's blue once drawn, clear before.
    const auto middle = [](const Region& region) { return PixelsOf(region)[(50 * 100 + 50) * 4 + 3]; };

    frame(&Beyond::Out);
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(middle(pictures[i]), 0) << edges[i].Edge << ": not waited for";
    frame(&Beyond::Across);
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(middle(pictures[i]), 0xff) << edges[i].Edge << ": in view in part, waited for";
    store.Finish();
    EXPECT_FALSE(store.Busy());
}

// A picture of its own whose quads lie wholly beyond the view (a curtain waiting above the screen to slide in) is
// not shown: it is let go once it has waited so for a while, the frames that keep it there do not draw it anew, and
// the one that brings it into view, even in part, does.
TEST(PictureStore, APictureOfItsOwnDrawnWhollyBeyondTheViewIsLetGoAndDrawnAnewOnlyOnceInView) {
    for (const int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        CountingStore pictures;
        pictures.Store.SetWorkers(workers);
        constexpr glm::vec2 Size{1240, 1100};
        const Region curtain = pictures.Store.Get("curtain.svg", Size);
        pictures.Store.Finish();
        ASSERT_FALSE(pictures.Store.Pictures().OnPage(curtain));
        const std::vector<uint8_t> drawn = PixelsOf(curtain);
        const auto at = [&](glm::vec2 corner) {
            engine::render::Pass ui(engine::render::PassKind::Ui);
            ui.SetViewProjection(glm::orthoLH_NO(0.0f, 1080.0f, 0.0f, 1920.0f, -1.0f, 1.0f));
            ui.Add(engine::render::Quad::Rect(corner, corner + Size, 0, curtain), curtain.Texture);
            return ui;
        };
        const engine::render::Pass above = at({-80, 1921}), across = at({-80, 1700});
        const engine::render::Pass* waiting[] = {&above};
        const engine::render::Pass* sliding[] = {&across};
        pictures.Store.FinishDrawn(sliding);
        curtain.Texture->UploadedPixels();
        for (double passed = 0; passed <= PictureStore::ForgetAfterSeconds + 1; passed += 0.25) {
            engine::Clock::Main().BeginFrame(0.25);
            pictures.Store.FinishDrawn(waiting);
        }
        EXPECT_EQ(pictures.Store.TakeForgotten(), std::vector<uint32_t>{curtain.Texture->Id()});
        EXPECT_TRUE(curtain.Texture->Pixels().empty());
        pictures.Store.FinishDrawn(waiting);
        EXPECT_TRUE(curtain.Texture->Pixels().empty()) << "not drawn anew while it waits beyond the view";
        pictures.Store.FinishDrawn(sliding);
        EXPECT_EQ(PixelsOf(curtain), drawn);
        EXPECT_EQ(pictures.Reads["curtain.svg"], 1) << "laid out from its pixels kept packed";
    }
}

// An effect of its own (a card's glow, packing or not) that no frame has shown for a while keeps neither its pixels
// nor a packed copy of them. The deal that asks for it again has the workers draw it anew ahead of the frame that
// shows it, which finds it drawn as before; without workers that frame draws it.
TEST(PictureStore, AnEffectOfItsOwnLetGoKeepsNoCopyAndIsDrawnAnewWhenAskedForAgain) {
    for (const char* path : {"stripes/glow.svg", "glow.svg"})
        for (const int workers : {0, 2}) {
            SCOPED_TRACE(fmt::format("{} on {} workers", path, workers));
            CountingStore pictures;
            pictures.Store.SetWorkers(workers);
            const Region glow = pictures.Store.GetOwnTexture(path, {600, 600});
            const engine::render::Pass ui = UiShowing(glow);
            const engine::render::Pass* shown[] = {&ui};
            const std::vector<uint8_t> drawn = DrawnShownAndForgotten(pictures.Store, shown, glow);
            ASSERT_FALSE(drawn.empty());
            const auto held = pictures.Store.Held().Pictures;
            ASSERT_EQ(held.size(), 1u);
            EXPECT_TRUE(held[0].LetGo);
            EXPECT_EQ(held[0].CpuBytes, 0u);
            EXPECT_EQ(held[0].PackedBytes, 0u);

            // Dealt again: the same texture, drawn anew once, before its frame when there are workers.
            EXPECT_EQ(pictures.Store.GetOwnTexture(path, {600, 600}).Texture, glow.Texture);
            pictures.Store.Finish();
            EXPECT_EQ(pictures.Reads[path], workers > 0 ? 2 : 1);
            pictures.Store.FinishDrawn(shown);
            EXPECT_EQ(pictures.Reads[path], 2);
            EXPECT_EQ(PixelsOf(glow), drawn);
            EXPECT_TRUE(pictures.Store.TakeForgotten().empty());
        }
}

// A picture let go and asked for again (a screen built, or a card dealt, anew) is laid out on the workers for the
// frame that shows it. When that frame has not come a while later (a card taken before its intro drew), the copy
// goes again, and the frame that shows it at last lays it out from its runs or draws it then.
TEST(PictureStore, ACopyLaidOutForAFrameThatDoesNotComeIsLetGoAgain) {
    struct Case {
        const char* Why;
        std::string Path;
        bool OwnTexture;
        int Reads; // once shown at last
    };
    const Case cases[] = {
        {"a backdrop kept packed", "backdrop.svg", false, 1},
        {"a card's glow of its own", "stripes/glow.svg", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        CountingStore pictures;
        pictures.Store.SetWorkers(2);
        const auto ask = [&] {
            return c.OwnTexture ? pictures.Store.GetOwnTexture(c.Path, {600, 600})
                                : pictures.Store.Get(c.Path, {1100, 400});
        };
        const Region picture = ask();
        const engine::render::Pass ui = UiShowing(picture);
        const engine::render::Pass* shown[] = {&ui};
        const std::vector<uint8_t> drawn = DrawnShownAndForgotten(pictures.Store, shown, picture);
        ASSERT_FALSE(drawn.empty());

        ask();
        pictures.Store.Finish();
        EXPECT_GT(pictures.Store.Held().WarmedBytes, 0u) << "laid out for its frame";
        FramesShowingNothing(pictures.Store);
        const PictureStore::Holdings held = pictures.Store.Held();
        EXPECT_EQ(held.Warmed, 0);
        EXPECT_EQ(held.WarmedBytes, 0u);

        pictures.Store.FinishDrawn(shown);
        EXPECT_EQ(PixelsOf(picture), drawn);
        EXPECT_EQ(pictures.Reads[c.Path], c.Reads);
    }
}

// A picture in a texture of its own keeps its pixels packed as runs of equal pixels when they pack into half the
// room or less (a backdrop's into a fiftieth): shown again after they were let go, it is laid out from them in a few
// milliseconds rather than drawn anew, which for a full-screen picture held the frame up for 80 ms and more. One that
// does not pack is drawn anew as before, and so is an effect asked for with GetOwnTexture, which keeps no copy.
TEST(PictureStore, APictureOfItsOwnLetGoIsLaidOutAgainFromItsPixelsKeptPacked) {
    struct Case {
        const char* Why;
        std::string Path;
        bool OwnTexture;
        int Reads; // after it was let go and shown twice
        bool Packed;
        int Workers;
    };
    const Case cases[] = {
        {"a backdrop of flat colours", "backdrop.svg", false, 1, true, 2},
        {"a card's glow of its own", "glow.svg", true, 3, false, 2},
        {"the same without workers", "glow.svg", true, 3, false, 0},
        {"stripes that do not pack", "stripes/backdrop.svg", false, 3, false, 2},
        {"the same without workers", "stripes/backdrop.svg", false, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        CountingStore pictures;
        pictures.Store.SetWorkers(c.Workers);
        const Region picture =
            c.OwnTexture ? pictures.Store.GetOwnTexture(c.Path, {600, 600}) : pictures.Store.Get(c.Path, {1100, 400});
        pictures.Store.Finish();
        const std::vector<uint8_t> drawn = PixelsOf(picture);
        ASSERT_FALSE(drawn.empty());
        const size_t bytes = drawn.size();
        const engine::render::Pass ui = UiShowing(picture);
        const engine::render::Pass* shown[] = {&ui};
        for (int time = 0; time < 2; ++time) {
            ShownThenLetGo(pictures.Store, shown, picture);
            ASSERT_EQ(pictures.Store.TakeForgotten(), std::vector<uint32_t>{picture.Texture->Id()});
            const auto held = pictures.Store.Held().Pictures;
            ASSERT_EQ(held.size(), 1u);
            EXPECT_EQ(held[0].PackedBytes > 0, c.Packed);
            EXPECT_LE(held[0].PackedBytes, bytes / 10);
            // A screen built again asks for it: nothing needs drawing when it is packed.
            if (!c.OwnTexture) pictures.Store.Get(c.Path, {1100, 400});
            pictures.Store.FinishDrawn(shown);
            EXPECT_EQ(PixelsOf(picture), drawn);
        }
        EXPECT_EQ(pictures.Reads[c.Path], c.Reads);
    }
}

// Pixels made ahead of need wait packed as runs of equal pixels, and come out exactly as drawn when asked for.
TEST(PictureStore, AWarmedPictureWaitsPackedAndDrawsAsItWouldUnwarmed) {
    const std::string square = Square("#ff5a5f", 64);
    const auto reader = [&square](const std::string&) -> std::optional<std::string> { return square; };
    PictureStore unwarmed, warmed;
    unwarmed.SetReader(reader);
    warmed.SetReader(reader);
    warmed.SetWorkers(2);
    warmed.Warm("square.svg", {300, 300});
    warmed.Finish();
    const PictureStore::Holdings held = warmed.Held();
    EXPECT_EQ(held.Warmed, 1);
    EXPECT_LT(held.WarmedBytes, size_t(300) * 300 * 4 / 8) << "a flat square with its edges packs small";

    const Region made = warmed.Get("square.svg", {300, 300});
    warmed.Finish();
    EXPECT_EQ(warmed.Held().Warmed, 0);
    EXPECT_EQ(PixelsOf(made), PixelsOf(unwarmed.Get("square.svg", {300, 300})));
}

// The home screen warms the large pictures of its popups: one that the driver let go since it was last shown waits
// in the runs it was kept packed in, once (a copy beside them held the same pixels twice for as long as the popup
// stayed shut), and its next frame lays it out from them without drawing it again.
TEST(PictureStore, AWarmUpOfALargePictureLetGoKeepsItsPackedPixelsOnceAndItsFrameLaysThemOut) {
    CountingStore pictures;
    pictures.Store.SetWorkers(2);
    const Region curtain = pictures.Store.Get("curtain.svg", {1240, 1100});
    const engine::render::Pass ui = UiShowing(curtain);
    const engine::render::Pass* shown[] = {&ui};
    ShownThenLetGo(pictures.Store, shown, curtain);
    ASSERT_EQ(pictures.Store.TakeForgotten(), std::vector<uint32_t>{curtain.Texture->Id()});

    pictures.Store.Warm("curtain.svg", {1240, 1100});
    pictures.Store.Warm("curtain.svg", {1240, 1100});
    EXPECT_EQ(pictures.Reads["curtain.svg"], 1) << "kept packed, it is not drawn again";
    pictures.Store.Finish();
    const PictureStore::Holdings warmed = pictures.Store.Held();
    EXPECT_EQ(warmed.Warmed, 0);
    EXPECT_EQ(warmed.WarmedBytes, 0u) << "no second copy of its runs waits";
    ASSERT_EQ(warmed.Pictures.size(), 1u);
    EXPECT_GT(warmed.Pictures[0].PackedBytes, 0u);
    EXPECT_LT(warmed.Pictures[0].PackedBytes, size_t(1240) * 1100 * 4 / 8) << "one flat colour packs small";

    pictures.Store.FinishDrawn(shown);
    EXPECT_EQ(pictures.Reads["curtain.svg"], 1) << "the frame that shows it takes the warmed pixels";
    EXPECT_EQ(pictures.Store.Held().Warmed, 0);
    ASSERT_FALSE(curtain.Texture->PixelsOnGpuOnly());
    EXPECT_EQ(curtain.Texture->Pixels()[(size_t(550) * 1244 + 622) * 4], 0xff);

    // Let go and warmed again, then the workers stop (a game ends) and start again (the next one): what they laid
    // out ahead goes with them, and the frame that shows the picture lays it out from its runs.
    curtain.Texture->UploadedPixels();
    FramesShowingNothing(pictures.Store);
    ASSERT_EQ(pictures.Store.TakeForgotten().size(), 1u);
    pictures.Store.Warm("curtain.svg", {1240, 1100});
    pictures.Store.SetWorkers(0);
    pictures.Store.SetWorkers(2);
    pictures.Store.Finish();
    EXPECT_EQ(pictures.Store.Held().Warmed, 0);
    pictures.Store.FinishDrawn(shown);
    EXPECT_EQ(pictures.Reads["curtain.svg"], 1);
    EXPECT_EQ(curtain.Texture->Pixels()[(size_t(550) * 1244 + 622) * 4], 0xff);
}

// A picture in a texture of its own is laid out whole, padding and all, by the thread that draws it, however far its
// job had got when it was asked for: the pixels come out as drawn, from runs as from plain pixels.
TEST(PictureWorkers, AJobLaidOutWholeComesOutPaddedWithItsPixelsWhereverItStood) {
    constexpr int Size = 32, Padding = 2, Outer = Size + 2 * Padding;
    std::vector<uint8_t> drawn;
    std::string error;
    ASSERT_TRUE(engine::render::RasteriseSvg(Square("#45a8ff", Size), Size, Size, drawn, error));
    enum class Stand { NotPushed, Queued, QueuedForLater, DrawnPacked, Drawn };
    const std::pair<Stand, const char*> stands[] = {{Stand::NotPushed, "not pushed yet"},
                                                    {Stand::Queued, "queued"},
                                                    {Stand::QueuedForLater, "queued for later"},
                                                    {Stand::DrawnPacked, "drawn ahead and packed"},
                                                    {Stand::Drawn, "drawn"}};
    for (const auto& [stand, why] : stands) {
        SCOPED_TRACE(why);
        PictureWorkers workers(0);
        auto job = std::make_shared<PictureJob>();
        job->Svg = Square("#45a8ff", Size);
        job->Width = job->Height = Size;
        job->Packs = stand == Stand::DrawnPacked || stand == Stand::QueuedForLater;
        if (stand != Stand::NotPushed) workers.Push(job, stand == Stand::QueuedForLater || job->Packs);
        if (stand == Stand::DrawnPacked || stand == Stand::Drawn) {
            workers.Wait();
            ASSERT_EQ(job->Runs.empty(), stand == Stand::Drawn);
        }
        workers.LayWhole(job, Padding);
        EXPECT_FALSE(workers.Done(*job));
        workers.WaitFor({job});
        ASSERT_TRUE(workers.Done(*job));
        ASSERT_EQ(job->Whole.size(), size_t(Outer) * Outer * 4);
        EXPECT_TRUE(job->Rgba.empty() && job->Runs.empty()) << "the pixels wait in one copy";
        std::vector<uint8_t> inside, around;
        for (int y = 0; y < Outer; ++y)
            for (int x = 0; x < Outer; ++x) {
                const bool in = x >= Padding && x < Padding + Size && y >= Padding && y < Padding + Size;
                const uint8_t* pixel = &job->Whole[(size_t(y) * Outer + size_t(x)) * 4];
                (in ? inside : around).insert((in ? inside : around).end(), pixel, pixel + 4);
            }
        EXPECT_EQ(inside, drawn);
        EXPECT_TRUE(std::ranges::all_of(around, [](uint8_t byte) { return byte == 0; }));
    }
}

// A large picture warmed with the home screen is laid out for its texture on a worker once a popup asks for it:
// the frames meanwhile wait for nothing, and the texture takes the pixels exactly as an unwarmed one draws them.
TEST(PictureStore, AWarmedLargePictureIsLaidOutForItsTextureOnTheWorkersAndDrawsAsItWouldUnwarmed) {
    const std::string square = Square("#ff5a5f", 64);
    const auto reader = [&square](const std::string&) -> std::optional<std::string> { return square; };
    constexpr glm::vec2 Backdrop{1900, 1900};
    PictureStore unwarmed, warmed;
    unwarmed.SetReader(reader);
    warmed.SetReader(reader);
    warmed.SetWorkers(2);
    warmed.Warm("square.svg", Backdrop);
    warmed.Finish();
    ASSERT_EQ(warmed.Held().Warmed, 1);

    const Region made = warmed.Get("square.svg", Backdrop);
    ASSERT_FALSE(warmed.Pictures().OnPage(made));
    for (int frame = 0; frame < 5000 && warmed.Busy(); ++frame) {
        warmed.TakeFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(warmed.Busy());
    EXPECT_EQ(warmed.Held().Warmed, 0);
    const Region plain = unwarmed.Get("square.svg", Backdrop);
    EXPECT_EQ(made.Texture->Width(), plain.Texture->Width());
    EXPECT_EQ(PixelsOf(made), PixelsOf(plain));
    // Padding and all: the page's transparent border around it.
    EXPECT_EQ(made.Texture->Pixels()[3], 0);
}

namespace {

// The alpha and red of a pixel of straight RGBA pixels width wide.
std::pair<int, int> AlphaAndRed(std::span<const uint8_t> rgba, int width, int x, int y) {
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[at + 3], rgba[at]};
}

} // namespace

// A picture whose root says preserveAspectRatio="none" is stretched over the whole size asked for, as SVG stretches
// it; any other is fitted inside, its aspect kept. A wide picture, red on the left and blue on the right, asked for
// tall: stretched, its top rows are drawn and its halves are still left and right.
TEST(Pictures, APictureThatStretchesFillsTheSizeAskedForWhereOthersKeepTheirShape) {
    struct Case {
        const char* Why;
        std::string Svg;
        bool Stretches;
    };
    constexpr const char* Halves = R"(<rect width="100" height="100" fill="#ff0000"/>
<rect x="100" width="100" height="100" fill="#0000ff"/></svg>)";
    const Case cases[] = {
        {"with a view box",
         std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100" )"
                     R"(preserveAspectRatio="none">)") +
             Halves,
         true},
        {"its size alone, in pixels",
         std::string(R"(<svg preserveAspectRatio="none" width="200px" height="100">)") + Halves, true},
        {"after a prolog and a comment, in single quotes",
         std::string("<?xml version='1.0'?>\n<!-- <svgs> -->\n<svg\n  xmlns='http://www.w3.org/2000/svg' "
                     "width='200' height='100' preserveAspectRatio='none'>") +
             Halves,
         true},
        {"fitted", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)") + Halves, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(engine::render::RasteriseSvg(c.Svg, 100, 200, rgba, error)) << error;
        ASSERT_EQ(rgba.size(), size_t(100 * 200 * 4));
        if (!c.Stretches) {
            EXPECT_EQ(AlphaAndRed(rgba, 100, 20, 5).first, 0) << "fitted, the rows above the picture are empty";
            EXPECT_EQ(AlphaAndRed(rgba, 100, 20, 100), std::make_pair(255, 255));
            continue;
        }
        for (int y : {2, 100, 197}) {
            EXPECT_EQ(AlphaAndRed(rgba, 100, 20, y), std::make_pair(255, 255)) << "row " << y;
            EXPECT_EQ(AlphaAndRed(rgba, 100, 80, y), std::make_pair(255, 0)) << "row " << y;
        }
    }
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_FALSE(engine::render::RasteriseSvg(std::string(R"(<svg preserveAspectRatio="none">)") + Halves, 100, 200,
                                              rgba, error));
    EXPECT_FALSE(error.empty()) << "a picture with no size of its own cannot be stretched";
}

// The store draws a picture stretched when it is asked for by its stretched name: another picture than the fitted
// one of the same size, read from the same file, and asked for again by that name when its region comes back.
TEST(PictureStore, APictureAskedForStretchedIsDrawnOverItsWholeSizeFromItsOwnFile) {
    CountingStore pictures;
    const std::string stretched = PictureStore::Stretched("bar.svg");
    EXPECT_EQ(PictureStore::Stretched(stretched), stretched);
    const Region fitted = pictures.Store.Get("bar.svg", {100, 100});
    const Region filled = pictures.Store.Get(stretched, {100, 100});
    ASSERT_TRUE(fitted && filled);
    EXPECT_NE(filled.UvMin, fitted.UvMin) << "two pictures";
    EXPECT_EQ(pictures.Reads["bar.svg"], 2);
    ASSERT_TRUE(filled.Key);
    EXPECT_EQ(filled.Key->Path, stretched);
    EXPECT_TRUE(pictures.Store.Has(stretched));

    const Region own = pictures.Store.GetOwnTexture(stretched, {100, 100});
    ASSERT_TRUE(own);
    const std::span<const uint8_t> pixels = own.Texture->Pixels();
    ASSERT_EQ(pixels.size(), size_t(100 * 100 * 4));
    for (int y : {1, 50, 98})
        EXPECT_EQ(AlphaAndRed(pixels, 100, 50, y).first, 255) << "row " << y << " of the bar stretched square";
}
