// The stand-in's banner and medium rectangle: creating a view is its load; a view then fills again every
// RefreshSeconds, and each fill fails as a load would (offline, no fill). A shown, filled view pays for itself.
#include <fmt/format.h>

#include "engine/core/log.h"
#include "platform/network.h"
#include "platform/vendors/ads/stand_in_ad_network.h"

namespace platform::ads {
namespace {

// Made-up prices of one view impression, in US dollars.
constexpr double BannerRevenue = 0.0006;
constexpr double MRecRevenue = 0.0015;

// The network's medium-rectangle presets as cells of the screen's grid.
glm::ivec2 CellOfPreset(int preset) {
    // A cell is column then row, counted from the top left, so preset 2 gives {2, 0}, the top
    // right. Preset 3 has no case of its own and gets the centre cell, as does a number outside 0
    // to 8.
    switch (preset) {
    case 0:
        return {0, 0};
    case 1:
        return {1, 0};
    case 2:
        return {2, 0};
    case 4:
        return {0, 1};
    case 5:
        return {2, 1};
    case 6:
        return {0, 2};
    case 7:
        return {1, 2};
    case 8:
        return {2, 2};
    default:
        return {1, 1};
    }
}

} // namespace

AdInfo StandInAdNetwork::MakeViewInfo(ViewKind kind, const std::string& adUnitId) {
    AdInfo info;
    info.AdUnitId = adUnitId;
    info.FormatName = kind == ViewKind::Banner ? "BANNER" : "MREC";
    info.NetworkName = "StandIn";
    info.NetworkPlacement = "placeholder";
    info.CreativeId = fmt::format("standin-{}", state_->NextCreative++);
    info.Revenue = kind == ViewKind::Banner ? BannerRevenue : MRecRevenue;
    info.RevenuePrecision = "estimated";
    info.LatencyMillis = static_cast<int64_t>(state_->Script.LoadSeconds * 1000);
    return info;
}

// Gives null when the unit has no view of this kind. The pointer leads into the map, where it
// stays good while other views come and go, but not once this view is erased.
StandInAdNetwork::State::View* StandInAdNetwork::FindView(ViewKind kind, const std::string& adUnitId) {
    auto it = state_->Views.find({kind, adUnitId});
    return it == state_->Views.end() ? nullptr : &it->second;
}

std::optional<AdViewFrame> StandInAdNetwork::View(ViewKind kind, const std::string& adUnitId) const {
    auto it = state_->Views.find({kind, adUnitId});
    if (it == state_->Views.end()) return std::nullopt;
    return it->second.Frame;
}

void StandInAdNetwork::CreateView(ViewKind kind, const std::string& adUnitId, bool atTop) {
    ++state_->LoadRequests;
    State::View& view = state_->Views[{kind, adUnitId}];
    // An id of 0 marks an entry the lookup has just made; any other id belongs to an earlier view
    // of the same unit, which must be presented as destroyed before its frame is overwritten.
    if (view.Frame.Id != 0) {
        // The view it replaces leaves the screen.
        view.Frame.Destroyed = true;
        view.Frame.Visible = false;
        AdViews::Present(view.Frame);
    }
    // Read before the reset below wipes it. If the old view had generation 1, the new one gets 2,
    // and a fill still queued for 1 finds the mismatch and ends without queuing another.
    const uint64_t generation = view.Generation + 1;
    view = {};
    view.Generation = generation;
    view.Frame.Id = AdViews::NextId();
    view.Frame.Kind = kind;
    view.Frame.Network = "StandIn";
    view.Frame.AtTop = atTop;
    std::weak_ptr<State> weak = state_;
    // Copies of the frame go out with this callback, so it can be called after the network is
    // gone. It therefore locks the state and checks Alive before it touches this.
    view.Frame.Click = [this, weak, kind, adUnitId] {
        auto state = weak.lock();
        if (!state || !state->Alive) return;
        AdInfo info = MakeViewInfo(kind, adUnitId);
        Deliver(state, 0, [this, kind, adUnitId, info] { Events(kind).Clicked.Raise(adUnitId, info); });
    };
    AdViews::Present(view.Frame);
    FillView(kind, adUnitId, generation, state_->Script.LoadSeconds);
}

// Queues one fill, which queues the next when it is done, so a view has a chain of fills and not a
// timer. Silent is checked when a fill is queued: turning it on lets the waiting fill answer and
// then ends the chain, and turning it off again does not restart it. The other script settings are
// read when the fill runs.
void StandInAdNetwork::FillView(ViewKind kind, const std::string& adUnitId, uint64_t generation, double seconds) {
    if (state_->Script.Silent) return;
    Deliver(state_, seconds, [this, kind, adUnitId, generation] {
        State::View* view = FindView(kind, adUnitId);
        if (!view || view->Generation != generation) return; // replaced or destroyed meanwhile
        const StandInScript& script = state_->Script;
        AdError error;
        // The first cause that applies is reported: an empty unit id hides a lost network, and a
        // lost network hides NoFill.
        if (adUnitId.empty())
            error = {error_code::InvalidAdUnitId, "Invalid ad unit id"};
        else if (script.Offline || !Network::Reachable())
            error = {error_code::NoNetwork, "No network connection"};
        else if (script.NoFill)
            error = {error_code::NoFill, "No fill"};
        if (error.Code != error_code::None) {
            view->Frame.Filled = false;
            AdViews::Present(view->Frame);
            Events(kind).LoadFailed.Raise(adUnitId, error);
        } else {
            view->Frame.Filled = true;
            // Counts successful fills, the first one included; a failed fill leaves the number as
            // it was.
            ++view->Frame.Refreshes;
            AdViews::Present(view->Frame);
            const AdInfo info = MakeViewInfo(kind, adUnitId);
            // Read before the events are raised, because a Loaded handler may destroy the view and
            // leave the pointer dangling. For the same reason the view is looked up afresh below
            // before the next fill is queued.
            const bool visible = view->Frame.Visible;
            Events(kind).Loaded.Raise(adUnitId, info);
            if (visible) Events(kind).RevenuePaid.Raise(adUnitId, info);
        }
        // The view keeps refreshing while it exists, whatever this fill gave.
        if (FindView(kind, adUnitId)) FillView(kind, adUnitId, generation, state_->Script.RefreshSeconds);
    });
}

// Does nothing for a missing view or one already in the wanted state, so repeated shows don't pay
// twice. A view shown before its fill isn't paid here: shown at 0.2 seconds and filled at 0.6, it
// is paid by the fill. Hiding a filled view and showing it again pays once more.
void StandInAdNetwork::SetViewVisible(ViewKind kind, const std::string& adUnitId, bool visible) {
    State::View* view = FindView(kind, adUnitId);
    if (!view || view->Frame.Visible == visible) return;
    view->Frame.Visible = visible;
    AdViews::Present(view->Frame);
    if (!visible || !view->Frame.Filled) return;
    AdInfo info = MakeViewInfo(kind, adUnitId);
    Deliver(state_, 0, [this, kind, adUnitId, info] { Events(kind).RevenuePaid.Raise(adUnitId, info); });
}

void StandInAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    CreateView(ViewKind::Banner, adUnitId, position == BannerPosition::TopCenter);
}

void StandInAdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
    // Needs no view, so parameters can be set before the banner is created; setting the same key
    // again replaces its value.
    state_->BannerExtras[adUnitId + " " + key] = value;
}

void StandInAdNetwork::ShowBanner(const std::string& adUnitId) { SetViewVisible(ViewKind::Banner, adUnitId, true); }

void StandInAdNetwork::HideBanner(const std::string& adUnitId) { SetViewVisible(ViewKind::Banner, adUnitId, false); }

void StandInAdNetwork::CreateMRec(const std::string& adUnitId) { CreateView(ViewKind::MRec, adUnitId, false); }

void StandInAdNetwork::MoveMRec(const std::string& adUnitId, glm::vec2 topLeftDp) {
    State::View* view = FindView(ViewKind::MRec, adUnitId);
    if (!view) return;
    view->Frame.TopLeftDp = topLeftDp;
    AdViews::Present(view->Frame);
}

void StandInAdNetwork::MoveMRecPreset(const std::string& adUnitId, int preset) {
    State::View* view = FindView(ViewKind::MRec, adUnitId);
    if (!view) return;
    // Clears the exact point a MoveMRec may have left, so the frame carries the cell alone as its
    // place.
    view->Frame.TopLeftDp.reset();
    view->Frame.Cell = CellOfPreset(preset);
    AdViews::Present(view->Frame);
}

void StandInAdNetwork::ShowMRec(const std::string& adUnitId) { SetViewVisible(ViewKind::MRec, adUnitId, true); }

void StandInAdNetwork::HideMRec(const std::string& adUnitId) { SetViewVisible(ViewKind::MRec, adUnitId, false); }

void StandInAdNetwork::DestroyMRec(const std::string& adUnitId) {
    auto it = state_->Views.find({ViewKind::MRec, adUnitId});
    if (it == state_->Views.end()) return;
    // The frame must be presented as destroyed before the erase, which ends its life. A fill that
    // comes due while the unit has no view finds nothing and ends the chain.
    it->second.Frame.Destroyed = true;
    it->second.Frame.Visible = false;
    AdViews::Present(it->second.Frame);
    state_->Views.erase(it);
}

} // namespace platform::ads
