/*
 * Runs the loader scene frame by frame and checks the way from start-up to the main scene: the
 * bar, the wait for remote configuration, the forced update and a missing SDK. A test sets its
 * remote settings first, starts the scene and then runs a number of frames, which at a fixed step
 * stand for an exact time. The fixture notes the bar's values on the way, because the loader is
 * destroyed with its scene and cannot be asked afterwards. Start-up events sent to analytics tell
 * which way the wait ended.
 */
#include <algorithm>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/render/atlas.h"
#include "platform/resource_store.h"
#include "support/first_run.h"

#include "../config/config_test_support.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/game/game_manager.h"
#include "foundation/startup/app_version_checker.h"
#include "foundation/startup/popup_app_update.h"
#include "foundation/startup/start_game_behaviour.h"
#include "foundation/startup/startup_scenes.h"
#include "platform/device.h"
#include "platform/links.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"
#include "telemetry/telemetry_startup.h"
#include "ui/kit/widgets.h"

namespace {

using marlow::StartGameBehaviour;
using testsupport::FakeRemoteConfig;

// A fixed step makes frames a measure of time: 60 are one second, whatever the speed of the
// machine.
constexpr double FrameSeconds = 1.0 / 60;

// Prepares a player past the first run, fresh SDK state and the start-up scenes, but leaves
// starting the loader to each test, so that remote settings can be put in place before it.
class LoaderTest : public testing::Test {
protected:
    LoaderTest() {
        // The SDK in the loader reports ready as soon as its ads and tracking halves have started.
        testsupport::ResetSdkState();
        // Built here and not as a plain member, which would be constructed before the
        // constructor's body and so before the SDK state is reset.
        modules.emplace();
        testsupport::SaveFirstRunWon();
        marlow::RegisterStartupScenes();
        // The loader's screen is drawn with the kit's pictures, as the app reads them.
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        marlow::AppVersionChecker::Forget();
    }
    ~LoaderTest() override { marlow::AppVersionChecker::Forget(); }

    void Start() { ASSERT_TRUE(world.StartFirstScene(marlow::InitSceneName)); }
    // Runs frames, noting each new bar value the loader shows.
    void Run(int frames) {
        // A value is noted only when it differs from the last one, so bar lists changes and not
        // frames. Once the loader is gone nothing is added, and the last entry remains its final
        // value.
        for (int i = 0; i < frames; ++i) {
            world.Frame(FrameSeconds, false);
            if (auto* loader = StartGameBehaviour::Instance();
                loader && (bar.empty() || bar.back() != loader->LoadingProgress()))
                bar.push_back(loader->LoadingProgress());
        }
    }
    std::string Scene() { return world.ActiveScene().Name(); }
    // How often the secondary analytics service was sent the start-up event of that name.
    static int Sent(std::string_view name) {
        return static_cast<int>(std::ranges::count_if(platform::vendors::GameAnalytics::Recent(),
                                                      [&](const auto& event) { return event.Name == name; }));
    }

