// The click mask of a step: it sits on an image that covers the screen and takes every tap; only a tap inside the
// highlighted hole ("target_high_light") goes through, first to the game's control under it, then to the
// highlight's own button, which runs the view's tap.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/pointer_event.h"
#include "tutorial/view/ui_tut_base.h"

namespace engine {
class Node;
}
namespace engine::ui {
class RectTransform;
}

namespace marlow {

class UI_TutClick : public UI_TutBase, public engine::input::PointerClickHandler {
public:
    // The name of the tappable highlight in the hole, which the click-through recognises.
    static constexpr const char* HighlightName = "target_high_light";
    static constexpr const char* PointerName = "Pointer";

    // The highlighted hole over the target.
    engine::Ref<engine::ui::RectTransform> MaskArea;
    // The pointing finger; the direct child named "Pointer" when unset.
    engine::Ref<engine::Node> pointer;
    // Added to the target position (overlay pixels).
    glm::vec3 Offset{0};
    // The anchor the step points at.
    std::string ArchorID;

    void OnClick() override;
    // Moves the hole (and the finger) onto a point of the overlay, plus Offset; nothing when `autoPlace` is false.
    void SetPosition(glm::vec3 position, bool autoPlace);
    // The hole's size, in design units.
    void SetSize(float width, float height);
    void SetPointerVisible(bool visible);
    void BindPointerFromChildIfMissing();
    // The click-through.
    void OnPointerClick(engine::input::PointerEvent& event) override;
};

} // namespace marlow
