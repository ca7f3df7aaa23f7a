// Registers the templates of the event rooms' popups: the merchant with its item card and the free skill.
#pragma once

namespace marlow {

void RegisterEventRoomViews();

} // namespace marlow
