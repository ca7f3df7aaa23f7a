// The second network's provider: its retry schedule and codes, one loaded ad a unit, exactly one answer to every
// show (a second show of a unit still on screen is refused; a rewarded ad pays out only on its reward, whether or
// not the caller gave a reward callback), the backfill start, revenue in micros, and a banner that comes back after
// its view is rebuilt.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/vendors/ads/mobile_ads.h"
#include "publisher_sdk/ads/ads_test_support.h"
#include "publisher_sdk/ads/core/ks_ads_orchestrator.h"
#include "publisher_sdk/ads/providers/admob/ks_admob_ads_provider.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "support/expect_log.h"

using namespace adstest;
using engine::LogLevel;
using KestrelSDK::Ads::Core::KSAdsOrchestrator;
using KestrelSDK::Ads::Providers::Admob::KSAdmobAdsProvider;
using KestrelSDK::Ads::Providers::Admob::KSAdmobProviderOptions;
using KestrelSDK::Config::KSAdProvider;
using KestrelSDK::Public::KSSDK;
using platform::ads::AdKind;
using testsupport::Logged;
namespace mobile = platform::ads::mobile;
using Strings = std::vector<std::string>;

namespace {

// One ad object the test answers by hand.
class HandAd : public mobile::FullscreenAd {
public:
    // An ad can be shown once: Show sets Shown, and from then on the ad reports itself as not
    // showable, like a spent ad.
    bool CanShowAd() const override { return !Shown; }
    // Only stores the reward callback. Nothing is paid or closed until the test calls OnReward or
    // raises one of the ad's events, so a test picks the order of reward and close itself.
    void Show(std::function<void(mobile::Reward)> onReward) override {
        Shown = true;
        OnReward = std::move(onReward);
    }
    // Leaves a mark instead of freeing anything, so a test can check that an ad still on screen
    // was not destroyed when the next one filled.
    void Destroy() override { Destroyed = true; }
    bool Shown = false;
    bool Destroyed = false;
    std::function<void(mobile::Reward)> OnReward;
};

// Stands in for a banner or medium rectangle view. Loading only counts; the test raises OnAdLoaded
// or OnAdLoadFailed itself. Visible starts false, so a view built to replace another stays hidden
// until the provider calls Show on it.
class HandView : public mobile::AdView {
public:
    void LoadAd() override { ++Loads; }
    void Show() override { Visible = true; }
    void Hide() override { Visible = false; }
    void Destroy() override { Destroyed = true; }
    void SetPosition(int code) override { Position = code; }
    void SetPosition(int x, int y) override { Point = {x, y}; }
    int Loads = 0;
    bool Visible = false;
    bool Destroyed = false;
    // Starts at -1 and is overwritten by CreateView with the position code the provider asked for.
    int Position = -1;
    glm::ivec2 Point{0};
};

// A network the test answers by hand; it records what it was asked.
class HandMobileAds : public mobile::MobileAds {
public:
    // The start stays open until the test calls Started, which makes the time between Initialize
    // and a running network testable. Starts counts the calls, so a repeated start shows up as 2.
    void Initialize(std::function<void()> onComplete) override {
        ++Starts;
        Started = std::move(onComplete);
    }
    void Load(AdKind kind, const std::string& unit, LoadCallback done) override {
        Loads.push_back(unit);
        // One callback is kept for each pair of kind and unit. A second load of the same pair
        // before an answer would replace the first callback, while Loads would still list both
        // requests.
        Pending[{kind, unit}] = std::move(done);
        (void)kind;
    }
    // Views, ViewUnits and Sizes grow together, so the same index in each describes one view.
    // Tests rely on this when they pick out the views of a single unit.
    std::shared_ptr<mobile::AdView> CreateView(const std::string& unit, mobile::ViewSize size, int position) override {
        auto view = std::make_shared<HandView>();
        view->Position = position;
        Views.push_back(view);
        ViewUnits.push_back(unit);
        Sizes.push_back(size);
        return view;
    }
    // Answers the load of a unit with an ad, or with an error.
    std::shared_ptr<HandAd> Fill(AdKind kind, const std::string& unit) {
        // The callback takes either an ad or an error: a fill passes the ad with an empty error,
        // and Fail passes a null ad with a code. The ad is returned so that the test can raise its
        // later events.
        auto ad = std::make_shared<HandAd>();
        Take(kind, unit)(ad, std::nullopt);
        return ad;
    }
    void Fail(AdKind kind, const std::string& unit, int code = mobile::error_code::NoFill) {
        Take(kind, unit)(nullptr, mobile::AdError{code, "failed"});
    }
    // Takes the callback out and erases its entry before the caller runs it. A callback that loads
    // the same unit again can then register a fresh entry without losing it. If no load is
    // pending, at() throws, so answering a request the provider never made fails the test.
    LoadCallback Take(AdKind kind, const std::string& unit) {
        auto done = std::move(Pending.at({kind, unit}));
        Pending.erase({kind, unit});
        return done;
    }

