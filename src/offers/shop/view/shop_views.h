// Registers the shop's templates: the screen "HUD/HUDShop" with its four pages, the drop-rate popup
// "HUD/PopupInforChest", and the panels, rows and cells that the pages fill with catalogue entries.
#pragma once

namespace marlow {

void RegisterShopViews();

} // namespace marlow
