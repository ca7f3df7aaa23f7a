// Interstitial, rewarded and app-open ads: one body for the three, with what differs between them in one table.
// A show ends in exactly one answer to its caller: a second show of a unit whose ad is still on screen is refused at
// once, and whether a rewarded ad paid out is the reward's own flag to say.
#include <fmt/format.h>

#include "engine/json/record.h"
#include "publisher_sdk/ads/providers/admob/ks_admob_ads_provider.h"
#include "publisher_sdk/ads/providers/base/ks_provider_support.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Providers::Admob {
namespace {

using Public::KSSDK;
using Public::Common::KSEvent;
using Public::Common::KSInternalData;
using Public::Common::KSPublicEvent;
using Utils::KSLogHelper;
using OpenAppAction = KSSDK::OpenAppAction;
using ReloadRule = KSAdmobProviderOptions::ReloadRule;

constexpr const char* Tag = "[Ads Admob]";

} // namespace

// One row of the table that lets Load, OnLoaded, StartShow and the event handlers serve three
// formats. It holds no state of a show: it points at the provider's slot table and options through
// member pointers, and refers to the public events, which must outlive it.
struct KSAdmobAdsProvider::Format {
    AdKind Kind;
    const char* Name;  // "interstitial", "reward", "app_open"
    const char* Label; // "Interstitial", "Rewarded", "AppOpen"
    // When set, Load and IsReady both refuse once ads are removed. Rewarded ads leave it off and
    // go on loading and showing.
    bool RemoveAdsStops;
    // Applied as this->*format.Table, so one static row works for every provider instance.
    SlotTable KSAdmobAdsProvider::* Table;
    // Names the option that decides, by unit, whether to load again after a show ends. The rule
    // itself may be empty, which means no reload.
    ReloadRule KSAdmobProviderOptions::* Reload;
    const KSPublicEvent::RequestEvent& Request;
    const KSPublicEvent::AdEvent& Loaded;
    const KSPublicEvent::AdEvent& FailedToLoad;
    const KSPublicEvent::AdEvent& Shown;
    const KSPublicEvent::AdEvent& FailedToShow;
    const KSPublicEvent::AdEvent& Clicked;
    const KSPublicEvent::AdEvent& Closed;
    // Raised with the result of each finished load, true or false, and not just after the first
    // one.
    const KSDelegate<void(bool)>& InitComplete;
    const char* AfEventName; // "" for none
    const char* AfAdType;
};

