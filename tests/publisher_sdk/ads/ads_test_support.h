// What the ads tests share: a world with the SDK's dispatcher, the SDK's start-up state wiped, analytics events
// caught off the tracking bus, ads documents from inline JSON, and a provider that records what it is asked.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "publisher_sdk/ads/providers/base/iks_ads_provider.h"
#include "publisher_sdk/core/config/ks_ads_runtime_config.h"
#include "publisher_sdk/core/config/ks_config_documents.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace adstest {

using KestrelSDK::KSParams;
using KestrelSDK::KSParamsRef;
using KestrelSDK::KSValue;
using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Core::KSInitFunnel;
using KestrelSDK::Public::Core::KSInitStateMachine;

// One analytics event as the tracking bus received it.
struct SentEvent {
    std::string Name;
    KSParams Params;

    std::string Text(const std::string& key) const {
        auto it = Params.find(key);
        if (it == Params.end()) return "<absent>";
        return KestrelSDK::KSValueText(it->second);
    }
};

class AdsWorld : public testing::Test {
protected:
    AdsWorld() {
        engine::World::RegisterScene("AdsTest", [](engine::Scene&) {});
        world.LoadScene("AdsTest");
        KSInitStateMachine::Reset();
        KSInitFunnel::ResetState();
        KestrelSDK::Public::KSSDK::ResetForTests();
        KestrelSDK::Public::Common::KSMainThreadDispatcher::Bootstrap();
        analyticsToken = KSEvent::Tracking::LogEventWithProvider.Add(
            [this](const std::string& name, const KSParams& params, KestrelSDK::Public::Common::KSProviderType) {
                sent.push_back({name, params});
            });
    }
    ~AdsWorld() override { KSEvent::Tracking::LogEventWithProvider.Remove(analyticsToken); }

    // Runs frames of the given real seconds each.
    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            world.Frame(seconds, false);
    }
    // Lets real time pass in steps of a tenth of a second.
    void Wait(double seconds) { Frames(static_cast<int>(seconds * 10 + 0.5), 0.1); }

    std::vector<SentEvent> Sent(const std::string& name) const {
        std::vector<SentEvent> found;
        for (const auto& event : sent)
            if (event.Name == name) found.push_back(event);
        return found;
    }

    // One show of a provider, for the check that a show writes into its caller's own parameter table.
    struct CallerTableShow {
        const char* Show;
        std::function<void()> Ready;
        std::function<void(const KSParamsRef&)> Request;
        std::function<void()> Pay;
    };
    // Each show leaves the caller's table alone while nothing is ready, then writes the play mode and level into it,
    // and the revenue it pays carries what the caller added to the table since.
    void ExpectShowsWriteIntoTheCallersTable(const std::vector<CallerTableShow>& shows,
                                             const std::function<void()>& beforeEach) {
        const KSParams callers{{"source", std::string("shop")}};
        for (const CallerTableShow& c : shows) {
            SCOPED_TRACE(c.Show);
            KestrelSDK::Public::KSSDK::openAppAction = KestrelSDK::Public::KSSDK::OpenAppAction::NONE;
            beforeEach();
            auto table = std::make_shared<KSParams>(callers);
            c.Request(table);
            EXPECT_EQ(*table, callers) << "nothing was ready";
            c.Ready();
            c.Request(table);
            EXPECT_EQ(
                *table,
                (KSParams{{"source", std::string("shop")}, {"play_mode", std::string("campaign")}, {"level", 7.0}}));
            (*table)["offer"] = std::string("refill");
            sent.clear();
            c.Pay();
            const auto revenue = Sent("ad_revenue_sdk");
            ASSERT_EQ(revenue.size(), 1u);
            EXPECT_EQ(revenue[0].Text("offer"), "refill");
            EXPECT_EQ(revenue[0].Text("play_mode"), "campaign");
        }
    }

    std::optional<std::string> AdsStepResult() const { return KSInitFunnel::State(KSInitFunnel::Step::Ads).Result; }
    std::string AdsStepNetwork() const {
        const auto& extra = KSInitFunnel::State(KSInitFunnel::Step::Ads).Extra;
        if (!extra || !extra->contains("ad_network")) return "<absent>";
        return KestrelSDK::KSValueText(extra->at("ad_network"));
    }

    engine::World world;
    std::vector<SentEvent> sent;
    uint64_t analyticsToken = 0;
};

