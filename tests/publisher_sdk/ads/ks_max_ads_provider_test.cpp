// The MAX provider: floor ladders and retries, how its network's codes become reasons, exactly one answer to every
// show (a second show while one is on screen is refused), remove-ads, the app-open gate, and what it reports.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "engine/ui/canvas.h"
#include "platform/vendors/ads/ad_network.h"
#include "platform/vendors/attribution/attribution_service.h"
#include "publisher_sdk/ads/ads_test_support.h"
#include "publisher_sdk/ads/core/ks_ads_orchestrator.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "support/expect_log.h"

using namespace adstest;
using engine::LogLevel;
using KestrelSDK::Ads::Providers::Max::KSMaxAdsProvider;
using KestrelSDK::Ads::Providers::Max::KSMaxAdUnit;
using KestrelSDK::Ads::Providers::Max::KSMaxAdUnits;
using KestrelSDK::Public::KSSDK;
using platform::ads::AdError;
using platform::ads::AdInfo;
using platform::ads::AdKind;
using testsupport::Logged;
namespace code = platform::ads::error_code;

namespace {

// A network the test answers by hand; it records what it was asked.
class HandNetwork : public platform::ads::AdNetwork {
public:
    std::vector<std::string> Loads; // "kind unit"
    std::vector<std::string> Shows;
    // The fake's whole notion of readiness. Fill adds an entry, Show takes it away and Fail leaves
    // it as it is; a test may also insert one directly to mark a unit ready without raising an
    // event.
    std::set<std::pair<AdKind, std::string>> ReadyUnits;
    int Starts = 0;

    void SetHasUserConsent(bool) override {}
    void SetDoNotSell(bool) override {}
    void SetUserId(const std::string&) override {}
    // Counts the request and reports nothing. The test calls Start when the network should come
    // up, which leaves room to check the time before it.
    void Initialize() override { ++Starts; }
    // A load stays open until the test answers it with Fill or Fail, so every step of a ladder can
    // be observed separately.
    void Load(AdKind kind, const std::string& unit) override { Loads.push_back(Name(kind) + " " + unit); }
    bool IsReady(AdKind kind, const std::string& unit) const override { return ReadyUnits.contains({kind, unit}); }
    void Show(AdKind kind, const std::string& unit) override {
        Shows.push_back(Name(kind) + " " + unit);
        // An ad can be shown once. Dropping it here means the unit is not ready again until the
        // next Fill, as after a real impression.
        ReadyUnits.erase({kind, unit});
    }

    // The banner and medium-rectangle views: "create unit", "show unit", "hide unit", "move unit x,y" ...
    std::vector<std::string> ViewCalls;
    std::map<std::string, std::string> Extras;
    void CreateBanner(const std::string& unit, platform::ads::BannerPosition position) override {
        ViewCalls.push_back(std::string("create ") + unit +
                            (position == platform::ads::BannerPosition::TopCenter ? " top" : " bottom"));
    }
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override {
        // The key joins unit and parameter with a space, for example "BN adaptive_banner", and a
        // later value replaces an earlier one.
        Extras[unit + " " + key] = value;
    }
    void ShowBanner(const std::string& unit) override { ViewCalls.push_back("show " + unit); }
    void HideBanner(const std::string& unit) override { ViewCalls.push_back("hide " + unit); }
    void CreateMRec(const std::string& unit) override { ViewCalls.push_back("create " + unit); }
    void MoveMRec(const std::string& unit, glm::vec2 dp) override {
        ViewCalls.push_back(fmt::format("move {} {},{}", unit, dp.x, dp.y));
    }
    void ShowMRec(const std::string& unit) override { ViewCalls.push_back("show " + unit); }
    void DestroyMRec(const std::string& unit) override { ViewCalls.push_back("destroy " + unit); }
    // Answers a banner or medium-rectangle load. ReadyUnits is not touched, as it covers
    // full-screen kinds only; for views the provider has to remember the fill itself.
    void FillView(platform::ads::ViewKind kind, const std::string& unit) {
        Events(kind).Loaded.Raise(unit, Info(unit));
    }