// The rows are static, built once on first use and alive until the program ends. That is why
// network callbacks can carry a bare Format pointer. They are filled by position, so the values
// must stay in the order of the struct's fields.
const KSAdmobAdsProvider::Format& KSAdmobAdsProvider::FormatOf(AdKind kind) {
    static const Format inter{AdKind::Interstitial,
                              "interstitial",
                              "Interstitial",
                              true,
                              &KSAdmobAdsProvider::_inters,
                              &KSAdmobProviderOptions::AutoReloadInterstitial,
                              KSPublicEvent::Interstitial::OnInterstitialRequestEvent,
                              KSPublicEvent::Interstitial::OnInterstitialLoadedEvent,
                              KSPublicEvent::Interstitial::OnInterstitialFailedToLoadEvent,
                              KSPublicEvent::Interstitial::OnInterstitialShownEvent,
                              KSPublicEvent::Interstitial::OnInterstitialFailedToShowEvent,
                              KSPublicEvent::Interstitial::OnInterstitialClickedEvent,
                              KSPublicEvent::Interstitial::OnInterstitialClosedEvent,
                              KSEvent::InitEvent::OnInterInitComplete,
                              "af_inters_displayed",
                              "interstitial"};
    static const Format reward{AdKind::Rewarded,
                               "reward",
                               "Rewarded",
                               false,
                               &KSAdmobAdsProvider::_rewards,
                               &KSAdmobProviderOptions::AutoReloadRewarded,
                               KSPublicEvent::Rewarded::OnRewardedRequestEvent,
                               KSPublicEvent::Rewarded::OnRewardedLoadedEvent,
                               KSPublicEvent::Rewarded::OnRewardedFailedToLoadEvent,
                               KSPublicEvent::Rewarded::OnRewardedShownEvent,
                               KSPublicEvent::Rewarded::OnRewardedFailedToShowEvent,
                               KSPublicEvent::Rewarded::OnRewardedClickedEvent,
                               KSPublicEvent::Rewarded::OnRewardedClosedEvent,
                               KSEvent::InitEvent::OnRewardInitComplete,
                               "af_rewarded_displayed",
                               "reward"};
    // Differs from the other two in having no in-app event name, and in an attribution type,
    // "AppOpen", that is not the "app_open" used in analytics.
    static const Format appOpen{AdKind::AppOpen,
                                "app_open",
                                "AppOpen",
                                true,
                                &KSAdmobAdsProvider::_appOpens,
                                &KSAdmobProviderOptions::AutoReloadAppOpen,
                                KSPublicEvent::AppOpen::OnAppOpenRequestEvent,
                                KSPublicEvent::AppOpen::OnAppOpenLoadedEvent,
                                KSPublicEvent::AppOpen::OnAppOpenFailedToLoadEvent,
                                KSPublicEvent::AppOpen::OnAppOpenShownEvent,
                                KSPublicEvent::AppOpen::OnAppOpenFailedToShowEvent,
                                KSPublicEvent::AppOpen::OnAppOpenClickedEvent,
                                KSPublicEvent::AppOpen::OnAppOpenClosedEvent,
                                KSEvent::InitEvent::OnAppOpenInitComplete,
                                "",
                                "AppOpen"};
    switch (kind) {
    case AdKind::Interstitial:
        return inter;
    case AdKind::Rewarded:
        return reward;
    case AdKind::AppOpen:
        return appOpen;
    }
    // Keeps the returned reference valid for a value outside the enum.
    return inter;
}

// ---- loading

void KSAdmobAdsProvider::Load(const Format& format, const std::string& adUnitId) {
    // Loading is a chain of refusals, then one request whose answer comes back through Post to
    // OnLoaded. Retries and reloads enter here too, so each meets the same checks, and a retry due
    // after ads were removed simply ends.
    if (format.RemoveAdsStops && KSInternalData::IsRemoveAds()) return;
    // A unit with a showable ad is not loaded again. One whose ad can no longer be shown gets
    // through, and OnLoaded replaces that ad. The empty check also means GetSlot below cannot
    // return null.
    if (!_isInitialized || adUnitId.empty() || IsReady(format, adUnitId)) return;
    std::shared_ptr<FullscreenSlot> slot = GetSlot(this->*format.Table, adUnitId, format.Name);
    // One request for a unit at a time. The flag falls only in OnLoaded, so a retry that comes due
    // while another load is under way does nothing.
    if (slot->IsLoading) return;
    slot->IsLoading = true;
    slot->LoadStart = Now();
    // Never set back, not even by a success: three failed loads and a good one are reported with
    // request counts 1, 2, 3 and 4.
    ++slot->RequestCount;
    KSLogHelper::Log(std::string("[AdMob] Loading ") + format.Label + " | unit:" + adUnitId + "...");
    RaiseGuarded(Tag, format.Request, adUnitId);
    // Weak, so that a pending request does not keep the slot alive after its provider has gone.
    std::weak_ptr<FullscreenSlot> weakSlot = slot;
    const Format* f = &format;
    const UtcTime start = slot->LoadStart;
    _network->Load(format.Kind, adUnitId,
                   [weakSelf = weak_from_this(), weakSlot, f,
                    start](std::shared_ptr<platform::ads::mobile::FullscreenAd> ad, std::optional<AdError> error) {
                       // On arrival: only the load time is measured here.
                       const double seconds = SecondsSince(start);
                       // The first lock is only to reach Post; the provider may still go before
                       // the main thread gets to the work, so Post checks again there, and the
                       // slot is checked last.
                       auto self = weakSelf.lock();
                       if (!self) return;
                       self->Post([weakSlot, f, ad, error, seconds](KSAdmobAdsProvider& provider) {
                           if (auto s = weakSlot.lock()) provider.OnLoaded(*f, s, ad, error, seconds);
                       });
                   });
}

