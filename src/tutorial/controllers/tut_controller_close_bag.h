// The last word of the first loot: once every offer is packed, the click mask points at the pick popup's close
// button; the popup completes the lesson when the player closes it.
#pragma once

#include <string>

#include "tutorial/controllers/tut_controller_base.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class TutController_CloseBag : public TutControllerBase {
public:
    static constexpr const char* AnchorClose = "TUT_CloseBag_Close";

    void OnTutorialClosing() override;

    // Points the current step at the button; nothing without one.
    void BindCloseButton(engine::ui::Button* closeButton);
    static void RegisterTutorialAnchor(const std::string& anchorId, engine::Node* host);
};

void BuildCloseBagTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
