// The offers' buttons on the home screen: the chapter reward chest (visible while locked, under its lock), the growth
// fund, and the starter pack with its countdown. Added to the home screen's feature columns by its template.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDMainGame;

void BuildOfferHomeButtons(engine::Node& leftColumn, engine::Node& rightColumn, engine::Node& homeRoot,
                           HUDMainGame& home);

// The offers' popups and their parts, registered as templates.
void RegisterOfferViews();

} // namespace marlow
