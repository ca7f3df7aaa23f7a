// Registers the templates of the event rooms' popups: the merchant with its item card, the gift, the free skill,
// the trade-off and the weapon store.
#pragma once

namespace marlow {

void RegisterEventRoomViews();
// The trade-off's and the weapon store's; RegisterEventRoomViews registers them too.
void RegisterEventRoomDealViews();

} // namespace marlow