// Settles one load on the main thread. Success puts the ad in the slot and clears the record of
// failures; failure notes the reason and asks for a retry. Both report to analytics and to the
// listeners.
void KSAdmobAdsProvider::OnLoaded(const Format& format, const std::shared_ptr<FullscreenSlot>& slot,
                                  std::shared_ptr<platform::ads::mobile::FullscreenAd> ad,
                                  const std::optional<AdError>& error, double seconds) {
    // Cleared before anything else, since a listener told below or the later retry may call Load,
    // which refuses while this is set.
    slot->IsLoading = false;
    const std::string& unit = slot->AdUnitId;
    // Needs both no error and an ad. An answer with neither counts as a failure and is mapped from
    // code -1 to "unknown".
    if (!error && ad) {
        // The ad on screen stays until it has answered; only an ad nobody shows is destroyed.
        if (slot->Ad && slot->Ad != slot->ShowingAd) slot->Ad->Destroy();
        slot->Ad = std::move(ad);
        slot->LastLoadReason.reset();
        // The next failure starts again from the base delay.
        slot->RetryCount = 0;
        // Bound before the Loaded event goes out: a listener may show the ad at once, and its
        // impression, payment and close would otherwise have no handler.
        RegisterEvents(format, slot, slot->Ad);
        KSLogHelper::Log(fmt::format("[Ads Admob][{}] Loaded | unit:{}", format.Label, unit));
        LogAdRequest(unit, format.Name, slot->LastPlacement, true, "success", seconds, slot->RequestCount);
        RaiseGuarded(Tag, format.InitComplete, true);
        RaiseGuarded(Tag, format.Loaded, ToKSAdsInfo(unit, format.Name, slot->LastPlacement, 0));
        return;
    }
    // Kept until a load succeeds, so a show refused in the meantime can report why there was no
    // ad.
    slot->LastLoadReason = MapAdMobErrorToReason(error ? error->Code : -1);
    KSLogHelper::Error(fmt::format("[Ads Admob][{}] Load Failed | unit:{} | code:{} | msg:{}", format.Label, unit,
                                   error ? std::to_string(error->Code) : std::string(),
                                   error ? error->Message : std::string()));
    LogAdRequest(unit, format.Name, slot->LastPlacement, false, slot->LastLoadReason, seconds, slot->RequestCount);
    RaiseGuarded(Tag, format.InitComplete, false);
    RaiseGuarded(Tag, format.FailedToLoad, Public::Common::KSAdsInfo::None());
    std::weak_ptr<KSAdmobAdsProvider> weak = weak_from_this();
    // The closure keeps the kind and its own copy of the unit id, and no reference to the slot. It
    // looks the row up again when the delay is over.
    const AdKind kind = format.Kind;
    RetryLoad(*slot, [weak, kind, unit] {
        if (auto self = weak.lock()) self->Load(FormatOf(kind), unit);
    });
}

