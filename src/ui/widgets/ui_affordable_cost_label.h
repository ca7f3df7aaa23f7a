// Colours a price red while the player cannot afford it, and back to its own colour when they can.
#pragma once

#include <glm/glm.hpp>

namespace engine::ui {
class Label;
}

namespace marlow {

class UiAffordableCostLabel {
public:
    static constexpr glm::vec4 InsufficientColor{0.9f, 0.15f, 0.15f, 1};

    // Takes the label's own colour once; the caller keeps the colour and the flag.
    static void RememberDefaultColor(const engine::ui::Label* label, glm::vec4& defaultColor, bool& captured);
    // Nothing without a label or before the colour was taken.
    static void Apply(engine::ui::Label* label, bool canAfford, glm::vec4 defaultColor, bool defaultColorCaptured);
};

} // namespace marlow
