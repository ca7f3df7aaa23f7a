/*
 * Draws the offline networks' banners and medium rectangles as nodes under one canvas in the
 * persistent scene. Install's presenter passes a view's frame to the live StandInAdViews, which
 * Find creates on first need. Present then removes what was drawn for that view id and builds it
 * anew if the frame is visible and filled, so nodes_ lists the views now on screen.
 */
#include "publisher_sdk/ads/view/stand_in_ad_views.h"

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "publisher_sdk/core/ks_utils.h"
#include "ui/kit/kit.h"

namespace marlow {
namespace {

constexpr float DesignHeight = 1920;
constexpr float DesignWidth = 1080;
constexpr glm::vec2 MRecDp{300, 250};
constexpr float MRecSafeMargin = 24;

// Design units a density-independent unit takes on this screen.
constexpr float HeadlineSize = 28;
constexpr float HeadlineLines = 2;

// Converts density-independent units to the canvas's design units by way of pixels. At density 3
// on a screen 2400 pixels high the factor is 3 * 1920 / 2400 = 2.4, which makes the 300 by 250
// rectangle 720 by 600. A screen without a height gives 1 instead of a division by zero.
float DesignPerDp() {
    const glm::ivec2 pixels = engine::ui::Screen::Size();
    const float density = KestrelSDK::Utils::KSUtils::GetScreenDensity();
    return pixels.y > 0 ? density * DesignHeight / float(pixels.y) : 1.0f;
}

} // namespace

void StandInAdViews::Install() {
    platform::ads::AdViews::SetPresenter([](const platform::ads::AdViewFrame& frame) {
        // Without a running world there is nowhere to draw, and the frame is dropped.
        if (StandInAdViews* views = Find()) views->Present(frame);
    });
}

StandInAdViews* StandInAdViews::Find() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // Shared by all calls, so the views sit under one root. When the reference no longer holds a
    // component, a new root is built and remembered.
    static engine::Ref<StandInAdViews> live;
    if (live) return live.Get();
    StandInAdViews* views = nullptr;
    world->BuildTogether([&] {
        engine::Node& root = world->PersistentScene().CreateNode("StandInAdViews");
        root.Add<engine::ui::Canvas>().SetSortOrder(SortOrder);
        root.Add<engine::ui::CanvasScaler>();
        views = &root.Add<StandInAdViews>();
    });
    live = engine::Ref<StandInAdViews>(*views);
    return views;
}

// The view nodes are children of this node and need no separate removal; the map just lets go of
// its references.
void StandInAdViews::OnDestroy() { nodes_.clear(); }

// A change is drawn by replacing, not by adjusting: a moved view loses its old node and gets a new
// one at the new place.
void StandInAdViews::Present(const platform::ads::AdViewFrame& frame) {
    if (auto it = nodes_.find(frame.Id); it != nodes_.end()) {
        if (it->second) it->second->Destroy();
        nodes_.erase(it);
    }
    // Checked after the removal above, so a hidden, unfilled or destroyed view ends up with
    // neither a node nor an entry.
    if (frame.Destroyed || !frame.Visible || !frame.Filled) return;
    engine::Node& view = GetNode().AddChild(frame.Kind == platform::ads::ViewKind::Banner ? "AdBanner" : "AdMRec");
    Build(view, frame);
    nodes_[frame.Id] = engine::Ref<engine::Node>(view);
}

void StandInAdViews::Build(engine::Node& view, const platform::ads::AdViewFrame& frame) {
    auto& rect = engine::ui::RectTransform::Of(view);
    if (frame.Kind == platform::ads::ViewKind::Banner) {
        kit::At at = frame.AtTop ? kit::Top(0) : kit::Bottom(0);
        at.Apply(rect, {DesignWidth, BannerHeight});
        view.Add<engine::ui::Image>().Color = kit::Ink;
        engine::Node& strip = kit::Panel(view, {.at = kit::Fill(6), .size = {DesignWidth, BannerHeight}});
        kit::Icon(strip, "ad_banner", 150, kit::Left(110));
        kit::Label(strip, kit::Text("ads_banner_text"),
                   {.at = kit::Centre(100), .width = 700, .size = 44, .heavy = true});
        kit::Label(strip, kit::Text("ads_placeholder_title"),
                   {.at = kit::Top(16, 460), .width = 100, .size = 28, .align = kit::Align::Right});
    } else {
        const float k = DesignPerDp();
        const glm::vec2 size = MRecDp * k;
        if (frame.TopLeftDp) {
            // Measured from the screen's top-left corner, y down.
            const glm::vec2 topLeft = *frame.TopLeftDp * k;
            // Anchor and pivot both sit in the top-left corner, where the canvas's y axis points
            // up, so the downward distance is negated. With a factor of 2.4, a point at (10, 20)
            // lands at (24, -48).
            rect.SetAnchors({0, 1}, {0, 1});
            rect.SetPivot({0, 1});
            rect.SetSizeDelta(size);
            rect.SetAnchoredPosition({topLeft.x, -topLeft.y});
        } else {
            kit::At at;
            // Cells run from 0 to 2, left to right and top to bottom. Cell (2, 2) gives the anchor
            // (1, 0), the bottom-right corner, and cell (1, 1) the middle of the screen.
            at.Anchor = {0.5f * float(frame.Cell.x), 1.0f - 0.5f * float(frame.Cell.y)};
            // Pushes the box inwards from an edge by half its size plus the margin; a middle
            // column or row gets no push. For a 720 by 600 box in cell (2, 2) the offset is (-384,
            // 324).
            const float dx = frame.Cell.x == 0 ? 1.0f : frame.Cell.x == 2 ? -1.0f : 0.0f;
            const float dy = frame.Cell.y == 0 ? -1.0f : frame.Cell.y == 2 ? 1.0f : 0.0f;
            at.Offset = {dx * (size.x / 2 + MRecSafeMargin), dy * (size.y / 2 + MRecSafeMargin)};
            at.Apply(rect, size);
        }
        engine::Node& box = kit::Panel(view, {.at = kit::Fill(), .size = size});
        // Sized and placed as shares of the box, so the picture keeps its proportions at any
        // screen density.
        kit::Icon(box, "ad_native", size.y * 0.45f, kit::Centre(0, size.y * 0.1f));
        // Two lines of headline fit under the picture of the smallest rectangle.
        kit::Label(box, kit::Text("ads_native_headline"),
                   {.at = kit::Bottom(size.y * 0.08f),
                    .width = size.x - 40,
                    .height = HeadlineLines * HeadlineSize * 1.25f,
                    .size = HeadlineSize,
                    .heavy = true});
        kit::Label(box, kit::Text("ads_placeholder_title"),
                   {.at = kit::Top(12, size.x / 2 - 70), .width = 100, .size = 28, .align = kit::Align::Right});
    }
    if (frame.Click) {
        // Copied into the handler, because the frame is a reference that need not last until the
        // tap. A view without a click callback gets no button at all.
        auto click = frame.Click;
        view.Add<engine::ui::Button>().OnClick.Bind([click] { click(); });
    }
}

} // namespace marlow