// Ties the five events of a newly loaded ad to the provider's handlers. The handlers get the slot,
// not the ad, so what they log uses the slot's placement and parameters at the time they run.
void KSAdmobAdsProvider::RegisterEvents(const Format& format, const std::shared_ptr<FullscreenSlot>& slot,
                                        const std::shared_ptr<platform::ads::mobile::FullscreenAd>& ad) {
    std::weak_ptr<FullscreenSlot> weakSlot = slot;
    const Format* f = &format;
    // Wraps a handler so that a network event only queues it: the outer lambda runs where the
    // network calls it, the inner one on the main thread. Both hold weak pointers, because a
    // strong one stored in the ad would form a ring, with provider, slot and ad keeping each other
    // alive.
    auto bind = [this, weakSlot, f](auto handler) {
        std::weak_ptr<KSAdmobAdsProvider> weak = weak_from_this();
        // Arguments are taken by value since the queued work runs after the network's call has
        // returned.
        return [weak, weakSlot, f, handler](auto... args) {
            auto self = weak.lock();
            if (!self) return;
            self->Post([weakSlot, f, handler, args...](KSAdmobAdsProvider& provider) {
                if (auto s = weakSlot.lock()) handler(provider, *f, *s, args...);
            });
        };
    };
    ad->OnAdPaid.Add(bind(
        [](KSAdmobAdsProvider& p, const Format& fm, FullscreenSlot& s, AdValue value) { p.OnPaid(fm, s, value); }));
    ad->OnAdImpressionRecorded.Add(
        bind([](KSAdmobAdsProvider& p, const Format& fm, FullscreenSlot& s) { p.OnImpression(fm, s); }));
    ad->OnAdClicked.Add(bind([](KSAdmobAdsProvider& p, const Format& fm, FullscreenSlot& s) { p.OnClicked(fm, s); }));
    ad->OnAdFullScreenContentClosed.Add(
        bind([](KSAdmobAdsProvider& p, const Format& fm, FullscreenSlot& s) { p.OnClosed(fm, s); }));
    ad->OnAdFullScreenContentFailed.Add(bind([](KSAdmobAdsProvider& p, const Format& fm, FullscreenSlot& s,
                                                std::optional<AdError> error) { p.OnShowFailed(fm, s, error); }));
}

// Looks the unit up with find and not with GetSlot, so asking about an unknown unit adds no slot.
// CanShowAd is asked anew each time, because holding an ad does not mean it can still be shown.
bool KSAdmobAdsProvider::IsReady(const Format& format, const std::string& adUnitId) {
    if (format.RemoveAdsStops && KSInternalData::IsRemoveAds()) return false;
    if (!_isInitialized || adUnitId.empty()) return false;
    const SlotTable& table = this->*format.Table;
    auto it = table.find(adUnitId);
    return it != table.end() && it->second->Ad && it->second->Ad->CanShowAd();
}

std::string KSAdmobAdsProvider::NotReadyReason(const SlotTable& table, const std::string& adUnitId) const {
    auto it = table.find(adUnitId);
    // After a load that found no ad this gives "no_fill"; a unit that has no slot, or whose last
    // finished load went well, gives "not_ready".
    if (it != table.end() && it->second->LastLoadReason) return *it->second->LastLoadReason;
    return "not_ready";
}

void KSAdmobAdsProvider::LoadInterstitial(const std::string& adUnitId) {
    Load(FormatOf(AdKind::Interstitial), adUnitId);
}
void KSAdmobAdsProvider::LoadRewarded(const std::string& adUnitId) { Load(FormatOf(AdKind::Rewarded), adUnitId); }
void KSAdmobAdsProvider::LoadAppOpen(const std::string& adUnitId) { Load(FormatOf(AdKind::AppOpen), adUnitId); }
bool KSAdmobAdsProvider::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(FormatOf(AdKind::Interstitial), adUnitId);
}
bool KSAdmobAdsProvider::IsRewardedReady(const std::string& adUnitId) {
    return IsReady(FormatOf(AdKind::Rewarded), adUnitId);
}
bool KSAdmobAdsProvider::IsAppOpenReady(const std::string& adUnitId) {
    return IsReady(FormatOf(AdKind::AppOpen), adUnitId);
}

// ---- showing

