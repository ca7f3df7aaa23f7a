// Registers the templates of the level-up card pick and of the learned-skills popup.
#pragma once

namespace marlow {

void RegisterCardViews();

} // namespace marlow
