// Registers the item screens' templates: "HUD/PopupBuyEnergy" (the item cards are built by BuildCardItem and
// BuildInventoryGearCard where a list needs them).
#pragma once

namespace marlow {

void RegisterItemViews();

} // namespace marlow