    int Starts = 0;
    std::function<void()> Started;
    Strings Loads;
    std::map<std::pair<AdKind, std::string>, LoadCallback> Pending;
    std::vector<std::shared_ptr<HandView>> Views;
    Strings ViewUnits;
    std::vector<mobile::ViewSize> Sizes;
};

class AdmobProvider : public AdsWorld {
protected:
    // The remove-ads flag is static and would carry over into the next test, so it is put back to
    // false here.
    ~AdmobProvider() override { KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(false); }
    // Gives the test a provider whose network is already running. It uses whatever network holds
    // at that moment, so a test that wants a new network has to replace that member first. Without
    // options the provider falls back to its own defaults.
    KSAdmobAdsProvider& Started(std::optional<KSAdmobProviderOptions> options = std::nullopt) {
        provider = std::make_shared<KSAdmobAdsProvider>(std::move(options), network);
        provider->Initialize({});
        network->Started();
        // Forgets loads made during the start, so that later counts cover only what the test
        // itself asks for.
        network->Loads.clear();
        return *provider;
    }
    // A rewarded unit loaded and shown.
    std::shared_ptr<HandAd> ShowRewarded(KestrelSDK::Public::Common::KSAction onRewarded,
                                         KestrelSDK::Public::Common::KSFailAction onFailed) {
        provider->LoadRewarded("R");
        auto ad = network->Fill(AdKind::Rewarded, "R");
        provider->ShowRewarded("R", "energy_refill", "main", 3, std::move(onRewarded), {}, std::move(onFailed));
        return ad;
    }

    std::shared_ptr<HandMobileAds> network = std::make_shared<HandMobileAds>();
    std::shared_ptr<KSAdmobAdsProvider> provider;
};

} // namespace

TEST(AdmobProviderRules, RetryDelaysPositionsAndReasonsFollowTheNetworksCodes) {
    struct Delay {
        int Base, Cap;
        std::vector<float> Expected;
    };
    // The delay doubles from the base with each attempt, counted from 0, and is then held at the
    // cap: 4, 8, 16, 32, 64, and the sixth stays at 64 instead of 128. With base 10 and cap 5 even
    // the first delay is cut to 5.
    for (const Delay& d : {Delay{4, 64, {4, 8, 16, 32, 64, 64}}, Delay{10, 5, {5, 5, 5}}})
        for (size_t n = 0; n < d.Expected.size(); ++n)
            EXPECT_EQ(KSAdmobAdsProvider::RetryDelay(d.Base, d.Cap, int(n)), d.Expected[n]) << d.Base << " " << n;
    // Only codes 1, 2 and 3 have a reason of their own. Zero, negative and unlisted codes all come
    // out as "unknown".
    for (auto [code, reason] : std::vector<std::pair<int, const char*>>{
             {0, "unknown"}, {-1, "unknown"}, {1, "config"}, {2, "network"}, {3, "no_fill"}, {17, "unknown"}})
        EXPECT_EQ(KSAdmobAdsProvider::MapAdMobErrorToReason(code), reason) << code;
    // Spaces around the name and its letter case do not matter, so the result is 2 and not the
    // fallback 1.
    EXPECT_EQ(KSAdmobAdsProvider::ToAdPosition("  TopLeft ", 1), 2);
    EXPECT_EQ(KSAdmobAdsProvider::ToAdPosition("", 1), 1);
    // A name that is not recognised gives the second argument back instead of failing, here 6.
    EXPECT_EQ(KSAdmobAdsProvider::ToAdPosition("buttom", 6), 6);
}

