// The templates of the loot pick popup: "HUD/PopupBattleBagPick" and its merge burst.
#pragma once

namespace marlow {

void RegisterBattleBagPickViews();

} // namespace marlow