    // Raises the start event with a country. The provider's reaction runs inside this call, so a
    // test can check the result on the next line.
    void Start(const std::string& country = "us") { OnInitialized.Raise({country}); }
    void Fill(AdKind kind, const std::string& unit) {
        // The unit is marked ready before the event goes out, so a handler that asks IsReady
        // during the event gets true.
        ReadyUnits.insert({kind, unit});
        Events(kind).Loaded.Raise(unit, Info(unit));
    }
    void Fail(AdKind kind, const std::string& unit, int errorCode = code::NoFill) {
        Events(kind).LoadFailed.Raise(unit, AdError{errorCode, "failed"});
    }
    // The one set of impression data behind every event. The revenue test expects this network
    // name and the 0.02 in its reports, so changing them here changes what it must compare.
    static AdInfo Info(const std::string& unit) {
        AdInfo info;
        info.AdUnitId = unit;
        info.NetworkName = "TestNet";
        info.Revenue = 0.02;
        return info;
    }
    static std::string Name(AdKind kind) {
        return kind == AdKind::Interstitial ? "inter" : kind == AdKind::Rewarded ? "reward" : "appopen";
    }
};

// Builds an enabled unit from name and id pairs, ordered from the top floor down. The unit's own
// id is that of the first floor, "A" for the interstitial ladder A, B, C, and it is empty when
// there are no floors.
KSMaxAdUnit Ladder(std::vector<std::pair<std::string, std::string>> floors) {
    KSMaxAdUnit unit;
    unit.Enabled = true;
    for (auto& [name, id] : floors)
        unit.Floors.push_back({name, id});
    unit.Id = unit.Floors.empty() ? "" : unit.Floors.front().Id;
    return unit;
}

// Fixture with a three-floor interstitial ladder and single-floor rewarded and app-open units. The
// provider takes the units when it is constructed, so a test that needs a banner or a rectangle
// must fill in its unit before calling Make or Started.
class MaxProvider : public AdsWorld {
protected:
    MaxProvider() {
        units.Interstitial = Ladder({{"high", "A"}, {"mid", "B"}, {"low", "C"}});
        units.Rewarded = Ladder({{"all", "R"}});
        units.AppOpen = Ladder({{"all", "AO"}});
    }
    ~MaxProvider() override { KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(false); }

    // Makes the provider, starts its network and forgets the loads recorded so far, so a test's
    // expected list begins with its own first request.
    KSMaxAdsProvider& Started() {
        Make();
        network->Start();
        network->Loads.clear();
        return *provider;
    }
    // Replaces any earlier provider with a new one on the current network. A loop can therefore
    // swap the network and call Started again to get a clean pair.
    void Make() {
        provider = std::make_shared<KSMaxAdsProvider>(units, network);
        provider->Initialize({});
    }

    KSMaxAdUnits units;
    std::shared_ptr<HandNetwork> network = std::make_shared<HandNetwork>();
    std::shared_ptr<KSMaxAdsProvider> provider;
};

using Strings = std::vector<std::string>;

} // namespace

TEST(MaxProviderRules, LoadAndDisplayFailuresAreClassifiedByTheNetworksCodes) {
    struct Case {
        int Code;
        const char* Load;
        const char* Display;
    };
    // The same code can give different reasons for a load and a display: a network timeout is
    // "timeout" when loading but "network" when displaying. A code outside the table, such as
    // 12345, ends as "unknown" in both.
    for (const Case& c :
         {Case{code::NoFill, "no_fill", "unknown"}, Case{code::NetworkTimeout, "timeout", "network"},
          Case{code::NetworkError, "network", "network"}, Case{code::NoNetwork, "network", "network"},
          Case{code::InvalidAdUnitId, "config", "unknown"}, Case{code::DisplayFailed, "unknown", "render_error"},
          Case{code::DontKeepActivitiesEnabled, "unknown", "invalid_state"},
          Case{code::LoadWhileShowing, "unknown", "invalid_state"},
          Case{code::FullscreenAdNotReady, "unknown", "not_ready"},
          Case{code::FullscreenAdAlreadyShowing, "unknown", "already_used"}, Case{12345, "unknown", "unknown"}}) {
        AdError error{c.Code, "x"};
        EXPECT_EQ(KSMaxAdsProvider::ClassifyAdError(&error), c.Load) << c.Code;
        EXPECT_EQ(KSMaxAdsProvider::ClassifyDisplayError(&error), c.Display) << c.Code;
    }
    EXPECT_EQ(KSMaxAdsProvider::ClassifyAdError(nullptr), "unknown");
    // The delay doubles from 2 s with the number of retries already made: count 0 gives 2, count 3
    // gives 16 and count 7 gives 256. Powers of two are exact in a float, so plain equality works.
    const float delays[] = {2, 4, 8, 16, 32, 64, 128, 256};
    for (int count = 0; count < 8; ++count)
        EXPECT_EQ(KSMaxAdsProvider::RetryDelay(count), delays[count]);
}

TEST(MaxProviderRules, FloorNamesComeFromTheInterstitialFloorsFirstThenTheRewardedOnes) {
    KSMaxAdUnits units;
    units.Interstitial = Ladder({{"high", "shared"}, {"low", "L"}});
    units.Rewarded = Ladder({{"top", "shared"}, {"base", "RB"}});
    // The id stands in both ladders under different names. The interstitial ladder is searched
    // first, so the answer is "high" and not "top".
    EXPECT_EQ(units.FloorOf("shared"), "high");
    EXPECT_EQ(units.FloorOf("RB"), "base");
    // An id found in neither ladder reports the floor "all", which is what banner units get.
    EXPECT_EQ(units.FloorOf("banner-unit"), "all");
    // The ladder has two floors, at indexes 0 and 1, so index 2 is past the end and gives null;
    // that is how a caller learns that no floor is left.
    EXPECT_EQ(units.Interstitial.FloorAt(2), nullptr);
    EXPECT_FALSE(units.Interstitial.FloorNameOf(""));
}