// An ads document: the shipped shape with MAX and AdMob units, in which the test changes what it needs.
std::string AdsJson(const std::string& providers = R"("max", "admob")", const std::string& extraTop = "",
                    const std::string& formats = "");
std::shared_ptr<const KestrelSDK::Config::KSAdsRuntimeConfig> AdsConfig(const std::string& json);
// The text with its first `from` replaced; fails the test when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// A provider that records every call ("LoadRewarded unit") and answers readiness from the units it was told are
// ready.
class RecordingProvider : public KestrelSDK::Ads::Providers::IKSAdsProvider {
public:
    std::vector<std::string> Calls;
    std::set<std::string> Ready; // unit ids
    bool Initialized = false;

    void Start() { OnInitialized.Raise(); }
    std::vector<std::string> CallsStartingWith(const std::string& head) const;
    void Clear() { Calls.clear(); }

    void Initialize(std::weak_ptr<KestrelSDK::Ads::Core::KSAdsOrchestrator>) override {
        Initialized = true;
        Calls.push_back("Initialize");
    }
    void LoadInterstitial(const std::string& unit) override { Calls.push_back("LoadInterstitial " + unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement, const std::string&, double,
                          const KSParamsRef&, KestrelSDK::Public::Common::KSAction onClosed) override {
        Calls.push_back("ShowInterstitial " + unit + " " + placement);
        PendingClose = std::move(onClosed);
    }
    bool IsInterstitialReady(const std::string& unit) override { return Ready.contains(unit); }
    void LoadRewarded(const std::string& unit) override { Calls.push_back("LoadRewarded " + unit); }
    void ShowRewarded(const std::string& unit, const std::string& placement, const std::string&, double,
                      KestrelSDK::Public::Common::KSAction onRewarded, const KSParamsRef&,
                      KestrelSDK::Public::Common::KSFailAction onFailed) override {
        Calls.push_back("ShowRewarded " + unit + " " + placement);
        PendingReward = std::move(onRewarded);
        PendingFail = std::move(onFailed);
    }
    bool IsRewardedReady(const std::string& unit) override { return Ready.contains(unit); }
    void LoadBanner(const std::string& unit) override { Calls.push_back("LoadBanner " + unit); }
    void ShowBanner(const std::string& unit, const std::string& placement, const std::string&, double,
                    const KSParamsRef&) override {
        Calls.push_back("ShowBanner " + unit + " " + placement);
    }
    bool IsBannerReady(const std::string& unit) override { return Ready.contains(unit); }
    void HideBanner(const std::string& unit) override { Calls.push_back("HideBanner " + (unit.empty() ? "-" : unit)); }
    void LoadAppOpen(const std::string& unit) override { Calls.push_back("LoadAppOpen " + unit); }
    void ShowAppOpen(const std::string& unit, const std::string& placement, const std::string&, double,
                     const KSParamsRef&) override {
        Calls.push_back("ShowAppOpen " + unit + " " + placement);
    }
    bool IsAppOpenReady(const std::string& unit) override { return Ready.contains(unit); }
    void LoadMRec(const std::string& unit) override { Calls.push_back("LoadMRec " + unit); }
    void ShowMRec(const std::string& unit, const std::string&, const std::string&, double,
                  const KSParamsRef&) override {
        Calls.push_back("ShowMRec " + unit);
    }
    void ShowMRecAt(const std::string& unit, const std::string&, const std::string&, double, glm::vec2,
                    const KSParamsRef&) override {
        Calls.push_back("ShowMRecAt " + unit);
    }
    void ShowMRecPreset(const std::string& unit, const std::string&, const std::string&, double, int32_t,
                        const KSParamsRef&) override {
        Calls.push_back("ShowMRecPreset " + unit);
    }
    void UpdateMRecPosition(glm::vec2) override { Calls.push_back("UpdateMRecPosition point"); }
    void UpdateMRecPosition(int32_t) override { Calls.push_back("UpdateMRecPosition preset"); }
    void DestroyMRec() override { Calls.push_back("DestroyMRec"); }
    void HideMRec() override { Calls.push_back("HideMRec"); }
    bool IsMRecReady(const std::string& unit) override { return Ready.contains(unit); }

    KestrelSDK::Public::Common::KSAction PendingClose;
    KestrelSDK::Public::Common::KSAction PendingReward;
    KestrelSDK::Public::Common::KSFailAction PendingFail;
};

} // namespace adstest
