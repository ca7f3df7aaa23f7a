/*
 * Swaps a label's colour between the one its caller stored and InsufficientColor, and keeps no
 * state of its own.
 */
#include "ui/widgets/ui_affordable_cost_label.h"

#include "engine/ui/label.h"

namespace marlow {

void UiAffordableCostLabel::RememberDefaultColor(const engine::ui::Label* label, glm::vec4& defaultColor,
                                                 bool& captured) {
    // A later capture could read the red that Apply wrote, and the label would then stay red.
    if (captured || !label) return;
    defaultColor = label->Style.Color;
    captured = true;
}

void UiAffordableCostLabel::Apply(engine::ui::Label* label, bool canAfford, glm::vec4 defaultColor,
                                  bool defaultColorCaptured) {
    if (!label || !defaultColorCaptured) return;
    label->Style.Color = canAfford ? defaultColor : InsufficientColor;
}

} // namespace marlow