TEST_F(MaxProvider, BeforeItsNetworkStartsItLoadsNothingAndEveryShowAnswersAtOnce) {
    Make();
    provider->Initialize({}); // a second start-up does nothing
    EXPECT_EQ(network->Starts, 1);
    provider->LoadRewarded("");
    provider->LoadInterstitial("");
    EXPECT_TRUE(network->Loads.empty());
    EXPECT_FALSE(provider->IsRewardedReady(""));

    Strings failures;
    int closed = 0;
    // A rewarded show has a failure callback and gets the reason "sdk_not_ready". The interstitial
    // below has only a close callback, so that one runs, letting a caller that waits for the ad
    // carry on.
    provider->ShowRewarded(
        "", "energy_refill", "main", 1, [] { FAIL(); }, {},
        [&](const std::string& reason) { failures.push_back(reason); });
    provider->ShowInterstitial("", "home", "main", 1, {}, [&] { ++closed; });
    EXPECT_EQ(failures, Strings{"sdk_not_ready"});
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(network->Shows.empty());
}

TEST_F(MaxProvider, TheLadderTriesEachFloorInTurnThenRetriesFromTheTopAfterTwoSeconds) {
    testsupport::AllowLoggedError("[Ads MAX][Interstitial] Load Failed");
    KSMaxAdsProvider& max = Started();
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX] SDK Initialized. Country: us"));
    // A failed load says only that it failed: the event carries no ad information.
    std::vector<std::string> failedInfo;
    // The handler writes to a local list, so it is removed by its token before the test ends; the
    // event is static and would otherwise call into a dead variable.
    auto token = KestrelSDK::Public::Common::KSPublicEvent::Interstitial::OnInterstitialFailedToLoadEvent.Add(
        [&](const KestrelSDK::Public::Common::KSAdsInfo& info) { failedInfo.push_back(info.AdID + info.Placement); });
    // The group text does not pick the unit. The provider takes its ids from its own ladder, so
    // the first load is for floor A.
    max.LoadInterstitial("whatever the orchestrator says");
    EXPECT_EQ(network->Loads, Strings{"inter A"});
    // Each failure makes the provider ask for the next floor inside the same event, with no delay
    // between floors. The wait comes only after the last floor, C, has failed.
    network->Fail(AdKind::Interstitial, "A");
    network->Fail(AdKind::Interstitial, "B");
    network->Fail(AdKind::Interstitial, "C");
    EXPECT_EQ(network->Loads, (Strings{"inter A", "inter B", "inter C"}));
    EXPECT_EQ(failedInfo, (Strings{"", "", ""}));
    KestrelSDK::Public::Common::KSPublicEvent::Interstitial::OnInterstitialFailedToLoadEvent.Remove(token);
    // The count goes up once per floor asked, not once per pass through the ladder: A, B and C
    // make 3, and the last ad_request below carries that number.
    EXPECT_EQ(max.InterRequestCount(), 3);
    EXPECT_TRUE(Logged(LogLevel::Error, "[Ads MAX][Interstitial] Load Failed | adUnit:C | code:204 | msg:failed"));
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX][Interstitial] Retry #1 in 2s..."));

    auto requests = Sent("ad_request");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].Text("success"), "false");
    EXPECT_EQ(requests[2].Text("reason"), "no_fill");
    EXPECT_EQ(requests[2].Text("request_count"), "3");
    // The floor name is looked up from the failed unit's id, so C reports "low".
    EXPECT_EQ(requests[2].Text("floor"), "low");
    EXPECT_EQ(requests[0].Text("location"), "first");
    EXPECT_EQ(requests[0].Text("play_mode"), ""); // before any show

    // The first retry is due 2 s after C failed. Nothing has been asked at 1.5 s; at 2.5 s the
    // ladder has started again at A.
    Wait(1.5);
    EXPECT_EQ(network->Loads.size(), 3u);
    Wait(1);
    EXPECT_EQ(network->Loads.back(), "inter A");
}

