// Native ads: the texts exchanged with the native-ads library, the bridge to it, and the router that drives it over
// the offline stand-in of the library: sequences, one answer to every full-screen show (also when a second show
// comes while one is on screen, or when the library's show call fails), the paused game and its resumption, and
// retries of the ad network's failures only.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "platform/vendors/native_ads/stand_in_native_ads.h"
#include "publisher_sdk/ads/ads_test_support.h"
#include "publisher_sdk/ads/main/ks_ads.h"
#include "publisher_sdk/ads/native/ks_native_ads_router.h"
#include "publisher_sdk/ads/native/ks_native_jni.h"
#include "support/expect_log.h"

using namespace adstest;
using namespace KestrelSDK::Ads::Native;
using engine::LogLevel;
using KestrelSDK::Public::KSSDK;
using testsupport::Logged;
using Strings = std::vector<std::string>;
namespace android = platform::android;

namespace {

// Both arguments are spliced in as raw JSON, so each must be a complete array. The retry figures
// are relied on by the retry test: a base of 4 seconds and 6 attempts give its log lines "4s (lần
// 1/6)" and "8s (lần 2/6)".
std::string NativeJson(const std::string& fullscreen, const std::string& inlines = "[]") {
    return R"({
      "configVersion": 2, "enabled": true,
      "providers": { "android": ["native"] },
      "behavior": { "retryBaseSeconds": 4, "retryMaxSeconds": 64, "retryMaxAttempts": 6 },
      "formats": { "native": { "enabled": true, "autoLoad": true } },
      "admob": { "native": { "fullscreen": )" +
           fullscreen + R"(, "inline": )" + inlines + R"( } }
    })";
}

// One group that expands to three slots: "id" makes the head g, and each nextIds entry makes a
// member numbered by its place in that list, counted from 1. So "a" is g#1 and "b" is g#3; the
// blank entry gets no slot but still uses up its number, which is why g#2 does not exist. The
// spaces around the layout name are there to be trimmed.
const std::string Sequence = R"([{ "group": "g", "enabled": true, "autoLoad": false, "layout": " ks_native_fullscreen ",
    "id": "u0", "nextIds": ["a", "", "b"], "closeDelaySeconds": 3, "dimCloseButton": true }])";

// Gives a test a freshly reset router and bridge over a scripted library. The router, the bridge,
// the clock and the audio state belong to the process, not to the fixture, so they are put back on
// both sides of a test.
class NativeAds : public AdsWorld {
protected:
    // The resets come first so that nothing an earlier test left in the router or bridge meets the
    // new library, and the script is filled in before the library is registered.
    NativeAds() {
        KSNativeAdsRouter::Instance().ResetForTests();
        KSNativeJni::ResetForTests();
        library = std::make_shared<platform::native_ads::StandInNativeAds>();
        // Shorter than the 0.5 second waits used in the tests, which therefore cover a load and
        // the delivery of its answer.
        library->Script().LoadSeconds = 0.2;
        // A shown ad stays up until a test hides it, so the checks made while an ad is on screen
        // do not race with a close.
        library->Script().Viewer = platform::ads::HeadlessViewer::Ignore;
        library->Register();
        // Native ads report through the SDK's facade object.
        world.ActiveScene().CreateNode("KSSDK").Add<KSSDK>();
        // Lets the new facade node run a frame, then drops what was recorded so far, so that exact
        // counts taken with Sent cover the test's own events only.
        Frames(1);
        sent.clear();
    }
    // A test can stop at a failed ASSERT while the game is paused, so the time scale, the sound
    // and the remove-ads flag are restored here and not left to the test bodies.
    ~NativeAds() override {
        KSNativeAdsRouter::Instance().ResetForTests();
        KSNativeJni::ResetForTests();
        platform::native_ads::StandInNativeAds::Uninstall();
        engine::Clock::Main().SetTimeScale(1);
        engine::Audio::SetPaused(false);
        KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(false);
    }
    // Returns a reference to the one shared router: a second call within a test would configure
    // the same object again, not make another.
    KSNativeAdsRouter& Router(const std::string& fullscreen, const std::string& inlines = "[]") {
        KSNativeAdsRouter& router = KSNativeAdsRouter::Instance();
        router.Initialize(AdsConfig(NativeJson(fullscreen, inlines)));
        return router;
    }
    // Loads the placements and lets their fills arrive.
    void Fill(KSNativeAdsRouter& router, const Strings& positions) {
        // The loads are asked of the bridge directly, so placements with autoLoad off can be made
        // ready one by one and the others left unfilled. A router has to be started before this is
        // called.
        for (const auto& pos : positions)
            KSNativeJni::Load(pos);
        Wait(0.5);
        (void)router;
    }

