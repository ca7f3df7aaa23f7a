// The first thing a new player sees, over the first (tutorial) run: a welcome; the goal, while the camera pulls back
// to show the whole building and the boss room blinks red; and the choice of a first room, with a hand bobbing over
// a neighbour. The player's first move, to any room, ends it.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "tutorial/controllers/enter_game_overview_camera_settings.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace engine::ui {
class RectTransform;
}

namespace marlow {

class RoomMap;
class TutorialAnchor;

class TutController_EnterGame : public TutControllerBase {
public:
    static constexpr int StepWelcome = 0;
    static constexpr int StepBossGoal = 1;
    static constexpr int StepSelectRoom = 2;
    static constexpr const char* AnchorSelectRoom = "TUT_EnterGame_SelectRoom";

    // ---- set on the template
    // Seconds of the camera's move to the building overview.
    float buildingOverviewTweenDuration = 0.65f;
    EnterGameTutorialStep2CameraSettings step2CameraSettings;
    // The hand that bobs over the suggested room (a child of the select-room step).
    engine::Ref<engine::ui::RectTransform> selectRoomHand;
    // Bob height, design units.
    float selectRoomHandBobAmplitude = 24;

    bool SuppressAutoNextStepOnTap() const override;
    bool CanAdvanceToNextStep() override;
    void OnTutorialInit() override;
    void OpenStep(int index) override;
    void CloseStep(int index) override;
    void OnTutorialClosing() override;

    // The main player set off along a path: at the select-room step this ends the lesson.
    void OnMainPlayerChoseRoom();
    // The overview camera move has arrived: the goal step shows.
    void OnStep2CameraTweenComplete();
    bool IsStep2CameraTweenComplete() const { return _step2CameraTweenComplete; }
    // The room the hand points at, or null.
    RoomMap* SelectRoomHandTarget() const { return _selectRoomHandTarget.Get(); }
    // Where on the room the finger points, as a fraction of the room's rectangle on screen: the point nearest its
    // middle where a tap, all along the bob, reaches the room and not a panel over it.
    glm::vec2 SelectRoomAim() const { return _selectRoomAim; }

protected:
    void LateUpdate() override;

private:
    engine::Routine CoBeginBossGoalStep();
    void PresentBossGoalStep();
    void BeginSelectRoomStep();
    void EnsureSelectRoomAnchor(RoomMap& room);
    void ShowSelectRoomHand();
    void HideSelectRoomHand();
    void ReleaseSelectRoomAnchor();
    void UpdateSelectRoomHandPosition();
    // Looks for the aim again now and then (the camera and the panels may move).
    void RefreshSelectRoomAim(const RoomMap& room, float bobPixels);

    engine::RoutineHandle _stepBossRoutine;
    engine::Ref<TutorialAnchor> _selectRoomAnchor;
    bool _addedSelectRoomAnchorComponent = false;
    engine::Ref<RoomMap> _selectRoomHandTarget;
    bool _step2CameraTweenComplete = false;
    bool _presentBossGoalStepAfterCamera = false;
    glm::vec2 _selectRoomAim{0.5f};
    int _framesToAim = 0;
};

// Builds the enter-game lesson's controller, its steps and the select-room hand under `root`.
void BuildEnterGameTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
