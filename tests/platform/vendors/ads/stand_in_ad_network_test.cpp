// The offline ad network answers on a later frame, never inside a call; its script decides silence, fill, display
// and the country; a rewarded ad grants its reward before it closes, and only when watched to the end.
#include <gtest/gtest.h>

#include "engine/core/log.h"

#include <fstream>

#include "engine/scene/scene.h"
#include "platform/data_folder.h"
#include "platform/network.h"
#include "platform/vendors/ads/stand_in_ad_network.h"

using platform::ads::AdError;
using platform::ads::AdInfo;
using platform::ads::AdKind;
using platform::ads::HeadlessViewer;
using platform::ads::StandInAdNetwork;
namespace code = platform::ads::error_code;

namespace {

class StandIn : public testing::Test {
protected:
    StandIn() {
        engine::World::RegisterScene("StandInTest", [](engine::Scene&) {});
        world.LoadScene("StandInTest");
        // The presenter belongs to the class and not to one network, so one set earlier in the
        // process would still be there.
        StandInAdNetwork::SetPresenter(nullptr);
        // Loads fail while the device is offline, so a reachable network is pinned here instead of
        // relying on the machine that runs the tests. The destructor ends the pretence.
        platform::Network::Pretend(platform::Reachability::LocalArea);
        auto& rewarded = network.Events(AdKind::Rewarded);
        rewarded.Loaded.Add([this](std::string unit, AdInfo) { heard.push_back("loaded " + unit); });
        rewarded.LoadFailed.Add(
            [this](std::string, AdError e) { heard.push_back("failed " + std::to_string(e.Code)); });
        rewarded.Displayed.Add([this](std::string, AdInfo) { heard.push_back("displayed"); });
        // Whether the ad info carries revenue becomes part of the string, so a "paid" in an
        // expected list also checks that the amount is above zero.
        rewarded.RevenuePaid.Add(
            [this](std::string, AdInfo info) { heard.push_back(info.Revenue > 0 ? "paid" : "free"); });
        rewarded.ReceivedReward.Add([this](std::string, std::string, int, AdInfo) { heard.push_back("reward"); });
        rewarded.Hidden.Add([this](std::string, AdInfo) { heard.push_back("hidden"); });
        rewarded.DisplayFailed.Add(
            [this](std::string, AdError e, AdInfo) { heard.push_back("display failed " + std::to_string(e.Code)); });
        network.OnInitialized.Add(
            [this](platform::ads::SdkConfiguration c) { heard.push_back("started " + c.CountryCode); });
    }
    ~StandIn() override { platform::Network::Pretend(std::nullopt); }
    // Runs whole frames of a tenth of a second. Adding 0.5 before the cut to int rounds to the
    // nearest frame: 0.3 s gives 3.5, hence 3 frames.
    void Wait(double seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i)
            world.Frame(0.1, false);
    }
    void LoadAndShow() {
        network.Initialize();
        Wait(0.5);
        network.Load(AdKind::Rewarded, "unit");
        Wait(1);
        // The start and load events are dropped, so a test that calls this reads only what Show
        // causes.
        heard.clear();
        network.Show(AdKind::Rewarded, "unit");
    }

    // Members are destroyed in reverse order, so the world outlives the network that answers on
    // its frames.
    engine::World world;
    StandInAdNetwork network;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

} // namespace

TEST_F(StandIn, ItStartsOnALaterFrameWithTheScriptedCountryAndASilentOneNeverAnswers) {
    network.Script().Country = "br";
    // Even with no start delay the answer must wait for a frame, which is why heard is still empty
    // right after Initialize.
    network.Script().StartSeconds = 0;
    network.Initialize();
    EXPECT_TRUE(heard.empty());
    world.Frame(0.016, false);
    EXPECT_EQ(heard, Heard{"started br"});
    network.Initialize();
    Wait(1);
    EXPECT_EQ(heard, Heard{"started br"}); // once

    // A second network has a script of its own, so its silence leaves the fixture's network as it
    // was.
    StandInAdNetwork silent;
    silent.Script().Silent = true;
    bool started = false;
    silent.OnInitialized.Add([&](platform::ads::SdkConfiguration) { started = true; });
    silent.Initialize();
    silent.Load(AdKind::Rewarded, "unit");
    Wait(30);
    EXPECT_FALSE(started);
    EXPECT_FALSE(silent.IsReady(AdKind::Rewarded, "unit"));
}