    // Held by the fixture for the whole test, which also keeps the library alive for helpers that
    // hold it weakly.
    std::shared_ptr<platform::native_ads::StandInNativeAds> library;
};

} // namespace

TEST(NativeJson, TextsNumbersAndSpecsAreWrittenInTheirFixedForm) {
    EXPECT_EQ(KSNativeJson::Str(std::string("q\"b\\t\t\x01")), "\"q\\\"b\\\\t\\t\\u0001\"");
    // A missing text becomes the bare word null, while an empty one stays an empty quoted string,
    // so the receiver can tell them apart.
    EXPECT_EQ(KSNativeJson::Str(std::nullopt), "null");
    EXPECT_EQ(KSNativeJson::Str(""), "\"\"");
    EXPECT_EQ(KSNativeJson::Str("ä/x"), "\"ä/x\"");
    EXPECT_EQ(KSNativeJson::Num(0.25f), "0.25");
    // A whole number is written without a decimal part, even when it comes from a float.
    EXPECT_EQ(KSNativeJson::Num(1.0f), "1");
    EXPECT_EQ(KSNativeJson::Num(int64_t{-3000}), "-3000");

    KSNativeDisplaySpec spec = KSNativeDisplaySpec::Wrap("ks_native_banner");
    // An empty sequence counts as no sequence: its three keys are left out. The x and y keys are
    // absent too, because the anchor is the bottom. The comparison is of the whole text, so the
    // order of the keys is fixed as well.
    spec.Sequence = Strings{};
    EXPECT_EQ(spec.ToJson(), R"({"layout":"ks_native_banner","anchor":"bottom","heightMode":"wrap","heightValue":0,)"
                             R"("closeMode":"manual","closeCountdownMs":0,"autoCloseMs":0,"closeOnClick":false,)"
                             R"("closeLocked":"hide","dim":false,"collapsible":false,"expandOnActive":false,)"
                             R"("collapseCountdownMs":0,"pauseGame":false})");
    // With the coordinate anchor x and y are appended at the very end. X is not set here and is
    // still written, as 0.
    spec.Anchor = KSNativeAnchor::Coordinate;
    spec.Y = 12.5f;
    spec.Sequence = Strings{"g", "g#1"};
    const std::string json = spec.ToJson();
    EXPECT_NE(json.find(R"("closeLocked":"hide","sequence":["g","g#1"],"sequenceIndex":0,"autoNextMs":0,"dim")"),
              std::string::npos);
    EXPECT_TRUE(json.ends_with(R"("pauseGame":false,"x":0,"y":12.5})")) << json;
}

TEST(NativeJson, ErrorsRevenueAndStatesAreReadLenientlyAndErrorsGiveTheirReasons) {
    struct Case {
        const char* Json;
        int Code;
        const char* Reason;
        bool Retried;
    };
    // The code alone does not decide the outcome: code 0 from "admob" is "internal" and retried,
    // while code 0 without a source is "unknown" and not retried. Unlisted codes such as 99 and an
    // empty object also end as "unknown".
    for (const Case& c :
         {Case{R"({"code":3,"source":"admob","phase":"load","extra":1})", 3, "no_fill", true},
          Case{R"({"source":"admob","code":0})", 0, "internal", true}, Case{R"({"code":0})", 0, "unknown", false},
          Case{R"({"code":-2})", -2, "layout_not_found", false}, Case{R"({"code":-5})", -5, "config", false},
          Case{R"({"code":-7})", -7, "not_ready", false}, Case{R"({"code":99})", 99, "unknown", false},
          Case{"{}", 0, "unknown", false}}) {
        const KSNativeAdError error = KSNativeAdError::Parse(std::string(c.Json));
        EXPECT_EQ(error.Code, c.Code) << c.Json;
        EXPECT_EQ(KSNativeAdsRouter::Reason(error), c.Reason) << c.Json;
        EXPECT_EQ(KSNativeAdsRouter::IsRetryable(error), c.Retried) << c.Json;
        // The received text is kept unchanged, including fields the parser does not use, such as
        // "extra".
        EXPECT_EQ(error.RawJson, c.Json);
    }
    // Empty or broken text does not throw; the result is an error whose message says what was
    // wrong with the text.
    EXPECT_EQ(KSNativeAdError::Parse(std::string("")).Message, "errorJson rỗng");
    EXPECT_TRUE(KSNativeAdError::Parse(std::string("{oops")).Message.starts_with("errorJson không parse được"));

    // The amount arrives in millionths of the currency unit: 1234567 / 1000000 = 1.234567.
    const KSNativeAdRevenue paid = KSNativeAdRevenue::Parse(std::string(R"({"adValue":1234567,"currencyCode":"EUR"})"));
    EXPECT_DOUBLE_EQ(paid.AdValue(), 1.234567);
    EXPECT_EQ(paid.CurrencyCode, "EUR");
    // Well-formed JSON of the wrong kind, an array instead of an object, reads as a revenue of
    // zero.
    EXPECT_EQ(KSNativeAdRevenue::Parse(std::string("[]")).AdValueMicros, 0);
    EXPECT_EQ(KSNativeStateParser::Parse(std::string("READY")), KSNativeAdState::Ready);
    // State names are matched with their case; a near miss becomes Unknown, not Ready.
    EXPECT_EQ(KSNativeStateParser::Parse(std::string("ready")), KSNativeAdState::Unknown);
}

TEST(NativeBridge, VersionsCompareByTheirNumbersAndAnOldLibraryIsReported) {
    struct Case {
        const char* Version;
        int Compared;
    };
    // Parts are compared as numbers, so 0.9.5 is below 0.10.0 although it would sort after it as
    // text. A suffix such as "-dev" is ignored, a missing part counts as zero (0.10 equals
    // 0.10.0), and text without numbers ranks below the minimum.
    for (const Case& c : {Case{"0.9.5", -1}, Case{"0.10.0", 0}, Case{"0.10.0-dev", 0}, Case{"1.0", 1}, Case{"0.10", 0},
                          Case{"abc", -1}})
        EXPECT_EQ(KSNativeAdsRouter::CompareVersion(c.Version, KSNativeAdsRouter::MinAarVersion), c.Compared)
            << c.Version;
    KSNativeAdsRouter::WarnIfAarTooOld("0.9.5");
    EXPECT_TRUE(Logged(LogLevel::Error, "[Native] AAR '0.9.5' CŨ HƠN mức tối thiểu '0.10.0-dev'"));
    // An empty version is not reported as too old.
    KSNativeAdsRouter::WarnIfAarTooOld("");
    EXPECT_FALSE(engine::Log::Contains(LogLevel::Error, "[Native] AAR '' CŨ"));
}

TEST_F(NativeAds, TheListenerReadsMissingArgumentsAsEmptyAndReportsMethodsItDoesNotKnow) {
    KSNativeListenerProxy proxy;
    std::vector<std::pair<std::string, bool>> loaded;
    auto token = KSNativeCallbacks::AdLoaded.Add(
        [&](const std::string& pos, const std::string&, bool cached) { loaded.emplace_back(pos, cached); });
    // The cached flag is left out here and has the wrong type in the next call. Both are read as
    // false, but only the wrong type is logged; the "2" in that message is the argument's index
    // counted from zero.
    proxy.Invoke("onAdLoaded", {std::string("g"), std::string("u")});
    proxy.Invoke("onAdLoaded", {std::string("g"), std::string("u"), std::string("yes")});
    EXPECT_TRUE(loaded.empty()); // raised on the main thread, next frame
    Frames(2);
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, bool>>{{"g", false}, {"g", false}}));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Native] không đọc được tham số boolean thứ 2"));
    proxy.Invoke("onSomethingNew", {});
    EXPECT_TRUE(Logged(LogLevel::Error, "[Native] AAR gọi method 'onSomethingNew' mà SDK không biết"));
    // Java passes toString to a proxy's handler like an interface method, so it must not be
    // reported as an unknown callback.
    proxy.Invoke("toString", {});
    EXPECT_FALSE(engine::Log::Contains(LogLevel::Error, "method 'toString'"));
    // The handler writes to a local vector through a reference, so it has to be removed before the
    // test returns.
    KSNativeCallbacks::AdLoaded.Remove(token);

    // A call the library refuses is logged with its arguments; the caller goes on.
    platform::native_ads::StandInNativeAds::Uninstall();
    // Resetting after the uninstall leaves the bridge nothing of the removed library, so the next
    // call has to look for the class and fails to find it.
    KSNativeJni::ResetForTests();
    KSNativeJni::Hide("g");
    EXPECT_TRUE(Logged(LogLevel::Error, "[Native] hide(g) ném exception: java.lang.ClassNotFoundException"));
    EXPECT_TRUE(KSNativeJni::NativeVersion().starts_with("không đọc được ("));
}

