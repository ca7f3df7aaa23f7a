// The facade's public operations: thin forwards to the SDK's buses.
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/format.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/ks_identity.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "publisher_sdk/core/ks_utils.h"

namespace KestrelSDK::Public {

using Common::KSAttribution;
using Common::KSEvent;
using Common::KSUserSource;
using Utils::KSLogHelper;

namespace {

// The fixed parameters, then the additional ones over them.
KSParams Merge(KSParams fixed, const KSParams& additional) {
    // An additional value replaces a fixed one of the same key: a fixed level of 3 with an
    // additional level of 7 sends 7. Only the by-value copy is changed, so the caller's parameters
    // stay as they were.
    for (const auto& [key, value] : additional)
        fixed[key] = value;
    return fixed;
}

} // namespace

// ---- analytics

void KSSDK::LogEvent(const std::string& eventName, const Params& parameters) {
    // The overloads differ in the bus member they call, and one call raises exactly one of them.
    // With no subscriber the event is dropped here, not kept for later.
    if (KSEvent::Tracking::LogEventWithParams) KSEvent::Tracking::LogEventWithParams(eventName, parameters);
}
void KSSDK::LogEvent(const std::string& eventName, const Params& parameters, ProviderType provider) {
    if (KSEvent::Tracking::LogEventWithProvider)
        KSEvent::Tracking::LogEventWithProvider(eventName, parameters, provider);
}
void KSSDK::LogEvent(const std::string& eventName, const Params& parameters,
                     const std::vector<ProviderType>& providers) {
    if (KSEvent::Tracking::LogEventWithProviders)
        KSEvent::Tracking::LogEventWithProviders(eventName, parameters, providers);
}
// Uses a member of its own instead of passing empty parameters to LogEventWithParams, so a module
// that wants these events must subscribe this one too.
void KSSDK::LogEvent(const std::string& eventName) {
    if (KSEvent::Tracking::LogEvent) KSEvent::Tracking::LogEvent(eventName);
}
void KSSDK::LogEvent(const std::string& eventName, ProviderType provider) {
    if (KSEvent::Tracking::LogEventProvider) KSEvent::Tracking::LogEventProvider(eventName, provider);
}
void KSSDK::LogEvent(const std::string& eventName, const std::vector<ProviderType>& providers) {
    if (KSEvent::Tracking::LogEventProviders) KSEvent::Tracking::LogEventProviders(eventName, providers);
}
void KSSDK::SetUserProperties(const Params& userpropertiesParam) {
    if (KSEvent::Tracking::SetUserProperties) KSEvent::Tracking::SetUserProperties(userpropertiesParam);
}
void KSSDK::LogShopEnter() {
    if (KSEvent::Tracking::LogShopEnter) KSEvent::Tracking::LogShopEnter();
}

void KSSDK::LogLevelStart(int32_t level, int32_t playCount, int32_t loseCount, const std::string& playMode,
                          const Params& additionalParams) {
    // The ready-made events go through the overload without a provider, so the caller cannot aim
    // them at a single one. The event names and keys are what the receiving side sees; renaming
    // one splits its data.
    LogEvent("level_start",
             Merge({{"level", level}, {"play_count", playCount}, {"lose_count", loseCount}, {"play_mode", playMode}},
                   additionalParams));
}

void KSSDK::LogLevelEnd(int32_t level, int32_t playCount, int32_t loseCount, const std::string& playMode,
                        int64_t playDuration, bool success, const std::string& reason, const Params& additionalParams) {
    // success travels as the text "true" or "false", not as a flag, the same form the SDK's ready
    // report uses. playDuration is passed on in the caller's unit, without conversion.
    LogEvent("level_end", Merge({{"level", level},
                                 {"play_mode", playMode},
                                 {"play_count", playCount},
                                 {"lose_count", loseCount},
                                 {"play_duration", playDuration},
                                 {"success", std::string(success ? "true" : "false")},
                                 {"reason", reason}},
                                additionalParams));
}

void KSSDK::LogEarnResource(const std::string& playMode, int32_t level, const std::string& itemType,
                            const std::string& name, int32_t amount, const std::string& earnPlacement,
                            const std::string& item, const std::string& booster, int32_t balance,
                            const Params& additionalParams) {
    // Nothing is worked out here: amount and balance are sent as given, so the caller decides
    // whether balance is meant before or after the gain.
    LogEvent("resource_source", Merge({{"play_mode", playMode},
                                       {"level", level},
                                       {"item_type", itemType},
                                       {"name", name},
                                       {"amount", amount},
                                       {"earn_placement", earnPlacement},
                                       {"item", item},
                                       {"booster", booster},
                                       {"balance", balance}},
                                      additionalParams));
}

void KSSDK::LogSpendResource(const std::string& playMode, int32_t level, const std::string& itemType,
                             const std::string& name, int32_t amount, const std::string& spendPlacement,
                             const std::string& spendReason, const std::string& item, const std::string& booster,
                             int32_t balance, const Params& additionalParams) {
    // The amount keeps the caller's sign: spending 50 is sent as 50 when the caller passes 50. The
    // event name, not a minus, tells a spend from an earn, and spend_reason has no counterpart in
    // the earn event.
    LogEvent("resource_sink", Merge({{"play_mode", playMode},
                                     {"level", level},
                                     {"item_type", itemType},
                                     {"name", name},
                                     {"amount", amount},
                                     {"spend_placement", spendPlacement},
                                     {"spend_reason", spendReason},
                                     {"item", item},
                                     {"booster", booster},
                                     {"balance", balance}},
                                    additionalParams));
}

void KSSDK::LogTutorial(const std::string& actionName, const std::string& actionValue, const Params& additionalParams) {
    // The action's name and value sit under the plain keys "name" and "value", so an additional
    // parameter with either key would overwrite them.
    LogEvent("tut_action", Merge({{"name", actionName}, {"value", actionValue}}, additionalParams));
}

void KSSDK::LogLoadingStart(const std::string& placement, const Params& additionalParams) {
    LogEvent("loading_start", Merge({{"placement", placement}}, additionalParams));
}

void KSSDK::LogLoadingEnd(const std::string& placement, bool isLoad, double loadTime, const Params& additionalParams) {
    // is_load is sent as the number 1 or 0, unlike the text used for success in level_end. The
    // load time goes under "value", in the caller's unit.
    LogEvent(
        "loading_finish",
        Merge({{"placement", placement}, {"is_load", int32_t{isLoad ? 1 : 0}}, {"value", loadTime}}, additionalParams));
}

// ---- first-impression eCPM

// A number in any of the invariant styles: blanks around it, one sign in front or behind or parentheses for a minus,
// group commas among the whole digits, a decimal point and an exponent.
std::optional<double> KSSDK::ParseAnyNumberStyle(std::string_view text) {
    // The cast matters: std::isspace is undefined for a negative char, which bytes above 127 can
    // be where char is signed.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // The sign is taken off here and put back at the end, because std::from_chars knows neither a
    // leading plus, a trailing sign nor parentheses.
    bool negative = false;
    // One form of sign only, tested in this order: "(5)", "-5" and "5-" all give -5, while "(-5)"
    // and "-5-" are refused further down. Blanks are trimmed only on the outside, so "- 5" is
    // refused as well.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = text.substr(1, text.size() - 2);
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    } else if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
        negative = text.back() == '-';
        text.remove_suffix(1);
    }
    // Group commas stand only between whole digits, after the first one.
    std::string digits;
    // whole ends at the decimal point or the exponent; seenDigit turns true at the first digit.
    // Together they limit where a comma may stand.
    bool whole = true, seenDigit = false;
    for (char c : text) {
        if (c == '.' || c == 'e' || c == 'E') whole = false;
        if (c == ',') {
            // ",5" fails because no digit came yet, "1.5,0" because the whole part is over.
            if (!whole || !seenDigit) return std::nullopt;
            // The comma is dropped without checking the size of the groups: "1,234.5" becomes
            // "1234.5", and "1,2" becomes "12".
            continue;
        }
        seenDigit = seenDigit || std::isdigit(static_cast<unsigned char>(c)) != 0;
        digits += c;
    }
    // A sign still in front is a second one. std::from_chars would accept a minus here, so without
    // this test "--5" would read as 5.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // The whole text must be used up: "12abc" stops at the a and gives none, as does a number
    // outside the range of double.
    if (error != std::errc() || stop != end) return std::nullopt;
    return negative ? -value : value;
}