TEST_F(MaxProvider, TheFirstReadyFloorIsShownAndAfterItClosesTheLadderStartsAgainAtTheTop) {
    testsupport::AllowLoggedError("[Ads MAX][Interstitial] Load Failed");
    KSMaxAdsProvider& max = Started();
    max.LoadInterstitial("");
    network->Fail(AdKind::Interstitial, "A");
    network->Fail(AdKind::Interstitial, "B");
    network->Fill(AdKind::Interstitial, "C");
    EXPECT_TRUE(max.IsInterstitialReady(""));
    // Dropping the ladder's loads lets the next checks show two things: a ready floor stops
    // further loading, and exactly one load follows the close.
    network->Loads.clear();
    max.LoadInterstitial("");
    EXPECT_TRUE(network->Loads.empty()); // ready: nothing more to load

    int closed = 0;
    auto params = std::make_shared<KSParams>(KSParams{{"source", std::string("shop")}});
    max.ShowInterstitial("", "level_end", "campaign", 7, params, [&] { ++closed; });
    // Floors are searched from the top for a ready one. A and B had no fill, so the search ends at
    // C.
    EXPECT_EQ(network->Shows, Strings{"inter C"});
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX][Interstitial] Show | floor:low | id:C | placement:level_end"));
    // The provider marks the app as busy with an ad when the show begins. The app-open gate reads
    // this same process-wide value.
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::Ads);

    // One ad at a time: a second show hears back at once and the first keeps its callback.
    int secondClosed = 0;
    max.ShowInterstitial("", "home", "campaign", 7, {}, [&] { ++secondClosed; });
    EXPECT_EQ(secondClosed, 1);
    EXPECT_EQ(network->Shows.size(), 1u);

    // Revenue arrives while the ad is still up, and it must not end the show; the close callback
    // runs only on the Hidden event that follows.
    network->Events(AdKind::Interstitial).RevenuePaid.Raise("C", HandNetwork::Info("C"));
    network->Events(AdKind::Interstitial).Hidden.Raise("C", HandNetwork::Info("C"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(secondClosed, 1);
    EXPECT_EQ(network->Loads, Strings{"inter A"});
    // One entry for two show calls: the refused show is not reported as a completed ad. Level and
    // placement come from the show that really ran.
    auto completed = Sent("ad_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Text("success"), "true");
    EXPECT_EQ(completed[0].Text("level"), "7");
    EXPECT_EQ(completed[0].Text("location"), "level_end");
}

TEST_F(MaxProvider, ARewardedShowEndsInExactlyOneAnswer) {
    struct Case {
        const char* Name;
        bool Reward;
        bool DisplayFails;
        bool NullRewardCallback;
        int Rewards;
        const char* Failure; // "" for none
        const char* Completed;
    };
    // Each row sets which events the network raises and what the caller should hear. Closing
    // without a reward gives "user_closed", also when the reward callback is null, and a failed
    // display gives "display_failed" in place of any close reason.
    for (const Case& c :
         {Case{"reward then close", true, false, false, 1, "", "true"},
          Case{"close without reward", false, false, false, 0, "user_closed", "false"},
          Case{"close without reward, no reward callback", false, false, true, 0, "user_closed", "false"},
          Case{"display failed", false, true, false, 0, "display_failed", "<none>"}}) {
        SCOPED_TRACE(c.Name);
        // Each row gets its own network, and Started builds a new provider on it. Together with
        // clearing the sent events, this keeps the counts of one row out of the next.
        network = std::make_shared<HandNetwork>();
        sent.clear();
        KSMaxAdsProvider& max = Started();
        max.LoadRewarded("");
        network->Fill(AdKind::Rewarded, "R");
        int rewards = 0;
        Strings failures;
        // Left empty in the row that tests a null reward callback; the provider must then still
        // deliver the failure.
        KestrelSDK::Public::Common::KSAction onRewarded;
        if (!c.NullRewardCallback) onRewarded = [&] { ++rewards; };
        max.ShowRewarded("", "energy_refill", "main", 2, onRewarded, {},
                         [&](const std::string& reason) { failures.push_back(reason); });
        ASSERT_EQ(network->Shows, Strings{"reward R"});
        auto& events = network->Events(AdKind::Rewarded);
        if (c.DisplayFails) {
            events.DisplayFailed.Raise("R", AdError{code::DisplayFailed, "broken"}, HandNetwork::Info("R"));
            EXPECT_TRUE(Logged(LogLevel::Error, "[Ads MAX][Rewarded] Display Failed | adUnit:R | code:-4205"));
        } else {
            // The order matters: the reward arrives between Displayed and Hidden, so the provider
            // already knows at the close whether the reward was earned.
            events.Displayed.Raise("R", HandNetwork::Info("R"));
            if (c.Reward) events.ReceivedReward.Raise("R", "reward", 1, HandNetwork::Info("R"));
            events.Hidden.Raise("R", HandNetwork::Info("R"));
        }
        // A late duplicate notification changes nothing.
        events.Hidden.Raise("R", HandNetwork::Info("R"));
        EXPECT_EQ(rewards, c.Rewards);
        // The late Hidden has been raised by now in each row, including the one whose display
        // failed, so a second answer would show up as an extra entry here.
        EXPECT_EQ(failures, std::string(c.Failure).empty() ? Strings{} : Strings{c.Failure});
        auto completed = Sent("ad_completed");
        if (std::string(c.Completed) != "<none>") {
            ASSERT_FALSE(completed.empty());
            EXPECT_EQ(completed[0].Text("success"), c.Completed);
        }
        EXPECT_EQ(network->Loads.back(), "reward R"); // it reloads after every end
    }
}

TEST_F(MaxProvider, ASecondRewardedShowWhileOneIsOnScreenIsRefusedAndTheFirstCallerKeepsItsAnswer) {
    KSMaxAdsProvider& max = Started();
    max.LoadRewarded("");
    network->Fill(AdKind::Rewarded, "R");
    int firstRewards = 0;
    Strings secondFailures;
    max.ShowRewarded("", "energy_refill", "main", 1, [&] { ++firstRewards; }, {}, [](const std::string&) { FAIL(); });
    // Showing the ad took R off the ready list. It is put back so that the refusal below can come
    // only from the show in progress and not from a missing ad.
    network->ReadyUnits.insert({AdKind::Rewarded, "R"}); // even with another ad ready
    max.ShowRewarded(
        "", "reward_x2", "main", 1, [] { FAIL(); }, {},
        [&](const std::string& reason) { secondFailures.push_back(reason); });
    EXPECT_EQ(secondFailures, Strings{"not_ready"});
    // The reward must reach the first caller. Had the second call replaced the stored callbacks,
    // its own reward callback would run here and fail the test.
    network->Events(AdKind::Rewarded).ReceivedReward.Raise("R", "reward", 1, HandNetwork::Info("R"));
    network->Events(AdKind::Rewarded).Hidden.Raise("R", HandNetwork::Info("R"));
    EXPECT_EQ(firstRewards, 1);
    EXPECT_EQ(network->Shows.size(), 1u);
}

TEST_F(MaxProvider, RemoveAdsSilencesEveryFormatButRewarded) {
    // Set before the provider starts, because that is when it decides which formats get callbacks;
    // the log lines below show that only rewarded was registered of the two.
    KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(true);
    KSMaxAdsProvider& max = Started();
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX] Registering Rewarded callbacks"));
    EXPECT_FALSE(Logged(LogLevel::Info, "[Ads MAX] Registering Interstitial callbacks"));
    max.LoadInterstitial("");
    max.LoadAppOpen("");
    max.LoadRewarded("");
    EXPECT_EQ(network->Loads, Strings{"reward R"});
    // Marks the unit ready at the network without going through a load. The provider must still
    // say no, so remove-ads is checked ahead of readiness.
    network->ReadyUnits.insert({AdKind::Interstitial, "A"});
    EXPECT_FALSE(max.IsInterstitialReady(""));
    int closed = 0;
    max.ShowInterstitial("", "home", "main", 5, {}, [&] { ++closed; });
    // The suppressed show still runs the close callback, so game code waiting for the ad to end is
    // not stuck for players who removed ads.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(network->Shows.empty());
}

TEST_F(MaxProvider, AnAppOpenAdWaitsWhileAnotherFullScreenAdIsBusyUnlessRemoteConfigurationAllowsIt) {
    // The handlers are in place only while the provider starts. The flag is still true after they
    // are cleared, so it is read during the start and kept.
    KSEvent::RemoteConfig::IsRemoteConfigReady.Set([] { return true; });
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Set(
        [](const std::string& key, bool fallback) { return key == "showAOAfterAds" ? true : fallback; });
    KSMaxAdsProvider& max = Started();
    KSEvent::RemoteConfig::IsRemoteConfigReady.Clear();
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Clear();
    EXPECT_TRUE(max.ShowAOAfterAds());

    // The remote flag opens the gate only after another kind of ad. An app-open ad already under
    // way still blocks a second one.
    KSSDK::openAppAction = KSSDK::OpenAppAction::AO;
    max.ShowAppOpen("", "resume", "main", 1, {});
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX][AppOpen] Ignore AppOpen, current action=AO"));
    EXPECT_TRUE(network->Shows.empty());

    // Right after an interstitial: shown at once, without asking whether it is ready.
    KSSDK::openAppAction = KSSDK::OpenAppAction::Ads;
    // No app-open unit was ever filled, yet the network receives the show. After it the
    // process-wide action moves from Ads to AO, which would block the next app-open request.
    max.ShowAppOpen("", "resume", "main", 1, {});
    EXPECT_EQ(network->Shows, Strings{"appopen AO"});
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::AO);
}