void KSAdmobAdsProvider::StartShow(const Format& format, FullscreenSlot& slot, const std::string& placement,
                                   const std::string& playMode, double currentLevel, const KSParamsRef& parameters) {
    // Marks an ad as the current action, which ShowAppOpen reads to hold back an app-open ad.
    // OnClosed and OnShowFailed raise ResetAOAction when the show ends.
    KSSDK::SetOpenAppAction(OpenAppAction::Ads);
    // The start point for the seconds reported at the impression, at the close and at a failure.
    slot.ShowStart = Now();
    // Outlives the show: the load that follows is logged under this placement, and "first" is used
    // until a show has set one.
    slot.LastPlacement = placement;
    // Held for OnPaid, which adds the table to the revenue event. Without a caller's table a new
    // one is made.
    slot.Params = ShowParams(parameters, playMode, currentLevel);
    slot.RewardGranted = false;
    // Marks the unit as busy. The ad stays in slot.Ad as well, so after the show it is CanShowAd
    // that tells whether another load is needed.
    slot.ShowingAd = slot.Ad;
    std::weak_ptr<KSAdmobAdsProvider> weak = weak_from_this();
    std::function<void(platform::ads::mobile::Reward)> onReward;
    if (format.Kind == AdKind::Rewarded) {
        // The slot came in as a plain reference, so its shared pointer is fetched from the table
        // again to make a weak one. The entry exists already, and nothing new is made.
        std::weak_ptr<FullscreenSlot> weakSlot = GetSlot(_rewards, slot.AdUnitId, format.Name);
        onReward = [weak, weakSlot](platform::ads::mobile::Reward reward) {
            auto self = weak.lock();
            if (!self) return;
            self->Post([weakSlot, reward](KSAdmobAdsProvider& provider) {
                if (auto s = weakSlot.lock()) provider.OnRewardEarned(s, reward);
            });
        };
    }
    // Comes last, when all that the handlers read is in place. For the other two formats the
    // reward callback is empty.
    slot.ShowingAd->Show(std::move(onReward));
}

void KSAdmobAdsProvider::ShowRewarded(const std::string& adUnitId, const std::string& placement,
                                      const std::string& playMode, double currentLevel, KSAction onRewarded,
                                      const KSParamsRef& parameters, KSFailAction onFailed) {
    const Format& format = FormatOf(AdKind::Rewarded);
    // Stored ahead of the checks, so that a refused show is also logged with this call's mode and
    // level.
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!_isInitialized) {
        if (onFailed) onFailed("sdk_not_ready");
        return;
    }
    // Tested before readiness, because the next ad may already be loaded while the last one is on
    // screen. Starting then would overwrite the callbacks of the running show.
    if (auto it = _rewards.find(adUnitId); it != _rewards.end() && it->second->ShowingAd) {
        // One show of a unit at a time: the caller of the ad on screen keeps its callbacks, this one is refused.
        KSLogHelper::Warning("[Ads Admob][Rewarded] Already showing | unit:" + adUnitId + " placement:" + placement);
        if (onFailed) onFailed("not_ready");
        return;
    }
    if (IsReady(format, adUnitId)) {
        FullscreenSlot& slot = *GetSlot(_rewards, adUnitId, format.Name);
        // The callbacks wait in the slot: OnRewardEarned takes the first, and OnClosed or
        // OnShowFailed takes or drops what is left.
        slot.OnRewarded = std::move(onRewarded);
        slot.OnRewardFailed = std::move(onFailed);
        StartShow(format, slot, placement, playMode, currentLevel, parameters);
        return;
    }
    KSLogHelper::Warning("[Ads Admob][Rewarded] Not ready | unit:" + adUnitId + " placement:" + placement +
                         " — loading");
    // Starting a load leaves LastLoadReason alone, so the line below still logs why the last one
    // failed. Analytics gets that reason, while the caller is told plain "not_ready".
    LoadRewarded(adUnitId);
    LogAdDisplay(adUnitId, format.Name, placement, false, NotReadyReason(_rewards, adUnitId), 0);
    if (onFailed) onFailed("not_ready");
}

