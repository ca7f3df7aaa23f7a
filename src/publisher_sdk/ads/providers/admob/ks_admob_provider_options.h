// The AdMob provider's settings, as the ads controller builds them from the ads document.
#pragma once

#include <functional>
#include <string>

namespace KestrelSDK::Ads::Providers::Admob {

struct KSAdmobProviderOptions {
    using ReloadRule = std::function<bool(const std::string& adUnitId)>;

    std::string AppId; // read from the document; the provider does not use it
    int RetryBaseSeconds = 4;
    int RetryMaxSeconds = 64;
    // Failed loads in a row allowed per full-screen unit, for the banner and for the MRec.
    int RetryMaxAttempts = 6;
    // Whether a unit loads again after it closed or failed to show.
    ReloadRule AutoReloadInterstitial = [](const std::string&) { return true; };
    ReloadRule AutoReloadRewarded = [](const std::string&) { return true; };
    ReloadRule AutoReloadAppOpen = [](const std::string&) { return true; };
    bool AdaptiveBanner = true; // anchored adaptive size rather than 320 by 50
    std::string BannerPosition = "bottom";
    std::string MRecPosition = "center";
    // AdMob is not the first network; its start-up then is not the SDK's ads start-up.
    bool IsBackfill = false;
};

} // namespace KestrelSDK::Ads::Providers::Admob
