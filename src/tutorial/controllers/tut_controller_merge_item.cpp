/*
 * Aims a drag hand through two anchors, found by id, that sit on the drag hosts of the two bag
 * items. BindMergePair registers both, updates the preview and then places the hand.
 * RefreshMergeHand and TryRepairMergeTutorialAnchors ask the loaded pick popup to bind again when
 * either anchor is gone. A drag hides the pointer and cancels a pending resume, and its end
 * schedules a new one.
 */
#include "tutorial/controllers/tut_controller_merge_item.h"

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/tutorial_templates.h"
#include "tutorial/view/ui_tut_hand.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

bool Registered(const char* anchorId) { return TutControllerBase::TryGetTutorialAnchor(anchorId) != nullptr; }

} // namespace

TutController_MergeItem* TutManager::GetMergeItemTutController() const {
    return GetTutController<TutController_MergeItem>(TutorialId::TUT_MergeItem);
}

void TutController_MergeItem::OpenStep(int index) {
    OpenHandStep(index);
    if (PopupBattleBagPick* popup = PopupBattleBagPick::Loaded()) popup->BindMergeItemTutorialStep(this);
    BringTutorialToFront();
}

void TutController_MergeItem::BindMergePair(UI_BattleBagItemView* source, UI_BattleBagItemView* target) {
    if (!source || !target || !source->Data() || !target->Data()) return;
    RegisterTutorialAnchor(AnchorMergeSource, GetDragAnchorHost(source));
    RegisterTutorialAnchor(AnchorMergeTarget, GetDragAnchorHost(target));
    ApplyMergedItemPreview(source->Data(), target->Data());
    // Comes after both registrations, because RefreshMergeHand looks the anchors up by id.
    RefreshMergeHand();
}

void TutController_MergeItem::RefreshMergeHand() {
    UI_TutHand* hand = EnsureHand();
    if (!hand) return;
    if (!Registered(AnchorMergeSource) || !Registered(AnchorMergeTarget)) {
        EnsureMergeAnchorsBound();
        // Looked up a second time because the popup may not be loaded or may have no pair; the
        // hand then stays as it was.
        if (!Registered(AnchorMergeSource) || !Registered(AnchorMergeTarget)) return;
    }
    hand->ArchorID = AnchorMergeSource;
    hand->EndArchorID = AnchorMergeTarget;
    // Both ids are set before the hand is placed, so it never mixes a new source with an old
    // target.
    hand->SetPosition();
    SetPointerVisible(true);
}

void TutController_MergeItem::EnsureMergeAnchorsBound() {
    if (Registered(AnchorMergeSource) && Registered(AnchorMergeTarget)) return;
    if (PopupBattleBagPick* popup = PopupBattleBagPick::Loaded()) popup->BindMergeItemTutorialStep(this);
}

bool TutController_MergeItem::TryRepairMergeTutorialAnchors() {
    TutManager* manager = TutManager::Instance();
    if (!manager || !manager->IsShowingTut(TutorialId::TUT_MergeItem)) return false;
    EnsureMergeAnchorsBound();
    if (!Registered(AnchorMergeSource) || !Registered(AnchorMergeTarget)) return false;
    // A running loop works from cached endpoints, which must follow anchors that now sit on other
    // nodes.
    if (UI_TutHand* hand = Hand(); hand && hand->LoopActive()) hand->CacheMoveCycleEndpoints();
    return true;
}

void TutController_MergeItem::OnMergeDragBegan() {
    CancelScheduledHandResume();
    SetPointerVisible(false);
}

void TutController_MergeItem::OnMergeDragEnded() {
    TutManager* manager = TutManager::Instance();
    // The merge itself completes the lesson, so a drag can end with nothing left to resume.
    if (!manager || !manager->IsShowingTut(TutorialId::TUT_MergeItem)) return;
    // The callback runs later, when the lesson may already be destroyed; the Ref lets it notice.
    engine::Ref<TutController_MergeItem> self(*this);
    ScheduleHandResumeAfterRelease([self] {
        if (self) self->RefreshMergeHand();
    });
}

void TutController_MergeItem::ApplyMergedItemPreview(const std::shared_ptr<BattleBagItemData>& source,
                                                     const std::shared_ptr<BattleBagItemData>& target) {
    engine::ui::Image* image = itemPreviewImage.Get();
    if (!image) return;
    const std::shared_ptr<BattleBagItemData> merged = BattleBagItemData::CloneMergedFrom(source, target, {0, 0}, 0);
    const BattleBagItemSO* definition = merged ? merged->Config() : nullptr;
    // No merge result, no config or no icon clears the preview, so an earlier pair's picture does
    // not stay.
    if (!definition || definition->Icon().empty()) {
        ApplyItemPreviewSprite({});
        return;
    }
    const glm::vec2 size = engine::ui::RectTransform::Of(image->GetNode()).SizeDelta();
    // Each side is at least 16: a rect of 0 by 40 asks for a 16 by 40 picture.
    ApplyItemPreviewSprite(kit::Picture(definition->Icon(), glm::max(size, glm::vec2(16))));
}

void TutController_MergeItem::OnTutorialClosing() {
    // Cancelled first, since a late resume would find the anchors missing and ask the popup to
    // register them again.
    CancelScheduledHandResume();
    if (TutManager* manager = TutManager::Instance()) {
        manager->RemoveTutorialAnchor(AnchorMergeSource);
        manager->RemoveTutorialAnchor(AnchorMergeTarget);
    }
}

void BuildMergeItemTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    auto& controller = root.Add<TutController_MergeItem>();
    BuildTutorialSteps(root, controller, TutorialId::TUT_MergeItem, record);
    controller.itemPreviewImage = FirstHandItemPreview(root);
}

} // namespace marlow