void KSAdmobAdsProvider::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                          const std::string& playMode, double currentLevel,
                                          const KSParamsRef& parameters, KSAction onInterstitialClosed) {
    const Format& format = FormatOf(AdKind::Interstitial);
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    // Each refusal in this method still calls the closed callback, so a game that waits for it to
    // go on is not left hanging. Refusals here and for a running show are not logged as displays.
    if (KSInternalData::IsRemoveAds() || !_isInitialized) {
        if (onInterstitialClosed) onInterstitialClosed();
        return;
    }
    if (auto it = _inters.find(adUnitId); it != _inters.end() && it->second->ShowingAd) {
        KSLogHelper::Warning("[Ads Admob][Interstitial] Already showing | unit:" + adUnitId +
                             " placement:" + placement);
        if (onInterstitialClosed) onInterstitialClosed();
        return;
    }
    if (IsReady(format, adUnitId)) {
        FullscreenSlot& slot = *GetSlot(_inters, adUnitId, format.Name);
        // Kept for the end of the show; OnClosed and OnShowFailed both call it, so the caller is
        // answered even if the ad never appeared.
        slot.OnClosed = std::move(onInterstitialClosed);
        StartShow(format, slot, placement, playMode, currentLevel, parameters);
        return;
    }
    // Unlike the other two formats, a missing interstitial starts no load here; the caller must
    // ask for one.
    LogAdDisplay(adUnitId, format.Name, placement, false, NotReadyReason(_inters, adUnitId), 0);
    if (onInterstitialClosed) onInterstitialClosed();
}

void KSAdmobAdsProvider::ShowAppOpen(const std::string& adUnitId, const std::string& placement,
                                     const std::string& playMode, double currentLevel, const KSParamsRef& parameters) {
    const Format& format = FormatOf(AdKind::AppOpen);
    // There is no callback to answer, so refusals are silent to the caller. This one comes before
    // mode and level are stored and leaves them untouched.
    if (KSInternalData::IsRemoveAds()) return;
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!_isInitialized) return;
    // Read once, so that both tests and the log line below speak of the same value.
    const OpenAppAction action = KSSDK::openAppAction.load();
    if (action != OpenAppAction::NONE) {
        // While another action is current, an app-open ad is let through only if that action is an
        // ad, showAOAfterAds was on at start-up, and the ad is ready. In the other cases the
        // request is dropped with a log line: no load and no "ad_display".
        if (action == OpenAppAction::Ads && _showAOAfterAds && IsReady(format, adUnitId)) {
            ShowAppOpenNow(adUnitId, placement, playMode, currentLevel, parameters);
            KSLogHelper::Log("[Ads Admob][AppOpen] Show AO after Ads, placement=" + placement);
        } else {
            KSLogHelper::Log(
                fmt::format("[Ads Admob][AppOpen] Ignore AppOpen, current action={}", engine::EnumName(action)));
        }
        return;
    }
    if (IsReady(format, adUnitId)) {
        ShowAppOpenNow(adUnitId, placement, playMode, currentLevel, parameters);
        return;
    }
    KSLogHelper::Warning("[Ads Admob][AppOpen] Not ready | unit:" + adUnitId + " placement:" + placement +
                         " — loading");
    LoadAppOpen(adUnitId);
    LogAdDisplay(adUnitId, format.Name, placement, false, NotReadyReason(_appOpens, adUnitId), 0);
}

void KSAdmobAdsProvider::ShowAppOpenNow(const std::string& adUnitId, const std::string& placement,
                                        const std::string& playMode, double currentLevel,
                                        const KSParamsRef& parameters) {
    const Format& format = FormatOf(AdKind::AppOpen);
    std::shared_ptr<FullscreenSlot> slot = GetSlot(_appOpens, adUnitId, format.Name);
    // Both paths of ShowAppOpen end here, and this is where a second show of a unit still on
    // screen is stopped. GetSlot gives null for an empty id, hence the first test.
    if (!slot || !slot->Ad || slot->ShowingAd) return;
    StartShow(format, *slot, placement, playMode, currentLevel, parameters);
}

