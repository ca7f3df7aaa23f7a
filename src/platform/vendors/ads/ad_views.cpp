/*
 * Passes view frames to the one installed presenter, and drops them while there is none.
 */
#include "platform/vendors/ads/ad_views.h"

namespace platform::ads {
namespace {

AdViews::Presenter& Current() {
    static AdViews::Presenter presenter;
    return presenter;
}

} // namespace

void AdViews::SetPresenter(Presenter presenter) { Current() = std::move(presenter); }

void AdViews::Present(const AdViewFrame& frame) {
    if (Current()) Current()(frame);
}

uint64_t AdViews::NextId() {
    // The first id is 1, so a frame's default 0 never names a view.
    static uint64_t next = 0;
    return ++next;
}

} // namespace platform::ads
