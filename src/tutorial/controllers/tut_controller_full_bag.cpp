/*
 * Runs the full-bag lesson by giving three of its steps their own opening and leaving the rest to
 * the base. The loaded pick popup is asked to bind the expand and recycle steps, and
 * BindRecyclePair records the item to recycle and registers both ends of the hand's path. Drags
 * hide the hand and schedule its return, while the completion methods check the current step
 * before moving on. Closing clears the bound source and the anchors, then tells the popup.
 */
#include "tutorial/controllers/tut_controller_full_bag.h"

#include <vector>

#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "telemetry/analytics/firebase_manager.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/tutorial_templates.h"
#include "tutorial/view/ui_tut_base.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_hand.h"

namespace marlow {

namespace {

bool Registered(const char* anchorId) { return TutControllerBase::TryGetTutorialAnchor(anchorId) != nullptr; }

bool ShowingFullBag() {
    TutManager* manager = TutManager::Instance();
    return manager && manager->IsShowingTut(TutorialId::TUT_FullBag);
}

} // namespace

TutController_FullBag* TutManager::GetFullBagTutController() const {
    return GetTutController<TutController_FullBag>(TutorialId::TUT_FullBag);
}

// ---- steps

void TutController_FullBag::OpenStep(int index) {
    switch (index) {
    case StepIndexExpandAction:
        FirebaseManager::StartTutorialEvent("expandbag");
        OpenExpandHighlightStep(index);
        break;
    case StepIndexRecycle:
        FirebaseManager::StartTutorialEvent("recycle");
        OpenRecycleStep(index);
        break;
    case StepIndexExpandIntro:
        FirebaseManager::ShowTutorialEvent("expandintro");
        OpenExpandHighlightStep(index);
        break;
    default:
        TutControllerBase::OpenStep(index);
        break;
    }
}

// Does the opening itself instead of calling the base: it activates the step, opens its views, has
// the popup bind, and only then hides the pointer, so nothing before that can leave it showing.
void TutController_FullBag::OpenExpandHighlightStep(int index) {
    engine::Node* step = StepAt(index);
    if (!step) return;
    step->SetActive(true);
    std::vector<UI_TutBase*> views;
    step->GetAllInChildren<UI_TutBase>(views, true);
    // Opening one view may destroy another in the list, so each is checked just before its turn.
    for (UI_TutBase* view : views)
        if (view->Alive()) view->OpenStep();
    if (PopupBattleBagPick* popup = PopupBattleBagPick::Loaded()) popup->BindFullBagTutorialExpandStep(this);
    HideClickPointerOnExpandIntroStep();
    BringTutorialToFront();
}

void TutController_FullBag::RefreshCurrentStepAnchor(const std::string& anchorId, const std::string& dialogueText,
                                                     float maskWidth, float maskHeight) {
    TutControllerBase::RefreshCurrentStepAnchor(anchorId, dialogueText, maskWidth, maskHeight);
    // Must follow the base call, so that the pointer ends up hidden whatever the repointing did to
    // it.
    HideClickPointerOnExpandIntroStep();
}

void TutController_FullBag::HideClickPointerOnExpandIntroStep() {
    if (CurrentStepIndex() != StepIndexExpandIntro) return;
    if (auto* click = TryGetUITut<UI_TutClick>()) click->SetPointerVisible(false);
}

void TutController_FullBag::OpenRecycleStep(int index) {
    // The step's hand is opened before the popup is asked for the pair that the hand will join.
    OpenHandStep(index);
    if (PopupBattleBagPick* popup = PopupBattleBagPick::Loaded()) popup->BindFullBagTutorialRecycleStep(this);
    BringTutorialToFront();
}

// ---- the recycle step

void TutController_FullBag::BindRecyclePair(UI_BattleBagItemView* source, engine::ui::RectTransform* recycleAnchor) {
    if (!source || !source->Data() || !recycleAnchor) return;
    RegisterTutorialAnchor(AnchorRecycleSource, GetDragAnchorHost(source));
    RegisterTutorialAnchor(AnchorRecycleBin, &recycleAnchor->GetNode());
    _recycleSourceView = engine::Ref<UI_BattleBagItemView>(*source);
    // The key is kept beside the view because the item can move to another view, and the key still
    // recognises it there.
    _recycleSourceItemKey = source->Data()->itemKeyConfig();
    ApplyItemPreview(source);
    RefreshRecycleHand();
}

void TutController_FullBag::RefreshRecycleHand() {
    if (CurrentStepIndex() != StepIndexRecycle) return;
    UI_TutHand* hand = EnsureHand();
    if (!hand) return;
    if (!Registered(AnchorRecycleSource)) {
        // Asks the popup once and leaves the hand as it is if there is still no source. A bind
        // that goes through BindRecyclePair calls this method again, but by then the source is
        // registered, so the nesting ends there.
        EnsureRecycleAnchorsBound();
        if (!Registered(AnchorRecycleSource)) return;
    }
    hand->ArchorID = AnchorRecycleSource;
    hand->EndArchorID = AnchorRecycleBin;
    hand->SetPosition();
    SetPointerVisible(true);
}

void TutController_FullBag::EnsureRecycleAnchorsBound() {
    // Testing the source alone is enough, since BindRecyclePair registers the source and the bin
    // together.
    if (Registered(AnchorRecycleSource)) return;
    if (PopupBattleBagPick* popup = PopupBattleBagPick::Loaded()) popup->BindFullBagTutorialRecycleStep(this);
}

void TutController_FullBag::RebindAndRefreshRecycleHand() {
    EnsureRecycleAnchorsBound();
    RefreshRecycleHand();
}

bool TutController_FullBag::WasBoundRecycleSource(UI_BattleBagItemView* view) const {
    if (!view || CurrentStepIndex() != StepIndexRecycle) return false;
    if (view == _recycleSourceView.Get()) return true;
    // If the item moved from the loot to the bag, its new view fails the pointer test but matches
    // by key. Another item with the same key matches too; an empty key matches nothing.
    return view->Data() && !_recycleSourceItemKey.empty() && view->Data()->itemKeyConfig() == _recycleSourceItemKey;
}

void TutController_FullBag::OnRecycleDragBegan(UI_BattleBagItemView* source) {
    // Only the bound view itself counts here, not another view with the same key, because the hand
    // starts from that view.
    if (!source || source != _recycleSourceView.Get()) return;
    CancelScheduledHandResume();
    SetPointerVisible(false);
}

void TutController_FullBag::OnRecycleDragEnded(UI_BattleBagItemView* source, bool placedInBagFromLoot) {
    if (!ShowingFullBag() || CurrentStepIndex() != StepIndexRecycle) return;
    // A null source passes and still brings the hand back; a drag of some other view does not.
    if (source && source != _recycleSourceView.Get()) return;
    engine::Ref<TutController_FullBag> self(*this);
    // An item that went from the loot into the bag may have taken its anchor's host with it, so
    // the source is bound again if needed before the hand restarts. Both callbacks end in
    // RefreshRecycleHand, which checks the step again, so a late one leaves the hand alone at
    // other steps.
    if (placedInBagFromLoot)
        ScheduleHandResumeAfterRelease([self] {
            if (self) self->RebindAndRefreshRecycleHand();
        });
    else
        ScheduleHandResumeAfterRelease([self] {
            if (self) self->RefreshRecycleHand();
        });
}

bool TutController_FullBag::TryRepairRecycleTutorialAnchors() {
    if (CurrentStepIndex() != StepIndexRecycle) return false;
    EnsureRecycleAnchorsBound();
    if (!Registered(AnchorRecycleSource)) return false;
    // The hand may still hold the lost anchor, so it looks both up again now that the source is
    // registered.
    if (UI_TutHand* hand = Hand()) hand->RefreshAnchorCache();
    return true;
}

// ---- the step completions

void TutController_FullBag::CompleteRecycleStep() {
    // NextStep moves the index on, so a second report of the same recycling stops here and is not
    // logged twice.
    if (CurrentStepIndex() != StepIndexRecycle) return;
    FirebaseManager::FinishTutorialEvent("recycle");
    NextStep();
}

void TutController_FullBag::CompleteExpandStep() {
    if (CurrentStepIndex() != StepIndexExpandAction) return;
    FirebaseManager::FinishTutorialEvent("expandbag");
    // Closes at once only if the close could not be deferred.
    if (!TryBeginDeferredClose()) FinishCloseTutorial();
}

void TutController_FullBag::OnTutorialClosing() {
    // Comes first: a resume that fired after the anchors were removed could bind them again.
    CancelScheduledHandResume();
    _recycleSourceView.Reset();
    _recycleSourceItemKey.clear();
    if (TutManager* manager = TutManager::Instance()) {
        manager->RemoveTutorialAnchor(AnchorExpand);
        manager->RemoveTutorialAnchor(AnchorRecycleSource);
        manager->RemoveTutorialAnchor(AnchorRecycleBin);
    }
    // The popup hears of the closing last, when the source and anchors are already cleared.
    if (PopupBattleBagPick* popup = PopupBattleBagPick::Loaded()) popup->OnFullBagTutorialClosing();
}

void BuildFullBagTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    auto& controller = root.Add<TutController_FullBag>();
    BuildTutorialSteps(root, controller, TutorialId::TUT_FullBag, record);
    // Looks under the root for the first hand's preview, so it has to follow the building of the
    // steps.
    controller.itemPreviewImage = FirstHandItemPreview(root);
}

} // namespace marlow
