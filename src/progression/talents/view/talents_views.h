// Registers the talents screen, its row and its buff row.
#pragma once

namespace marlow {

void RegisterTalentViews();

} // namespace marlow
