/*
 * Forwards selected events to the ad network along two paths. Mirror translates tracking events by
 * name, while the handlers that Start registers react to ad clicks, shop visits and the network
 * SDK becoming ready. Both paths end in Track, which drops an event, without queuing it, while
 * that SDK is not initialized. The started flag, the app-open flag and the tokens are static and
 * unlocked. The Facebook provider at the end only announces itself ready.
 */
#include "publisher_sdk/core/tracking/ks_applovin_event_service.h"

#include <algorithm>
#include <array>

#include "platform/vendors/ads/ad_network.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"

namespace KestrelSDK::Analytics::Tracking::Providers::AppLovin {
namespace {

using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Common::KSPublicEvent;

constexpr std::array<const char*, 10> ResourceTypes = {"COINS",  "GEMS", "ENERGY",    "HEARTS",  "XP",
                                                       "TOKENS", "KEYS", "MATERIALS", "TICKETS", "OTHER"};

// The order is part of the contract: Stop pairs token i with entry i of a fresh call, so both
// calls must list the events alike.
std::array<KSPublicEvent::AdEvent*, 5> ClickEntries() {
    return {&KSPublicEvent::Interstitial::OnInterstitialClickedEvent, &KSPublicEvent::Rewarded::OnRewardedClickedEvent,
            &KSPublicEvent::Banner::OnBannerClickedEvent, &KSPublicEvent::AppOpen::OnAppOpenClickedEvent,
            &KSPublicEvent::MRec::OnMRecClickedEvent};
}

std::string Lower(std::string text) {
    // Taking unsigned char matters, because tolower is undefined for negative char values such as
    // non-ASCII bytes.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

uint64_t _maxReadyToken = 0;

} // namespace

void KSAppLovinEventService::Start() {
    if (_started) return;
    _started = true;
    for (auto* entry : ClickEntries())
        _clickTokens.push_back(
            entry->Add([](const KestrelSDK::Public::Common::KSAdsInfo& info) { OnAdClicked(info); }));
    KSEvent::Tracking::LogShopEnter.Set([] { ShopEnter(); });
    _maxReadyToken = KSEvent::InitEvent::ApplovinInitComplete.Add([] { OnMaxReady(); });
    // The SDK may have finished before this subscription, so readiness is also tested directly.
    // Testing after Add means OnMaxReady already has the token it removes.
    if (IsMaxReady()) OnMaxReady();
}

void KSAppLovinEventService::Stop() {
    if (!_started) return;
    // The app-open flag is left alone, so a later Start does not send app_open again;
    // ResetForTests clears it.
    _started = false;
    const auto entries = ClickEntries();
    for (size_t i = 0; i < _clickTokens.size() && i < entries.size(); ++i)
        entries[i]->Remove(_clickTokens[i]);
    _clickTokens.clear();
    KSEvent::InitEvent::ApplovinInitComplete.Remove(_maxReadyToken);
    KSEvent::Tracking::LogShopEnter.Clear();
}

void KSAppLovinEventService::ResetForTests() {
    Stop();
    _appOpenSent = false;
}

void KSAppLovinEventService::OnMaxReady() {
    // Returning while the SDK is not ready keeps the subscription, so a later completion can still
    // send the event.
    if (_appOpenSent || !IsMaxReady()) return;
    _appOpenSent = true;
    KSEvent::InitEvent::ApplovinInitComplete.Remove(_maxReadyToken);
    Track(EvAppOpen, std::nullopt);
}

void KSAppLovinEventService::OnAdClicked(const KestrelSDK::Public::Common::KSAdsInfo&) {
    Track(EvAdClick, std::nullopt);
}

void KSAppLovinEventService::ShopEnter() { Track(EvGameShopEnter, std::nullopt); }

bool KSAppLovinEventService::IsMaxReady() { return platform::ads::AdNetwork::Main()->IsSdkInitialized(); }

void KSAppLovinEventService::Track(const std::string& name, const Data& data) {
    if (!IsMaxReady()) return;
    platform::ads::AdNetwork::Main()->TrackEvent(name, data.value_or(Data::value_type{}));
    std::string line = "[AppLovin] TrackEvent " + name;
    // A level start with value 3 logs "[AppLovin] TrackEvent level_start | value=3"; without data
    // the line ends at the name.
    if (data) {
        line += " | ";
        for (size_t i = 0; i < data->size(); ++i)
            line += (i ? ", " : "") + (*data)[i].first + "=" + (*data)[i].second;
    }
    Utils::KSLogHelper::TrackingLog(line);
}

std::string KSAppLovinEventService::Str(const KSParams& parameters, const std::string& key) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return "";
    return KSValueText(it->second); // invariant numbers, "True"/"False", "" for none
}

// An empty value yields no data at all, so the event goes out without parameters instead of with a
// blank one.
KSAppLovinEventService::Data KSAppLovinEventService::One(const std::string& key, const std::string& value) {
    if (value.empty()) return std::nullopt;
    return Data::value_type{{key, value}};
}

// Matching ignores case: "gems" gives "GEMS", while an empty or unlisted name gives "OTHER".
std::string KSAppLovinEventService::ResourceType(const std::string& raw) {
    if (raw.empty()) return "OTHER";
    std::string upper = raw;
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::ranges::find(ResourceTypes, upper) != ResourceTypes.end() ? upper : "OTHER";
}

void KSAppLovinEventService::TrackResource(const KSParams& p, bool earn) {
    std::string amount = Str(p, "amount");
    if (amount.empty()) return;
    // Spending is reported as a negative value: "50" becomes "-50", and "-50" stays as it is.
    // Earned amounts pass unchanged.
    if (!earn && amount.front() != '-') amount = "-" + amount;
    Track(EvVirtualResource, Data::value_type{{PValue, amount}, {PResourceType, ResourceType(Str(p, "name"))}});
}

// Names without a branch here are ignored, and one event may send two.
void KSAppLovinEventService::Mirror(const Models::KSTrackingEvent& e) {
    const std::string& name = e.EventName;
    if (name.empty()) return;
    const KSParams& p = e.Parameters;
    if (name == "level_start") {
        Track(EvLevelStart, One(PValue, Str(p, "level")));
    } else if (name == "level_end") {
        if (Str(p, "success") == "true") Track(EvLevelComplete, One(PValue, Str(p, "level")));
    } else if (name == "resource_source") {
        TrackResource(p, true);
    } else if (name == "resource_sink") {
        TrackResource(p, false);
        // This runs even when TrackResource sent nothing for lack of an amount. "Booster" matches
        // too, since the text is lowered first.
        if (Lower(Str(p, "item_type")) == BoosterItemType) Track(EvUseProp, std::nullopt);
    } else if (name == "tut_action") {
        if (Lower(Str(p, "name")) == TutorialSuccessName) Track(EvTutorialComplete, std::nullopt);
    } else if (name == "ad_revenue_sdk") {
        Track(EvAdView, std::nullopt);
        if (Str(p, "ad_format") == "reward") Track(EvRewardedOpportunity, std::nullopt);
    } else if (name == "ad_click") {
        Track(EvAdClick, std::nullopt);
    }
}

} // namespace KestrelSDK::Analytics::Tracking::Providers::AppLovin

namespace KestrelSDK::Analytics::Tracking::Providers::Facebook {

void KSFacebookTrackingService::Initialize(bool, bool) {
    _isInitialized = false;
    _isReady = true;
    using KestrelSDK::Public::Common::KSEvent;
    // Readiness is announced during the call itself, whatever the two arguments say, provided a
    // handler is set.
    if (KSEvent::Tracking::OnProviderReady) KSEvent::Tracking::OnProviderReady(Models::ProviderType::Facebook);
}

} // namespace KestrelSDK::Analytics::Tracking::Providers::Facebook
