/*
 * Holds back the first step until a camera move over the building has ended. OpenStep hides the
 * step and starts a routine, which waits for the run and the map and then starts the move. The
 * camera's callback opens the step a second time, with _presentStepAfterCamera telling the two
 * openings apart.
 */
#include "tutorial/controllers/tut_controller_room_type_introduce.h"

#include "engine/scene/node.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "tutorial/enter_game_tutorial_map_service.h"
#include "tutorial/view/tutorial_templates.h"

namespace marlow {

namespace {

// Without a run or a main player the map gets a null room.
void RefreshHighlightAroundMainPlayer() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    map->RefreshNeighborSelectHighlight(main ? main->CurrRoom() : nullptr);
}

} // namespace

void TutController_RoomTypeIntroduce::OnTutorialInit() {
    EnterGameTutorialMapService::SetPhase(EnterGameTutorialMapPhase::RoomTypeIntroduceBuildingOverview);
}

void TutController_RoomTypeIntroduce::OpenStep(int index) {
    if (index != StepIntroduce || _presentStepAfterCamera) {
        TutControllerBase::OpenStep(index);
        return;
    }
    // While this is false at the first step, WaitingForOverview holds back taps and advancing.
    _stepCameraTweenComplete = false;
    if (engine::Node* step = StepAt(StepIntroduce)) step->SetActive(false);
    EnterGameTutorialMapService::SetPhase(EnterGameTutorialMapPhase::RoomTypeIntroduceBuildingOverview);
    _overviewRoutine.Stop();
    _overviewRoutine = StartRoutine(CoTweenBuildingOverviewThenShowStep());
}

engine::Routine TutController_RoomTypeIntroduce::CoTweenBuildingOverviewThenShowStep() {
    // No time limit: the lesson waits as long as the run is not on the map.
    GamePlayManager* run = GamePlayManager::Instance();
    // The manager is fetched again after each frame, as it may appear or be replaced while
    // waiting.
    while (!run || !run->IsPlaying()) {
        co_await engine::NextFrame{};
        run = GamePlayManager::Instance();
    }
    // The run's own opening camera move finishes before this one starts.
    while (GamePlayManager::Instance() && GamePlayManager::Instance()->IsRunStartCameraIntroActive())
        co_await engine::NextFrame{};
    while (!MapManager::Instance() || MapManager::Instance()->AllRoomMaps().empty())
        co_await engine::NextFrame{};
    run = GamePlayManager::Instance();
    if (CameraPanZoomController* camera = run ? run->GetCameraPanZoomController() : nullptr) {
        // The tween can outlive the lesson, so its callback holds a Ref and checks it.
        engine::Ref<TutController_RoomTypeIntroduce> self(*this);
        camera->TweenEnterGameStep2Overview(&buildingOverviewCameraSettings, buildingOverviewTweenDuration, [self] {
            if (self) self->OnBuildingOverviewCameraComplete();
        });
    } else {
        // With no camera the step is shown at once; otherwise the lesson would wait for a callback
        // that never comes.
        OnBuildingOverviewCameraComplete();
    }
    _overviewRoutine = {};
}

void TutController_RoomTypeIntroduce::OnBuildingOverviewCameraComplete() {
    // A callback that arrives after the lesson has left the step is ignored.
    if (CurrentStepIndex() != StepIntroduce) return;
    _stepCameraTweenComplete = true;
    EnterGameTutorialMapService::SetPhase(EnterGameTutorialMapPhase::None);
    // Raised only around the call below. Without it OpenStep would hide the step and start the
    // camera again, without end.
    _presentStepAfterCamera = true;
    TutControllerBase::OpenStep(StepIntroduce);
    _presentStepAfterCamera = false;
    RefreshHighlightAroundMainPlayer();
}

void TutController_RoomTypeIntroduce::OnTutorialClosing() {
    // Stopped before the cleanup, so the routine cannot start a camera move for a closed lesson.
    _overviewRoutine.Stop();
    _overviewRoutine = {};
    EnterGameTutorialMapService::Cleanup();
    RefreshHighlightAroundMainPlayer();
    TutControllerBase::OnTutorialClosing();
}

void BuildRoomTypeIntroduceTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    BuildTutorialSteps(root, root.Add<TutController_RoomTypeIntroduce>(), TutorialId::TUT_RoomTypeIntroduce, record);
}

} // namespace marlow
