// The app shell: the placeholder title, the window's events reaching the world, quitting, a bad data folder and a
// second start in the same process.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app.h"
#include "engine/anim/rig.h"
#include "engine/input/input.h"
#include "engine/render/atlas.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "foundation/startup/startup_scenes.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "support/expect_log.h"
#include "support/live_heap.h"

namespace {

marlow::AppConfig Offscreen() { return {.SurfaceSize = glm::ivec2(270, 480)}; }

// Frames of a sixtieth of a second until the rewarded ad is loaded, at most the given game seconds.
bool RewardedLoadsWithin(marlow::App& app, double seconds) {
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
        app.Frame(1.0 / 60, false);
        if (KestrelSDK::Public::KSSDK::Instance() && KestrelSDK::Public::KSSDK::IsRewardedReady()) return true;
    }
    return false;
}

} // namespace

TEST(App, StartsInTheLoaderWhichOpensTheMainScene) {
    marlow::App app(Offscreen());
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(app.World().ActiveScene().Name(), marlow::InitSceneName);
    for (int frame = 0; frame < 1500 && app.World().ActiveScene().Name() != marlow::MainSceneName; ++frame)
        app.Frame(1.0 / 60, false);
    EXPECT_EQ(app.World().ActiveScene().Name(), marlow::MainSceneName);
    EXPECT_EQ(app.DrawableSize(), glm::ivec2(270, 480));
    // Pictures are rasterised for this surface, and the UI and the input measure it.
    EXPECT_FLOAT_EQ(engine::render::PictureStore::Main().Scale(), 0.25f);
    EXPECT_EQ(engine::ui::Screen::Size(), glm::ivec2(270, 480));
    EXPECT_EQ(app.Input().FramebufferSize(), glm::ivec2(270, 480));
    // Rigs and their pictures are read from the game's resources.
    EXPECT_NE(engine::RigLibrary::Main().Get("rigs/squad.json"), nullptr);
}

TEST(App, WindowEventsPauseFocusAndQuitTheWorld) {
    using Kind = platform::AppEventKind;
    marlow::App app(Offscreen());
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    engine::World& world = app.World();
    int quits = 0;
    world.OnQuit.Add([&] { ++quits; });

    const int returns = platform::Device::FreePagesReturns();
    app.HandleEvent({.Kind = Kind::Background});
    EXPECT_TRUE(world.Paused());
    EXPECT_EQ(platform::Device::FreePagesReturns(), returns + 1) << "the heap's empty pages go back in the background";
    ASSERT_GT(engine::render::PictureStore::Main().Workers(), 0);
    EXPECT_EQ(engine::render::PictureStore::Main().WorkersRunning(), 0) << "and the idle picture threads end first";
    app.HandleEvent({.Kind = Kind::Foreground});
    EXPECT_FALSE(world.Paused());
    app.HandleEvent({.Kind = Kind::FocusLost});
    EXPECT_FALSE(world.Focused());
    app.HandleEvent({.Kind = Kind::FocusGained});
    EXPECT_TRUE(world.Focused());

    app.HandleEvent({.Kind = Kind::Quit});
    EXPECT_TRUE(world.QuitRequested());
    // The loop ends at once on a quit request, and the quit handlers run once.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(app.Started());
    app.Stop();
    EXPECT_EQ(quits, 1);
}

// A game in the background draws no frame, so the room that its busiest frame took for its quads (the frame's lists
// and the driver's vertex buffer) goes when it is sent there, with the heap's empty pages; the frames after its
// return make what they draw.
TEST(App, GoingToTheBackgroundLetsTheBusiestFramesRoomGo) {
    using Kind = platform::AppEventKind;
    marlow::App app(Offscreen());
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    engine::Node& screen = app.World().ActiveScene().CreateNode("Crowd");
    screen.Add<engine::ui::Canvas>();
    constexpr int Crowd = 4000;
    for (int i = 0; i < Crowd; ++i)
        screen.AddChild("Square").Add<engine::ui::Image>().Color = {1, 0.5f, 0.25f, 1};
    app.Frame(1.0 / 60, true);
    app.Frame(1.0 / 60, true);
    ASSERT_GE(app.Renderer().Stats().Quads, Crowd);
    // The calm screen after it keeps the crowd's room.
    screen.SetActive(false);
    for (int frame = 0; frame < 3; ++frame)
        app.Frame(1.0 / 60, true);
    const size_t kept = testsupport::LiveHeapBytes();
    app.HandleEvent({.Kind = Kind::Background});
    // At once, with no frame: at least the crowd's vertices, in the batcher and in the driver's buffer.
    const double freed = double(kept) - double(testsupport::LiveHeapBytes());
    EXPECT_GE(freed, 2.0 * Crowd * 4 * sizeof(engine::render::QuadVertex)) << freed / 1024 << " KB given back";
    app.HandleEvent({.Kind = Kind::Foreground});
    screen.SetActive(true);
    app.Frame(1.0 / 60, true);
    EXPECT_GE(app.Renderer().Stats().Quads, Crowd) << "the crowd draws again after the return";
}

TEST(App, UsesTheDataFolderItIsGiven) {
    const auto folder = platform::DataFolder::Path() / "elsewhere";
    marlow::App app({.DataDir = folder, .SurfaceSize = glm::ivec2(270, 480)});
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(platform::DataFolder::Path(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(App, ADataFolderThatCannotBeMadeStopsTheStart) {
    const auto file = platform::DataFolder::Path() / "a-file";
    { std::ofstream(file) << "x"; }
    marlow::App app({.DataDir = file / "save", .SurfaceSize = glm::ivec2(270, 480)});
    std::string error;
    EXPECT_FALSE(app.Start(error));
    EXPECT_EQ(error.find("cannot use the data folder"), 0u) << error;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Cannot make the data folder"));
}

TEST(App, AGameStartedAgainInTheSameProcessStillLoadsItsRewardedAd) {
    std::string error;
    {
        marlow::App first(Offscreen());
        ASSERT_TRUE(first.Start(error)) << error;
        ASSERT_TRUE(RewardedLoadsWithin(first, 15));
        first.Stop(false);
    }
    marlow::App second(Offscreen());
    ASSERT_TRUE(second.Start(error)) << error;
    EXPECT_TRUE(RewardedLoadsWithin(second, 15)) << "the ad network of the first start reported its start only once";
}
