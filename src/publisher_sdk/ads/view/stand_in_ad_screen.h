// The placeholder that the offline ad network shows in place of an ad: a full-screen panel over everything, with
// "Ad", a short countdown and then a close button. A rewarded ad can be skipped during the countdown, without its
// reward. It runs on real time, so it counts down while the game's time is frozen.
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "platform/vendors/ads/stand_in_ad_network.h"

namespace engine {
class Node;
namespace ui {
class Label;
}
} // namespace engine

namespace marlow {
namespace kit {
class ProgressBar;
}

class StandInAdScreen : public engine::Component {
public:
    // Above every screen and popup of the game.
    static constexpr int SortOrder = 30000;

    // Draws the placeholders of the offline ad networks from now on: full-screen ads here, banners and medium
    // rectangles (StandInAdViews) and native ads (StandInNativeAdScreen) beside.
    static void Install();
    // Builds the screen for one ad in the persistent scene of the running world; null without a world.
    static StandInAdScreen* Open(const platform::ads::AdPlayback& playback);

    float SecondsLeft() const { return secondsLeft_; }
    bool CountdownOver() const { return finished_; }

    // What the buttons do.
    void TapAd();
    void Skip();
    void CloseAd();

protected:
    void Update() override;

private:
    void Build();
    void ShowCountdown();
    void FinishCountdown();

    platform::ads::AdPlayback playback_;
    float secondsLeft_ = 0;
    bool finished_ = false;
    bool closed_ = false;
    engine::Ref<engine::ui::Label> countdown_;
    engine::Ref<kit::ProgressBar> bar_;
    engine::Ref<engine::Node> skip_;
    engine::Ref<engine::Node> close_;
    engine::Ref<engine::Node> earned_;
};

} // namespace marlow