TEST_F(NativeAds, ASequenceShowsOnlyItsReadyMembersAndEndsWhenTheLastOneCloses) {
    KSNativeAdsRouter& router = Router(Sequence);
    ASSERT_TRUE(router.IsAvailable());
    ASSERT_EQ(router.SlotCount(), 3u);
    ASSERT_TRUE(router.Find("g#3"));
    EXPECT_EQ(router.Find("g#3")->AdUnitId, "b");
    EXPECT_FALSE(router.Find("g#2"));
    EXPECT_EQ(router.Find("g")->LayoutResource, "ks_native_fullscreen");

    // Only the last member is filled; the head g and g#1 stay empty, so the show has to skip both.
    Fill(router, {"g#3"});
    int closed = 0;
    router.ShowFullscreen("g", "main", 2, " ", [&] { ++closed; });
    ASSERT_FALSE(library->ShownSpecs().empty());
    const std::string spec = library->ShownSpecs().back();
    EXPECT_NE(spec.find(R"("sequence":["g#3"])"), std::string::npos) << spec;
    // The configured 3 seconds become 3000 milliseconds, and dimCloseButton turns the default
    // "hide" for the locked close button into "dim".
    EXPECT_NE(spec.find(R"("closeCountdownMs":3000)"), std::string::npos) << spec;
    EXPECT_NE(spec.find(R"("closeLocked":"dim")"), std::string::npos) << spec;
    EXPECT_EQ(library->Showing(), "g#3");
    // The members that were not ready are loaded meanwhile.
    EXPECT_TRUE(router.Find("g")->Loading);
    EXPECT_TRUE(router.Find("g#1")->Loading);
    Frames(2);
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::Ads);
    EXPECT_EQ(closed, 0);
    // The member on screen is hidden by its own name, yet the callback given for "g" must run,
    // since no other member follows it in the sequence.
    router.Hide("g#3");
    Frames(2);
    EXPECT_EQ(closed, 1);
    auto completed = Sent("ad_completed");
    // The sequence reports one completion in total, under the group's name and not the member's.
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Text("location"), "g"); // a blank placement reports the group
    EXPECT_EQ(completed[0].Text("ad_format"), "native_fullscreen");
}

