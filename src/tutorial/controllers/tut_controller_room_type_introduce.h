// The room types, told over the whole building: the map camera first swings out to show every room (room taps held
// meanwhile), then the steps explain what the rooms' icons mean, each moved on by a tap.
#pragma once

#include "engine/core/routine.h"
#include "tutorial/controllers/enter_game_overview_camera_settings.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace marlow {

class TutController_RoomTypeIntroduce : public TutControllerBase {
public:
    // The step that waits for the camera.
    static constexpr int StepIntroduce = 0;

    // ---- set on the template
    float buildingOverviewTweenDuration = 0.65f;
    EnterGameTutorialStep2CameraSettings buildingOverviewCameraSettings;

    bool SuppressAutoNextStepOnTap() const override { return WaitingForOverview(); }
    bool CanAdvanceToNextStep() override { return !WaitingForOverview(); }
    void OnTutorialInit() override;
    void OpenStep(int index) override;
    void OnTutorialClosing() override;

    // The camera has arrived: the first step shows and room taps are the player's again.
    void OnBuildingOverviewCameraComplete();
    bool IsOverviewComplete() const { return _stepCameraTweenComplete; }

private:
    bool WaitingForOverview() const { return CurrentStepIndex() == StepIntroduce && !_stepCameraTweenComplete; }
    engine::Routine CoTweenBuildingOverviewThenShowStep();

    engine::RoutineHandle _overviewRoutine;
    bool _stepCameraTweenComplete = false;
    bool _presentStepAfterCamera = false;
};

void BuildRoomTypeIntroduceTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
