// The shop's red dots: the Top-up tab's (a free daily slot to claim), the chest tab's (a daily chest to open free or
// by an ad), and the home screen's Shop tab, which shows either.
#pragma once

namespace marlow {

class ShopNotiState {
public:
    static bool HasTopupNoti();
    static bool HasEquipmentNoti();
    static bool HasAnyNoti() { return HasTopupNoti() || HasEquipmentNoti(); }
};

} // namespace marlow
