/*
 * Turns the ad manager's rewarded-ad signals into analytics events. Subscribe connects three
 * listeners: a request goes to the attribution provider and analytics under one fixed name, while
 * display and impression go through Send with their placement. SendShow reports an ad offer apart
 * from those signals, and AdsShowSession calls it at most once per placement.
 */
#include "telemetry/trackers/ads_tracker.h"

#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

// Tokens are meaningful only while active is true; Subscribe needs them to remove its earlier
// listeners.
struct Subscription {
    engine::ListenerToken requested = 0;
    engine::ListenerToken displayed = 0;
    engine::ListenerToken impression = 0;
    bool active = false;
};

Subscription& Current() {
    static Subscription subscription;
    return subscription;
}

} // namespace

std::string AdsTracker::OpenChest(std::string_view chestId) {
    // Only the part after the last underscore counts: "chest_big_Gold" gives "open_chest_gold". An
    // id without an underscore is used whole.
    const size_t underscore = chestId.rfind('_');
    std::string part(underscore == std::string_view::npos ? chestId : chestId.substr(underscore + 1));
    for (char& c : part)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "open_chest_" + part;
}

std::string AdsTracker::ClaimX2(std::string_view source) { return "claimx2_" + std::string(source); }

void AdsTracker::Subscribe() {
    Subscription& s = Current();
    // A repeated call replaces the listeners instead of adding to them, so one ad signal does not
    // send its event twice.
    if (s.active) {
        MAXManager::OnRewardedAdRequested.Remove(s.requested);
        MAXManager::OnRewardedAdDisplayed.Remove(s.displayed);
        MAXManager::OnRewardedAdImpression.Remove(s.impression);
    }
    s.requested = MAXManager::OnRewardedAdRequested.Add([](std::string p) { OnRequested(std::move(p)); });
    s.displayed = MAXManager::OnRewardedAdDisplayed.Add([](std::string p) { OnDisplayed(std::move(p)); });
    s.impression = MAXManager::OnRewardedAdImpression.Add([](std::string p) { OnImpression(std::move(p)); });
    s.active = true;
}

void AdsTracker::OnRequested(std::string) {
    using KestrelSDK::Public::KSSDK;
    // Without the SDK neither event is sent, even if the analytics manager exists.
    if (!KSSDK::Instance()) return;
    KSSDK::LogEvent("af_rewarded_logicgame", KestrelSDK::Public::Common::KSEvent::ProviderType::AppsFlyer);
    if (FirebaseManager* manager = FirebaseManager::Instance()) manager->LogEvent("af_rewarded_logicgame");
}

void AdsTracker::OnDisplayed(std::string placement) { Send("ads_clicked", placement); }
void AdsTracker::OnImpression(std::string placement) { Send("ads_watched", placement); }

void AdsTracker::Send(std::string_view eventName, std::string_view placement) {
    if (!FirebaseManager::Instance()) return;
    // Level and playtime are read when the signal arrives, not when the ad was requested.
    FirebaseManager::RewardedAdEvent(eventName, TrackingParams::GetCurrentLevel(),
                                     FirebaseManager::GetTotalPlaytimeSeconds(), placement);
}

void AdsTracker::SendShow(std::string_view placement) {
    if (placement.empty() || !FirebaseManager::Instance()) return;
    FirebaseManager::AdsShowEvent(placement, TrackingParams::GetCurrentLevel(),
                                  FirebaseManager::GetTotalPlaytimeSeconds());
}

void AdsShowSession::Show(std::string_view placement) {
    // Showing placements A, B, A in one session sends two events; an empty placement is neither
    // sent nor remembered.
    if (placement.empty() || _sent.contains(placement)) return;
    _sent.emplace(placement);
    AdsTracker::SendShow(placement);
}

} // namespace marlow
