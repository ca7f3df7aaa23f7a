// How a script's target finds its place among what is shown.
#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "playtest/autoplay_coverage.h"
#include "playtest/screen.h"
#include "support/live_heap.h"

using namespace playtest;

namespace {

const DesignSpace Space = DesignSpace::For({1080, 1920});

std::vector<ScreenItem> HomeScreen() {
    return {
        {.Path = "Canvas/Home/Title", .Text = "Play again later", .Box = {{100, 1500}, {980, 1600}}},
        {.Path = "Canvas/Home/PlayButton/Label", .Text = "Play", .Box = {{400, 300}, {680, 400}}},
        {.Path = "Canvas/Home/PlayButton", .Box = {{380, 280}, {700, 420}}, .Tappable = true},
        {.Path = "Canvas/MyHome/PlayButton", .Text = "Play", .Box = {{0, 0}, {100, 100}}, .Tappable = true},
    };
}

Resolution Found(const Target& target, const std::vector<ScreenItem>& items) {
    std::string why;
    auto found = Resolve(target, items, nullptr, Space, why);
    EXPECT_TRUE(found) << target.Describe() << ": " << why;
    return found.value_or(Resolution{});
}

std::string Missing(const Target& target, const std::vector<ScreenItem>& items) {
    std::string why;
    EXPECT_FALSE(Resolve(target, items, nullptr, Space, why)) << target.Describe();
    return why;
}

struct Plain : engine::Component {};

} // namespace

// The bench plays through these scans every few frames and measures the heap the game holds: a node keeps what it
// learns about each type it is asked for, so a scan by the game's own lookups would leave that on every node shown.
TEST(PlaytestScans, LookingAtTheScreenLeavesNothingOnTheNodesItLooksAt) {
    {
        engine::World warm; // the scans' own first-use state
        ScanScreen(warm, Space);
        AutoplayCoverage().Look(warm);
    }
    engine::World world;
    constexpr int Nodes = 2000;
    engine::Node& screen = world.ActiveScene().CreateNode("Screen");
    for (int i = 0; i < Nodes; ++i)
        screen.AddChild("Piece").Add<Plain>();
    const size_t before = testsupport::LiveHeapBytes();
    {
        const std::vector<ScreenItem> items = ScanScreen(world, Space);
        EXPECT_TRUE(items.empty());
        AutoplayCoverage coverage;
        coverage.Look(world);
    }
    EXPECT_LT(testsupport::LiveHeapBytes() - before, size_t(Nodes) * 16);
}

TEST(PlaytestTargets, TextMatchesWholeFirstAndPrefersALiveControl) {
    const auto items = HomeScreen();
    // Two items read "Play": the live control wins over the plain label.
    Resolution play = Found({.Type = Target::Kind::Text, .Value = "Play"}, items);
    EXPECT_EQ(play.Path, "Canvas/MyHome/PlayButton");
    EXPECT_TRUE(play.Tappable);
    EXPECT_EQ(play.Point, glm::vec2(50, 50));
    // Part of a text matches when nothing matches whole.
    EXPECT_EQ(Found({.Type = Target::Kind::Text, .Value = "again"}, items).Path, "Canvas/Home/Title");
    EXPECT_EQ(Missing({.Type = Target::Kind::Text, .Value = "play"}, items), "no text \"play\" on screen");
}

TEST(PlaytestTargets, NodePathsMatchWholeTrailingSegments) {
    const auto items = HomeScreen();
    EXPECT_EQ(Found({.Type = Target::Kind::Node, .Value = "Home/PlayButton"}, items).Point, glm::vec2(540, 350));
    EXPECT_EQ(Found({.Type = Target::Kind::Node, .Value = "Canvas/Home/PlayButton/Label"}, items).Path,
              "Canvas/Home/PlayButton/Label");
    // "Home/PlayButton" must not match "MyHome/PlayButton" by its letters alone.
    EXPECT_EQ(Found({.Type = Target::Kind::Node, .Value = "MyHome/PlayButton"}, items).Path,
              "Canvas/MyHome/PlayButton");
    EXPECT_EQ(Missing({.Type = Target::Kind::Node, .Value = "ome/PlayButton"}, items),
              "no node ome/PlayButton on screen");
}

TEST(PlaytestTargets, PointsStayWithinTheScreenAndNameWhatIsUnderThem) {
    const auto items = HomeScreen();
    Resolution point = Found({.Type = Target::Kind::Point, .Point = {540, 290}}, items);
    EXPECT_EQ(point.Point, glm::vec2(540, 290));
    EXPECT_EQ(point.Path, "Canvas/Home/PlayButton");
    EXPECT_TRUE(point.Tappable);
    EXPECT_EQ(Found({.Type = Target::Kind::Point, .Point = {540, 1000}}, items).Path, "");
    EXPECT_NE(Missing({.Type = Target::Kind::Point, .Point = {1100, 10}}, items).find("outside the screen"),
              std::string::npos);
}

TEST(PlaytestTargets, DesignUnitsScaleToTheSurface) {
    const DesignSpace half = DesignSpace::For({540, 960});
    EXPECT_FLOAT_EQ(half.Scale, 0.5f);
    EXPECT_EQ(half.ToPixels({1080, 1920}), glm::vec2(540, 960));
    EXPECT_EQ(half.ToDesign({270, 480}), glm::vec2(540, 960));
    EXPECT_EQ(half.Bounds().Max, glm::vec2(1080, 1920));
}
