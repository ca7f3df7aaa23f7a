// The orchestrator starts the networks under a time limit, drops requests while they start (shows still answer),
// asks providers in the configured order (a group naming an AdMob unit puts AdMob first), owns the one banner slot,
// and loads ahead when a network starts and when the connection comes back.
#include <gtest/gtest.h>

#include "platform/network.h"
#include "platform/vendors/ads/stand_in_ad_network.h"
#include "publisher_sdk/ads/ads_test_support.h"
#include "publisher_sdk/ads/core/ks_ads_orchestrator.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "support/expect_log.h"

using namespace adstest;
using engine::LogLevel;
using KestrelSDK::Ads::Core::KSAdsOrchestrator;
using KestrelSDK::Ads::Core::KSAdsState;
using KestrelSDK::Config::KSAdProvider;
using testsupport::Logged;

namespace {

// Test fixture that puts the orchestrator on top of two recording providers, MAX first and AdMob
// second. A test moves it by hand: it builds with Make, calls Start on a provider to report that
// network as started, sets Ready to the unit ids that may serve, then reads Calls to see what
// reached which provider.
class Orchestrator : public AdsWorld {
protected:
    // Reachability is process-wide, so it is set before an orchestrator exists and handed back in
    // the destructor.
    Orchestrator() { platform::Network::Pretend(platform::Reachability::LocalArea); }
    ~Orchestrator() override {
        platform::Network::Pretend(std::nullopt);
        // The remove-ads flag is static. Without this reset, the test that turns it on would leave
        // every later test in the process with only rewarded ads.
        KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(false);
    }

    void Make(const std::string& json = AdsJson()) {
        orchestrator = std::make_shared<KSAdsOrchestrator>(
            AdsConfig(json),
            std::vector<KSAdsOrchestrator::ProviderPair>{{KSAdProvider::Max, max}, {KSAdProvider::AdMob, admob}});
        // Initialize only asks the providers to begin. A recording provider stays silent until its
        // Start is called, so the state remains Initializing after Make.
        orchestrator->Initialize();
    }
    // Brings both networks up and then drops the recorded calls, because each start loads units
    // ahead. Whatever a test finds in Calls afterwards was caused by its own steps.
    void StartBoth() {
        Make();
        max->Start();
        admob->Start();
        max->Clear();
        admob->Clear();
    }

    std::shared_ptr<RecordingProvider> max = std::make_shared<RecordingProvider>();
    std::shared_ptr<RecordingProvider> admob = std::make_shared<RecordingProvider>();
    std::shared_ptr<KSAdsOrchestrator> orchestrator;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(Orchestrator, WhileTheNetworksStartRequestsAreDroppedWithALineButEveryShowAnswersItsCaller) {
    Make();
    EXPECT_EQ(orchestrator->State(), KSAdsState::Initializing);
    EXPECT_EQ(max->Calls, Calls{"Initialize"});
    EXPECT_EQ(admob->Calls, Calls{"Initialize"});

    int closed = 0;
    std::string failure;
    orchestrator->ShowInterstitial("home", "main", 3, "", {}, [&] { ++closed; });
    // The reward callback fails the test if it runs: a show dropped during start-up may answer
    // only through the failure callback, here with "disabled". An interstitial has no failure
    // path, so its close callback is run instead and the game can go on.
    orchestrator->ShowRewarded(
        "energy_refill", "main", 3, [] { FAIL(); }, {}, [&](const std::string& r) { failure = r; });
    orchestrator->ShowAppOpen("resume", "main", 3, "", {});
    orchestrator->LoadReward("");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(failure, "disabled");
    EXPECT_FALSE(orchestrator->IsRewardedReady(""));
    // Neither the shows nor the load was passed on or queued; the provider has still seen nothing
    // but its start-up call.
    EXPECT_EQ(max->Calls, Calls{"Initialize"});
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads] Ads đang init — bỏ qua request này (không hoãn lại)."));
}

TEST_F(Orchestrator, TenSilentSecondsSettleTheAdsStepAsATimeoutAndALateStartStillServes) {
    Make();
    // The limit is 10 s. At 9.5 s the step is still open; one more second makes 10.5 s and settles
    // it.
    Wait(9.5);
    EXPECT_FALSE(AdsStepResult());
    Wait(1);
    EXPECT_EQ(AdsStepResult(), "timeout");
    EXPECT_EQ(AdsStepNetwork(), "none");
    EXPECT_TRUE(KSInitStateMachine::IsMaxReady());
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads] Hết 10s mà chưa provider nào init xong — ép ready. Chưa về: Max, AdMob"));
    // The timeout releases only the start-up step. The orchestrator itself stays Initializing,
    // since no network can serve yet, and it keeps listening for a late one.
    EXPECT_EQ(orchestrator->State(), KSAdsState::Initializing);

