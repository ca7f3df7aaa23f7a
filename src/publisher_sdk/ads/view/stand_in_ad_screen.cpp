#include "publisher_sdk/ads/view/stand_in_ad_screen.h"

#include "publisher_sdk/ads/view/stand_in_ad_views.h"
#include "publisher_sdk/ads/view/stand_in_native_ad_screen.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/clock.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit.h"

namespace marlow {
namespace {

constexpr glm::vec2 PanelSize{960, 1320};
constexpr glm::vec2 CreativeSize{820, 760};
constexpr glm::vec2 BarSize{820, 48};
constexpr glm::vec2 ButtonSize{440, 140};

// Rounds up, so the label reads "5" at 4.2 seconds and "1" at 0.3, and shows "0" when the time is
// really over.
std::string SecondsText(float seconds) { return fmt::format("{}", static_cast<int>(std::ceil(seconds))); }

} // namespace

// The presenter's result tells the network whether a screen came up; it is false when no world is
// running.
void StandInAdScreen::Install() {
    platform::ads::StandInAdNetwork::SetPresenter(
        [](const platform::ads::AdPlayback& playback) { return Open(playback) != nullptr; });
    StandInAdViews::Install();
    StandInNativeAdScreen::Install();
}

StandInAdScreen* StandInAdScreen::Open(const platform::ads::AdPlayback& playback) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    StandInAdScreen* screen = nullptr;
    world->BuildTogether([&] {
        // The persistent scene keeps the ad on screen across a scene load, so that it always gets its close.
        engine::Node& root = world->PersistentScene().CreateNode("StandInAd");
        root.Add<engine::ui::Canvas>().SetSortOrder(SortOrder);
        root.Add<engine::ui::CanvasScaler>();
        screen = &root.Add<StandInAdScreen>();
        screen->playback_ = playback;
        // A negative countdown counts as none. Both fields must be filled before Build, which
        // reads the ad's kind and the remaining time.
        screen->secondsLeft_ = std::max(0.0f, playback.CountdownSeconds);
        screen->Build();
    });
    return screen;
}

void StandInAdScreen::Build() {
    engine::Node& root = GetNode();
    // An opaque backdrop: nothing of the game shows through or takes a tap while the ad runs.
    engine::Node& backdrop = root.AddChild("Backdrop");
    engine::ui::RectTransform::Of(backdrop).Stretch();
    backdrop.Add<engine::ui::Image>().Color = kit::Backdrop;

    engine::Node& panel = kit::Panel(root, {.at = kit::Centre(0, 40), .size = PanelSize});
    kit::Title(panel, "ads_placeholder_title", {.at = kit::Top(70), .width = 800, .size = 96});

    // The "creative": tapping it is a click on the ad.
    engine::Node& creative = kit::Well(panel, {.at = kit::Top(200), .size = CreativeSize});
    creative.Add<engine::ui::Button>().OnClick.Bind(*this, &StandInAdScreen::TapAd);
    kit::Icon(creative, "star", 260, kit::Centre(0, 120));
    kit::Body(creative, {.at = kit::Bottom(80), .width = 700, .height = 220, .key = "ads_placeholder_body"});

    bar_ = kit::Bar(panel, {.at = kit::Bottom(250), .size = BarSize, .style = kit::Blue});
    countdown_ =
        kit::Label(panel, SecondsText(secondsLeft_), {.at = kit::Bottom(100), .width = 400, .size = 80, .heavy = true});

    // Built now but kept hidden; FinishCountdown reveals it for a rewarded ad.
    earned_ = &kit::Label(panel, kit::Text("ads_placeholder_reward_earned"),
                          {.at = kit::Bottom(110),
                           .width = 800,
                           .size = kit::TitleTextSize,
                           .color = kit::ColorsOf(kit::Green).Face,
                           .heavy = true})
                   .GetNode();
    earned_->SetActive(false);

    // For other kinds skip_ stays empty, which is why FinishCountdown tests it before use.
    if (playback_.Kind == platform::ads::AdKind::Rewarded) {
        std::string caption = kit::Text("ads_placeholder_no_reward");
        skip_ = &kit::Button(root, "ads_placeholder_skip", kit::Grey,
                             {.at = kit::Bottom(120), .size = ButtonSize, .caption = caption})
                     .OnClick(*this, &StandInAdScreen::Skip)
                     .GetNode();
    }
    // Takes the same place and size as the skip button. The two are not seen together, because
    // FinishCountdown hides one as it shows the other.
    close_ = &kit::Button(root, "ads_placeholder_close", kit::Yellow, {.at = kit::Bottom(120), .size = ButtonSize})
                  .OnClick(*this, &StandInAdScreen::CloseAd)
                  .GetNode();
    close_->SetActive(false);
    ShowCountdown();
    // With no countdown the ad finishes while it is being built, so Finished is called before Open
    // returns. This has to come last: FinishCountdown switches the nodes created above.
    if (secondsLeft_ <= 0) FinishCountdown();
}

void StandInAdScreen::Update() {
    if (finished_ || closed_) return;
    // Stopping at zero keeps the label from going negative and the bar from passing its end after
    // a long frame.
    secondsLeft_ = std::max(0.0f, secondsLeft_ - engine::Clock::Main().UnscaledDeltaTime());
    ShowCountdown();
    if (secondsLeft_ <= 0) FinishCountdown();
}

void StandInAdScreen::ShowCountdown() {
    const float total = playback_.CountdownSeconds;
    // Fills up as time runs out: with 5 seconds in all and 2 left the bar stands at 0.6. Without a
    // countdown it is simply full, which also avoids dividing by zero.
    if (bar_) bar_->SetValue(total > 0 ? 1.0f - secondsLeft_ / total : 1.0f);
    if (countdown_) countdown_->SetText(SecondsText(secondsLeft_));
}

void StandInAdScreen::FinishCountdown() {
    if (finished_) return;
    // Set before the callback runs, so that a nested call cannot report the end twice.
    finished_ = true;
    if (playback_.Finished) playback_.Finished();
    if (countdown_) countdown_->GetNode().SetActive(false);
    if (earned_ && playback_.Kind == platform::ads::AdKind::Rewarded) earned_->SetActive(true);
    if (skip_) skip_->SetActive(false);
    if (close_) close_->SetActive(true);
}

// Works during the countdown and after it, and may report several clicks; it falls silent once the
// ad is closed.
void StandInAdScreen::TapAd() {
    if (!closed_ && playback_.Click) playback_.Click();
}

void StandInAdScreen::Skip() {
    // Leaving before the countdown ends forfeits the reward.
    if (finished_) return;
    CloseAd();
}

// Reached from the close button and from Skip, so it does not look at the countdown itself. The
// flag is set first: a second tap is ignored, and Update stops, so that Finished cannot follow
// Close.
void StandInAdScreen::CloseAd() {
    if (closed_) return;
    closed_ = true;
    if (playback_.Close) playback_.Close();
    GetNode().Destroy();
}

} // namespace marlow