TEST_F(AdmobProvider, BeforeItsNetworkStartsItLoadsNothingAndEveryShowAnswersAtOnce) {
    provider = std::make_shared<KSAdmobAdsProvider>(std::nullopt, network);
    provider->Initialize({});
    // A repeated Initialize while the first start is still pending must not start the network
    // again.
    provider->Initialize({});
    EXPECT_EQ(network->Starts, 1);
    provider->LoadRewarded("R");
    // The load is dropped without reaching the network. Had it been passed on, its unit would be
    // listed here.
    EXPECT_TRUE(network->Loads.empty());
    Strings failures;
    int closed = 0;
    provider->ShowRewarded(
        "R", "energy_refill", "main", 1, [] { FAIL(); }, {}, [&](const std::string& r) { failures.push_back(r); });
    // An interstitial show has no failure callback, so the provider runs the completion itself
    // when nothing can be shown. A game that waits for the completion therefore goes on even
    // before the network has started.
    provider->ShowInterstitial("I", "home", "main", 1, {}, [&] { ++closed; });
    EXPECT_EQ(failures, Strings{"sdk_not_ready"});
    EXPECT_EQ(closed, 1);
}

TEST_F(AdmobProvider, OnlyTheFirstNetworkSettlesTheAdsStartABackfillOnlyRaisesItsOwnStart) {
    for (bool backfill : {true, false}) {
        SCOPED_TRACE(backfill);
        // The init state is static and settles once. Without this reset, a start settled by an
        // earlier test or pass would make IsMaxReady true in the backfill pass, which expects
        // false.
        KSInitStateMachine::Reset();
        KSAdmobProviderOptions options;
        options.IsBackfill = backfill;
        network = std::make_shared<HandMobileAds>();
        int started = 0;
        provider = std::make_shared<KSAdmobAdsProvider>(options, network);
        // Attached before the start, as the event is raised when the network finishes starting. It
        // fires once in both modes; only the state machine result below differs.
        provider->OnInitialized.Add([&] { ++started; });
        provider->Initialize({});
        network->Started();
        EXPECT_EQ(started, 1);
        // The flag stands for the ads step as a whole here: this provider sets it too when it is
        // not a backfill, despite the name.
        EXPECT_EQ(KSInitStateMachine::IsMaxReady(), !backfill);
    }
}

TEST_F(AdmobProvider, AFailedLoadRetriesOnTheScheduleAndGivesUpAfterTheLastAttempt) {
    testsupport::AllowLoggedError("[Ads Admob][Rewarded] Load Failed");
    KSAdmobProviderOptions options;
    // Base 1 and cap 2 keep the waits short: the first retry comes after 1 s and the second after
    // 2 s. Two retries on top of the first request make three requests in all.
    options.RetryBaseSeconds = 1;
    options.RetryMaxSeconds = 2;
    options.RetryMaxAttempts = 2;
    Started(options);
    provider->LoadRewarded("R");
    provider->LoadRewarded("R"); // still loading: one request
    EXPECT_EQ(network->Loads, Strings{"R"});
    network->Fail(AdKind::Rewarded, "R");
    // Retry lines use the tag "reward" while the failure line uses "Rewarded", so the two cannot
    // be matched by one prefix.
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads Admob][reward] Retry #1 cho R sau 1s..."));
    // Slightly more than the 1 s delay, so the retry has gone out but has not been answered yet.
    // The next Fail answers exactly that request.
    Wait(1.2);
    ASSERT_EQ(network->Loads.size(), 2u);
    network->Fail(AdKind::Rewarded, "R");
    Wait(2.2);
    ASSERT_EQ(network->Loads.size(), 3u);
    network->Fail(AdKind::Rewarded, "R");
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads Admob][reward] Hết 2 lần retry cho unit R — dừng."));
    // Longer than the 2 s cap, so a third retry would have been sent by now and would raise the
    // count to 4.
    Wait(5);
    EXPECT_EQ(network->Loads.size(), 3u);
    auto requests = Sent("ad_request");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].Text("reason"), "no_fill");
    // The count goes on across the retries of one unit, so the third event reads 3. The events
    // carry the reason for the failure, which ties them to the answer as well as to the request.
    EXPECT_EQ(requests[2].Text("request_count"), "3");
    EXPECT_EQ(requests[2].Text("ad_platform"), "admob_sdk");

    // A success starts the schedule over.
    provider->LoadRewarded("R");
    network->Fill(AdKind::Rewarded, "R");
    EXPECT_EQ(provider->Slots(AdKind::Rewarded).at("R")->RetryCount, 0);
}

