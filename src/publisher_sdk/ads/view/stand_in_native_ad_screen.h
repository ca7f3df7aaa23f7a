// The native ads of the offline native-ads library, drawn over the game: a full-screen ad (dimmed game behind it,
// a close button that works after its countdown, shown dimmed or not at all until then) and an inline strip at its
// anchor, which a collapsible ad folds and unfolds on a tap. Tapping the ad itself is a click on it. It runs on real
// time, so it counts down while the game's time is frozen.
#pragma once

#include <map>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "platform/vendors/native_ads/stand_in_native_ads.h"

namespace engine {
class Node;
}

namespace marlow {

class StandInNativeAdScreen : public engine::Component {
public:
    // With the full-screen placeholder, above every screen and popup of the game.
    static constexpr int SortOrder = 30000;
    static constexpr float InlineHeight = 260;
    static constexpr float ExpandedHeight = 520;

    // Draws the native ads of the offline library from now on.
    static void Install();
    // Builds the view of one ad in the persistent scene of the running world; null without a world.
    static StandInNativeAdScreen* Open(const platform::native_ads::NativeAdPlayback& playback);
    static void Dismiss(uint64_t id);

    float SecondsLeft() const { return secondsLeft_; }

    // What the controls do.
    void TapAd();
    void CloseAd();
    void ToggleExpanded();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowCountdown();

    platform::native_ads::NativeAdPlayback playback_;
    float secondsLeft_ = 0;
    bool closed_ = false;
    bool expanded_ = false;
    engine::Ref<engine::Node> close_;
    engine::Ref<engine::Node> content_;

    static std::map<uint64_t, engine::Ref<StandInNativeAdScreen>>& Open();
};

} // namespace marlow
