// The SDK's shared vocabulary: provider, format and event names, parameter keys and the SDK version.
#pragma once

#include <string>

namespace KestrelSDK::Public::Common {

struct KSConstValue {
    // Seconds; read by nothing.
    static constexpr float ignoreFullScreenAdsTime = 4.0f;
    // The device's identifier, taken on first use; read by nothing.
    static const std::string& UserDeviceId();

    // Analytics providers and sources.
    static constexpr const char* Firebase = "firebase";
    static constexpr const char* Facebook = "facebook";
    static constexpr const char* AppsFlyer = "appsflyer";
    static constexpr const char* Applovin = "applovin";
    static constexpr const char* RemoteConfig = "remote_config";

    // The "ad_platform" parameter of ad events.
    static constexpr const char* applovin_max_sdk = "applovin_max_sdk";
    static constexpr const char* admob_sdk = "admob_sdk";

    // The "ad_format" parameter.
    static constexpr const char* Interstitial = "interstitial";
    static constexpr const char* Reward = "reward";
    static constexpr const char* Banner = "banner";
    static constexpr const char* AppOpen = "app_open";
    static constexpr const char* Mrec = "mrec";
    static constexpr const char* NativeFullscreen = "native_fullscreen";
    static constexpr const char* NativeInline = "native_inline";

    // Ad event names.
    static constexpr const char* AdImpression = "ad_impression";
    static constexpr const char* AdRevenue = "ad_revenue_sdk";
    static constexpr const char* AdLoaded = "ad_loaded";
    static constexpr const char* AdRequest = "ad_request";
    static constexpr const char* AdDisplay = "ad_display";
    static constexpr const char* AdCompleted = "ad_completed";
    static constexpr const char* AdClick = "ad_click";
    static constexpr const char* AdExpandChanged = "ad_expand_changed";
    static constexpr const char* AdLoadFailed = "ad_load_fail";

    // Attribution revenue events.
    static constexpr const char* AFAdRevenue = "af_ad_revenue";
    static constexpr const char* AF_Revenue = "af_revenue";

    // Parameter keys.
    static constexpr const char* AdUnitId = "ad_unit_id";
    static constexpr const char* Floor = "floor";
    static constexpr const char* AdFormat = "ad_format";
    static constexpr const char* DeviceId = "device_id";
    static constexpr const char* DeviceName = "device_name";
    static constexpr const char* PackageName = "package_name";
    static constexpr const char* Platform = "platform";
    static constexpr const char* Provider = "provider";
    static constexpr const char* EventParam = "event_param";
    static constexpr const char* EventTag = "event_tag";
    static constexpr const char* EventName = "event_name";

    // Start-up.
    static constexpr const char* InitSDK = "init_sdk";
    static constexpr const char* SdkVersion = "4.1.1-beta.3";
};

} // namespace KestrelSDK::Public::Common