TEST_F(AdmobProvider, ARewardedShowPaysOutOnlyOnItsRewardWithOrWithoutARewardCallback) {
    struct Case {
        const char* Name;
        bool RewardFirst;
        bool RewardCallback;
        // Counts calls of the caller's reward callback. It is 0 in the second case although the
        // reward was earned, because there is no callback to run; Completed still reads "true" and
        // no failure is reported.
        int Rewards;
        Strings Failures;
        const char* Completed;
    };
    for (const Case& c : {Case{"reward then close", true, true, 1, {}, "true"},
                          Case{"reward then close, no reward callback", true, false, 0, {}, "true"},
                          Case{"close first", false, true, 0, {"user_closed"}, "false"},
                          Case{"close first, no reward callback", false, false, 0, {"user_closed"}, "false"}}) {
        SCOPED_TRACE(c.Name);
        // Each case gets a new network and an empty event list, so the single ad_completed
        // expected below cannot come from the case before.
        network = std::make_shared<HandMobileAds>();
        sent.clear();
        Started();
        int rewards = 0;
        Strings failures;
        KestrelSDK::Public::Common::KSAction onRewarded;
        // Without this assignment onRewarded stays empty, which is how a caller that gives no
        // reward callback looks to the provider.
        if (c.RewardCallback) onRewarded = [&] { ++rewards; };
        auto ad = ShowRewarded(onRewarded, [&](const std::string& r) { failures.push_back(r); });
        // Must hold before going on: OnReward is set only by Show, and calling it while empty
        // would throw.
        ASSERT_TRUE(ad->Shown);
        if (c.RewardFirst) ad->OnReward({1, "coin"});
        // The close settles the show. With a reward already noted it counts as completed; without
        // one the caller is told "user_closed", and a reward that arrives afterwards cannot change
        // that answer.
        ad->OnAdFullScreenContentClosed.Raise();
        if (!c.RewardFirst) ad->OnReward({1, "coin"}); // too late: counts for nothing
        EXPECT_EQ(rewards, c.Rewards);
        EXPECT_EQ(failures, c.Failures);
        auto completed = Sent("ad_completed");
        // One event a show is required, so the late reward in the last two cases must not send a
        // second one with a different result.
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_EQ(completed[0].Text("success"), c.Completed);
        // The unit reloads after the close.
        EXPECT_EQ(network->Loads.back(), "R");
    }
}

TEST_F(AdmobProvider, ASecondShowWhileAnAdIsOnScreenIsRefusedAndTheFirstCallerKeepsItsAnswer) {
    Started();
    Strings first, second;
    auto ad = ShowRewarded([&] { first.push_back("rewarded"); }, [&](const std::string& r) { first.push_back(r); });
    // The shown ad is spent, so the unit loads again and fills while the first ad is still on screen.
    provider->LoadRewarded("R");
    auto next = network->Fill(AdKind::Rewarded, "R");
    EXPECT_FALSE(ad->Destroyed); // the ad on screen is kept until it answers
    provider->ShowRewarded(
        "R", "chest", "main", 3, [&] { second.push_back("rewarded"); }, {},
        [&](const std::string& r) { second.push_back(r); });
    // Answered inside the call, with the same reason as a unit with no ad, although next is
    // loaded. The refusal must leave next unshown and must not touch the callbacks of the first
    // show.
    EXPECT_EQ(second, Strings{"not_ready"});
    EXPECT_FALSE(next->Shown);
    ad->OnReward({1, "coin"});
    ad->OnAdFullScreenContentClosed.Raise();
    // A list with exactly one entry proves both that the first caller was paid and that the close
    // added no "user_closed" after it.
    EXPECT_EQ(first, Strings{"rewarded"});
    EXPECT_EQ(second, Strings{"not_ready"});

    // The same for interstitials: the second caller's completion runs at once, the first one's at the close.
    provider->LoadInterstitial("I");
    auto inter = network->Fill(AdKind::Interstitial, "I");
    int closedFirst = 0, closedSecond = 0;
    provider->ShowInterstitial("I", "home", "main", 1, {}, [&] { ++closedFirst; });
    provider->LoadInterstitial("I");
    network->Fill(AdKind::Interstitial, "I");
    provider->ShowInterstitial("I", "home", "main", 1, {}, [&] { ++closedSecond; });
    EXPECT_EQ(closedSecond, 1);
    EXPECT_EQ(closedFirst, 0);
    // A display failure ends an interstitial show just as a close does: the first caller's
    // completion still runs, and the second caller's is not run again.
    inter->OnAdFullScreenContentFailed.Raise(mobile::AdError{0, "gone"});
    testsupport::AllowLoggedError("[Ads Admob][Interstitial] Display Failed");
    EXPECT_EQ(closedFirst, 1);
    EXPECT_EQ(closedSecond, 1);
}

