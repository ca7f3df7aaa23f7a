// The ads as the game starts them: in the loader, after the SDK's consent step, on the offline network. A network
// that answers readies the ads in well under a second; a silent one is given up on after ten seconds, so the start
// never waits for ads longer than that.
#include <gtest/gtest.h>

#include "engine/render/atlas.h"
#include "platform/resource_store.h"
#include "support/first_run.h"

#include "foundation/startup/startup_scenes.h"
#include "platform/vendors/ads/stand_in_ad_network.h"
#include "platform/vendors/ads/stand_in_mobile_ads.h"
#include "publisher_sdk/core/sdk_test_support.h"

namespace {

using namespace testsupport;

class AdsInTheLoader : public testing::Test {
protected:
    AdsInTheLoader() {
        ResetSdkState();
        network = std::make_shared<platform::ads::StandInAdNetwork>();
        platform::ads::AdNetwork::Install(network);
        mobile = std::make_shared<platform::ads::mobile::StandInMobileAds>();
        platform::ads::mobile::MobileAds::Install(mobile);
        testsupport::SaveFirstRunWon();
        marlow::RegisterStartupScenes();
        // The loader's screen is drawn with the kit's pictures, as the app reads them.
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        // Tracking reports its half at once; the ads report theirs.
        KSEvent::Tracking::OnInitTracking.Add([](bool, bool) { KSInitStateMachine::SetReady(KSInitState::Analystic); });
    }
    ~AdsInTheLoader() override {
        world.reset();
        platform::ads::AdNetwork::Install(nullptr);
        platform::ads::mobile::MobileAds::Install(nullptr);
    }
    // Real seconds until the main scene opened, or -1.
    double RunUntilMainScene(double limit) {
        world.emplace();
        EXPECT_TRUE(world->StartFirstScene(marlow::InitSceneName));
        for (double t = 0; t < limit; t += SdkWorld::Frame) {
            world->Frame(SdkWorld::Frame, false);
            if (world->ActiveScene().Name() == marlow::MainSceneName) return t;
        }
        return -1;
    }
    std::optional<std::string> AdsStep() const { return KSInitFunnel::State(KSInitFunnel::Step::Ads).Result; }

    std::shared_ptr<platform::ads::StandInAdNetwork> network;
    std::shared_ptr<platform::ads::mobile::StandInMobileAds> mobile;
    std::optional<engine::World> world;
};

} // namespace

TEST_F(AdsInTheLoader, AnAnsweringNetworkReadiesTheAdsAndARewardedAdPromptly) {
    const double seconds = RunUntilMainScene(5);
    ASSERT_GE(seconds, 0);
    EXPECT_LT(seconds, 1.5);
    EXPECT_EQ(AdsStep(), "success");
    for (int i = 0; i < 60; ++i)
        world->Frame(SdkWorld::Frame, false);
    EXPECT_TRUE(KSSDK::IsRewardedReady());
}

TEST_F(AdsInTheLoader, SilentNetworksAreGivenUpOnAfterTenSeconds) {
    network->Script().Silent = true;
    mobile->Script().Silent = true;
    const double seconds = RunUntilMainScene(25);
    ASSERT_GE(seconds, 0);
    EXPECT_NEAR(seconds, 10, 0.5);
    EXPECT_EQ(AdsStep(), "timeout");
    EXPECT_FALSE(KSSDK::IsRewardedReady());
}