    testsupport::RemoteScope remoteScope;
    // The SDK's ads and tracking halves, listening for as long as the test runs.
    std::optional<testsupport::FakeModules> modules;
    // Declared after the modules and so destroyed before them, which keeps the SDK halves in place
    // while the scenes go down.
    engine::World world;
    std::vector<float> bar;
};

TEST_F(LoaderTest, TheBarAdvancesAndTheMainSceneOpens) {
    Start();
    // Few enough frames that the loader is still there to be asked for its text.
    Run(3);
    ASSERT_NE(StartGameBehaviour::Instance(), nullptr);
    EXPECT_EQ(StartGameBehaviour::Instance()->LoadingMessage(), "Initializing...");
    Run(20);
    EXPECT_EQ(Scene(), marlow::MainSceneName);
    ASSERT_GE(bar.size(), 5u);
    EXPECT_LE(bar[0], 0.2f); // 0.1 while the SDK and the analytics start, then 0.2
    for (size_t i = 1; i < bar.size(); ++i)
        EXPECT_GT(bar[i], bar[i - 1]);
    EXPECT_GT(bar.back(), 0.9f);
    // Each report of the scene load covers only part of what remains, so the bar comes close to 1
    // without reaching it.
    EXPECT_LT(bar.back(), 1.0f);
    EXPECT_EQ(StartGameBehaviour::Instance(), nullptr) << "the loader went with its scene";
    ASSERT_NE(marlow::GameManager::Instance(), nullptr);
    EXPECT_TRUE(marlow::GameManager::Instance()->IsInitialized());
    // Both versions were recorded on the way.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "AppVersionHistory | Recorded version"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "AppBuildVersionHistory | Recorded build"));
}

TEST_F(LoaderTest, EachSceneLoadReportMovesTheBarPartOfTheRemainingWay) {
    engine::Node& node = world.ActiveScene().CreateNode("Loader");
    // Added to a bare node with no frames run, so only the direct calls below move the bar.
    auto& loader = node.Add<StartGameBehaviour>();
    loader.UpdateLoadingUI(0.5f, "Initializing...");
    loader.ReportSceneLoadProgress(0.5f);
    // Half of the remaining 0.5 is added: 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(loader.LoadingProgress(), 0.75f);
    loader.ReportSceneLoadProgress(0.5f);
    // The same report again takes half of the 0.25 now left, giving 0.875, so repeated reports
    // still move the bar forward.
    EXPECT_FLOAT_EQ(loader.LoadingProgress(), 0.875f);
    EXPECT_EQ(loader.LoadingMessage(), "Loading Scene...");
    loader.UpdateLoadingUI(0.9f, "");
    EXPECT_EQ(loader.LoadingMessage(), "Loading Scene...") << "an empty message keeps the text";
}

TEST_F(LoaderTest, ARequiredUpdateStopsOnThePopupWithTheBarAtATenth) {
    auto remote = FakeRemoteConfig::Install();
    // One above the client's own version, the smallest minimum that forces an update.
    remote->AppUpdate.MinAppVersion = marlow::AppVersionChecker::GetClientVersion() + 1;
    std::vector<std::string> opened;
    platform::Links::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Start();
    // Ten seconds, well past the three given to remote configuration, so the loader is held by the
    // update and not by that wait.
    Run(600);
    EXPECT_EQ(Scene(), marlow::InitSceneName);
    ASSERT_NE(StartGameBehaviour::Instance(), nullptr);
    EXPECT_FLOAT_EQ(StartGameBehaviour::Instance()->LoadingProgress(), 0.1f);
    // The loader's bar and text show where it stopped.
    ASSERT_TRUE(StartGameBehaviour::Instance()->_loadingSlider);
    EXPECT_FLOAT_EQ(StartGameBehaviour::Instance()->_loadingSlider->Value(), 0.1f);
    ASSERT_TRUE(StartGameBehaviour::Instance()->_loadingText);
    EXPECT_EQ(StartGameBehaviour::Instance()->_loadingText->Text(), StartGameBehaviour::InitializingText);
    auto* popup = world.FindFirst<marlow::PopupAppUpdate>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->_btnUpdate);
    popup->_btnUpdate->Press(); // the dialog's one button
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=" + platform::Device::PackageId());
    remote->AppUpdate.AndroidStoreUrl = "https://example.org/marlow";
    // The link was changed while the popup was open, so this shows that it is read at each click
    // and not when the popup is built.
    popup->OnClickUpdate();
    EXPECT_EQ(opened.back(), "https://example.org/marlow");
    // The first opener holds a reference to the local list, so it has to be replaced before the
    // test returns.
    platform::Links::SetOpener([](const std::string&) { return true; });
}

