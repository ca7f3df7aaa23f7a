// The SDK's two configuration documents as they are shipped in the resource store: "ks_main_config" (backend
// access, test devices, attribution keys) and "ks_ads_config" (providers, their keys and ad units, format switches,
// retry behaviour, native placements). Member names are the documents' own and are matched exactly (case-sensitive)
// by ReadMainConfig/ReadAdsConfig; a member the document lacks keeps the default below.
//
// Absence: a nested block is a shared_ptr that is present by default and empty only when the document writes null
// there; the validator reports such holes. An absent text reads as the empty text and an absent list as an empty
// list, which every reader treats alike. Entries of lists may be null (an absent entry).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/record.h"

namespace KestrelSDK::Config {

// The only format version the SDK reads.
inline constexpr int32_t KSConfigVersion = 2;

// A text per platform; only "android" is read at run time, "ios" only by the validator.
struct KSPlatformString {
    std::string android;
    std::string ios;
    RECORD(android, ios)
};

// An ad unit id per platform.
struct KSSimpleUnit : KSPlatformString {};

// ---- Main document ----

struct KSAppConfig {
    std::string baseApiDomain; // the publisher backend's address; trailing "/" are removed by the sign-in
    std::string appKey;        // sent with backend requests
    std::string gameCode;      // only the validator reads it
    std::shared_ptr<KSPlatformString> packageName = std::make_shared<KSPlatformString>();
    RECORD(baseApiDomain, appKey, gameCode, packageName)
};

// Blocks without members, kept so a document that writes them stays a known shape.
struct KSPrivacyConfig {
    template <class Self, class Visitor>
    static void EngineVisitMembers(Self&, Visitor&) {}
};
struct KSFacebookConfig {
    template <class Self, class Visitor>
    static void EngineVisitMembers(Self&, Visitor&) {}
};

struct KSAppsflyerConfig {
    std::string devKey;
    std::string iosAppId; // handed to the attribution start call
    RECORD(devKey, iosAppId)
};

struct KSMainConfig {
    int32_t configVersion = 0;
    std::vector<std::string> testDevices; // given to the native-ads library as its test devices
    std::shared_ptr<KSAppConfig> app = std::make_shared<KSAppConfig>();
    std::shared_ptr<KSPrivacyConfig> privacy = std::make_shared<KSPrivacyConfig>();
    std::shared_ptr<KSFacebookConfig> facebook = std::make_shared<KSFacebookConfig>();
    std::shared_ptr<KSAppsflyerConfig> appsflyer = std::make_shared<KSAppsflyerConfig>();
    RECORD(configVersion, testDevices, app, privacy, facebook, appsflyer)
};

// ---- Ads document ----

// Provider names per platform in priority order; see KSAdsRuntimeConfig::ParseProvider for the names.
struct KSProviderList {
    std::vector<std::string> android;
    std::vector<std::string> ios;
    RECORD(android, ios)
};

// Retry of failed loads, in seconds; read by the AdMob provider and the native router.
struct KSAdsBehavior {
    int32_t retryBaseSeconds = 4;
    int32_t retryMaxSeconds = 64;
    int32_t retryMaxAttempts = 6;
    RECORD(retryBaseSeconds, retryMaxSeconds, retryMaxAttempts)
};

// A format stays off unless the document turns it on.
struct KSFormatBehavior {
    bool enabled = false;
    bool autoLoad = true; // loaded ahead without a request from the game
    RECORD(enabled, autoLoad)
};

struct KSFullscreenFormat : KSFormatBehavior {
    bool autoReloadAfterClose = true; // a closed ad is replaced by loading the next one at once
    RECORD(enabled, autoLoad, autoReloadAfterClose)
};

struct KSBannerFormat : KSFormatBehavior {
    bool adaptive = false;
    std::string position; // "top" or "bottom"; empty means "bottom"
    RECORD(enabled, autoLoad, adaptive, position)
};

struct KSFormatSet {
    std::shared_ptr<KSFullscreenFormat> interstitial = std::make_shared<KSFullscreenFormat>();
    std::shared_ptr<KSFullscreenFormat> rewarded = std::make_shared<KSFullscreenFormat>();
    std::shared_ptr<KSFullscreenFormat> appOpen = std::make_shared<KSFullscreenFormat>();
    std::shared_ptr<KSBannerFormat> banner = std::make_shared<KSBannerFormat>();
    std::shared_ptr<KSFormatBehavior> mrec = std::make_shared<KSFormatBehavior>();
    std::shared_ptr<KSFormatBehavior> native = std::make_shared<KSFormatBehavior>(); // both native formats
    RECORD(interstitial, rewarded, appOpen, banner, mrec, native)
};

// One price floor of a MAX format.
struct KSMaxFloorUnit {
    std::string floor; // name used in reporting ("high", "medium", "low"); blank means "all"
    std::string android;
    std::string ios;
    RECORD(floor, android, ios)
};

struct KSMaxUnits {
    std::shared_ptr<KSSimpleUnit> interstitial = std::make_shared<KSSimpleUnit>();
    std::shared_ptr<KSSimpleUnit> rewarded = std::make_shared<KSSimpleUnit>();
    std::shared_ptr<KSSimpleUnit> banner = std::make_shared<KSSimpleUnit>();
    std::shared_ptr<KSSimpleUnit> mrec = std::make_shared<KSSimpleUnit>();
    std::shared_ptr<KSSimpleUnit> appOpen = std::make_shared<KSSimpleUnit>();
    // Highest floor first; when not empty they replace the flat unit of the format.
    std::vector<std::shared_ptr<KSMaxFloorUnit>> interstitialFloors;
    std::vector<std::shared_ptr<KSMaxFloorUnit>> rewardedFloors;
    RECORD(interstitial, rewarded, banner, mrec, appOpen, interstitialFloors, rewardedFloors)
};

// One AdMob placement group of interstitial or app-open ads.
struct KSPositionEntry {
    std::string group; // the name by which the game asks for this placement
    bool enabled = false;
    std::string android;
    std::string ios;
    bool autoLoad = true;
    bool autoReloadAfterClose = true;
    RECORD(group, enabled, android, ios, autoLoad, autoReloadAfterClose)
};

// One native placement, served by the publisher's native-ads library. Fields marked fullscreen or inline apply to
// that list only.
struct KSNativeEntry {
    std::string group; // the key of every native call; unique across both native lists
    bool enabled = false;
    bool autoLoad = false;
    std::string layout;               // the native-ads library's layout resource; required
    int32_t closeDelaySeconds = 0;    // fullscreen: seconds before the close control works
    bool reloadAfterClose = false;    // fullscreen
    bool closeOnClick = false;        // fullscreen
    std::vector<std::string> nextIds; // fullscreen: further ad unit ids shown one after another
    int32_t autoNextSeconds = 0;      // fullscreen: seconds before the next ad of the sequence
    bool dimCloseButton = false;      // fullscreen: the close control starts locked and dimmed
    std::string position;             // inline: "top", "center" or "bottom"
    int32_t reloadSeconds = 0;        // inline: refresh period; 0 never refreshes
    float heightFraction = 0;         // inline: height as a fraction of the screen, used when 0 < value <= 1
    bool reloadOnRotate = false;      // inline
    bool collapsible = false;         // inline
    bool expandOnActive = false;      // inline, only with collapsible
    int32_t collapseDelaySeconds = 0; // inline, only with collapsible
    std::string id;                   // the ad unit id, one for all platforms
    RECORD(group, enabled, autoLoad, layout, closeDelaySeconds, reloadAfterClose, closeOnClick, nextIds,
           autoNextSeconds, dimCloseButton, position, reloadSeconds, heightFraction, reloadOnRotate, collapsible,
           expandOnActive, collapseDelaySeconds, id)