// A configured group that happens to bear a sequence member's name keeps its own slot and unit; the member that
// would take that name is not made.
TEST_F(NativeAds, AGroupNamedLikeASequenceMemberKeepsItsOwnSlot) {
    // The second group's nextIds entry would produce the name g#1, which the first group already
    // holds. Two slots remain: g#1 with the unit "own", and g.
    KSNativeAdsRouter& router = Router(R"([
        { "group": "g#1", "enabled": true, "autoLoad": false, "layout": "ks_native_fullscreen", "id": "own" },
        { "group": "g", "enabled": true, "autoLoad": false, "layout": "ks_native_fullscreen", "id": "u0",
          "nextIds": ["u"] }])");
    ASSERT_TRUE(router.IsAvailable());
    const auto* named = router.Find("g#1");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->AdUnitId, "own");
    EXPECT_FALSE(named->Head) << "still a placement of its own, not a member of g";
    EXPECT_EQ(router.SlotCount(), 2u);
    int closed = 0;
    router.ShowFullscreen("g#1", "main", 1, "home", [&] { ++closed; });
    EXPECT_FALSE(Logged(LogLevel::Warning, "'g#1' không phải native full màn"));
    // No frame runs between the show and this check, so the callback has to be called from within
    // ShowFullscreen itself.
    EXPECT_EQ(closed, 1) << "nothing was ready: the show answers at once";
}

