// The idle reward screens' templates: "HUD/PopupAfkReward" and "HUD/PopupQuickAFK", and the reward cell they share
// with other lists.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

void RegisterAfkViews();
// One reward cell: a gear card with its amount under it (an ItemRewardAFKUI on the root).
void BuildAfkRewardCell(engine::Node& root);
// The same cell at another card size (the text scales with it).
void BuildAfkRewardCellSized(engine::Node& root, float cardSize);

} // namespace marlow
