// Registers the templates of the bag's screens and cells.
#pragma once

namespace marlow {

void RegisterBattleBagViews();

} // namespace marlow