TEST_F(AdmobProvider, PaidValuesInMicrosBecomeSinglePrecisionRevenue) {
    Started();
    auto ad = ShowRewarded([] {}, [](const std::string&) {});
    ad->OnAdPaid.Raise(mobile::AdValue{2500, "USD"});
    auto impressions = Sent("ad_impression");
    ASSERT_EQ(impressions.size(), 1u);
    // 2500 micros are 0.0025, but the value passes through a float before it is stored as a
    // double, hence 0.0024999999441206455. Computing it in double precision would give a different
    // number and break this exact comparison.
    EXPECT_EQ(std::get<double>(impressions[0].Params.at("value")), 0.0024999999441206455);
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads Admob][reward] Revenue Paid | adUnit:R | revenue:0.0024999999"));
    auto revenue = Sent("ad_revenue_sdk");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].Text("location"), "energy_refill");
    EXPECT_EQ(revenue[0].Text("play_mode"), "main");
    // Placement details travel with ad_revenue_sdk only; the ad_impression event goes out without
    // a location.
    EXPECT_EQ(impressions[0].Text("location"), "<absent>");
}

// A failed load, and a banner's show and hide, describe no ad: their public events carry an empty record, while a
// load that fills names its unit.
TEST_F(AdmobProvider, AFailedLoadAndABannersShowAndHideRaiseTheirEventsWithAnEmptyRecord) {
    using events = KestrelSDK::Public::Common::KSPublicEvent;
    std::vector<std::string> units;
    // Collects the AdID of each raised event in order, so the list shows both how many events came
    // and whether each one named a unit.
    auto record = [&](const KestrelSDK::Public::Common::KSAdsInfo& info) { units.push_back(info.AdID); };
    // The events are static and outlive this test, while record refers to the local units list. A
    // handler left attached would write into a list that no longer exists, so each token is kept
    // for the removal below.
    auto failed = events::Rewarded::OnRewardedFailedToLoadEvent.Add(record);
    auto loaded = events::Rewarded::OnRewardedLoadedEvent.Add(record);
    auto shown = events::Banner::OnBannerShownEvent.Add(record);
    auto hidden = events::Banner::OnBannerHiddenEvent.Add(record);
    testsupport::AllowLoggedError("[Ads Admob][Rewarded] Load Failed");
    Started();
    provider->LoadRewarded("R");
    network->Fail(AdKind::Rewarded, "R");
    EXPECT_EQ(units, Strings{""});
    // A load asked for by hand goes out at once and does not wait for the retry scheduled by the
    // failure.
    provider->LoadRewarded("R");
    network->Fill(AdKind::Rewarded, "R");
    EXPECT_EQ(units, (Strings{"", "R"}));

    units.clear();
    provider->LoadBanner("B");
    ASSERT_FALSE(network->Views.empty());
    // Views report their fill through their own event and not through the Load callback, so Fill
    // cannot be used for a banner.
    network->Views.back()->OnAdLoaded.Raise();
    provider->ShowBanner("B", "home", "main", 1, {});
    provider->HideBanner("B");
    EXPECT_EQ(units, (Strings{"", ""}));
    events::Rewarded::OnRewardedFailedToLoadEvent.Remove(failed);
    events::Rewarded::OnRewardedLoadedEvent.Remove(loaded);
    events::Banner::OnBannerShownEvent.Remove(shown);
    events::Banner::OnBannerHiddenEvent.Remove(hidden);
}

