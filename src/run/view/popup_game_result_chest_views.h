// The nodes of the result popup's chest milestone container, which the popup's template places.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class PopupGameResult;

// Builds the container under the parent and wires it into the popup (hidden until a result shows it).
void BuildGameResultChestContainer(engine::Node& parent, PopupGameResult& popup);

} // namespace marlow