TEST_F(LoaderTest, RemoteConfigurationThatNeverAnswersIsGivenThreeSeconds) {
    auto remote = FakeRemoteConfig::Install();
    // The fetch stays unfinished for the whole test, so only the timeout can end the wait.
    remote->FetchFinished = false;
    Start();
    Run(170); // 2.83 s
    EXPECT_FLOAT_EQ(StartGameBehaviour::Instance()->LoadingProgress(), 0.1f);
    EXPECT_FALSE(StartGameBehaviour::Instance()->RemoteFetchingTimedOut());
    // The three seconds count from the start of the wait, a few frames after the loader's.
    bool timedOut = false;
    // Looks for the timeout frame by frame for at most half a second more. With the 170 frames
    // before, that allows up to 200 frames, or 3.33 s, from the start.
    for (int frame = 0; frame < 30 && !timedOut; ++frame) {
        Run(1);
        ASSERT_NE(StartGameBehaviour::Instance(), nullptr);
        timedOut = StartGameBehaviour::Instance()->RemoteFetchingTimedOut();
    }
    EXPECT_TRUE(timedOut);
    Run(2);
    EXPECT_GT(bar.back(), 0.1f);
    Run(20);
    EXPECT_EQ(Scene(), marlow::MainSceneName);
    // The two events exclude each other: a wait that timed out sends only the timeout event, and
    // an answered one only the other.
    EXPECT_EQ(Sent("loading_remoteconfig_timeout"), 1);
    EXPECT_EQ(Sent("loading_remoteconfig"), 0);
}

TEST_F(LoaderTest, AFetchThatFinishesEarlyEndsTheWait) {
    auto remote = FakeRemoteConfig::Install();
    remote->FetchFinished = false;
    Start();
    Run(30);
    EXPECT_FLOAT_EQ(StartGameBehaviour::Instance()->LoadingProgress(), 0.1f);
    // Answers after half a second. The 30 frames that follow bring the total to one second, too
    // short for the timeout to be what opened the main scene.
    remote->FetchFinished = true;
    Run(30);
    EXPECT_EQ(Scene(), marlow::MainSceneName);
    EXPECT_EQ(Sent("loading_remoteconfig"), 1);
    EXPECT_EQ(Sent("loading_remoteconfig_timeout"), 0);
}

TEST_F(LoaderTest, WithRemoteConfigurationSwitchedOffThereIsNoWait) {
    auto remote = FakeRemoteConfig::Install();
    remote->FetchFinished = false;
    // The switch outweighs the unfinished fetch. 20 frames are a third of a second, so the main
    // scene could not be open by then if the loader had waited for the timeout.
    remote->Enabled = false;
    Start();
    Run(20);
    EXPECT_EQ(Scene(), marlow::MainSceneName);
}

TEST_F(LoaderTest, WithoutTheSdkObjectTheGameStillStartsAndSaysWhatIsMissing) {
    // A loader scene that someone built without the SDK: the analytics it would start never hear from it.
    engine::World::RegisterScene("InitSceneWithoutSdk", [](engine::Scene& scene) {
        marlow::AddTelemetryObjects(scene);
        scene.CreateNode("StartGameBehaviour").Add<StartGameBehaviour>();
    });
    ASSERT_TRUE(world.StartFirstScene("InitSceneWithoutSdk"));
    // Half a second is enough for the loader to log the missing object and go on to the main
    // scene, so the error does not stop the start.
    Run(30);
    EXPECT_TRUE(
        testsupport::LoggedExactly(engine::LogLevel::Error, "[Initialization] KSSDK prefab is missing in InitScene!"));
    EXPECT_EQ(Scene(), marlow::MainSceneName);
}

// An empty template name is answered with a null popup and a logged error, so it needs neither the
// loader nor a started scene.
TEST(PopupAppUpdate, WithoutATemplateNothingIsShown) {
    engine::World world;
    EXPECT_EQ(marlow::PopupAppUpdate::Show(""), nullptr);
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "PopupAppUpdate | prefab is not assigned on StartGameBehaviour"));
}

} // namespace
