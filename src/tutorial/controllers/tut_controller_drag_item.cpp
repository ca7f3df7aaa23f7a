/*
 * Runs a lesson in which a hand moves from an offered item to the bag. Binding registers both ends
 * as anchors, copies the item's picture and restarts the hand; starting a drag hides it, and
 * closing removes both anchors.
 */
#include "tutorial/controllers/tut_controller_drag_item.h"

#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/tutorial_templates.h"
#include "tutorial/view/ui_tut_hand.h"

namespace marlow {

TutController_DragItem* TutManager::GetDragItemTutController() const {
    return GetTutController<TutController_DragItem>(TutorialId::TUT_DragItem);
}

void TutController_DragItem::BindTargetOffer(UI_BattleBagItemView* offer, engine::ui::RectTransform* bagAnchorRect) {
    if (!offer || !offer->Data() || !bagAnchorRect) return;
    RegisterTutorialAnchor(AnchorPickItem, GetDragAnchorHost(offer));
    RegisterTutorialAnchor(AnchorBag, &bagAnchorRect->GetNode());
    ApplyItemPreview(offer);
    RefreshDragHand();
}

void TutController_DragItem::RefreshDragHand() {
    UI_TutHand* hand = EnsureHand();
    if (!hand) return;
    // The hand knows its ends by id only, so both anchors must be registered before SetPosition
    // places it.
    hand->ArchorID = AnchorPickItem;
    hand->EndArchorID = AnchorBag;
    hand->SetPosition();
    SetPointerVisible(true);
}

bool TutController_DragItem::HandleOfferPlacedInBag(UI_BattleBagItemView* offer) {
    return offer && offer->IsPickListOffer();
}

void TutController_DragItem::OnPickOfferDragBegan(UI_BattleBagItemView* offer) {
    if (!offer || !offer->IsPickListOffer()) return;
    // A resume still pending would bring the hand back in the middle of the player's drag.
    CancelScheduledHandResume();
    SetPointerVisible(false);
}

void TutController_DragItem::OnPickOfferDragEnded(UI_BattleBagItemView*, bool) {}

void TutController_DragItem::OnTutorialClosing() {
    CancelScheduledHandResume();
    if (TutManager* manager = TutManager::Instance()) {
        manager->RemoveTutorialAnchor(AnchorPickItem);
        manager->RemoveTutorialAnchor(AnchorBag);
    }
}

void BuildDragItemTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    auto& controller = root.Add<TutController_DragItem>();
    BuildTutorialSteps(root, controller, TutorialId::TUT_DragItem, record);
    // The preview is searched for under the root, so the steps must already be built.
    controller.itemPreviewImage = FirstHandItemPreview(root);
}

} // namespace marlow
