// The shared popups' templates ("HUD/PopupMessage", "HUD/PopupYesNo", "HUD/PopupRewardOverView") and the sprite
// store's inline sprites for rich text. Registered once before the first scene.
#pragma once

namespace marlow {

void RegisterSharedPopups();

} // namespace marlow
