// The real game shipped with an ads document that cannot run: the start says why, the game is still played, and a
// rewarded ad asked for is answered "not ready".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "engine/scene/scene.h"
#include "foundation/startup/startup_scenes.h"
#include "platform/data_folder.h"
#include "platform/resource_store.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "support/expect_log.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/trackers/ads_tracker.h"

namespace {

// The shipped resources with one document of the test's own in front of them.
class OneDocumentReplaced {
public:
    // The initialiser list copies the current main store before the body runs, so the destructor
    // can put back exactly what was there. The folder with the test's document is listed ahead of
    // the saved roots, which still supply every other resource.
    OneDocumentReplaced(const std::string& name, const std::string& text) : saved_(platform::ResourceStore::Main()) {
        const auto front = platform::DataFolder::Path() / "replaced";
        std::filesystem::create_directories(front);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can read it through the new store.
        std::ofstream(front / name) << text;
        std::vector<std::filesystem::path> roots{front};
        for (const auto& root : saved_.Roots())
            roots.push_back(root);
        platform::ResourceStore::SetMain(platform::ResourceStore(roots));
        // The reset follows the swap, so a document loaded from now on comes from the new roots.
        KestrelSDK::Config::KSAdsConfigController::ResetForTests();
    }
    // Runs on an early ASSERT return as well, so a failing test does not leave its document in
    // front for later ones. The store goes back first, then the controller is reset against it.
    ~OneDocumentReplaced() {
        platform::ResourceStore::SetMain(saved_);
        KestrelSDK::Config::KSAdsConfigController::ResetForTests();
    }

private:
    platform::ResourceStore saved_;
};

} // namespace

TEST(BlockingAdsDocument, IsLoggedTheGameStartsAndARewardedAdIsNotReady) {
    // Must be read before the replacement is installed. A missing document becomes empty text and
    // is caught by the ASSERT on the search below.
    std::string shipped = platform::ResourceStore::Main().ReadText("ks_ads_config", {".json"}).value_or("");
    const auto version = shipped.find("\"configVersion\": 2");
    ASSERT_NE(version, std::string::npos);
    // 18 is the length of the matched text, quotes, colon, space and digit included, so the rest
    // of the shipped document stays as it is.
    shipped.replace(version, 18, "\"configVersion\": 1");
    // Declared before the app, so it is destroyed after it and the replacement stays in place for
    // the app's whole life.
    OneDocumentReplaced replaced("ks_ads_config.json", shipped);

    marlow::App app({.SurfaceSize = glm::ivec2(270, 480)});
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    int frames = 0;
    // At most 1800 frames, or 30 simulated seconds; the loop ends early once the main scene is
    // active.
    for (; frames < 30 * 60 && app.World().ActiveScene().Name() != marlow::MainSceneName; ++frames)
        app.Frame(1.0 / 60, false);
    EXPECT_EQ(app.World().ActiveScene().Name(), marlow::MainSceneName);
    EXPECT_LT(frames, 5 * 60) << "the loader does not wait for ads that cannot start";
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[KSSDK][Config] ks_ads_config.json:\n  [Blocking] "
                                                             "configVersion"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Ads sẽ KHÔNG init"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[Ads] ks_ads_config.json có lỗi chặn — ads KHÔNG init."));

    // Ten more simulated seconds give ads time to load if they were going to, so the readiness
    // check below is not merely too early.
    for (int i = 0; i < 10 * 60; ++i)
        app.Frame(1.0 / 60, false);
    marlow::MAXManager* ads = marlow::MAXManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsRewardedReady());
    int watched = 0, failed = 0, notReady = 0;
    ads->ShowRewardedVideo([&] { ++watched; }, [&] { ++failed; }, [&] { ++notReady; }, marlow::AdsTracker::EnergyRefill,
                           nullptr);
    // One more simulated second lets a delayed callback arrive. An exact count of one catches both
    // a lost answer and a repeated one.
    for (int i = 0; i < 60; ++i)
        app.Frame(1.0 / 60, false);
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(watched + failed, 0);
    app.Stop();
}
