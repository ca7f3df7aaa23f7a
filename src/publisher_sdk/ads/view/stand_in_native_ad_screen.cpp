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

constexpr float DesignWidth = 1080;
constexpr float DesignHeight = 1920;
constexpr glm::vec2 PanelSize{960, 1380};
constexpr glm::vec2 PictureSize{820, 620};
constexpr glm::vec2 CtaSize{520, 140};
constexpr float CloseSize = 112;
// A dimmed close button is this opaque until it works.
constexpr float LockedAlpha = 0.35f;

} // namespace

// Shared by the static methods and created on first use. Dismiss and OnDestroy take entries out
// again.
std::map<uint64_t, engine::Ref<StandInNativeAdScreen>>& StandInNativeAdScreen::Open() {
    static std::map<uint64_t, engine::Ref<StandInNativeAdScreen>> open;
    return open;
}

void StandInNativeAdScreen::Install() {
    platform::native_ads::StandInNativeAds::SetPresenter([](const platform::native_ads::NativeAdPlayback& playback) {
        // An empty placement is the request to remove the ad with this id. It is answered with
        // true even if no such ad is open, since the wanted state is reached either way.
        if (playback.Placement.empty()) {
            Dismiss(playback.Id);
            return true;
        }
        return Open(playback) != nullptr;
    });
}

// Takes the ad down at the network's request, so unlike CloseAd it does not call the Close
// callback and does not wait for the countdown. An unknown id is ignored.
void StandInNativeAdScreen::Dismiss(uint64_t id) {
    auto it = Open().find(id);
    if (it == Open().end()) return;
    if (it->second) {
        // Set before the node is destroyed, so that a tap still arriving for this screen does
        // nothing.
        it->second->closed_ = true;
        it->second->GetNode().Destroy();
    }
    Open().erase(it);
}

StandInNativeAdScreen* StandInNativeAdScreen::Open(const platform::native_ads::NativeAdPlayback& playback) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    StandInNativeAdScreen* screen = nullptr;
    world->BuildTogether([&] {
        // The persistent scene keeps the ad on screen across a scene load, so that it always gets its close.
        engine::Node& root =
            world->PersistentScene().CreateNode(playback.Fullscreen ? "StandInNativeAd" : "StandInNativeInline");
        root.Add<engine::ui::Canvas>().SetSortOrder(SortOrder);
        root.Add<engine::ui::CanvasScaler>();
        screen = &root.Add<StandInNativeAdScreen>();
        screen->playback_ = playback;
        // A negative countdown counts as none, which leaves the close button working from the
        // start. These fields are filled before Build because it reads them.
        screen->secondsLeft_ = std::max(0.0f, playback.CloseCountdownSeconds);
        screen->expanded_ = playback.Expanded;
        screen->Build();
    });
    Open()[playback.Id] = engine::Ref<StandInNativeAdScreen>(*screen);
    return screen;
}

// Covers a screen that goes by any way other than Dismiss, such as CloseAd. Erasing by key does
// nothing if the entry is already gone.
void StandInNativeAdScreen::OnDestroy() { Open().erase(playback_.Id); }