TEST_F(StandIn, ALoadAnswersAfterItsDelayAsTheScriptSays) {
    struct Case {
        const char* Name;
        bool NoFill;
        bool Offline;
        std::string Unit;
        std::string Answer;
    };
    for (const Case& c :
         {Case{"fills", false, false, "unit", "loaded unit"}, Case{"no fill", true, false, "unit", "failed 204"},
          Case{"offline", false, true, "unit", "failed -1009"}, Case{"no unit", false, false, "", "failed -5603"}}) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own network, so a unit filled in one case cannot look ready in the
        // next.
        StandInAdNetwork fresh;
        fresh.Script().NoFill = c.NoFill;
        fresh.Script().Offline = c.Offline;
        std::string answer;
        fresh.Events(AdKind::Rewarded).Loaded.Add([&](std::string u, AdInfo) { answer = "loaded " + u; });
        fresh.Events(AdKind::Rewarded).LoadFailed.Add([&](std::string, AdError e) {
            answer = "failed " + std::to_string(e.Code);
        });
        fresh.Initialize();
        fresh.Load(AdKind::Rewarded, c.Unit);
        // The two waits bracket the delay: nothing may be heard after 0.3 s, and the answer must
        // be there by 0.8 s.
        Wait(0.3);
        EXPECT_EQ(answer, "");
        Wait(0.5);
        EXPECT_EQ(answer, c.Answer);
        EXPECT_EQ(fresh.IsReady(AdKind::Rewarded, c.Unit), c.Answer == "loaded unit");
        // Its debugger lists the units it has filled.
        fresh.ShowMediationDebugger();
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, c.Answer == "loaded unit"
                                                                      ? "  REWARDED unit: filled"
                                                                      : "  no ad unit filled so far"));
    }
}

TEST_F(StandIn, ARewardedAdWatchedToTheEndRewardsBeforeItClosesAndOneClosedEarlyDoesNot) {
    LoadAndShow();
    EXPECT_TRUE(heard.empty());                              // not inside the call
    EXPECT_FALSE(network.IsReady(AdKind::Rewarded, "unit")); // shown once
    world.Frame(0.016, false);
    EXPECT_EQ(heard, (Heard{"displayed", "paid"}));
    // The wait is taken from the script's own countdown, with three more frames for the reward and
    // the close to arrive.
    Wait(network.Script().CountdownSeconds + 0.3);
    EXPECT_EQ(heard, (Heard{"displayed", "paid", "reward", "hidden"}));

    network.Script().Viewer = HeadlessViewer::CloseEarly;
    // The first show used up the fill, so the unit has to be loaded again before it can be shown a
    // second time.
    network.Load(AdKind::Rewarded, "unit");
    Wait(1);
    heard.clear();
    network.Show(AdKind::Rewarded, "unit");
    Wait(2);
    EXPECT_EQ(heard, (Heard{"displayed", "paid", "hidden"}));
}

TEST_F(StandIn, AShowThatCannotDisplayFailsOnALaterFrame) {
    network.Script().FailDisplay = true;
    LoadAndShow();
    world.Frame(0.016, false);
    EXPECT_EQ(heard, Heard{"display failed -4205"});
    heard.clear();
    // FailDisplay is still on, so the -24 in place of -4205 shows that a unit without a fill is
    // reported ahead of the scripted display failure.
    network.Show(AdKind::Rewarded, "never-loaded");
    world.Frame(0.016, false);
    EXPECT_EQ(heard, Heard{"display failed -24"});
}

TEST_F(StandIn, TheGamesNetworkTakesItsScriptFromTheDataFolderAndFailsLoadsWhileTheDeviceIsOffline) {
    // Read before the file is written, so this checks the default.
    EXPECT_FALSE(StandInAdNetwork::ScriptFromDataFolder().NoFill);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the script is read back.
    std::ofstream(platform::DataFolder::Path() / StandInAdNetwork::ScriptFile)
        << R"({ "noFill": true, "country": "de", "viewer": "CloseEarly", "countdownSeconds": 2 })";
    const auto script = StandInAdNetwork::ScriptFromDataFolder();
    EXPECT_TRUE(script.NoFill);
    EXPECT_EQ(script.Country, "de");
    EXPECT_EQ(script.Viewer, HeadlessViewer::CloseEarly);
    EXPECT_EQ(script.CountdownSeconds, 2);
    // A field that the file leaves out keeps its default.
    EXPECT_FALSE(script.Silent);

    // The network's own script is not set to Offline here; the state of the device alone makes the
    // load fail, with the same code.
    platform::Network::Pretend(platform::Reachability::None);
    network.Initialize();
    network.Load(AdKind::Rewarded, "unit");
    Wait(1);
    platform::Network::Pretend(std::nullopt);
    EXPECT_EQ(heard.back(), "failed -1009");
}