TEST_F(MaxProvider, APaidImpressionReportsTheImpressionAndTheRevenueWithTheShowsOwnParameters) {
    KSMaxAdsProvider& max = Started();
    max.LoadInterstitial("");
    network->Fill(AdKind::Interstitial, "A");
    // The caller's table carries its own "currency". Below, that entry wins in the revenue event,
    // while the impression event and attribution keep USD.
    max.ShowInterstitial("", "level_end", "campaign", 3,
                         std::make_shared<KSParams>(KSParams{{"currency", std::string("EUR")}}), nullptr);
    // Drops what the load and the show reported, so the two events left at the end both come from
    // the payment.
    sent.clear();
    platform::vendors::AttributionService::Use(std::make_unique<platform::vendors::AttributionStandIn>());
    auto& attribution =
        static_cast<platform::vendors::AttributionStandIn&>(platform::vendors::AttributionService::Current());
    network->Events(AdKind::Interstitial).RevenuePaid.Raise("A", HandNetwork::Info("A"));
    // Attribution hears of the display and of the revenue, under the network's own name.
    ASSERT_EQ(attribution.Recent().size(), 2u);
    EXPECT_EQ(attribution.Recent()[0].Kind, "event");
    EXPECT_EQ(attribution.Recent()[0].Name, "af_inters_displayed");
    EXPECT_TRUE(attribution.Recent()[0].Values.empty());
    EXPECT_EQ(attribution.Recent()[1].Kind, "ad_revenue");
    EXPECT_EQ(attribution.Recent()[1].Values,
              (platform::vendors::AttributionTexts{{"monetization_network", "TestNet"},
                                                   {"mediation_network", "applovin_max"},
                                                   {"currency", "USD"},
                                                   {"revenue", "0.02"},
                                                   {"ad_type", "interstitial"},
                                                   {"ad_unit", "A"}}));
    platform::vendors::AttributionService::Use(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Name, "ad_impression");
    EXPECT_EQ(sent[0].Text("currency"), "USD");
    EXPECT_EQ(sent[0].Text("ad_unit_name"), "A");
    EXPECT_EQ(sent[0].Text("floor"), "high");
    // "<absent>" means the event has no such key at all. The placement and play mode travel with
    // the revenue event and not with the impression.
    EXPECT_EQ(sent[0].Text("location"), "<absent>");
    EXPECT_EQ(sent[1].Name, "ad_revenue_sdk");
    EXPECT_EQ(sent[1].Text("currency"), "EUR");
    EXPECT_EQ(sent[1].Text("location"), "level_end");
    EXPECT_EQ(sent[1].Text("play_mode"), "campaign");
    EXPECT_EQ(sent[1].Text("value"), "0.02");
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX][Interstitial] Revenue Paid | adUnit:A | network:TestNet | "
                                       "revenue(raw):0.0200000000"));
}

