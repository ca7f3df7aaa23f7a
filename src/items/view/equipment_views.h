// Registers the templates of the equipment screen, its grid rows, the gear tooltip with its bonus rows, the resource
// bubble and the inventory screen.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

void RegisterEquipmentViews();
// One grid row of five gear cards, as the equipment screen and the merge tab build them.
void BuildEquipmentCellRow(engine::Node& row);

} // namespace marlow
