/*
 * Sets the arrow collapsed once the base has awoken, then turns it as the list opens or closes.
 */
#include "ui/widgets/ui_arrow_dropdown.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace marlow {

void UIArrowDropdown::Awake() {
    engine::ui::Dropdown::Awake();
    SetArrow(false);
}

void UIArrowDropdown::SetArrow(bool expanded) {
    if (auto* rect = arrow.Get()) rect->GetNode().SetLocalEuler({0, 0, expanded ? expandedArrowZ : collapsedArrowZ});
}

} // namespace marlow