void KSSDK::RecordFirstEcpm(const char* key, const char* logLine, double revenue) {
    // The first value wins: if 0.5 is stored, a later 0.8 is neither written nor logged. The test
    // looks at the key alone, so a stored text that cannot be read also blocks a new value.
    if (platform::Preferences::HasKey(key)) return;
    // Stored as text, which GetFirstEcpm has to parse again; a change of format here must stay
    // readable for ParseAnyNumberStyle.
    const std::string text = engine::Format("{0}", revenue);
    platform::Preferences::SetString(key, text);
    platform::Preferences::Save();
    KSLogHelper::Log(engine::Format(logLine, revenue));
}

double KSSDK::GetFirstEcpm(const char* key) {
    // A missing key and an unreadable text give the same -1, so a caller cannot tell the two
    // apart.
    if (!platform::Preferences::HasKey(key)) return -1;
    const std::optional<double> value = ParseAnyNumberStyle(platform::Preferences::GetString(key));
    return value ? *value : -1;
}

void KSSDK::RecordFirstInterEcpm(double revenue) {
    // The last text is a format string: its {0} takes the revenue. The key must be the one
    // GetFirstInterEcpm reads.
    RecordFirstEcpm(PrefFirstInterEcpm, "[KSSDK] first inter eCPM recorded: {0}", revenue);
}
void KSSDK::RecordFirstRewardEcpm(double revenue) {
    RecordFirstEcpm(PrefFirstRewardEcpm, "[KSSDK] first reward eCPM recorded: {0}", revenue);
}
double KSSDK::GetFirstInterEcpm() { return GetFirstEcpm(PrefFirstInterEcpm); }
double KSSDK::GetFirstRewardEcpm() { return GetFirstEcpm(PrefFirstRewardEcpm); }

