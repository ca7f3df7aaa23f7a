// What the backpack's drag lessons share: a step whose drag hand glides between two items, carrying a picture of the
// item being taught, hidden while the player drags and back a few frames after the release.
#pragma once

#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "engine/render/batch.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace engine::ui {
class Image;
}

namespace marlow {

class UI_BattleBagItemView;
class UI_TutHand;

class TutBagHandLesson : public TutControllerBase {
public:
    // Frames between the release of a drag and the hand's return.
    static constexpr int HandResumeFrameDelay = 5;

    // ---- set on the template, else found when a hand step first opens
    // The picture of the item being taught; the first image of the step when unset.
    engine::Ref<engine::ui::Image> itemPreviewImage;

    // The hand of the current step, once stored.
    UI_TutHand* Hand() const { return _hand.Get(); }
    // A hand resume is waiting for its frames.
    bool HandResumeScheduled() const { return !_resumeHandRoutine.Done(); }

    // Cancels any waiting resume and starts a new one: `onResume` runs HandResumeFrameDelay frames from now.
    void ScheduleHandResumeAfterRelease(std::function<void()> onResume);
    void CancelScheduledHandResume();
    // Shows or hides the stored hand; nothing without one.
    void SetPointerVisible(bool visible);
    // The item view's own icon on the preview; off when the view shows none.
    void ApplyItemPreview(UI_BattleBagItemView* view);
    // A picture on the preview; off for an empty one.
    void ApplyItemPreviewSprite(const engine::render::Region& sprite);

    // The node an item view's anchor goes on: the picture that moves with a drag, else the view itself.
    static engine::Node* GetDragAnchorHost(UI_BattleBagItemView* view);
    // Gets or adds the host's anchor and gives it the id; nothing for an empty id or no host.
    static void RegisterTutorialAnchor(const std::string& anchorId, engine::Node* host);

protected:
    // Shows a step of a hand: its views open, except the hand, which is stored for the lesson to start. No step
    // sound and no click mask; the lesson binds its targets, then comes to the front.
    void OpenHandStep(int index);
    // The stored hand, else the current step's.
    UI_TutHand* EnsureHand();
    void OnDestroy() override;

private:
    engine::Routine CoResumeHandAfterFrames(int frameCount, std::function<void()> onResume);

    engine::Ref<UI_TutHand> _hand;
    engine::RoutineHandle _resumeHandRoutine;
};

} // namespace marlow