    Wait(2);
    max->Start();
    Frames(1);
    EXPECT_EQ(orchestrator->State(), KSAdsState::Ready);
    EXPECT_EQ(AdsStepResult(), "timeout"); // the step completes once
    // The load-ahead hangs on the network's own start and not on the step's result, so a start at
    // 12.5 s still fills the units.
    EXPECT_FALSE(max->CallsStartingWith("LoadRewarded max-reward").empty());
}

TEST_F(Orchestrator, TheFirstNetworkToStartMakesItReadyAndEachStartLoadsItsUnitsAheadOnce) {
    Make();
    max->Start();
    Frames(1);
    EXPECT_EQ(AdsStepResult(), "success");
    EXPECT_EQ(AdsStepNetwork(), "max");
    // MAX's unit does not depend on the AdMob groups: one load a format.
    EXPECT_EQ(max->Calls, (Calls{"Initialize", "LoadRewarded max-reward", "LoadInterstitial max-inter",
                                 "LoadAppOpen max-ao", "LoadBanner max-banner", "LoadMRec max-mrec"}));
    admob->Start();
    // Two groups share one unit: it loads once.
    EXPECT_EQ(admob->Calls, (Calls{"Initialize", "LoadRewarded admob-reward", "LoadInterstitial admob-inter-home",
                                   "LoadInterstitial admob-inter-levelup", "LoadAppOpen admob-ao",
                                   "LoadBanner admob-banner", "LoadMRec admob-mrec"}));
}

TEST_F(Orchestrator, AGroupThatNamesAnAdMobUnitAsksAdMobFirstAndOtherRequestsFollowTheConfiguredOrder) {
    StartBoth();
    // MAX is ready as well, so AdMob winning the next show can come only from the group name and
    // not from MAX having nothing to offer.
    max->Ready = {"max-inter"};
    admob->Ready = {"admob-inter-levelup", "admob-inter-home"};
    orchestrator->ShowInterstitial("level_up", "main", 4, "levelup", {}, nullptr);
    EXPECT_EQ(admob->CallsStartingWith("Show"), Calls{"ShowInterstitial admob-inter-levelup level_up"});
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads] Group 'levelup' khớp Interstitial của AdMob — ưu tiên AdMob trước MAX."));
    EXPECT_TRUE(max->CallsStartingWith("Show").empty());

    admob->Clear();
    // An empty group names no AdMob unit, so the configured order applies and MAX is asked first.
    // AdMob still has both units ready, as Clear drops the recorded calls and leaves Ready alone.
    orchestrator->ShowInterstitial("home", "main", 4, "", {}, nullptr);
    EXPECT_EQ(max->CallsStartingWith("Show"), Calls{"ShowInterstitial max-inter home"});
    EXPECT_TRUE(admob->CallsStartingWith("Show").empty());

    // MAX not ready: AdMob serves a misspelt group with its first entry and says so.
    max->Ready.clear();
    orchestrator->ShowInterstitial("home", "main", 4, "levleup", {}, nullptr);
    EXPECT_EQ(admob->CallsStartingWith("Show"), Calls{"ShowInterstitial admob-inter-home home"});
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads] Group 'levleup' không khớp entry nào của AdMob/Interstitial — dùng "
                                       "group đầu ('home' → admob-inter-home)."));
}

TEST_F(Orchestrator, WithNothingReadyTheInterstitialCompletesAndTheRewardedFailsAsNotReady) {
    StartBoth();
    int closed = 0;
    std::vector<std::string> failures;
    orchestrator->ShowInterstitial("home", "main", 1, "", {}, [&] { ++closed; });
    // The reward callback may be null; the failure still has to reach its caller.
    orchestrator->ShowRewarded("energy_refill", "main", 1, nullptr, {},
                               [&](const std::string& reason) { failures.push_back(reason); });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(failures, std::vector<std::string>{"not_ready"});
    EXPECT_TRUE(
        Logged(LogLevel::Info, "[Ads] Interstitial chưa sẵn sàng ở mọi provider | group:(group đầu) placement:home"));
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads] Rewarded chưa sẵn sàng ở mọi provider | placement:energy_refill"));

    // A ready rewarded unit gets the show and the callbacks; the orchestrator answers nothing itself.
    admob->Ready = {"admob-reward"};
    orchestrator->ShowRewarded("energy_refill", "main", 1, nullptr, {},
                               [&](const std::string& reason) { failures.push_back(reason); });
    EXPECT_EQ(admob->CallsStartingWith("Show"), Calls{"ShowRewarded admob-reward energy_refill"});
    // The count is still the one from the first show. PendingFail being set shows that the failure
    // callback was handed to the provider, which now owes the answer.
    EXPECT_EQ(failures.size(), 1u);
    ASSERT_TRUE(admob->PendingFail);
}