// A view that a later load replaced may still answer: its fill and its failure leave the new view's flags alone and
// schedule no retry of their own.
TEST_F(AdmobProvider, AReplacedViewsLateAnswersLeaveTheNewViewAlone) {
    testsupport::AllowLoggedError("Load Failed");
    Started();
    using Load = void (KSAdmobAdsProvider::*)(const std::string&);
    using Ready = bool (KSAdmobAdsProvider::*)(const std::string&);
    // Both view formats run the same steps through member pointers: the first pointer loads a
    // unit, the second tells whether it is ready.
    const std::tuple<const char*, Load, Ready> kinds[] = {
        {"banner", &KSAdmobAdsProvider::LoadBanner, &KSAdmobAdsProvider::IsBannerReady},
        {"medium rectangle", &KSAdmobAdsProvider::LoadMRec, &KSAdmobAdsProvider::IsMRecReady}};
    for (const auto& [name, load, ready] : kinds) {
        SCOPED_TRACE(name);
        ((*provider).*load)("V");
        // Unlike a rewarded unit, where a second load is ignored while the first is pending, a
        // view unit builds a new view on each load. That is how an old view can answer late.
        auto old = network->Views.back();
        ((*provider).*load)("V");
        auto fresh = network->Views.back();
        ASSERT_NE(old, fresh);
        old->OnAdLoaded.Raise();
        EXPECT_FALSE(((*provider).*ready)("V")) << "the new view is still empty";
        // Taken before the late failure, so that one more view afterwards can only come from a
        // retry.
        const size_t views = network->Views.size();
        old->OnAdLoadFailed.Raise(mobile::AdError{2, "offline"});
        // Far beyond the 4 s after which a default first banner retry comes, so a retry scheduled
        // by the old view would have run.
        Wait(70);
        EXPECT_EQ(network->Views.size(), views) << "no retry rebuilt the view";
        fresh->OnAdLoaded.Raise();
        EXPECT_TRUE(((*provider).*ready)("V"));
    }
}

// Every show of a ready unit writes its play mode and level into the caller's own table and keeps that table for the
// show's revenue, so an entry the caller adds later still goes out with it; a show refused as not ready leaves the
// table alone.
TEST_F(AdmobProvider, EveryShowWritesIntoTheCallersOwnTableAndItsRevenueCarriesThatTable) {
    Started();
    std::shared_ptr<HandAd> ad;
    std::shared_ptr<HandView> view;
    auto fill = [&](AdKind kind, const std::string& unit, void (KSAdmobAdsProvider::*load)(const std::string&)) {
        // Kind, unit and load are copied because they are parameters of the outer lambda and are
        // gone when the returned one runs. The rest is taken by reference, so ad is updated for
        // payAd to read.
        return [&, kind, unit, load] {
            ((*provider).*load)(unit); // a refused rewarded or app-open show has asked for it already
            ad = network->Fill(kind, unit);
        };
    };
    auto fillView = [&](void (KSAdmobAdsProvider::*load)(const std::string&), const std::string& unit) {
        return [&, load, unit] {
            ((*provider).*load)(unit);
            view = network->Views.back();
            view->OnAdLoaded.Raise();
        };
    };
    // Reads ad when it is called, so it pays the ad that was filled last and not one chosen when
    // the cases were built.
    auto payAd = [&] { ad->OnAdPaid.Raise(mobile::AdValue{2500, "USD"}); };
    auto payView = [&] { view->OnAdPaid.Raise(mobile::AdValue{2500, "USD"}); };
    using Case = CallerTableShow;
    // Each case gives a name, a step that makes the unit ready, a show with the caller's table,
    // and a step that pays the ad or view just made ready. All use the same placement, play mode
    // and level, so one set of expectations fits every format.
    const std::vector<Case> cases = {
        {"interstitial", fill(AdKind::Interstitial, "I", &KSAdmobAdsProvider::LoadInterstitial),
         [&](const KSParamsRef& table) { provider->ShowInterstitial("I", "level_end", "campaign", 7, table, nullptr); },
         payAd},
        {"rewarded", fill(AdKind::Rewarded, "R", &KSAdmobAdsProvider::LoadRewarded),
         [&](const KSParamsRef& table) {
             provider->ShowRewarded("R", "level_end", "campaign", 7, [] {}, table, [](const std::string&) {});
         },
         payAd},
        {"app-open", fill(AdKind::AppOpen, "AO", &KSAdmobAdsProvider::LoadAppOpen),
         [&](const KSParamsRef& table) { provider->ShowAppOpen("AO", "level_end", "campaign", 7, table); }, payAd},
        {"banner", fillView(&KSAdmobAdsProvider::LoadBanner, "B"),
         [&](const KSParamsRef& table) { provider->ShowBanner("B", "level_end", "campaign", 7, table); }, payView},
        {"medium rectangle", fillView(&KSAdmobAdsProvider::LoadMRec, "M"),
         [&](const KSParamsRef& table) { provider->ShowMRec("M", "level_end", "campaign", 7, table); }, payView},
        {"medium rectangle at a point", fillView(&KSAdmobAdsProvider::LoadMRec, "M"),
         [&](const KSParamsRef& table) { provider->ShowMRecAt("M", "level_end", "campaign", 7, {540, 960}, table); },
         payView},
        {"medium rectangle at a preset", fillView(&KSAdmobAdsProvider::LoadMRec, "M"),
         [&](const KSParamsRef& table) { provider->ShowMRecPreset("M", "level_end", "campaign", 7, 6, table); },
         payView},
    };
    ExpectShowsWriteIntoTheCallersTable(cases, [&] { provider->DestroyMRec(); });
}

