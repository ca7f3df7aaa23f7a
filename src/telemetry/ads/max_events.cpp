/*
 * Connects the show and hide events of both full-screen ad kinds to this component's handlers
 * while it is enabled; OnDisable must remove the same pairs that OnEnable adds.
 */
#include "telemetry/ads/max_events.h"

namespace marlow {

void MAXEvents::OnEnable() {
    interstitialOnShow.Add(*this, &MAXEvents::OnShowAds);
    rewardedOnShow.Add(*this, &MAXEvents::OnShowAds);
    interstitialOnHidden.Add(*this, &MAXEvents::OnHideAds);
    rewardedOnHidden.Add(*this, &MAXEvents::OnHideAds);
}

void MAXEvents::OnDisable() {
    interstitialOnShow.Remove(*this, &MAXEvents::OnShowAds);
    rewardedOnShow.Remove(*this, &MAXEvents::OnShowAds);
    interstitialOnHidden.Remove(*this, &MAXEvents::OnHideAds);
    rewardedOnHidden.Remove(*this, &MAXEvents::OnHideAds);
}

} // namespace marlow
