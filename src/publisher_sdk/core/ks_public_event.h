// The buses the game subscribes to: the life of each ad (raised by the ad providers on the main thread), the
// arrival of remote configuration and the attribution result. Request events carry the ad unit id being loaded;
// every other ad event carries the ad's information.
#pragma once

#include <string>

#include "publisher_sdk/core/ks_ads_info.h"
#include "publisher_sdk/core/ks_delegate.h"
#include "publisher_sdk/core/ks_user_source.h"

namespace KestrelSDK::Public::Common {

struct KSPublicEvent {
    using AdEvent = KSDelegate<void(const KSAdsInfo&)>;
    using RequestEvent = KSDelegate<void(const std::string& adUnitId)>;

    struct Interstitial {
        static inline RequestEvent OnInterstitialRequestEvent;
        static inline AdEvent OnInterstitialLoadedEvent;
        static inline AdEvent OnInterstitialFailedToLoadEvent;
        static inline AdEvent OnInterstitialShownEvent;
        static inline AdEvent OnInterstitialFailedToShowEvent;
        static inline AdEvent OnInterstitialClickedEvent;
        static inline AdEvent OnInterstitialClosedEvent;
    };
    struct Rewarded {
        static inline RequestEvent OnRewardedRequestEvent;
        static inline AdEvent OnRewardedLoadedEvent;
        static inline AdEvent OnRewardedFailedToLoadEvent;
        static inline AdEvent OnRewardedShownEvent;
        static inline AdEvent OnRewardedFailedToShowEvent;
        static inline AdEvent OnRewardedClickedEvent;
        static inline AdEvent OnRewardedClosedEvent;
        // The reward was earned.
        static inline AdEvent OnRewardedCompletedEvent;
    };
    struct Banner {
        static inline RequestEvent OnBannerRequestEvent;
        static inline AdEvent OnBannerLoadedEvent;
        static inline AdEvent OnBannerFailedToLoadEvent;
        static inline AdEvent OnBannerShownEvent;
        static inline AdEvent OnBannerHiddenEvent;
        static inline AdEvent OnBannerClickedEvent;
        static inline AdEvent OnBannerRevenuePaidEvent;
    };
    struct AppOpen {
        static inline RequestEvent OnAppOpenRequestEvent;
        static inline AdEvent OnAppOpenLoadedEvent;
        static inline AdEvent OnAppOpenFailedToLoadEvent;
        static inline AdEvent OnAppOpenShownEvent;
        static inline AdEvent OnAppOpenFailedToShowEvent;
        static inline AdEvent OnAppOpenClickedEvent;
        static inline AdEvent OnAppOpenClosedEvent;
    };
    struct MRec {
        static inline RequestEvent OnMRecRequestEvent;
        static inline AdEvent OnMRecLoadedEvent;
        static inline AdEvent OnMRecFailedToLoadEvent;
        static inline AdEvent OnMRecShownEvent;
        static inline AdEvent OnMRecHiddenEvent;
        static inline AdEvent OnMRecClickedEvent;
        static inline AdEvent OnMRecRevenuePaidEvent;
    };
    struct RemoteConfig {
        // Raised right after KSEvent::RemoteConfig::OnRemoteConfigFetched.
        static inline KSDelegate<void()> OnRemoteConfigFetched;
    };
    struct Attribution {
        static inline KSDelegate<void(KSUserSource)> OnUserSourceResolved;
    };
};

} // namespace KestrelSDK::Public::Common
