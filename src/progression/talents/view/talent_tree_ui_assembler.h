// The plain talent row that the list builds for itself when its screen gives no row template: two slots and a
// centre bar, without lines or separators.
#pragma once

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
}

namespace marlow {

class TalentSlotIconView;

class TalentTreeUIAssembler {
public:
    // A row ("TalentDualRow_Template") hanging from the top of its parent across its width.
    static engine::Node& CreateDualRowTemplate(engine::Node& parent);
    // A slot view with its button, frame, icon, selection frame, ready mark and tutorial anchor.
    static TalentSlotIconView& CreateSlot(engine::Node& parent, const std::string& name, glm::vec2 anchorMin,
                                          glm::vec2 anchorMax);
    static engine::ui::Image& CreateImage(engine::Node& parent, const std::string& name, glm::vec2 anchorMin,
                                          glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax);
};

} // namespace marlow