TEST_F(MaxProvider, AListenerThatThrowsDoesNotStopTheShowFromEndingOrTheNextFromStarting) {
    testsupport::AllowLoggedError("[Ads MAX] A listener failed: listener broke");
    // Throws on every rewarded close. The provider has to catch it, log it and go on, because the
    // caller's answer and the release of the show still lie ahead.
    auto token = KestrelSDK::Public::Common::KSPublicEvent::Rewarded::OnRewardedClosedEvent.Add(
        [](const KestrelSDK::Public::Common::KSAdsInfo&) { throw std::runtime_error("listener broke"); });
    KSMaxAdsProvider& max = Started();
    max.LoadRewarded("");
    network->Fill(AdKind::Rewarded, "R");
    Strings failures;
    max.ShowRewarded("", "energy_refill", "main", 1, nullptr, {}, [&](const std::string& r) { failures.push_back(r); });
    network->Events(AdKind::Rewarded).Hidden.Raise("R", HandNetwork::Info("R"));
    // The caller gets its reason even though a listener failed during the same close.
    EXPECT_EQ(failures, Strings{"user_closed"});
    network->Fill(AdKind::Rewarded, "R");
    // This show reaches the network only if the first one was fully ended; a leftover in-progress
    // mark would refuse it with "not_ready" and leave Shows at one.
    max.ShowRewarded("", "energy_refill", "main", 1, nullptr, {}, [&](const std::string& r) { failures.push_back(r); });
    EXPECT_EQ(network->Shows.size(), 2u);
    // The event is static, so a listener left behind would throw in later tests as well.
    KestrelSDK::Public::Common::KSPublicEvent::Rewarded::OnRewardedClosedEvent.Remove(token);
}

TEST(ProviderEvents, HandlersAddedFromManyThreadsAtOnceAreAllKept) {
    KestrelSDK::Ads::Providers::KSProviderEvent<> event;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    // Eight threads add 50 handlers each, 400 in all. An unguarded list could lose some of them
    // when two threads append at the same moment.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                event.Add([&] { ++calls; });
        });
    // All adding must be finished before the count and the raise, or the numbers would depend on
    // timing.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(event.Count(), 400u);
    // Raised once, so each handler runs exactly once; a lost or doubled handler would move the
    // total away from 400.
    event.Raise();
    EXPECT_EQ(calls.load(), 400);
}

TEST(MaxProviderRules, OnlyTopPutsTheBannerAtTheTopAndAnUnknownWordIsWarnedAbout) {
    struct Case {
        const char* Position;
        platform::ads::BannerPosition Expected;
        bool Warned;
    };
    // Spaces and letter case are ignored, so "  TOP " counts as top. An empty word quietly means
    // bottom, while an unknown one also means bottom but leaves a line in the log.
    for (const Case& c : {Case{"  TOP ", platform::ads::BannerPosition::TopCenter, false},
                          Case{"bottom", platform::ads::BannerPosition::BottomCenter, false},
                          Case{"", platform::ads::BannerPosition::BottomCenter, false},
                          Case{"centre", platform::ads::BannerPosition::BottomCenter, true}}) {
        EXPECT_EQ(KSMaxAdsProvider::ToMaxBannerPosition(c.Position), c.Expected) << c.Position;
        // For the empty word the searched text is just the common beginning of the warning, which
        // any warned word would match. The row that warns must therefore stay after the empty one.
        EXPECT_EQ(engine::Log::Contains(LogLevel::Info, std::string("formats.banner.position = '") + c.Position),
                  c.Warned)
            << c.Position;
    }
}