// ---- ads

void KSSDK::LoadInterstitial(const std::string& group) {
    if (KSEvent::Ads::LoadInterstitial) KSEvent::Ads::LoadInterstitial(group);
}
void KSSDK::LoadAppOpen(const std::string& group) {
    if (KSEvent::Ads::LoadAppOpen) KSEvent::Ads::LoadAppOpen(group);
}
void KSSDK::LoadBanner() {
    if (KSEvent::Ads::LoadBanner) KSEvent::Ads::LoadBanner();
}
void KSSDK::LoadRewarded() {
    if (KSEvent::Ads::LoadRewarded) KSEvent::Ads::LoadRewarded();
}
void KSSDK::LoadMRec() {
    if (KSEvent::Ads::LoadMRec) KSEvent::Ads::LoadMRec();
}
bool KSSDK::IsInterstitialReady(const std::string& group) {
    // The subscriber is tested before it is called, and && skips the call when there is none, so
    // the answer is then false. The other ready queries work the same way.
    return KSEvent::Ads::IsInterstitialReady && KSEvent::Ads::IsInterstitialReady(group);
}
bool KSSDK::IsAppOpenReady(const std::string& group) {
    return KSEvent::Ads::IsAppOpenReady && KSEvent::Ads::IsAppOpenReady(group);
}
bool KSSDK::IsRewardedReady() { return KSEvent::Ads::IsRewardedReady && KSEvent::Ads::IsRewardedReady(); }
bool KSSDK::IsMRecReady() { return KSEvent::Ads::IsMRecReady && KSEvent::Ads::IsMRecReady(); }

void KSSDK::ShowInterstitial(const std::string& placement, const std::string& playMode, double currentLevel,
                             const std::string& group, const ParamsRef& parameters,
                             Common::KSAction OnInterstitialComplete) {
    if (KSEvent::Ads::ShowInterstitial)
        KSEvent::Ads::ShowInterstitial(placement, playMode, currentLevel, group, parameters, OnInterstitialComplete);
}