// ---- what the network reports about a shown ad

void KSAdmobAdsProvider::OnRewardEarned(const std::shared_ptr<FullscreenSlot>& slot,
                                        const platform::ads::mobile::Reward& reward) {
    KSLogHelper::Log(fmt::format("[Ads Admob][Rewarded] Reward Granted | {} {}", reward.Amount, reward.Type));
    // Raised for each reward the network reports, also one that arrives after the close; only the
    // steps below depend on the show still running.
    RaiseGuarded(Tag, KSPublicEvent::Rewarded::OnRewardedCompletedEvent,
                 ToKSAdsInfo(slot->AdUnitId, "reward", slot->LastPlacement, 0));
    // A reward that comes after the close finds the show settled and counts for nothing.
    if (!slot->ShowingAd) return;
    // Set before the callback runs; OnClosed reads it to choose between a completed ad and
    // "user_closed".
    slot->RewardGranted = true;
    // Taken out of the slot first, so a second report for the same show calls nothing. A
    // moved-from std::function is not sure to be empty, so it is also set to null.
    KSAction rewarded = std::move(slot->OnRewarded);
    slot->OnRewarded = nullptr;
    if (rewarded) rewarded();
}

void KSAdmobAdsProvider::OnImpression(const Format& format, FullscreenSlot& slot) {
    KSLogHelper::Log(fmt::format("[Ads Admob][{}] Displayed | unit:{}", format.Label, slot.AdUnitId));
    // The impression is what counts as a display, not the call to show: an ad asked for at 10.0 s
    // and recorded at 10.4 s is logged with 0.4.
    LogAdDisplay(slot.AdUnitId, format.Name, slot.LastPlacement, true, "success", SecondsSince(slot.ShowStart));
    RaiseGuarded(Tag, format.Shown, ToKSAdsInfo(slot.AdUnitId, format.Name, slot.LastPlacement, 0));
}

void KSAdmobAdsProvider::OnClicked(const Format& format, FullscreenSlot& slot) {
    KSLogHelper::Log(fmt::format("[Ads Admob][{}] Clicked | unit:{}", format.Label, slot.AdUnitId));
    RaiseGuarded(Tag, format.Clicked, ToKSAdsInfo(slot.AdUnitId, format.Name, slot.LastPlacement, 0));
}

void KSAdmobAdsProvider::OnPaid(const Format& format, FullscreenSlot& slot, const AdValue& value) {
    const double revenue = Revenue(value);
    if (format.Kind == AdKind::Interstitial) KSSDK::RecordFirstInterEcpm(revenue);
    if (format.Kind == AdKind::Rewarded) KSSDK::RecordFirstRewardEcpm(revenue);
    // Uses the parameters the show left in the slot. For interstitial and rewarded ads these are
    // dropped when the show ends, so a payment reported later goes out without them.
    LogRevenue(slot.AdUnitId, format.Name, value, slot.Params, slot.LastPlacement, format.AfEventName, format.AfAdType);
}

