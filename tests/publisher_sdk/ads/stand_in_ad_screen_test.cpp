// The placeholder ad covers the screen, counts down on real time (also with the game frozen), grants a rewarded
// ad's reward when the countdown ends and closes on its button; skipping a rewarded ad forfeits the reward.
#include <gtest/gtest.h>

#include "platform/vendors/native_ads/stand_in_native_ads.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "platform/data_folder.h"
#include "platform/network.h"
#include "platform/resource_store.h"
#include "platform/vendors/ads/stand_in_ad_network.h"
#include "platform/window.h"
#include "publisher_sdk/ads/view/stand_in_ad_screen.h"
#include "ui/kit/kit.h"

using marlow::StandInAdScreen;
using platform::ads::AdInfo;
using platform::ads::AdKind;
using platform::ads::StandInAdNetwork;

namespace {

class AdScreen : public testing::Test {
protected:
    // The order matters: the presenters are installed and the listeners added before Initialize
    // and Load, so no event of the ad can pass unheard. The two waits run frames in which the
    // network can finish each step before the next one relies on it.
    AdScreen() {
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        engine::World::RegisterScene("AdScreenTest", [](engine::Scene&) {});
        world.LoadScene("AdScreenTest");
        ui.Attach(world, nullptr);
        // A fixed reachability keeps the result independent of the network of the machine that
        // runs the test.
        platform::Network::Pretend(platform::Reachability::LocalArea);
        StandInAdScreen::Install();
        auto& events = network.Events(AdKind::Rewarded);
        // Each listener appends one word, so a test compares the whole sequence and catches a
        // wrong order or a repeated event as well as a lost one.
        events.ReceivedReward.Add([this](std::string, std::string, int, AdInfo) { heard.push_back("reward"); });
        events.Hidden.Add([this](std::string, AdInfo) { heard.push_back("hidden"); });
        events.Clicked.Add([this](std::string, AdInfo) { heard.push_back("clicked"); });
        network.Initialize();
        Wait(0.5);
        network.Load(AdKind::Rewarded, "unit");
        Wait(1);
    }
    // The presenters and the pretended reachability are process-wide, so they are put back here;
    // otherwise the next test would inherit them. This body runs before the members are destroyed.
    ~AdScreen() override {
        StandInAdNetwork::SetPresenter(nullptr);
        platform::ads::AdViews::SetPresenter(nullptr);
        platform::native_ads::StandInNativeAds::SetPresenter(nullptr);
        platform::Network::Pretend(std::nullopt);
    }

    void Wait(double seconds) {
        // Steps of a tenth of a second. Adding 0.5 before the cut to int rounds to the nearest
        // count, so a product just under a whole number loses no frame: Wait(0.2) gives int(2.5),
        // two frames.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i)
            world.Frame(0.1, false);
    }
    // Shows the loaded ad and runs one short frame before looking for its screen. The result is
    // null when no screen came up, so callers assert on it first.
    StandInAdScreen* Open() {
        network.Show(AdKind::Rewarded, "unit");
        world.Frame(0.016, false);
        return world.FindFirst<StandInAdScreen>();
    }

    // Declared before the UI that is attached to it, so it is built first and destroyed last.
    engine::World world;
    engine::ui::UiSystem ui;
    StandInAdNetwork network;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

} // namespace

TEST_F(AdScreen, ItCountsDownOnRealTimeThenGrantsTheRewardAndClosesOnItsButton) {
    world.GetClock().SetTimeScale(0); // the game is frozen behind the ad
    StandInAdScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(&screen->GetNode().GetScene(), &world.PersistentScene());
    EXPECT_EQ(screen->GetNode().Get<engine::ui::Canvas>()->SortOrder(), StandInAdScreen::SortOrder);
    screen->TapAd();
    Wait(2);
    // The tap is reported at once as a click, and two seconds in there is no reward yet.
    EXPECT_EQ(heard, Heard{"clicked"});
    EXPECT_FALSE(screen->CountdownOver());
    // A little over two seconds have passed but only 1.5 are demanded, which leaves room for frame
    // steps.
    EXPECT_LT(screen->SecondsLeft(), network.Script().CountdownSeconds - 1.5f);
    // A full countdown on top of the two seconds already spent surely passes its end.
    Wait(network.Script().CountdownSeconds);
    EXPECT_TRUE(screen->CountdownOver());
    EXPECT_EQ(heard, (Heard{"clicked", "reward"}));
    EXPECT_TRUE(network.Showing()); // open until the player closes it
    screen->CloseAd();
    // Two frames let the close be reported and the screen leave the world; the pointer is not used
    // after this.
    Wait(0.2);
    EXPECT_EQ(heard, (Heard{"clicked", "reward", "hidden"}));
    EXPECT_EQ(world.FindFirst<StandInAdScreen>(), nullptr);
}

TEST_F(AdScreen, SkippingARewardedAdClosesItWithoutTheReward) {
    StandInAdScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Wait(1);
    screen->Skip();
    // Waits past the whole countdown, so a reward still granted after the skip would show up in
    // the list.
    Wait(network.Script().CountdownSeconds + 1);
    EXPECT_EQ(heard, Heard{"hidden"});
}

// Writes the placeholder as the player sees it, when MARLOW_SHOT_DIR names a folder.
TEST_F(AdScreen, ScreenshotOfThePlaceholder) {
    const char* folder = std::getenv("MARLOW_SHOT_DIR");
    if (!folder) GTEST_SKIP() << "set MARLOW_SHOT_DIR to write the screenshot";
    std::string error;
    auto window = platform::Window::Open({.FixedSize = glm::ivec2(540, 960)}, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->EnsureContext(error)) << error;
    engine::ui::Screen::SetSize(window->DrawableSize());
    // Pictures are scaled by the ratio of real to design height: a drawable twice as tall as the
    // design gives 2.
    engine::render::PictureStore::Main().SetScale(float(window->DrawableSize().y) / marlow::kit::DesignSize.y);
    engine::render::SceneRenderer renderer(*window);
    renderer.Attach(world);
    // The English words of the texts (the keys have no commas in their English column).
    std::map<std::string, std::string, std::less<>> english;
    std::istringstream table(platform::ResourceStore::Main().ReadText("Localization/Localization.csv").value_or(""));
    // Takes the second column. For "ok,Fine,Bon" the commas are at 2 and 7, so 7 - 2 - 1 = 4
    // characters give "Fine". Without a second comma the length becomes huge and substr takes the
    // rest of the line.
    for (std::string line; std::getline(table, line);)
        if (auto comma = line.find(','); comma != std::string::npos)
            english[line.substr(0, comma)] = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
    marlow::kit::SetTextLookup([&](std::string_view key) {
        auto it = english.find(key);
        // A key missing from the table is drawn as the key itself.
        return it != english.end() ? it->second : std::string(key);
    });
    StandInAdScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Wait(2);
    ASSERT_TRUE(renderer.Screenshot(std::string(folder) + "/ad_countdown.png", error)) << error;
    Wait(network.Script().CountdownSeconds);
    ASSERT_TRUE(renderer.Screenshot(std::string(folder) + "/ad_rewarded.png", error)) << error;
    marlow::kit::SetTextLookup(nullptr);
}