void StandInNativeAdScreen::Build() {
    engine::Node& root = GetNode();
    // On a rebuild the whole old content goes at once, while the root keeps its canvas and this
    // component keeps its state.
    if (content_) content_->Destroy();
    content_ = &root.AddChild("Content");
    engine::Node& content = *content_;
    engine::ui::RectTransform::Of(content).Stretch();
    if (playback_.Fullscreen) {
        // The game shows dimmed behind the ad and takes no tap while it runs.
        kit::Dim(content);
        engine::Node& panel = kit::Panel(content, {.at = kit::Centre(0, 20), .size = PanelSize});
        kit::Label(panel, kit::Text("ads_native_sponsored"),
                   {.at = kit::Top(50, -260), .width = 300, .size = 32, .align = kit::Align::Left});
        engine::Node& picture = kit::Well(panel, {.at = kit::Top(130), .size = PictureSize});
        // The picture and the call-to-action button below lead to the same click.
        picture.Add<engine::ui::Button>().OnClick.Bind(*this, &StandInNativeAdScreen::TapAd);
        kit::Icon(picture, "ad_native", 420, kit::Centre());
        kit::Title(panel, "ads_native_headline", {.at = kit::Top(800), .width = 860, .size = 64});
        kit::Body(panel, {.at = kit::Top(900), .width = 820, .height = 150, .key = "ads_native_body"});
        kit::Button(panel, "ads_native_cta", kit::Green, {.at = kit::Bottom(90), .size = CtaSize})
            .OnClick(*this, &StandInNativeAdScreen::TapAd);
        // The index counts from zero: index 0 of 3 is shown as "1/3". A single ad gets no counter.
        if (playback_.SequenceCount > 1)
            kit::Label(panel, fmt::format("{}/{}", playback_.SequenceIndex + 1, playback_.SequenceCount),
                       {.at = kit::Top(50, 0), .width = 120, .size = 32, .heavy = true});
        // Assigned for full-screen ads alone. An inline strip has no close button and leaves
        // through Dismiss.
        close_ = &kit::IconButton(panel, "close", kit::Red, CloseSize, kit::TopRight(-20, -20))
                      .OnClick(*this, &StandInNativeAdScreen::CloseAd)
                      .GetNode();
        // Puts the button into its locked or working state at once, without waiting for the first
        // Update.
        ShowCountdown();
        return;
    }
    // Inline: a strip at its anchor, as tall as its share of the screen or its content.
    float height = playback_.HeightFraction > 0 ? playback_.HeightFraction * DesignHeight : InlineHeight;
    // A share of 0.25 gives 0.25 * 1920 = 480 units. Unfolding takes the larger of the two
    // heights, so a strip that is already taller than ExpandedHeight does not shrink.
    if (playback_.Collapsible && expanded_) height = std::max(height, ExpandedHeight);
    // Any anchor text other than "top" and "center" puts the strip at the bottom.
    kit::At at = playback_.Anchor == "top"      ? kit::Top(0)
                 : playback_.Anchor == "center" ? kit::Centre()
                                                : kit::Bottom(0);
    engine::Node& strip = content.AddChild("Strip");
    at.Apply(engine::ui::RectTransform::Of(strip), {DesignWidth, height});
    kit::Panel(strip, {.at = kit::Fill(), .size = {DesignWidth, height}});
    engine::Node& tap = strip.AddChild("Tap");
    engine::ui::RectTransform::Of(tap).Stretch();
    // Fully transparent: it is there to give the button an area as large as the strip, so that a
    // tap on the ad counts and not just one on the call-to-action.
    tap.Add<engine::ui::Image>().Color = glm::vec4(0);
    tap.Add<engine::ui::Button>().OnClick.Bind(*this, &StandInNativeAdScreen::TapAd);
    // Unfolded, the strip keeps its row at the top and shows the ad's text below it.
    const bool open = playback_.Collapsible && expanded_;
    // Offset of the row from the strip's centre. If the strip were 600 high and InlineHeight 240,
    // it would be 300 - 120 = 180, which puts the row's middle 120 below the top edge. Folded, the
    // row stays in the centre.
    const float row = open ? height / 2 - InlineHeight / 2 : 0;
    kit::Icon(strip, "ad_native", std::min(InlineHeight - 60, 200.0f), kit::Left(40, row));
    kit::Label(strip, kit::Text("ads_native_headline"),
               {.at = kit::Centre(-40, row + 30), .width = 400, .size = 40, .heavy = true});
    kit::Label(strip, kit::Text("ads_native_sponsored"), {.at = kit::Centre(-40, row - 30), .width = 400, .size = 30});
    kit::Button(strip, "ads_native_cta", kit::Green, {.at = kit::Right(30, row), .size = {220, 110}, .textSize = 40})
        .OnClick(*this, &StandInNativeAdScreen::TapAd);
    if (open) kit::Body(strip, {.at = kit::Bottom(70), .width = 900, .height = 130, .key = "ads_native_body"});
    // The arrow depends on expanded_, and the rebuild in ToggleExpanded is what turns it round.
    if (playback_.Collapsible)
        kit::IconButton(strip, expanded_ ? "arrow_up" : "arrow_down", kit::Blue, 96, kit::Right(265, row))
            .OnClick(*this, &StandInNativeAdScreen::ToggleExpanded);
}

void StandInNativeAdScreen::Update() {
    // Inline strips have no countdown to run. The frame that reaches zero still gets to
    // ShowCountdown, which unlocks the button; after that there is nothing left to refresh.
    if (closed_ || !playback_.Fullscreen || secondsLeft_ <= 0) return;
    secondsLeft_ = std::max(0.0f, secondsLeft_ - engine::Clock::Main().UnscaledDeltaTime());
    ShowCountdown();
}

void StandInNativeAdScreen::ShowCountdown() {
    // Empty for an inline strip, which has no button to lock.
    if (!close_) return;
    const bool locked = secondsLeft_ > 0;
    // Hidden until it works, unless the ad asks for a dimmed button meanwhile.
    close_->SetActive(!locked || playback_.DimLockedClose);
    // CloseAd refuses while locked; the dimmed button only shows that it will work.
    std::vector<engine::ui::Image*> images;
    close_->GetAllInChildren<engine::ui::Image>(images, true);
    // The button's own image is added to those of its children. An image listed twice does no
    // harm, because the loop sets a fixed opacity instead of multiplying the old one, which also
    // lets it run every frame without fading further.
    if (auto* own = close_->Get<engine::ui::Image>()) images.push_back(own);
    for (auto* image : images)
        image->Color.a = locked ? LockedAlpha : 1.0f;
}

void StandInNativeAdScreen::TapAd() {
    if (!closed_ && playback_.Click) playback_.Click();
}

void StandInNativeAdScreen::CloseAd() {
    // The time check is needed because a dimmed button is active and can be tapped before the
    // countdown ends.
    if (closed_ || secondsLeft_ > 0) return;
    closed_ = true;
    // Copied first, since playback_ belongs to the component that is about to be destroyed. The
    // callback then runs last, after this screen has been told to go, so whatever it starts comes
    // after this ad.
    auto close = playback_.Close;
    GetNode().Destroy();
    if (close) close();
}

void StandInNativeAdScreen::ToggleExpanded() {
    if (closed_) return;
    // Flipped before the rebuild, because Build picks the height, the text and the arrow from it.
    // The playback hears of the change in between.
    expanded_ = !expanded_;
    if (playback_.ToggleExpanded) playback_.ToggleExpanded();
    Build();
}

} // namespace marlow
