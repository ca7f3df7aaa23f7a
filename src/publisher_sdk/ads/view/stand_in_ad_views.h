// The banners and medium rectangles of the offline ad networks, drawn over the game (below full-screen ads): a
// strip at the top or the bottom of the screen, and a 300 by 250 box at its place. Tapping one is a click on it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "platform/vendors/ads/ad_views.h"

namespace engine {
class Node;
}

namespace marlow {

class StandInAdViews : public engine::Component {
public:
    // Below the full-screen placeholder, above every screen and popup of the game.
    static constexpr int SortOrder = 29000;
    // The banner strip's height in design units: the band that screens and popups leave free for it.
    static constexpr float BannerHeight = 230;

    // Draws the views of the offline networks from now on.
    static void Install();
    // Shows, moves or takes away one view.
    void Present(const platform::ads::AdViewFrame& frame);
    size_t VisibleCount() const { return nodes_.size(); }

protected:
    void OnDestroy() override;

private:
    static StandInAdViews* Find();
    void Build(engine::Node& view, const platform::ads::AdViewFrame& frame);

    std::map<uint64_t, engine::Ref<engine::Node>> nodes_;
};

} // namespace marlow
