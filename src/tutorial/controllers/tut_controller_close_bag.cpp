/*
 * Ties a popup's close button to the close-bag lesson by putting an anchor with a fixed id on the
 * button's node and pointing the current step at that id. Closing takes the id back out of the
 * manager, if one still exists.
 */
#include "tutorial/controllers/tut_controller_close_bag.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/view/tutorial_templates.h"

namespace marlow {

TutController_CloseBag* TutManager::GetCloseBagTutController() const {
    return GetTutController<TutController_CloseBag>(TutorialId::TUT_CloseBag);
}

void TutController_CloseBag::RegisterTutorialAnchor(const std::string& anchorId, engine::Node* host) {
    if (!host || anchorId.empty()) return;
    host->GetOrAdd<TutorialAnchor>().SetArchorID(anchorId);
}

void TutController_CloseBag::BindCloseButton(engine::ui::Button* closeButton) {
    if (!closeButton) return;
    RegisterTutorialAnchor(AnchorClose, &closeButton->GetNode());
    // The step looks the button up by id, so the anchor has to be registered first.
    RefreshCurrentStepAnchor(AnchorClose, {}, -1, -1);
}

void TutController_CloseBag::OnTutorialClosing() {
    if (TutManager* manager = TutManager::Instance()) manager->RemoveTutorialAnchor(AnchorClose);
}

void BuildCloseBagTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    BuildTutorialSteps(root, root.Add<TutController_CloseBag>(), TutorialId::TUT_CloseBag, record);
}

} // namespace marlow