void KSSDK::ShowRewarded(const std::string& placement, const std::string& playMode, double currentLevel,
                         Common::KSAction onRewarded, const ParamsRef& parameters, Common::KSFailAction onFailed) {
    if (KSEvent::Ads::ShowRewarded)
        KSEvent::Ads::ShowRewarded(placement, playMode, currentLevel, onRewarded, parameters, onFailed);
}

void KSSDK::ShowBanner(const std::string& placement, const std::string& playMode, double currentLevel,
                       const ParamsRef& parameters) {
    if (KSEvent::Ads::ShowBanner) KSEvent::Ads::ShowBanner(placement, playMode, currentLevel, parameters);
}
void KSSDK::HideBanner() {
    if (KSEvent::Ads::HideBanner) KSEvent::Ads::HideBanner();
}
void KSSDK::ShowAppOpen(const std::string& placement, const std::string& playMode, double currentLevel,
                        const std::string& group, const ParamsRef& parameters) {
    if (KSEvent::Ads::ShowAppOpen) KSEvent::Ads::ShowAppOpen(placement, playMode, currentLevel, group, parameters);
}
void KSSDK::ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                     const ParamsRef& parameters) {
    // The three ShowMRec overloads raise three different members: this one names no position, the
    // next passes a preset number and the last a screen point.
    if (KSEvent::Ads::ShowMRec) KSEvent::Ads::ShowMRec(placement, playMode, currentLevel, parameters);
}
void KSSDK::ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel, int32_t adPosition,
                     const ParamsRef& parameters) {
    // adPosition is handed on unchecked; its meaning and range belong to the subscriber.
    if (KSEvent::Ads::ShowMRecPreset)
        KSEvent::Ads::ShowMRecPreset(placement, playMode, currentLevel, adPosition, parameters);
}
void KSSDK::ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                     const engine::Node* target, const engine::Camera* camera, const ParamsRef& parameters) {
    // The target's position is worked out once, at the time of the call. An ad that should follow
    // a moving target needs UpdateMRecPosition after each move.
    if (KSEvent::Ads::ShowMRecAt)
        KSEvent::Ads::ShowMRecAt(placement, playMode, currentLevel, ScreenPosOf(target, camera), parameters);
}
void KSSDK::UpdateMRecPosition(const engine::Node* target, const engine::Camera* camera) {
    // The point is computed inside the condition, so without a subscriber neither target nor
    // camera is touched.
    if (KSEvent::Ads::UpdateMRecPosition) KSEvent::Ads::UpdateMRecPosition(ScreenPosOf(target, camera));
}
void KSSDK::UpdateMRecPosition(int32_t adPosition) {
    if (KSEvent::Ads::UpdateMRecPositionPreset) KSEvent::Ads::UpdateMRecPositionPreset(adPosition);
}
void KSSDK::HideMRec() {
    if (KSEvent::Ads::HideMRec) KSEvent::Ads::HideMRec();
}
void KSSDK::DestroyMRec() {
    if (KSEvent::Ads::DestroyMRec) KSEvent::Ads::DestroyMRec();
}
glm::vec2 KSSDK::GetMRecSize() { return Utils::KSUtils::GetMRecSize(); }

glm::vec2 KSSDK::ScreenPosOf(const engine::Node* target, const engine::Camera* camera) {
    // With no target the point is the screen origin, not an error, and the ad request still goes
    // out.
    if (!target) return {0, 0};
    const glm::vec3 world = target->WorldPosition();
    // A given camera takes precedence over any canvas above the target. The conversion to vec2
    // drops the depth, so a target behind the camera is not told apart here.
    if (camera) return glm::vec2(camera->WorldToScreenPoint(world));
    // An object on a screen overlay: its canvas knows where that is on the screen.
    if (const auto* canvas = target->GetInParent<engine::ui::Canvas>()) return canvas->WorldToScreen(world);
    // With neither camera nor canvas, the world x and y are taken as screen coordinates unchanged:
    // a target at (120, 80, 5) gives (120, 80).
    return {world.x, world.y};
}

