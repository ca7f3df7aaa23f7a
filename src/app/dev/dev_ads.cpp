#include "app/dev/dev_ads.h"

#include "telemetry/ads/max_manager.h"
#include "ui/popups/popup_message.h"

namespace marlow::dev {
namespace {

constexpr const char* Placement = "dev_scene";

} // namespace

void ToggleBanner() {
    MAXManager* ads = MAXManager::Instance();
    if (!ads) return;
    if (ads->IsBannerShowing()) {
        ads->HideBanner();
        return;
    }
    // The game keeps banners locked; the panel shows one all the same.
    ads->SetAdDefaultUnlockState(AdType::Banner, true);
    ads->ShowBanner(Placement, nullptr);
}

void ShowNativeAd() {
    MAXManager* ads = MAXManager::Instance();
    if (!ads) return;
    if (!ads->IsNativeAdReady(DevNativeFullscreenGroup)) {
        // Asked for anyway: the router loads it for the next time and answers at once.
        ads->ShowNativeInter(DevNativeFullscreenGroup, Placement, [] {});
        PopupMessage::ShowAdsNotReady();
        return;
    }
    ads->ShowNativeInter(DevNativeFullscreenGroup, Placement, [] {});
}

void ToggleNativeStrip() {
    static bool shown = false;
    MAXManager* ads = MAXManager::Instance();
    if (!ads) return;
    if (shown)
        ads->HideNativeAd(DevNativeInlineGroup);
    else
        ads->ShowNativeInline(DevNativeInlineGroup, Placement);
    shown = !shown;
}

} // namespace marlow::dev
