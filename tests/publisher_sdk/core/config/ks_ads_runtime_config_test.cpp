/*
 * Checks the answers the runtime view of the ads document gives: which providers serve a country,
 * which formats are on, which ad unit a request resolves to, and whether units load ahead or
 * reload after closing. Each test passes inline JSON through Runtime, which parses it with the
 * shared test reader and wraps the result. The tests share no mutable state, only the Groups3
 * text, which two of them read. Where a value is given per platform, the expectations follow the
 * "android" one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publisher_sdk/core/config/ks_ads_runtime_config.h"
#include "publisher_sdk/core/config/ks_config_test_support.h"

namespace KestrelSDK::Config {
namespace {

using Providers = std::vector<KSAdProvider>;

// A text that can't be read is recorded as a failure of the calling test, but the test goes on.
KSAdsRuntimeConfig Runtime(const std::string& json) { return KSAdsRuntimeConfig(testsupport::AdsDocument(json)); }

// Reduces entries to their group names, keeping order and repeats, so a filter that drops or
// reorders entries shows. The entries must not be null.
std::vector<std::string> Groups(const std::vector<std::shared_ptr<KSPositionEntry>>& entries) {
    std::vector<std::string> groups;
    for (const auto& entry : entries)
        groups.push_back(entry->group);
    return groups;
}

TEST(KSAdsRuntimeConfig, ProviderNamesAreTrimmedCaseFreeAndListedOnce) {
    // "max" and "applovin_max" name the same provider, so Max is listed once, at its first place.
    // "unity" is not known and is dropped without stopping the rest, and the ios list plays no
    // part.
    auto config = Runtime(R"({"providers": {"android": ["AdMob ", "max", "applovin_max", "unity", "NativeAdvance"],
                                            "ios": ["max"]}})");
    EXPECT_EQ(config.Providers(), (Providers{KSAdProvider::AdMob, KSAdProvider::Max, KSAdProvider::Native}));

    struct Case {
        const char* Name;
        KSAdProvider Provider;
    };
    // Only the ends are trimmed, tabs included, and the whole name has to match: "max2" and "ad
    // mob" are unknown, and so is a blank name.
    for (const Case& c : {Case{"applovin", KSAdProvider::Max}, Case{"\tGOOGLE_ADMOB", KSAdProvider::AdMob},
                          Case{"native", KSAdProvider::Native}, Case{"  ", KSAdProvider::Unknown},
                          Case{"max2", KSAdProvider::Unknown}, Case{"ad mob", KSAdProvider::Unknown}})
        EXPECT_EQ(KSAdsRuntimeConfig::ParseProvider(c.Name), c.Provider) << c.Name;

    // A null document stands for the defaults; a null provider block gives no providers.
    KSAdsRuntimeConfig empty(nullptr);
    EXPECT_TRUE(empty.Providers().empty());
    EXPECT_TRUE(empty.Raw().enabled);
    EXPECT_TRUE(Runtime(R"({"providers": null})").Providers().empty());
}

TEST(KSAdsRuntimeConfig, MaxOnlyCountriesKeepOnlyMax) {
    // The country is written in lower case here and asked for as "VN" and "Vn" below, so the
    // comparison ignores case.
    auto both = Runtime(R"({"providers": {"android": ["admob", "max"]}, "maxOnlyCountries": ["vn"]})");
    EXPECT_EQ(both.ProvidersFor("VN"), Providers{KSAdProvider::Max});
    // An unknown country, passed as an empty string, is not restricted.
    EXPECT_EQ(both.ProvidersFor(""), (Providers{KSAdProvider::AdMob, KSAdProvider::Max}));
    EXPECT_EQ(both.ProvidersFor("US"), (Providers{KSAdProvider::AdMob, KSAdProvider::Max}));
    EXPECT_TRUE(both.IsMaxOnlyCountry("Vn"));
    EXPECT_FALSE(both.IsMaxOnlyCountry(""));

    // The country rule filters the configured list and never adds to it: with AdMob alone, nothing
    // remains for "VN".
    auto admobOnly = Runtime(R"({"providers": {"android": ["admob"]}, "maxOnlyCountries": ["vn"]})");
    EXPECT_TRUE(admobOnly.ProvidersFor("VN").empty());
}

TEST(KSAdsRuntimeConfig, FormatSwitches) {
    // One "native" switch covers both the fullscreen and the inline format. "interstitial" is left
    // out and so keeps its default, off, while "mrec" is an explicit null and loses its record.
    auto config = Runtime(R"({"formats": {"rewarded": {"enabled": true}, "native": {"enabled": true},
                                          "banner": {"adaptive": true, "position": "top"}, "mrec": null}})");
    EXPECT_TRUE(config.IsFormatEnabled(KSAdFormat::Rewarded));
    EXPECT_TRUE(config.IsFormatEnabled(KSAdFormat::NativeFullscreen));
    EXPECT_TRUE(config.IsFormatEnabled(KSAdFormat::NativeInline));
    EXPECT_FALSE(config.IsFormatEnabled(KSAdFormat::Interstitial));
    EXPECT_FALSE(config.IsFormatEnabled(KSAdFormat::MRec)); // its record is absent
    EXPECT_FALSE(config.BehaviorOf(KSAdFormat::MRec));
    EXPECT_TRUE(config.AdaptiveBanner());
    EXPECT_EQ(config.BannerPosition(), "top");
    // "appOpen" is not in the text, yet its default block exists. Banner has none because it is
    // not a fullscreen format.
    EXPECT_TRUE(config.FullscreenOf(KSAdFormat::AppOpen));
    EXPECT_FALSE(config.FullscreenOf(KSAdFormat::Banner));

    // The master switch wins over every format.
    auto off = Runtime(R"({"enabled": false, "formats": {"rewarded": {"enabled": true}}})");
    // Rewarded carries the weight here: it is the one format the document turns on, so only the
    // master switch can make it false.
    for (KSAdFormat format : {KSAdFormat::Interstitial, KSAdFormat::Rewarded, KSAdFormat::Banner, KSAdFormat::AppOpen,
                              KSAdFormat::MRec, KSAdFormat::NativeFullscreen, KSAdFormat::NativeInline})
        EXPECT_FALSE(off.IsFormatEnabled(format)) << engine::EnumName(format);

    // Without a formats block every format is off with its defaults, and nothing is fullscreen.
    auto bare = Runtime(R"({"formats": null})");
    EXPECT_FALSE(bare.IsFormatEnabled(KSAdFormat::Rewarded));
    // AutoLoad does not look at whether the format is enabled; with no formats block it falls back
    // to its default, true.
    EXPECT_TRUE(bare.AutoLoad(KSAdFormat::Rewarded, ""));
    EXPECT_FALSE(bare.FullscreenOf(KSAdFormat::Rewarded));
    EXPECT_FALSE(bare.AdaptiveBanner());
    EXPECT_FALSE(bare.BannerPosition());
}

// Shared by two tests. The disabled "off" comes first to show that it is skipped, "home" appears
// twice with different units and autoLoad flags, and u1 serves both "home" and "level" with
// opposite reload flags. Rewarded holds a single unit instead of a list, and native entries name
// their unit with "id".
constexpr const char* Groups3 = R"({"admob": {
    "interstitial": [
      {"group": "off", "enabled": false, "android": "u0"},
      {"group": "home", "enabled": true, "android": "u1", "autoLoad": false},
      {"group": "home", "enabled": true, "android": "u2"},
      {"group": "level", "enabled": true, "android": "u1", "autoReloadAfterClose": false}],
    "rewarded": {"android": "r1"},
    "native": {
      "fullscreen": [{"group": "exit", "enabled": true, "id": "n1", "autoLoad": true}],
      "inline": [{"group": "bar", "enabled": true, "id": "n2"}, {"group": "top", "enabled": false, "id": "n3"}]}},
  "max": {"interstitial": {"android": "m1"}}})";

TEST(KSAdsRuntimeConfig, ResolveTakesTheGroupOrFallsBackToTheFirstEnabledEntry) {
    auto config = Runtime(Groups3);
    // The disabled entry is gone, while both "home" entries stay in document order.
    EXPECT_EQ(Groups(config.AdmobEntries(KSAdFormat::Interstitial)),
              (std::vector<std::string>{"home", "home", "level"}));
    EXPECT_TRUE(config.AdmobEntries(KSAdFormat::Banner).empty());

    auto home = config.Resolve(KSAdProvider::AdMob, KSAdFormat::Interstitial, "home");
    EXPECT_EQ(home.ToString(), "AdMob/Interstitial group='home' unit='u1'"); // the first enabled "home" wins
    // "off" exists but is disabled, so it is handled like a name that was never declared: the
    // first enabled entry answers and the result is marked as a fallback.
    auto unknown = config.Resolve(KSAdProvider::AdMob, KSAdFormat::Interstitial, "off");
    EXPECT_EQ(unknown.ToString(), "AdMob/Interstitial group='home' unit='u1' (fallback)");
    EXPECT_TRUE(unknown.IsFallback);
    EXPECT_TRUE(config.Resolve(KSAdProvider::AdMob, KSAdFormat::Interstitial, "").IsFallback);

    // There is no entry to fall back to, so the target is invalid and is not marked as a fallback
    // either.
    auto appOpen = config.Resolve(KSAdProvider::AdMob, KSAdFormat::AppOpen, "home");
    EXPECT_FALSE(appOpen.IsValid());
    EXPECT_FALSE(appOpen.IsFallback);

    // A format with one flat unit has no groups to match. The requested name is carried through as
    // it is, and the result is not a fallback.
    auto rewarded = config.Resolve(KSAdProvider::AdMob, KSAdFormat::Rewarded, "anything");
    EXPECT_EQ(rewarded.ToString(), "AdMob/Rewarded group='anything' unit='r1'");
    EXPECT_EQ(config.Resolve(KSAdProvider::Max, KSAdFormat::Interstitial, "home").AdUnitId, "m1");
    // An inline native request finds no unit under MAX, even for a group that exists in the native
    // list.
    EXPECT_FALSE(config.Resolve(KSAdProvider::Max, KSAdFormat::NativeInline, "bar").IsValid());

    auto native = config.Resolve(KSAdProvider::Native, KSAdFormat::NativeInline, "top"); // disabled: fallback
    EXPECT_EQ(native.ToString(), "Native/NativeInline group='bar' unit='n2' (fallback)");
    ASSERT_TRUE(native.NativeEntry);
    EXPECT_EQ(native.NativeEntry, config.NativeEntries(KSAdFormat::NativeInline).front()); // shared, not copied
    EXPECT_EQ(config.NativeEntries(KSAdFormat::NativeInline).size(), 1u);
    EXPECT_TRUE(config.NativeEntries(KSAdFormat::Interstitial).empty());

    // A document without an admob block resolves nothing and fails nothing.
    auto bare = Runtime(R"({"admob": null, "max": null})");
    EXPECT_FALSE(bare.Resolve(KSAdProvider::AdMob, KSAdFormat::Rewarded, "").IsValid());
    EXPECT_FALSE(bare.Resolve(KSAdProvider::AdMob, KSAdFormat::Interstitial, "home").IsValid());
    EXPECT_FALSE(bare.Resolve(KSAdProvider::Max, KSAdFormat::Banner, "").IsValid());
    EXPECT_TRUE(bare.MaxFloorsOf(KSAdFormat::Rewarded).empty());
}

TEST(KSAdsRuntimeConfig, AutoLoadAndReloadAfterClose) {
    auto config = Runtime(Groups3);
    // A group without a matching entry, the empty name included, gets the default of its kind:
    // true for interstitial, false for the native formats.
    EXPECT_TRUE(config.AutoLoad(KSAdFormat::Interstitial, ""));
    // The first enabled "home" decides, and it has autoLoad false; the second one, true by
    // default, is not asked.
    EXPECT_FALSE(config.AutoLoad(KSAdFormat::Interstitial, "home"));
    EXPECT_TRUE(config.AutoLoad(KSAdFormat::Interstitial, "level"));
    EXPECT_TRUE(config.AutoLoad(KSAdFormat::Interstitial, "nowhere"));
    EXPECT_TRUE(config.AutoLoad(KSAdFormat::Banner, "home"));
    EXPECT_TRUE(config.AutoLoad(KSAdFormat::NativeFullscreen, "exit"));
    EXPECT_FALSE(config.AutoLoad(KSAdFormat::NativeFullscreen, ""));
    EXPECT_FALSE(config.AutoLoad(KSAdFormat::NativeInline, "bar")); // native entries do not load ahead by default
    EXPECT_FALSE(config.AutoLoad(KSAdFormat::NativeInline, "nowhere"));

    // u1 serves "home" (reload) and "level" (no reload): kept warm. u2 only "home". An unknown unit reloads.
    EXPECT_TRUE(config.AutoReloadAfterClose(KSAdFormat::Interstitial, "u1"));
    EXPECT_TRUE(config.AutoReloadAfterClose(KSAdFormat::Interstitial, "u9"));
    EXPECT_TRUE(config.AutoReloadAfterClose(KSAdFormat::Interstitial, ""));
    // With a single group on the unit and its flag off, nothing keeps the unit warm.
    auto single = Runtime(R"({"admob": {"interstitial": [
        {"group": "a", "enabled": true, "android": "x", "autoReloadAfterClose": false}]}})");
    EXPECT_FALSE(single.AutoReloadAfterClose(KSAdFormat::Interstitial, "x"));

    // Groups3 + 1 skips the opening brace of that text, so its members continue the object begun
    // here and both parts form one document.
    auto formatOff = Runtime(std::string(R"({"formats": {"interstitial": {"autoLoad": false,
                                                                             "autoReloadAfterClose": false}},)") +
                             (Groups3 + 1));
    // The format's false beats the groups: u2 and "level" would otherwise reload and load ahead by
    // their own flags. It also replaces the default for an empty unit or group.
    EXPECT_FALSE(formatOff.AutoReloadAfterClose(KSAdFormat::Interstitial, "u2"));
    EXPECT_FALSE(formatOff.AutoReloadAfterClose(KSAdFormat::Interstitial, ""));
    EXPECT_FALSE(formatOff.AutoLoad(KSAdFormat::Interstitial, ""));
    EXPECT_FALSE(formatOff.AutoLoad(KSAdFormat::Interstitial, "level"));
}

TEST(KSAdsRuntimeConfig, MaxFloorsAreTrimmedAndSkipFloorsWithoutAnAndroidUnit) {
    // Of the five entries, "low" is dropped because it has only an ios unit, and the null is
    // skipped. An empty floor name becomes "all", names and units lose their outer spaces, and the
    // repeated "high" is kept in its place.
    auto config = Runtime(R"({"max": {"rewardedFloors": [
        {"floor": " high ", "android": " m1 "}, {"floor": "", "android": "m2"}, {"floor": "low", "ios": "i3"},
        null, {"floor": "high", "android": "m4"}]}})");
    std::vector<std::string> floors;
    for (const auto& floor : config.MaxFloorsOf(KSAdFormat::Rewarded))
        floors.push_back(floor.ToString());
    EXPECT_EQ(floors, (std::vector<std::string>{"high:m1", "all:m2", "high:m4"}));
    EXPECT_TRUE(config.MaxFloorsOf(KSAdFormat::Interstitial).empty());
    EXPECT_TRUE(config.MaxFloorsOf(KSAdFormat::Banner).empty());
}

} // namespace
} // namespace KestrelSDK::Config