bool KSSDK::IsNativeAdsAvailable() {
    return KSEvent::Ads::IsNativeAdsAvailable && KSEvent::Ads::IsNativeAdsAvailable();
}
void KSSDK::LoadNativeAd(const std::string& group) {
    if (KSEvent::Ads::LoadNativeAd) KSEvent::Ads::LoadNativeAd(group);
}
bool KSSDK::IsNativeAdReady(const std::string& group) {
    return KSEvent::Ads::IsNativeAdReady && KSEvent::Ads::IsNativeAdReady(group);
}
void KSSDK::ShowNativeInter(const std::string& group, const std::string& playMode, double level,
                            const std::string& placement, Common::KSAction onClosed) {
    if (KSEvent::Ads::ShowNativeInter) {
        KSEvent::Ads::ShowNativeInter(group, playMode, level, placement, onClosed);
        // From here on the subscriber owns the answer; without this return onClosed would also run
        // at once, while the ad is still to be shown.
        return;
    }
    // Called before ShowNativeInter returns, so the caller must be ready for it at that point. An
    // empty callback is allowed; the test keeps it from being called.
    if (onClosed) onClosed();
}
void KSSDK::ShowNativeInline(const std::string& group, const std::string& playMode, double level,
                             const std::string& placement) {
    if (KSEvent::Ads::ShowNativeInline) KSEvent::Ads::ShowNativeInline(group, playMode, level, placement);
}
void KSSDK::HideNativeAd(const std::string& group) {
    if (KSEvent::Ads::HideNativeAd) KSEvent::Ads::HideNativeAd(group);
}
void KSSDK::SetNativeExpanded(const std::string& group, bool expanded) {
    // Forwarded without remembering the state here; IsNativeExpanded asks the subscriber, so the
    // two agree only as far as that module keeps them.
    if (KSEvent::Ads::SetNativeExpanded) KSEvent::Ads::SetNativeExpanded(group, expanded);
}
bool KSSDK::IsNativeExpanded(const std::string& group) {
    return KSEvent::Ads::IsNativeExpanded && KSEvent::Ads::IsNativeExpanded(group);
}
void KSSDK::ActivateRemoveAds() {
    if (KSEvent::Ads::RemoveAds) KSEvent::Ads::RemoveAds();
}

// ---- remote configuration

int32_t KSSDK::GetRemoteConfigInt(const std::string& key, int32_t defaultValue) {
    // The type of defaultValue alone selects how Get reads the value, so changing int32_t here or
    // in the header changes the reading too. The bool and string readers depend on theirs in the
    // same way.
    return KSEvent::RemoteConfig::Get(key, defaultValue);
}
bool KSSDK::GetRemoteConfigBool(const std::string& key, bool defaultValue) {
    return KSEvent::RemoteConfig::Get(key, defaultValue);
}
std::string KSSDK::GetRemoteConfigString(const std::string& key, const std::string& defaultValue) {
    return KSEvent::RemoteConfig::Get(key, defaultValue);
}
bool KSSDK::IsRemoteConfigReady() {
    // Asks the subscriber on each call and keeps no copy, so the answer can change from false to
    // true while the game runs.
    return KSEvent::RemoteConfig::IsRemoteConfigReady && KSEvent::RemoteConfig::IsRemoteConfigReady();
}

// ---- attribution and deep links

KSUserSource KSSDK::GetUserSource() { return KSAttribution::Source(); }
std::string KSSDK::GetMediaSource() { return KSAttribution::MediaSource(); }
std::string KSSDK::GetCampaignName() { return KSAttribution::Campaign(); }
// Any source other than Campaign gives false, so false alone does not say which source it was.
bool KSSDK::IsFromUACampaign() { return GetUserSource() == KSUserSource::Campaign; }
Common::KSDeepLink KSSDK::GetDeeplinkResult() {
    // The deep link is requested anew on each call. With nobody to ask, the result is an empty
    // optional, so callers have to test it before use.
    if (KSEvent::Deeplink::OnRequestDeepLink) return KSEvent::Deeplink::OnRequestDeepLink();
    return std::nullopt;
}

} // namespace KestrelSDK::Public
