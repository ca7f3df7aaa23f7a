/*
 * Ties the click mask to a skill card by putting an anchor on the card's node and refreshing the
 * current step with the same id.
 */
#include "tutorial/controllers/tut_controller_pick_skill.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/view/tutorial_templates.h"
#include "tutorial/view/ui_tut_click.h"

namespace marlow {

TutController_PickSkill* TutManager::GetPickSkillTutController() const {
    return GetTutController<TutController_PickSkill>(TutorialId::TUT_PickSkill);
}

void TutController_PickSkill::RegisterTutorialAnchor(const std::string& anchorId, engine::Node* host) {
    if (!host || anchorId.empty()) return;
    // Binding a card again reuses its anchor component instead of adding a second one.
    host->GetOrAdd<TutorialAnchor>().SetArchorID(anchorId);
}

void TutController_PickSkill::BindSkillCard(UI_CardRoguelike* card) {
    if (!card) return;
    engine::ui::RectTransform* pivot = card->Pivol();
    // The card's own node stands in when it has no pivot.
    engine::Node* host = pivot ? &pivot->GetNode() : &card->GetNode();
    RegisterTutorialAnchor(AnchorSkillCard, host);
    // The anchor must carry the id by now, since the step is refreshed by that id.
    RefreshCurrentStepAnchor(AnchorSkillCard);
    // A mask that the template left hidden is shown with the card.
    if (engine::Node* step = CurrentStepObject())
        if (auto* click = step->GetInChildren<UI_TutClick>(true); click && !click->GetNode().ActiveSelf())
            click->GetNode().SetActive(true);
}

void TutController_PickSkill::OnTutorialClosing() {
    // The id is released with the lesson; the manager itself may already be gone.
    if (TutManager* manager = TutManager::Instance()) manager->RemoveTutorialAnchor(AnchorSkillCard);
}

void BuildPickSkillTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    BuildTutorialSteps(root, root.Add<TutController_PickSkill>(), TutorialId::TUT_PickSkill, record);
}

} // namespace marlow