TEST_F(MaxProvider, TheOwnersBannerIsShownAgainAfterItsViewIsCreatedAnewOrItsFillFails) {
    // The fixture sets no banner unit, so it is added here before the provider is built. This test
    // also builds its own orchestrator, because showing the banner again after a fill takes both
    // of them.
    units.Banner = Ladder({{"all", "BN"}});
    units.AdaptiveBanner = false;
    auto config = AdsConfig(AdsJson(R"("max")"));
    provider = std::make_shared<KSMaxAdsProvider>(units, network);
    auto orchestrator = std::make_shared<KestrelSDK::Ads::Core::KSAdsOrchestrator>(
        config, std::vector<KestrelSDK::Ads::Core::KSAdsOrchestrator::ProviderPair>{
                    {KestrelSDK::Config::KSAdProvider::Max, provider}});
    // The orchestrator initializes the provider itself, so Make is not used, and starting the
    // network afterwards makes both ready.
    orchestrator->Initialize();
    network->Start();
    // Forgets any view calls made by the start, so the creation below is the one LoadBanner asked
    // for.
    network->ViewCalls.clear();
    orchestrator->LoadBanner("");
    EXPECT_EQ(network->ViewCalls, Strings{"create BN bottom"});
    EXPECT_EQ(network->Extras["BN adaptive_banner"], "false");
    orchestrator->ShowBanner("home", "main", 1, {}); // nothing loaded yet: shown when it is
    EXPECT_FALSE(provider->IsBannerShowing());
    // The fill runs the whole chain in one call: the provider takes the loaded event and tells the
    // orchestrator, which still holds the request for "home" and has the provider show the view.
    network->FillView(platform::ads::ViewKind::Banner, "BN");
    EXPECT_TRUE(provider->IsBannerShowing());
    EXPECT_EQ(network->ViewCalls.back(), "show BN");

    // Created again (a load asked for while it shows): the new view is hidden until its fill, then shown again;
    // only the request is told, no hide.
    int hidden = 0;
    // Counts real hides only. Creating the view anew must not reach game code as a hide, or the
    // game would believe its banner had gone.
    auto token = KestrelSDK::Public::Common::KSPublicEvent::Banner::OnBannerHiddenEvent.Add(
        [&](const KestrelSDK::Public::Common::KSAdsInfo& info) {
            ++hidden;
            EXPECT_EQ(info.AdID + info.AdFormat + info.Placement, "") << "a banner's hide carries no ad information";
        });
    orchestrator->LoadBanner("");
    EXPECT_FALSE(provider->IsBannerShowing());
    EXPECT_EQ(hidden, 0);
    network->FillView(platform::ads::ViewKind::Banner, "BN");
    EXPECT_TRUE(provider->IsBannerShowing());
    EXPECT_EQ(network->ViewCalls.back(), "show BN");

    // A failed fill (the network dropped) clears it; the retry creates the view again after 2 s, and its fill shows.
    testsupport::AllowLoggedError("[Ads MAX][Banner] Load Failed");
    // A failed fill also ends readiness, so the banner does not count as usable while its view has
    // nothing to show.
    network->Events(platform::ads::ViewKind::Banner).LoadFailed.Raise("BN", AdError{code::NoNetwork, "offline"});
    EXPECT_FALSE(provider->IsBannerReady(""));
    network->ViewCalls.clear();
    // The first retry is due after 2 s, so 2.2 s covers it but not the next one at 4 s: exactly
    // one creation is expected.
    Wait(2.2);
    EXPECT_EQ(network->ViewCalls, Strings{"create BN bottom"});
    network->FillView(platform::ads::ViewKind::Banner, "BN");
    EXPECT_TRUE(provider->IsBannerShowing());
    auto requests = Sent("ad_request");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Text("ad_format"), "banner");
    EXPECT_EQ(requests.back().Text("request_count"), "0");
    // This one is a hide that was asked for, so the public event fires and the count goes from 0
    // to 1.
    provider->HideBanner();
    EXPECT_FALSE(provider->IsBannerShowing());
    EXPECT_EQ(hidden, 1);
    KestrelSDK::Public::Common::KSPublicEvent::Banner::OnBannerHiddenEvent.Remove(token);
}

