// The game's rewarded ads as the loader leaves them, over the offline ad network, for tests that pay with an ad the
// way a player does; and the ads that the daily tasks have counted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "engine/scene/scene.h"
#include "platform/network.h"
#include "platform/vendors/ads/stand_in_ad_network.h"
#include "publisher_sdk/ads/ads_test_support.h"
#include "publisher_sdk/ads/core/ks_ads_orchestrator.h"
#include "publisher_sdk/ads/internal/ks_ads_controller.h"
#include "publisher_sdk/ads/main/ks_ads.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/ads/max_analytics.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/ads/max_manager.h"

namespace testsupport {

// Real seconds in which the offline network starts, fills a rewarded ad and plays one to its end.
inline constexpr double AdStartSeconds = 1;
inline constexpr double AdPlaySeconds = 1.5;

// The game's rewarded ads as the loader leaves them, over the offline ad network: the SDK ready, the ad manager in
// the scene that outlives every other, and the orchestrator with the network's provider behind the SDK's ads bus.
// Made before the game manager, so that the daily tasks hear of its ads as they do in the game. The network's headless
// viewer says how each ad ends: watched to its end, closed early, or failing to show.
class StandInAds {
public:
    explicit StandInAds(engine::World& world) {
        using namespace KestrelSDK;
        platform::Network::Pretend(platform::Reachability::LocalArea);
        platform::ads::StandInAdNetwork::SetPresenter({}); // no screen draws the ad: the viewer plays it
        Public::Core::KSInitStateMachine::Reset();
        Public::KSSDK::ResetForTests();
        Public::Core::KSInitStateMachine::SetReady(Public::Common::KSInitState::Analystic |
                                                   Public::Common::KSInitState::Ads);
        engine::Scene& lasting = world.PersistentScene();
        lasting.CreateNode("KSSDK").Add<Public::KSSDK>();
        engine::Node& manager = lasting.CreateNode("MAXManager");
        manager.Add<marlow::MAXAnalytics>();
        manager.Add<marlow::MAXEvents>();
        manager.Add<marlow::MAXManager>().Init();

        platform::ads::StandInScript script;
        script.StartSeconds = 0.1;
        script.LoadSeconds = 0.1;
        script.CountdownSeconds = 0.3;
        network = std::make_shared<platform::ads::StandInAdNetwork>(script);
        const auto config = adstest::AdsConfig(adstest::AdsJson(R"("max")"));
        auto provider = std::make_shared<Ads::Providers::Max::KSMaxAdsProvider>(
            Ads::Internal::KSAdsController::BuildMaxUnits(*config), network);
        orchestrator = std::make_shared<Ads::Core::KSAdsOrchestrator>(
            config, std::vector<Ads::Core::KSAdsOrchestrator::ProviderPair>{{Config::KSAdProvider::Max, provider}});
        orchestrator->Initialize();
        Ads::Main::KSAds::Instance().Initialize(orchestrator);
        requests = marlow::MAXManager::OnRewardedAdRequested.Add([this](const std::string&) { ++requested; });
    }
    ~StandInAds() {
        marlow::MAXManager::OnRewardedAdRequested.Remove(requests);
        KestrelSDK::Ads::Main::KSAds::Instance().RemoveEvent();
        KestrelSDK::Ads::Main::KSAds::Instance().SetOrchestrator(nullptr);
        KestrelSDK::Public::KSSDK::ResetForTests();
        KestrelSDK::Public::Core::KSInitStateMachine::Reset();
        platform::Network::Pretend(std::nullopt);
    }
    platform::ads::StandInScript& Script() { return network->Script(); }
    // Rewarded ads the game asked for, shown or not.
    int Requested() const { return requested; }

private:
    std::shared_ptr<platform::ads::StandInAdNetwork> network;
    std::shared_ptr<KestrelSDK::Ads::Core::KSAdsOrchestrator> orchestrator;
    engine::ListenerToken requests{};
    int requested = 0;
};

// The ads the daily tasks have counted today ("watch videos").
inline float AdsCounted() {
    MW::DailyMissions::DailyMissionService* service = MW::DailyMissions::DailyMission::Service();
    const MW::DailyMissions::MissionProgress* mission = service ? service->GetMission("WatchAds") : nullptr;
    EXPECT_NE(mission, nullptr) << "the shipped daily tasks count the ads watched";
    return mission ? static_cast<float>(mission->TimesCurrent()) : 0.0f;
}

} // namespace testsupport
