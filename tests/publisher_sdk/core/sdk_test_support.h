// A clean SDK for each test: the process-wide state back to a fresh start, the stand-ins fresh, the network up,
// and a world whose clock the test drives.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "platform/network.h"
#include "platform/vendors/consent/consent_platform.h"
#include "platform/vendors/remote_config/remote_config_service.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "publisher_sdk/core/consent/ks_consent_manager.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_identity.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_remote_config_firebase.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace testsupport {

using namespace KestrelSDK;
using namespace KestrelSDK::Public;
using namespace KestrelSDK::Public::Common;
using namespace KestrelSDK::Public::Core;

// Resets what a previous test (or launch) left in the process.
// A listener on one of the SDK's buses for as long as this lives: the bus outlives the test, and a game started later
// in the process must never call a listener that holds a finished test's locals.
template <class Bus>
class ScopedListener {
public:
    ScopedListener(Bus& bus, typename Bus::Function function) : bus_(bus), token_(bus.Add(std::move(function))) {}
    ~ScopedListener() { bus_.Remove(token_); }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    Bus& bus_;
    typename Bus::Token token_;
};

inline void ResetSdkState() {
    Analytics::RemoteConfig::KSRemoteConfigFirebase::Instance().DestroyEvent();
    Utils::KSSingleton<Analytics::RemoteConfig::KSRemoteConfigFirebase>::ResetInstance();
    Utils::KSSingleton<Consent::KSConsentManager>::ResetInstance();
    Config::KSConfigController::ResetForTests();
    KSInitFunnel::ResetState();
    KSInitStateMachine::Reset();
    KSSDK::ResetForTests();
    KSIdentity::ResetForTests();
    KSEvent::InitEvent::OnSDKReady.Clear();
    KSEvent::InitEvent::FirebaseReady = false;
    KSEvent::InitEvent::FirebaseInitComplete.Clear();
    KSEvent::InitEvent::ConsentInitComplete.Clear();
    KSEvent::Tracking::OnInitTracking.Clear();
    KSEvent::Tracking::LogEventWithParams.Clear();
    KSEvent::Ads::ShowRewarded.Clear();
    KSEvent::Ads::ResetAOAction.Clear();
    KSEvent::Consent::OnConsentFailed.Clear();
    KSEvent::Network::OnNetworkRestored.Clear();
    KSEvent::Network::OnNetworkLost.Clear();
    KSEvent::RemoteConfig::OnRemoteConfigFetched.Clear();
    platform::vendors::ConsentPlatform::Use(nullptr);
    platform::vendors::RemoteConfigService::Use(nullptr);
    platform::Network::Pretend(platform::Reachability::LocalArea);
}

// Stands in for the ads and tracking modules, which are not part of the SDK's core: each reports its start-up
// steps and its half of readiness as the real module does. The tracking stand-in starts remote configuration,
// attaches the funnel's sink to the analytics bus and counts Firebase and attribution as started. The stand-ins
// listen on the SDK's buses for as long as this lives, so that a later test or game never hears them report.
class FakeModules {
public:
    [[nodiscard]] explicit FakeModules(bool ads = true, bool tracking = true) {
        if (ads)
            ads_.emplace(KSEvent::InitEvent::ConsentInitComplete, [](bool) {
                KSInitFunnel::Started(KSInitFunnel::Step::Ads);
                KSInitFunnel::CompleteAds("success", "max");
                KSInitStateMachine::SetReady(KSInitState::Ads);
            });
        if (tracking)
            tracking_.emplace(KSEvent::Tracking::OnInitTracking, [](bool, bool) {
                Analytics::RemoteConfig::KSRemoteConfigFirebase::Instance().RegisterEvent();
                KSInitFunnel::Started(KSInitFunnel::Step::Firebase);
                KSInitFunnel::Complete(KSInitFunnel::Step::Firebase);
                KSInitFunnel::AttachSink(
                    [](const std::string& name, const KSParams& parameters) { KSSDK::LogEvent(name, parameters); });
                KSEvent::InitEvent::FirebaseReady = true;
                KSEvent::InitEvent::FirebaseInitComplete();
                KSInitFunnel::Complete(KSInitFunnel::Step::AppsFlyer, std::string("success"));
                KSInitStateMachine::SetReady(KSInitState::Analystic);
            });
    }

private:
    std::optional<ScopedListener<decltype(KSEvent::InitEvent::ConsentInitComplete)>> ads_;
    std::optional<ScopedListener<decltype(KSEvent::Tracking::OnInitTracking)>> tracking_;
};

// One event that reached the analytics bus or the funnel's sink.
struct LoggedEvent {
    std::string Name;
    KSParams Parameters;
};

class SdkWorld {
public:
    static constexpr double Frame = 1.0 / 30;

    SdkWorld() {
        ResetSdkState();
        KSMainThreadDispatcher::Bootstrap();
    }
    ~SdkWorld() {
        for (auto token : readyTokens_.first)
            KSEvent::InitEvent::ConsentInitComplete.Remove(token);
        for (auto token : readyTokens_.second)
            KSEvent::Tracking::OnInitTracking.Remove(token);
        platform::Network::Pretend(std::nullopt);
        KSEvent::Tracking::LogEventWithParams.Clear();
    }

    // Runs frames for that many seconds of real time (and game time at scale 1).
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            world.Frame(Frame, false);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(Frame, false);
    }

    // Records what is logged through the facade, as the tracking module would send it on.
    void RecordAnalytics() {
        KSEvent::Tracking::LogEventWithParams.Add(
            [this](const std::string& name, const KSParams& parameters) { events.push_back({name, parameters}); });
    }
    // Stands in for the two modules that report readiness: ads on the consent result, tracking on its start.
    // Their listeners go with this world.
    void ModulesReportReady(bool ads = true, bool tracking = true) {
        if (ads)
            readyTokens_.first.push_back(KSEvent::InitEvent::ConsentInitComplete.Add(
                [](bool) { KSInitStateMachine::SetReady(KSInitState::Ads); }));
        if (tracking)
            readyTokens_.second.push_back(KSEvent::Tracking::OnInitTracking.Add(
                [](bool, bool) { KSInitStateMachine::SetReady(KSInitState::Analystic); }));
    }
    std::vector<LoggedEvent> Named(const std::string& name) const {
        std::vector<LoggedEvent> found;
        for (const auto& e : events)
            if (e.Name == name) found.push_back(e);
        return found;
    }

    engine::World world;
    std::vector<LoggedEvent> events;

private:
    // The listeners of the ads and tracking halves that ModulesReportReady added.
    std::pair<std::vector<uint64_t>, std::vector<uint64_t>> readyTokens_;
};

inline std::string Text(const KSParams& parameters, const std::string& key) {
    auto found = parameters.find(key);
    return found == parameters.end() ? "<absent>" : KSValueText(found->second);
}

} // namespace testsupport