TEST_F(AdmobProvider, ARebuiltBannerViewIsShownAgainWhenItFillsAndTheGameStillWantsIt) {
    // Through the orchestrator, which owns the one banner slot.
    auto config = AdsConfig(AdsJson(R"("admob")"));
    provider = std::make_shared<KSAdmobAdsProvider>(std::nullopt, network);
    auto orchestrator = std::make_shared<KSAdsOrchestrator>(
        config, std::vector<KSAdsOrchestrator::ProviderPair>{{KSAdProvider::AdMob, provider}});
    orchestrator->Initialize();
    // Initialize only asks the network to start; no banner view is expected before this answer.
    network->Started(); // the start loads the banner ahead
    // Looks the views up again on each call, since rebuilds keep adding to the list. Filtering by
    // unit keeps views of other formats out of the counts.
    auto banners = [&] {
        std::vector<std::shared_ptr<HandView>> found;
        for (size_t i = 0; i < network->Views.size(); ++i)
            if (network->ViewUnits[i] == "admob-banner") found.push_back(network->Views[i]);
        return found;
    };
    ASSERT_EQ(banners().size(), 1u);
    // The banner is filled before anyone asks to show it, so the ShowBanner call that follows can
    // make it visible at once.
    banners()[0]->OnAdLoaded.Raise();
    orchestrator->ShowBanner("home", "main", 1, {});
    EXPECT_TRUE(provider->IsBannerShowing());
    EXPECT_TRUE(banners()[0]->Visible);

    // The game asks for a load again (or the network came back): a new, hidden view replaces the shown one.
    orchestrator->LoadBanner("");
    ASSERT_EQ(banners().size(), 2u);
    EXPECT_TRUE(banners()[0]->Destroyed);
    // Showing turns false as soon as the old view is gone, although the game has not hidden the
    // banner. The wish to show it is kept apart from this state, and the fill below brings the
    // banner back without another ShowBanner.
    EXPECT_FALSE(provider->IsBannerShowing());
    EXPECT_FALSE(banners()[1]->Visible);
    banners()[1]->OnAdLoaded.Raise();
    EXPECT_TRUE(banners()[1]->Visible);
    EXPECT_TRUE(provider->IsBannerShowing());

    // A fill that fails clears the banner; its retry builds a view that is shown again when it fills.
    testsupport::AllowLoggedError("[Ads Admob][Banner] Load Failed");
    banners()[1]->OnAdLoadFailed.Raise(mobile::AdError{2, "offline"});
    EXPECT_FALSE(provider->IsBannerShowing());
    // Just past the default first retry delay of 4 s. The earlier fill reset the schedule, so this
    // failure starts from the first delay again.
    Wait(4.2);
    ASSERT_EQ(banners().size(), 3u);
    banners()[2]->OnAdLoaded.Raise();
    EXPECT_TRUE(banners()[2]->Visible);

    // Once the game hides it, a fill shows nothing.
    orchestrator->HideBanner();
    orchestrator->LoadBanner("");
    banners().back()->OnAdLoaded.Raise();
    EXPECT_FALSE(banners().back()->Visible);
}