// Every show writes its play mode and level into the caller's own table and keeps that table for the show's revenue,
// so an entry the caller adds later still goes out with it; a show that finds nothing ready leaves the table alone.
TEST_F(MaxProvider, EveryShowWritesIntoTheCallersOwnTableAndItsRevenueCarriesThatTable) {
    using platform::ads::ViewKind;
    units.Banner = Ladder({{"all", "BN"}});
    units.MRec = Ladder({{"all", "MR"}});
    KSMaxAdsProvider& max = Started();
    // Returns an action instead of paying at once, so the payment can be raised after the show.
    // Kind and unit are copied into it because it outlives this call.
    auto pay = [this](AdKind kind, const std::string& unit) {
        return [this, kind, unit] { network->Events(kind).RevenuePaid.Raise(unit, HandNetwork::Info(unit)); };
    };
    auto payView = [this](ViewKind kind, const std::string& unit) {
        return [this, kind, unit] { network->Events(kind).RevenuePaid.Raise(unit, HandNetwork::Info(unit)); };
    };
    // Shared by the three rectangle cases. The view has to be created and filled before a show,
    // since a show that finds nothing ready leaves the caller's table untouched.
    auto fillMRec = [&] {
        max.LoadMRec("");
        network->FillView(ViewKind::MRec, "MR");
    };
    using Case = CallerTableShow;
    // Each case names a format and gives three actions: make an ad ready, show it with the table
    // it is handed, and raise the payment. All of them use the same placement, play mode and
    // level, so one set of expectations fits every format.
    const std::vector<Case> cases = {
        {"interstitial",
         [&] {
             max.LoadInterstitial("");
             network->Fill(AdKind::Interstitial, "A");
         },
         [&](const KSParamsRef& table) { max.ShowInterstitial("", "level_end", "campaign", 7, table, nullptr); },
         pay(AdKind::Interstitial, "A")},
        {"rewarded",
         [&] {
             max.LoadRewarded("");
             network->Fill(AdKind::Rewarded, "R");
         },
         [&](const KSParamsRef& table) {
             max.ShowRewarded("", "level_end", "campaign", 7, [] {}, table, [](const std::string&) {});
         },
         pay(AdKind::Rewarded, "R")},
        {"app-open",
         [&] {
             max.LoadAppOpen("");
             network->Fill(AdKind::AppOpen, "AO");
         },
         [&](const KSParamsRef& table) { max.ShowAppOpen("", "level_end", "campaign", 7, table); },
         pay(AdKind::AppOpen, "AO")},
        {"banner",
         [&] {
             max.LoadBanner("");
             network->FillView(ViewKind::Banner, "BN");
         },
         [&](const KSParamsRef& table) { max.ShowBanner("", "level_end", "campaign", 7, table); },
         payView(ViewKind::Banner, "BN")},
        {"medium rectangle", fillMRec,
         [&](const KSParamsRef& table) { max.ShowMRec("", "level_end", "campaign", 7, table); },
         payView(ViewKind::MRec, "MR")},
        {"medium rectangle at a point", fillMRec,
         [&](const KSParamsRef& table) { max.ShowMRecAt("", "level_end", "campaign", 7, {540, 960}, table); },
         payView(ViewKind::MRec, "MR")},
        {"medium rectangle at a preset", fillMRec,
         [&](const KSParamsRef& table) { max.ShowMRecPreset("", "level_end", "campaign", 7, 3, table); },
         payView(ViewKind::MRec, "MR")},
    };
    // The three rectangle cases share the unit MR, so the last argument gives the helper a way to
    // remove that view.
    ExpectShowsWriteIntoTheCallersTable(cases, [&] { max.DestroyMRec(); });
}

TEST_F(MaxProvider, AMediumRectangleIsCreatedByItsFirstShowAndPlacedOverTheScreenPointAfterItsFill) {
    units.MRec = Ladder({{"all", "MR"}});
    KSMaxAdsProvider& max = Started();
    // There is no view yet, so this show only creates one, which also starts its load. Nothing is
    // shown before the fill, and readiness turns true with it.
    max.ShowMRec("", "shop", "main", 1, {});
    EXPECT_EQ(network->ViewCalls, Strings{"create MR"});
    network->FillView(platform::ads::ViewKind::MRec, "MR");
    EXPECT_TRUE(max.IsMRecReady(""));
    // The placement depends on the screen size and the safe area. Both are fixed here so that the
    // expected position does not vary with the machine.
    engine::ui::Screen::SetSize({1080, 1920});
    engine::ui::Screen::SetSafeArea(std::nullopt); // the whole screen
    max.ShowMRecAt("", "shop", "main", 1, {540, 960}, {});
    EXPECT_EQ(network->ViewCalls.back(), "show MR");
    // The given point becomes the centre of the 300 by 250 rectangle, while the network wants its
    // top-left corner: 540 - 150 = 390 and 960 - 125 = 835. The move comes before the show, so the
    // view does not appear in its old place first.
    EXPECT_EQ(network->ViewCalls[network->ViewCalls.size() - 2], "move MR 390,835");
    max.DestroyMRec();
    EXPECT_FALSE(max.IsMRecReady(""));
    // Destroying forgets the view and its fill, so the next show starts over with a creation, just
    // like the first one.
    max.ShowMRec("", "shop", "main", 1, {});
    EXPECT_EQ(network->ViewCalls.back(), "create MR");
}
