// Registers the templates of the stat list popup and its row.
#pragma once

namespace marlow {

void RegisterInfoStatsViews();

} // namespace marlow