    bool UsesHeightFraction() const { return heightFraction > 0 && heightFraction <= 1; }
};

struct KSNativeUnits {
    std::vector<std::shared_ptr<KSNativeEntry>> fullscreen;
    std::vector<std::shared_ptr<KSNativeEntry>> inline_; // "inline" in the document
    RECORD(fullscreen, (inline_, "inline"))
};

struct KSAdmobUnits {
    std::shared_ptr<KSSimpleUnit> rewarded = std::make_shared<KSSimpleUnit>();
    std::shared_ptr<KSSimpleUnit> banner = std::make_shared<KSSimpleUnit>();
    std::shared_ptr<KSSimpleUnit> mrec = std::make_shared<KSSimpleUnit>();
    // Groups in priority order.
    std::vector<std::shared_ptr<KSPositionEntry>> interstitial;
    std::vector<std::shared_ptr<KSPositionEntry>> appOpen;
    std::shared_ptr<KSNativeUnits> native = std::make_shared<KSNativeUnits>();
    RECORD(rewarded, banner, mrec, interstitial, appOpen, native)
};

struct KSAdsConfig {
    int32_t configVersion = 0;
    bool enabled = true;                       // master switch: false turns every format off
    std::vector<std::string> maxOnlyCountries; // country codes where MAX is the only provider, any case
    std::shared_ptr<KSProviderList> providers = std::make_shared<KSProviderList>();
    std::string maxSdkKey;
    std::shared_ptr<KSPlatformString> admobAppId = std::make_shared<KSPlatformString>();
    std::shared_ptr<KSAdsBehavior> behavior = std::make_shared<KSAdsBehavior>();
    std::shared_ptr<KSFormatSet> formats = std::make_shared<KSFormatSet>();
    std::shared_ptr<KSMaxUnits> max = std::make_shared<KSMaxUnits>();
    std::shared_ptr<KSAdmobUnits> admob = std::make_shared<KSAdmobUnits>();
    RECORD(configVersion, enabled, maxOnlyCountries, providers, maxSdkKey, admobAppId, behavior, formats, max, admob)
};

// Reading a document's text. A parse failure or a value of the wrong kind leaves `document` null and puts the
// reader's message in `error`; the JSON null gives a null document without an error.
struct KSConfigReadResult {
    bool Ok = true;
    std::string Error;
};
KSConfigReadResult ReadMainConfig(std::string_view text, std::shared_ptr<KSMainConfig>& document);
KSConfigReadResult ReadAdsConfig(std::string_view text, std::shared_ptr<KSAdsConfig>& document);

} // namespace KestrelSDK::Config
