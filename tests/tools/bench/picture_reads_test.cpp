// The bench's count of the picture store's reads: each read once, under what it was for, so that its line of
// pictures made at new sizes counts new sizes alone and the other reads stand apart by reason.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/picture_reads.h"
#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "support/picture_places.h"

using bench::PictureReads;
using engine::render::PictureStore;
using engine::render::Region;
using Kind = PictureReads::Kind;
using testsupport::FramesShowingNothing;

namespace {

constexpr const char* Bar = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
<rect x="0" y="0" width="200" height="100" fill="#ffc533"/></svg>)";

// A frame's UI showing the picture in one small quad.
engine::render::Pass Showing(const Region& picture) {
    engine::render::Pass ui(engine::render::PassKind::Ui);
    ui.Add(engine::render::Quad::Rect({0, 0}, {10, 10}, 0, picture), picture.Texture);
    return ui;
}

} // namespace

TEST(PictureReads, EachReadOfAPicturesFileCountsOnceUnderWhatItWasFor) {
    PictureStore store;
    store.SetReader([](const std::string&) -> std::optional<std::string> { return std::string(Bar); });
    store.SetWorkers(1);
    // Four pictures of a quarter page each fill the first page; one stays on a screen, the others nothing holds.
    // Made before the bench listens, and counted as made.
    Region shown = store.Get("p0.svg", {1020, 1020});
    for (int i = 1; i < 4; ++i)
        store.Get(fmt::format("p{}.svg", i), {1020, 1020});
    store.Finish();
    PictureReads reads;
    reads.Listen(store);

    // The first run: a new size drawn ahead of need and then asked for, read once; one held asked for again, not
    // read at all.
    store.Warm("warm.svg", {64, 64});
    store.Get("warm.svg", {64, 64});
    store.Get("p0.svg", {1020, 1020});
    store.Finish();
    EXPECT_EQ(reads.Total(Kind::NewSize), 1);
    EXPECT_EQ(reads.Of(Kind::NewSize, "warm.svg"), 1);
    EXPECT_EQ(reads.Total(Kind::SizeAgain), 0);

    // The later runs: a look that a file is there is no picture made.
    reads.Restart();
    EXPECT_TRUE(store.Has("icons/star.svg"));
    // The screen is hidden: it lends its place, and new pictures take every place nothing holds.
    engine::Clock::Main().BeginFrame(0.25);
    PictureStore::Lend(shown);
    ASSERT_TRUE(shown.Lent());
    std::vector<Region> others;
    for (int i = 0; i < 4; ++i)
        others.push_back(store.Get(fmt::format("q{}.svg", i), {1020, 1020}));
    // A size made in the first run, its place gone since, asked for again; and the hidden screen shown again.
    store.Get("p1.svg", {1020, 1020});
    PictureStore::Reclaim(shown);
    EXPECT_FALSE(shown.Lent());

    // An effect of its own, shown and then let go, drawn anew for the frame that shows it again.
    const Region glow = store.GetOwnTexture("glow.svg", {600, 600});
    store.Finish();
    const engine::render::Pass ui = Showing(glow);
    const engine::render::Pass* frame[] = {&ui};
    store.FinishDrawn(frame);
    glow.Texture->UploadedPixels();
    FramesShowingNothing(store);
    ASSERT_FALSE(store.TakeForgotten().empty());
    store.FinishDrawn(frame);

    EXPECT_EQ(reads.Total(Kind::Look), 1);
    EXPECT_EQ(reads.Of(Kind::Look, "icons/star.svg"), 1);
    EXPECT_EQ(reads.Total(Kind::NewSize), 5) << "q0-q3 and the glow";
    EXPECT_EQ(reads.Of(Kind::NewSize, "glow.svg"), 1);
    EXPECT_EQ(reads.Total(Kind::SizeAgain), 1);
    EXPECT_EQ(reads.Of(Kind::SizeAgain, "p1.svg"), 1);
    EXPECT_EQ(reads.Total(Kind::Reclaimed), 1);
    EXPECT_EQ(reads.Of(Kind::Reclaimed, "p0.svg"), 1);
    EXPECT_EQ(reads.Total(Kind::Redrawn), 1);
    EXPECT_EQ(reads.Of(Kind::Redrawn, "glow.svg"), 1);
    // Each kind on a line of its own.
    const std::string printed = reads.Describe("in the later runs");
    EXPECT_NE(printed.find("in the later runs, pictures made at sizes not made before: 5 reads of 5 pictures ("),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("read only to see that the file is there: 1 read of 1 picture (icons/star.svg x1)"),
              std::string::npos)
        << printed;

    // Gone with the bench's count, the store reads on untold.
    {
        PictureReads brief;
        brief.Listen(store);
    }
    EXPECT_FALSE(store.Reading);
}