TEST_F(Orchestrator, AnEarlierNetworksBannerTakesTheSlotAndTheOwnersReloadShowsAgainWhileWanted) {
    StartBoth();
    admob->Ready = {"admob-banner"};
    orchestrator->ShowBanner("lobby", "main", 2, {});
    EXPECT_EQ(admob->CallsStartingWith("ShowBanner"), Calls{"ShowBanner admob-banner lobby"});
    // Giving the slot to one network hides the banner of the others, even of one that never
    // showed, so two banners cannot overlap.
    EXPECT_EQ(max->Calls, Calls{"HideBanner max-banner"});
    EXPECT_EQ(orchestrator->BannerOwner()->Kind, KSAdProvider::AdMob);

    // MAX stands before AdMob: its banner takes the slot.
    max->Clear();
    admob->Clear();
    max->Ready = {"max-banner"};
    // No new request is made here. The orchestrator remembers the wanted banner with its
    // placement, so the load event alone moves the slot and "lobby" is shown again.
    max->OnBannerLoaded.Raise();
    EXPECT_EQ(max->Calls, Calls{"ShowBanner max-banner lobby"});
    EXPECT_EQ(admob->Calls, Calls{"HideBanner admob-banner"});

    // A later network never takes it back.
    max->Clear();
    admob->Clear();
    // AdMob's banner is still marked ready, yet its load is ignored because the owner stands
    // earlier in the order.
    admob->OnBannerLoaded.Raise();
    EXPECT_TRUE(max->Calls.empty());
    EXPECT_TRUE(admob->Calls.empty());

    // The owner loaded a new banner (a failed refresh, the network back): it is shown again, not left hidden.
    max->OnBannerLoaded.Raise();
    EXPECT_EQ(max->Calls, Calls{"ShowBanner max-banner lobby"});

    // Hidden by the game: no load shows a banner until the next request.
    max->Clear();
    admob->Clear();
    orchestrator->HideBanner();
    EXPECT_EQ(max->Calls, Calls{"HideBanner max-banner"});
    EXPECT_EQ(admob->Calls, Calls{"HideBanner admob-banner"});
    EXPECT_FALSE(orchestrator->BannerOwner());
    max->Clear();
    // MAX's banner is ready too, but HideBanner dropped the remembered request along with the
    // owner, so a load has nothing to show.
    max->OnBannerLoaded.Raise();
    admob->OnBannerLoaded.Raise();
    EXPECT_TRUE(max->Calls.empty());
    EXPECT_TRUE(admob->CallsStartingWith("ShowBanner").empty());
}

TEST_F(Orchestrator, TheRemoteAutoShowFlagShowsABannerOnceRemoteConfigurationIsReady) {
    // The decision needs the SDK's facade; a switched-off one starts nothing.
    world.ActiveScene().CreateNode("KSSDK").Add<KestrelSDK::Public::KSSDK>().SetEnabled(false);
    // The handler reads this variable by reference, so flipping it later changes the answer
    // without setting a new handler.
    bool remoteReady = false;
    KSEvent::RemoteConfig::IsRemoteConfigReady.Set([&] { return remoteReady; });
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Set(
        [](const std::string& key, bool fallback) { return key == "IsBannerAutoShow" ? true : fallback; });
    StartBoth();
    max->Ready = {"max-banner"};
    // A banner that loads before the remote values are ready must not decide the flag early; it
    // stays unshown for now.
    max->OnBannerLoaded.Raise();
    EXPECT_TRUE(max->CallsStartingWith("ShowBanner").empty());

    remoteReady = true;
    // The fetch event makes the decision, and the banner loaded earlier is shown with the
    // placement "auto_show", as no game request supplied one.
    KSEvent::RemoteConfig::OnRemoteConfigFetched();
    EXPECT_EQ(max->CallsStartingWith("ShowBanner"), Calls{"ShowBanner max-banner auto_show"});
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads][Banner] auto-show = True (chốt một lần)."));
    // These slots are static and one handler refers to a local variable, so both are emptied
    // before the test returns.
    KSEvent::RemoteConfig::IsRemoteConfigReady.Clear();
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Clear();
}

