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

void ToggleMRec() {
    static bool shown = false;
    MAXManager* ads = MAXManager::Instance();
    if (!ads) return;
    if (shown) {
        ads->HideMRec();
        shown = false;
        return;
    }
    // Asked for also when not ready: the provider then creates it, and the next press shows it.
    if (!ads->IsMRecReady()) PopupMessage::ShowAdsNotReady();
    ads->ShowMRec(Placement, nullptr);
    shown = ads->IsMRecReady();
}

void NextNativeAd() {
    enum class Step { Fullscreen, ShowStrip, HideStrip };
    static Step next = Step::Fullscreen;
    MAXManager* ads = MAXManager::Instance();
    if (!ads) return;
    switch (next) {
    case Step::Fullscreen:
        if (!ads->IsNativeAdReady(DevNativeFullscreenGroup)) PopupMessage::ShowAdsNotReady();
        // Asked for also when not ready: the router then loads it for the next time and answers at once.
        ads->ShowNativeInter(DevNativeFullscreenGroup, Placement, [] {});
        next = Step::ShowStrip;
        break;
    case Step::ShowStrip:
        ads->ShowNativeInline(DevNativeInlineGroup, Placement);
        next = Step::HideStrip;
        break;
    case Step::HideStrip:
        ads->HideNativeAd(DevNativeInlineGroup);
        next = Step::Fullscreen;
        break;
    }
}

} // namespace marlow::dev