TEST_F(NativeAds, AFullScreenShowThroughTheFacadeFreezesTimeAndSoundAndItsCloseRestoresThemAndCallsBackOnce) {
    KSNativeAdsRouter& router = Router(R"([{ "group": "pause", "enabled": true, "autoLoad": true,
        "layout": "ks_native_fullscreen", "id": "u", "reloadAfterClose": true }])");
    // Paired with the RemoveEvent at the end of the test, because this instance is shared and
    // outlives the test.
    KestrelSDK::Ads::Main::KSAds::Instance().AddEvent();
    Wait(0.5); // the auto-load fills it
    ASSERT_TRUE(KSSDK::IsNativeAdReady("pause"));
    // A scale other than 1 tells a real restoration of the earlier value from a plain reset to
    // normal speed.
    engine::Clock::Main().SetTimeScale(1.5f);
    int closed = 0;
    KSSDK::ShowNativeInter("pause", "main", 4, "chest", [&] { ++closed; });
    Frames(2);
    EXPECT_TRUE(router.IsGamePaused());
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 0.0f);
    EXPECT_TRUE(engine::Audio::Paused());

    // The impression and its paid event make one "ad_impression" with the ad's value.
    auto impressions = Sent("ad_impression");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].Text("value"), "0.0025");
    EXPECT_EQ(impressions[0].Text("location"), "chest");

    // A second show while this one is on screen hears back at once; the first keeps its callback.
    int second = 0;
    // The time scale is already 0 at this point. If the refused show saved it as the value to
    // restore, the close below would leave the game frozen instead of returning it to 1.5.
    KSSDK::ShowNativeInter("pause", "main", 4, "shop", [&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(closed, 0);

    KSSDK::HideNativeAd("pause");
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(router.IsGamePaused());
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1.5f);
    EXPECT_FALSE(engine::Audio::Paused());
    EXPECT_TRUE(router.Find("pause")->Loading); // reloads after the close
    // Runs on for a while to catch a late or repeated close: neither callback may be called a
    // second time.
    Frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(second, 1);
    KestrelSDK::Ads::Main::KSAds::Instance().RemoveEvent();
}

TEST_F(NativeAds, AShowCallTheLibraryFailsEndsTheShowAsAFailedOneAndAnswersItsCaller) {
    KSNativeAdsRouter& router = Router(R"([{ "group": "f", "enabled": true, "autoLoad": false,
        "layout": "ks_native_fullscreen", "id": "u" }])");
    // The ad has to be ready first; otherwise the show would end as "not_ready" and never reach
    // the library's failing call.
    Fill(router, {"f"});
    // From now on the library's show throws.
    class Throwing : public android::JavaClassImpl {
    public:
        // The weak pointer keeps this registered class from prolonging the library's life.
        // Forwarded calls depend on the fixture still holding it.
        explicit Throwing(std::weak_ptr<platform::native_ads::StandInNativeAds> library) : library_(library) {}
        android::JavaValue CallStatic(const std::string& method, const android::JavaArgs& args) override {
            if (method == "show") throw android::JavaException("java.lang.IllegalStateException: no window");
            return library_.lock()->Call(method, args);
        }
        std::weak_ptr<platform::native_ads::StandInNativeAds> library_;
    };
    android::JavaClass::Register(KSNativeJni::MainClass, std::make_shared<Throwing>(library));
    KSNativeJni::ResetForTests();
    int resets = 0;
    auto token = KSEvent::Ads::ResetAOAction.Add([&] { ++resets; });
    int closed = 0;
    router.ShowFullscreen("f", "main", 1, "home", [&] { ++closed; });
    // The exception does not reach the caller. The callback runs before ShowFullscreen returns,
    // the reset event is raised once, and the game is not left paused.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(router.IsGamePaused());
    EXPECT_TRUE(Logged(LogLevel::Error, "[Native] show(f, "));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Native] Failed | pos:f"));
    auto displays = Sent("ad_display");
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].Text("success"), "false");
    // A failed call into the library has a reason of its own, distinct from the "internal" given
    // to the ad network's code 0.
    EXPECT_EQ(displays[0].Text("reason"), "lib_internal");
    KSEvent::Ads::ResetAOAction.Remove(token);
}