TEST_F(Orchestrator, AMediumRectangleThatIsNotReadyIsLoadedOnTheFirstNetworkWithAUnitAndNotShown) {
    StartBoth();
    orchestrator->ShowMRec("result", "main", 1, {});
    EXPECT_EQ(max->Calls, Calls{"LoadMRec max-mrec"});
    EXPECT_TRUE(admob->Calls.empty());
    // MAX comes first in the order but has no rectangle ready. Readiness beats order for a show:
    // AdMob serves, and no further load is requested from it.
    admob->Ready = {"admob-mrec"};
    orchestrator->ShowMRecPreset("result", "main", 1, 2, {});
    EXPECT_EQ(admob->Calls, Calls{"ShowMRecPreset admob-mrec"});
}

TEST_F(Orchestrator, TheNetworkComingBackReloadsWhatEachNetworkNeedsAndRemoveAdsLeavesOnlyRewarded) {
    StartBoth();
    KSEvent::Network::OnNetworkRestored();
    EXPECT_EQ(max->Calls, (Calls{"LoadRewarded max-reward", "LoadInterstitial max-inter", "LoadAppOpen max-ao",
                                 "LoadBanner max-banner", "LoadMRec max-mrec"}));
    // The reload is narrower than the load at start: AdMob's two interstitials and its medium
    // rectangle are left out, while MAX gets its full list again.
    EXPECT_EQ(admob->Calls, (Calls{"LoadRewarded admob-reward", "LoadAppOpen admob-ao", "LoadBanner admob-banner"}));
    EXPECT_TRUE(
        Logged(LogLevel::Info, "[Ads] autoLoad | Max — nạp sẵn theo cờ autoLoad trong config (mạng vừa có lại)."));

    max->Clear();
    admob->Clear();
    // The flag is turned on after both networks started, so this checks that it is read at each
    // reload and not just once at start-up.
    KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(true);
    KSEvent::Network::OnNetworkRestored();
    EXPECT_EQ(max->Calls, Calls{"LoadRewarded max-reward"});
    EXPECT_EQ(admob->Calls, Calls{"LoadRewarded admob-reward"});
}

TEST_F(Orchestrator, InAMaxOnlyCountryAdMobTakesNoPartButStillHidesItsBanner) {
    // A real MAX provider is used here because the country comes from its network's start. It has
    // no ad units, so it can serve nothing, and an AdMob refusal cannot be put down to MAX
    // winning.
    auto network = std::make_shared<platform::ads::StandInAdNetwork>();
    network->Script().Country = "vn";
    auto maxProvider = std::make_shared<KestrelSDK::Ads::Providers::Max::KSMaxAdsProvider>(
        KestrelSDK::Ads::Providers::Max::KSMaxAdUnits{}, network);
    // The configuration lists "VN" while the network reports "vn": the match ignores case, and
    // CountryCode returns the text as the network gave it.
    orchestrator = std::make_shared<KSAdsOrchestrator>(
        AdsConfig(AdsJson(R"("max", "admob")", R"("maxOnlyCountries": ["VN"],)")),
        std::vector<KSAdsOrchestrator::ProviderPair>{{KSAdProvider::Max, maxProvider}, {KSAdProvider::AdMob, admob}});
    orchestrator->Initialize();
    Wait(1);
    ASSERT_EQ(orchestrator->State(), KSAdsState::Ready);
    EXPECT_EQ(orchestrator->CountryCode(), "vn");

    admob->Start();
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads] Bỏ nạp sẵn AdMob — bị lọc theo country 'vn'."));
    // Even a ready unit does not count, and the explicit load below is dropped as well. Only
    // hiding passes the country filter, so a banner cannot be left on screen.
    admob->Ready = {"admob-reward"};
    EXPECT_FALSE(orchestrator->IsRewardedReady(""));
    orchestrator->LoadReward("");
    EXPECT_EQ(admob->Calls, Calls{"Initialize"});
    orchestrator->HideBanner();
    EXPECT_EQ(admob->Calls, (Calls{"Initialize", "HideBanner admob-banner"}));
}
