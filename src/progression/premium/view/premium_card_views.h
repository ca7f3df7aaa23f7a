// The premium card screen's template "HUD/PopupPremiumCard", and the home screen's button that opens it.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

void RegisterPremiumCardViews();
// The button in a column of the home screen, and its keeper under the home screen's root (which stays active while
// the button is hidden, so that the button appears once the feature opens).
void BuildPremiumCardHomeButton(engine::Node& homeRoot, engine::Node& column);

} // namespace marlow