void KSAdmobAdsProvider::OnClosed(const Format& format, FullscreenSlot& slot) {
    const std::string unit = slot.AdUnitId;
    // Built before any listener runs, since one that starts a new show would change LastPlacement.
    const KSAdsInfo info = ToKSAdsInfo(unit, format.Name, slot.LastPlacement, 0);
    KSLogHelper::Log(fmt::format("[Ads Admob][{}] Hidden | unit:{}", format.Label, unit));
    const bool rewarded = format.Kind == AdKind::Rewarded;
    // A rewarded ad is complete only if its reward was granted before the close; the other formats
    // count as complete whenever they close.
    LogAdCompleted(unit, format.Name, slot.LastPlacement, rewarded ? slot.RewardGranted : true,
                   SecondsSince(slot.ShowStart));
    // The show is settled before anyone is told, so whatever a listener does, the next show can start.
    const bool granted = slot.RewardGranted;
    // Moved into locals because the slot may be filled by a new show, started from a listener,
    // before these are called.
    KSAction closed = std::move(slot.OnClosed);
    KSFailAction failed = std::move(slot.OnRewardFailed);
    slot.OnClosed = nullptr;
    slot.OnRewarded = nullptr;
    slot.OnRewardFailed = nullptr;
    slot.ShowingAd.reset();
    slot.RewardGranted = false;
    // The order differs by format: listeners of an app-open ad hear of the close before the action
    // is reset, those of the other two after it. Code that listens to both events depends on this.
    if (format.Kind == AdKind::AppOpen) {
        RaiseGuarded(Tag, format.Closed, info);
        RaiseGuarded(Tag, KSEvent::Ads::ResetAOAction);
    } else {
        RaiseGuarded(Tag, KSEvent::Ads::ResetAOAction);
        RaiseGuarded(Tag, format.Closed, info);
        slot.Params.reset();
    }
    // The counterpart of OnRewardEarned: a granted reward has already called the success callback
    // there, so only a show without one reports "user_closed".
    if (rewarded && !granted) {
        KSLogHelper::Warning("[Ads Admob][Rewarded] User exited without completing reward");
        if (failed) failed("user_closed");
    }
    // Only ShowInterstitial fills this callback, so it is empty for the other two formats.
    if (closed) closed();
    // The rule is tested first, as it may be empty. Load then makes its own checks, so if a
    // listener has already begun a load for the unit, this adds no second request.
    if ((_options.*format.Reload) && (_options.*format.Reload)(unit)) Load(format, unit);
}

void KSAdmobAdsProvider::OnShowFailed(const Format& format, FullscreenSlot& slot, const std::optional<AdError>& error) {
    // Ends a show that the network could not present. The slot is emptied of callbacks and of the
    // shown ad before listeners are told, as in OnClosed, so the unit can be shown again.
    const std::string unit = slot.AdUnitId;
    KSLogHelper::Error(fmt::format("[Ads Admob][{}] Display Failed | unit:{} | {}", format.Label, unit,
                                   error ? error->Message : std::string()));
    // Display failures share the mapping of load failures; a missing error is passed as -1 and
    // logged as "unknown". LastLoadReason is not changed, since no load has failed.
    LogAdDisplay(unit, format.Name, slot.LastPlacement, false, MapAdMobErrorToReason(error ? error->Code : -1),
                 SecondsSince(slot.ShowStart));
    KSAction closed = std::move(slot.OnClosed);
    KSFailAction failed = std::move(slot.OnRewardFailed);
    slot.OnClosed = nullptr;
    slot.OnRewarded = nullptr;
    slot.OnRewardFailed = nullptr;
    slot.ShowingAd.reset();
    slot.RewardGranted = false;
    // Here the reset comes first for all three formats, app-open included, unlike the order in
    // OnClosed.
    RaiseGuarded(Tag, KSEvent::Ads::ResetAOAction);
    RaiseGuarded(Tag, format.FailedToShow, ToKSAdsInfo(unit, format.Name, slot.LastPlacement, 0));
    if (format.Kind != AdKind::AppOpen) slot.Params.reset();
    // The caller learns of a failed show through its own reason, distinct from "not_ready" for a
    // refusal and "user_closed" for an early exit.
    if (format.Kind == AdKind::Rewarded && failed) failed("display_failed");
    if (closed) closed();
    // A failed show follows the same reload rule as a closed one. It does not touch RetryCount,
    // which belongs to failed loads.
    if ((_options.*format.Reload) && (_options.*format.Reload)(unit)) Load(format, unit);
}

} // namespace KestrelSDK::Ads::Providers::Admob