TEST_F(NativeAds, OnlyTheAdNetworksFailuresAreRetriedAndAShowWithNothingReadyAnswersAtOnce) {
    testsupport::AllowLoggedError("[Native] Failed");
    // Set before the router starts, because the group "n" loads by itself and its first load must
    // already fail.
    library->Script().NoFill = true;
    KSNativeAdsRouter& router = Router(R"([{ "group": "n", "enabled": true, "autoLoad": true,
        "layout": "ks_native_fullscreen", "id": "u" }])",
                                       R"([{ "group": "strip", "enabled": true, "autoLoad": false,
        "layout": "no_such_layout", "id": "s", "position": "top" }])");
    Wait(0.5);
    EXPECT_TRUE(Logged(LogLevel::Info, "[Native] Retry 'n' sau 4s (lần 1/6)."));
    int closed = 0;
    // The group is between a failed load and its retry, so nothing can be shown. The caller is
    // answered at once, and the attempt still sends an ad_display with its reason.
    router.ShowFullscreen("n", "", 0, "", [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    auto displays = Sent("ad_display");
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].Text("reason"), "not_ready");
    // Read after the show, so that only loads requested from here on count as the retry.
    const int loads = library->LoadRequests();
    // The first failure lies before this point, so its retry, due 4 seconds after it, falls within
    // this wait.
    Wait(4.2);
    EXPECT_GT(library->LoadRequests(), loads);
    // The failure of the retried load waits twice as long.
    EXPECT_TRUE(Logged(LogLevel::Info, "[Native] Retry 'n' sau 8s (lần 2/6)."));

    // A failure of the library itself (an inline layout it does not have) is reported and not retried.
    library->Script().NoFill = false;
    // The load itself succeeds now; the unknown layout comes to light only when the strip is
    // shown.
    Fill(router, {"strip"});
    router.ShowInline("strip", "main", 1, "home");
    Frames(2);
    EXPECT_TRUE(Logged(LogLevel::Error, "[Native] Failed | pos:strip"));
    EXPECT_EQ(Sent("ad_display").back().Text("reason"), "layout_not_found");
    EXPECT_FALSE(router.Find("strip")->RetryScheduled);
    // The configured "position" of "top" becomes the anchor of the inline spec.
    EXPECT_EQ(router.BuildInlineSpec(*router.Find("strip")).Anchor, KSNativeAnchor::Top);
}

// Shutting the router down while a full-screen native ad shows answers that show's caller, and it forgets the loads
// whose answers it will never hear, so that a router started again loads those placements afresh.
TEST_F(NativeAds, AShutdownAnswersTheShowInProgressAndForgetsItsLoads) {
    KSNativeAdsRouter& router = Router(Sequence);
    // Leaves both kinds of unfinished business for the shutdown: g#3 gets shown, while the show
    // starts loads for the unready g and g#1.
    Fill(router, {"g#3"});
    int closed = 0;
    router.ShowFullscreen("g", "main", 2, " ", [&] { ++closed; });
    ASSERT_EQ(library->Showing(), "g#3");
    ASSERT_TRUE(router.Find("g")->Loading);
    router.Shutdown();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(router.Find("g")->Loading);
    // The slots can still be found after the shutdown; their Loading and Showing flags are
    // cleared, not the slots removed.
    EXPECT_FALSE(router.Find("g#3")->Showing);
}

// The stand-in keeps the specs of its last shows only, however many ads a long session shows.
TEST(NativeAdsStandIn, KeepsTheSpecsOfItsLastShowsOnly) {
    using platform::native_ads::StandInNativeAds;
    const auto library = std::make_shared<StandInNativeAds>();
    // Shows are numbered from 0 to MaxShownSpecs + 39. The 40 oldest, 0 to 39, must be dropped, so
    // the list starts at 40. The placement was never loaded, yet its specs are kept.
    for (size_t show = 0; show < StandInNativeAds::MaxShownSpecs + 40; ++show)
        library->Call("show", {std::string("nowhere"), fmt::format(R"({{"show":{}}})", show)});
    ASSERT_EQ(library->ShownSpecs().size(), StandInNativeAds::MaxShownSpecs);
    EXPECT_EQ(library->ShownSpecs().front(), R"({"show":40})");
    EXPECT_EQ(library->ShownSpecs().back(), fmt::format(R"({{"show":{}}})", StandInNativeAds::MaxShownSpecs + 39));
}
