// Hooks of the ad funnel, raised by the ad manager: the daily missions and the seven-day challenge count the rewarded
// ads watched to the end through rewardedOnReward.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace marlow {

class MAXEvents : public engine::Component {
public:
    engine::Event<> interstitialOnLoad;
    engine::Event<> interstitialOnLoadFailed;
    engine::Event<> interstitialOnDisplay;
    engine::Event<> interstitialOnDisplayFailed;
    engine::Event<> interstitialOnClick;
    engine::Event<> interstitialOnHidden;
    engine::Event<> interstitialOnShow;
    engine::Event<> rewardedOnLoad;
    engine::Event<> rewardedOnLoadFailed;
    engine::Event<> rewardedOnDisplay;
    engine::Event<> rewardedOnDisplayFailed;
    engine::Event<> rewardedOnClick;
    engine::Event<> rewardedOnHidden;
    engine::Event<> rewardedOnReward;
    engine::Event<> rewardedOnShow;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Placeholders for show and hide reactions of the scene; they do nothing.
    void OnShowAds() {}
    void OnHideAds() {}
};

} // namespace marlow
