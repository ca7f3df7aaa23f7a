/*
 * Opens a hand step but leaves the hand itself for the derived lesson to start, keeping a
 * reference through which it is shown and hidden. After a drag, a frame-counting routine runs the
 * lesson's callback, with at most one such routine waiting. The preview picture is filled from an
 * item view or directly from a sprite.
 */
#include "tutorial/controllers/tut_controller_bag_hand.h"

#include <vector>

#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/view/ui_tut_base.h"
#include "tutorial/view/ui_tut_hand.h"

namespace marlow {

void TutBagHandLesson::OpenHandStep(int index) {
    engine::Node* step = StepAt(index);
    if (!step) return;
    step->SetActive(true);
    std::vector<UI_TutBase*> views;
    step->GetAllInChildren<UI_TutBase>(views, true);
    for (UI_TutBase* view : views) {
        if (auto* hand = dynamic_cast<UI_TutHand*>(view)) {
            // When a step holds several hands, the last one found is kept.
            _hand = engine::Ref<UI_TutHand>(*hand);
            continue;
        }
        if (view->Alive()) view->OpenStep();
    }
    if (!itemPreviewImage)
        if (auto* image = step->GetInChildren<engine::ui::Image>(true)) itemPreviewImage = *image;
}

UI_TutHand* TutBagHandLesson::EnsureHand() {
    if (!_hand)
        if (UI_TutHand* hand = TryGetUITut<UI_TutHand>()) _hand = engine::Ref<UI_TutHand>(*hand);
    return _hand.Get();
}

void TutBagHandLesson::OnDestroy() {
    // Stopped before the base teardown, so the waiting callback cannot run on a lesson that is
    // being destroyed.
    CancelScheduledHandResume();
    TutControllerBase::OnDestroy();
}

// ---- the hand during drags

void TutBagHandLesson::ScheduleHandResumeAfterRelease(std::function<void()> onResume) {
    // A new release restarts the full wait: releases at frames 0 and 3 give one callback at frame
    // 8, none at frame 5.
    CancelScheduledHandResume();
    _resumeHandRoutine = StartRoutine(CoResumeHandAfterFrames(HandResumeFrameDelay, std::move(onResume)));
}

engine::Routine TutBagHandLesson::CoResumeHandAfterFrames(int frameCount, std::function<void()> onResume) {
    for (int frame = 0; frame < frameCount; ++frame)
        co_await engine::NextFrame{};
    // Dropped before the callback, so that onResume may schedule another resume without stopping
    // the routine it is running in.
    _resumeHandRoutine = {};
    if (onResume) onResume();
}

void TutBagHandLesson::CancelScheduledHandResume() {
    _resumeHandRoutine.Stop();
    _resumeHandRoutine = {};
}

void TutBagHandLesson::SetPointerVisible(bool visible) {
    if (UI_TutHand* hand = _hand.Get()) hand->SetPointerVisible(visible);
}

// ---- the preview

void TutBagHandLesson::ApplyItemPreview(UI_BattleBagItemView* view) {
    if (!itemPreviewImage || !view) return;
    // A view without an icon passes an empty region, which switches the preview off; a null view
    // leaves the preview unchanged.
    ApplyItemPreviewSprite(view->icon ? view->icon->Sprite : engine::render::Region{});
}

void TutBagHandLesson::ApplyItemPreviewSprite(const engine::render::Region& sprite) {
    engine::ui::Image* image = itemPreviewImage.Get();
    if (!image) return;
    if (!sprite) {
        image->SetEnabled(false);
        return;
    }
    image->Sprite = sprite;
    image->SetEnabled(true);
    image->PreserveAspect = true;
}

// ---- anchors

engine::Node* TutBagHandLesson::GetDragAnchorHost(UI_BattleBagItemView* view) {
    if (!view) return nullptr;
    if (engine::ui::RectTransform* drag = view->DragVisualRect()) return &drag->GetNode();
    return &view->GetNode();
}

void TutBagHandLesson::RegisterTutorialAnchor(const std::string& anchorId, engine::Node* host) {
    if (!host || anchorId.empty()) return;
    host->GetOrAdd<TutorialAnchor>().SetArchorID(anchorId);
}

} // namespace marlow
