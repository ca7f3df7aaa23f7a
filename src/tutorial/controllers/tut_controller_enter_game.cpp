/*
 * Drives the three-step opening lesson, whose steps depend on the map and camera as well as on
 * taps. The boss-goal step stays hidden while a routine waits for the run and its maps, then shows
 * when the camera's overview move reports back. The select-room step anchors a neighbour room and,
 * from LateUpdate, keeps a bobbing hand on a spot of it that taps can reach. Closing undoes all of
 * this: the routine, the hand, the anchor and the map service's phase.
 */
#include "tutorial/controllers/tut_controller_enter_game.h"

#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/analytics/firebase_manager.h"
#include "tutorial/enter_game_tutorial_map_service.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/view/tut_screen_layout.h"
#include "tutorial/view/tutorial_templates.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr int ExpectedSteps = 3;
// The bob's angular speed: a full cycle every 2π/4 s.
constexpr float BobRadiansPerSecond = 4;
constexpr std::string_view HandArt = "ui/tutorial/hand.svg";
constexpr glm::vec2 HandSize{150, 188};
// Where the fingertip lies on the hand picture, from its bottom-left.
constexpr glm::vec2 HandFingertip{0.44f, 0.95f};
// The aim is looked for on a grid over the room, inside a margin, a few times a second.
constexpr int AimGridSteps = 8;
// The grid runs from 0.08 to 0.92 of each side, so its points lie 0.84 / 8 = 0.105 apart.
constexpr float AimMargin = 0.08f;
// Counted in calls of UpdateSelectRoomHandPosition: at 60 frames a second, six of them make ten
// checks a second.
constexpr int AimRecheckFrames = 6;
constexpr float FingertipUnits = 4;

RoomMap* MainPlayerRoom() {
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    return main ? main->CurrRoom() : nullptr;
}

} // namespace

TutController_EnterGame* TutManager::GetEnterGameTutController() const {
    return GetTutController<TutController_EnterGame>(TutorialId::TUT_EnterGame);
}

// ---- what the base asks

bool TutController_EnterGame::SuppressAutoNextStepOnTap() const {
    // Taps at the select-room step belong to the map, so they must not also turn the page; there
    // the lesson ends through OnMainPlayerChoseRoom.
    if (CurrentStepIndex() == StepSelectRoom) return true;
    return CurrentStepIndex() == StepBossGoal && !_step2CameraTweenComplete;
}

bool TutController_EnterGame::CanAdvanceToNextStep() {
    return !(CurrentStepIndex() == StepBossGoal && !_step2CameraTweenComplete);
}

void TutController_EnterGame::OnTutorialInit() {
    // Too few steps are only logged; the builder makes its own size check before it adds the hand.
    if (steps.size() < ExpectedSteps)
        engine::Log::Error("[TutEnterGame] Expected 3 steps (welcome, boss goal, select room).");
}

// ---- the steps

void TutController_EnterGame::OpenStep(int index) {
    if (index == StepWelcome) {
        TutControllerBase::OpenStep(index);
        EnterGameTutorialMapService::Cleanup();
        return;
    }
    if (index == StepBossGoal && !_presentBossGoalStepAfterCamera) {
        _step2CameraTweenComplete = false;
        // The step's panel stays out of sight until PresentBossGoalStep opens it.
        if (engine::Node* step = StepAt(index)) step->SetActive(false);
        EnterGameTutorialMapService::SetPhase(EnterGameTutorialMapPhase::BossOverview);
        // Opening the step again must not leave two routines waiting to start the camera.
        _stepBossRoutine.Stop();
        _stepBossRoutine = StartRoutine(CoBeginBossGoalStep());
        return;
    }
    TutControllerBase::OpenStep(index);
    if (index == StepSelectRoom) BeginSelectRoomStep();
}

engine::Routine TutController_EnterGame::CoBeginBossGoalStep() {
    // At least one frame passes even if every wait below is already met, so OpenStep has stored
    // the handle before the last line here clears it.
    co_await engine::NextFrame{};
    GamePlayManager* run = GamePlayManager::Instance();
    while (!run || !run->IsPlaying()) {
        co_await engine::NextFrame{};
        run = GamePlayManager::Instance();
    }
    while (run && run->IsRunStartCameraIntroActive())
        co_await engine::NextFrame{};
    while (!MapManager::Instance() || MapManager::Instance()->AllRoomMaps().empty())
        co_await engine::NextFrame{};
    // Frames may have passed since the run was last read, so it is fetched again before its camera
    // is used.
    run = GamePlayManager::Instance();
    CameraPanZoomController* camera = run ? run->GetCameraPanZoomController() : nullptr;
    if (camera) {
        // The tween can outlast the controller, so its callback holds a Ref and tests it.
        engine::Ref<TutController_EnterGame> self(*this);
        camera->TweenEnterGameStep2Overview(&step2CameraSettings, buildingOverviewTweenDuration, [self] {
            if (self) self->OnStep2CameraTweenComplete();
        });
    } else if (CurrentStepIndex() == StepBossGoal) {
        // With no camera there is no tween to report back, and the step would stay hidden and
        // block the lesson, so it shows at once.
        PresentBossGoalStep();
    }
    _stepBossRoutine = {};
}

void TutController_EnterGame::OnStep2CameraTweenComplete() {
    // The lesson may have left this step while the camera was moving.
    if (CurrentStepIndex() != StepBossGoal) return;
    PresentBossGoalStep();
}

void TutController_EnterGame::PresentBossGoalStep() {
    _step2CameraTweenComplete = true;
    // The qualified call below skips this class's OpenStep and its camera branch. The flag covers
    // a virtual OpenStep for the same step made while that call runs: it would show the step
    // instead of starting the camera again.
    _presentBossGoalStepAfterCamera = true;
    TutControllerBase::OpenStep(StepBossGoal);
    _presentBossGoalStepAfterCamera = false;
}

void TutController_EnterGame::BeginSelectRoomStep() {
    EnterGameTutorialMapService::SetPhase(EnterGameTutorialMapPhase::SelectNeighborRoom);
    if (engine::Node* step = StepAt(StepSelectRoom)) {
        // The overlay lets every tap through to the map.
        auto& group = step->GetOrAdd<engine::ui::CanvasGroup>();
        group.SetBlocksRaycasts(false);
        group.SetInteractable(false);
    }
    RoomMap* room = nullptr;
    // Without a room the step stays open with no hand, and the player's own choice of a room still
    // ends it.
    if (!EnterGameTutorialMapService::TryPickRandomSelectableNeighborRoom(room) || !room) {
        engine::Log::Warning("[TutEnterGame] No selectable neighbor room for hand anchor.");
        return;
    }
    // UpdateSelectRoomHandPosition gives up without a target, so this is set before the hand is
    // shown.
    _selectRoomHandTarget = engine::Ref<RoomMap>(*room);
    EnsureSelectRoomAnchor(*room);
    ShowSelectRoomHand();
}

void TutController_EnterGame::CloseStep(int index) {
    if (index == StepSelectRoom) HideSelectRoomHand();
    TutControllerBase::CloseStep(index);
}

void TutController_EnterGame::OnMainPlayerChoseRoom() {
    if (CurrentStepIndex() != StepSelectRoom) return;
    FirebaseManager::FinishTutorialEvent("selectroom");
    FinishCloseTutorial();
}

void TutController_EnterGame::OnTutorialClosing() {
    _stepBossRoutine.Stop();
    _stepBossRoutine = {};
    // CloseStep may have hidden the hand already; a second pass finds no anchor and only resets
    // empty refs.
    HideSelectRoomHand();
    EnterGameTutorialMapService::Cleanup();
    // Comes after the service's cleanup, so the highlight is worked out once the lesson's phase is
    // over. The room is null when there is no run or no main player.
    if (MapManager* map = MapManager::Instance()) map->RefreshNeighborSelectHighlight(MainPlayerRoom());
}

// ---- the suggested room and its hand

void TutController_EnterGame::EnsureSelectRoomAnchor(RoomMap& room) {
    // The id is shared by whichever room is suggested, so the previous holder gives it up first.
    ReleaseSelectRoomAnchor();
    engine::Node& host = room.selectSpriteRenderer ? *room.selectSpriteRenderer : room.GetNode();
    TutorialAnchor* anchor = host.Get<TutorialAnchor>();
    // Remembers who added the component: release destroys one added here but leaves one the room
    // already had.
    _addedSelectRoomAnchorComponent = anchor == nullptr;
    if (!anchor) anchor = &host.Add<TutorialAnchor>();
    _selectRoomAnchor = engine::Ref<TutorialAnchor>(*anchor);
    anchor->SetArchorID(AnchorSelectRoom);
}

void TutController_EnterGame::ReleaseSelectRoomAnchor() {
    TutorialAnchor* anchor = _selectRoomAnchor.Get();
    if (!anchor) {
        _selectRoomAnchor.Reset();
        return;
    }
    if (TutManager* manager = TutManager::Instance()) manager->RemoveTutorialAnchor(AnchorSelectRoom);
    if (_addedSelectRoomAnchorComponent) anchor->Destroy();
    _selectRoomAnchor.Reset();
    _addedSelectRoomAnchorComponent = false;
}

void TutController_EnterGame::ShowSelectRoomHand() {
    engine::ui::RectTransform* hand = selectRoomHand.Get();
    if (!hand) return;
    hand->GetNode().SetActive(true);
    _selectRoomAim = glm::vec2(0.5f);
    // The first update counts this down to -1, which is not above zero, so the aim is checked at
    // once and not six frames later.
    _framesToAim = 0;
    UpdateSelectRoomHandPosition();
}

void TutController_EnterGame::HideSelectRoomHand() {
    if (engine::ui::RectTransform* hand = selectRoomHand.Get()) hand->GetNode().SetActive(false);
    ReleaseSelectRoomAnchor();
    _selectRoomHandTarget.Reset();
}

void TutController_EnterGame::LateUpdate() {
    engine::ui::RectTransform* hand = selectRoomHand.Get();
    if (CurrentStepIndex() == StepSelectRoom && hand && hand->GetNode().ActiveInHierarchy() && _selectRoomHandTarget)
        UpdateSelectRoomHandPosition();
}

void TutController_EnterGame::UpdateSelectRoomHandPosition() {
    engine::ui::RectTransform* hand = selectRoomHand.Get();
    RoomMap* target = _selectRoomHandTarget.Get();
    engine::Camera* camera = mainCam ? mainCam.Get() : engine::Camera::Main();
    if (!hand || !target || !camera) return;
    // The bob is in screen pixels.
    const float amplitude = selectRoomHandBobAmplitude;
    // The room's projected origin serves only as a fallback for when its screen rectangle is
    // empty.
    glm::vec2 point{camera->WorldToScreenPoint(target->GetNode().WorldPosition())};
    // Refreshed before the point is computed, so a new aim takes effect in the same frame. A
    // rectangle from (100, 200) with size (300, 200) and aim (0.5, 0.5) gives the point (250,
    // 300).
    if (--_framesToAim <= 0) RefreshSelectRoomAim(*target, amplitude);
    if (const tutlayout::ScreenRect rect = tutlayout::RoomRect(*target); !rect.Empty())
        point = rect.Min + rect.Size() * _selectRoomAim;
    const float time = static_cast<float>(engine::Clock::Main().RealTime());
    // The sine swings the hand both ways: with amplitude 24, a point at y 300 moves between 276
    // and 324.
    const float bob = amplitude * std::sin(BobRadiansPerSecond * time);
    engine::Node& node = hand->GetNode();
    node.SetWorldPosition({point.x, point.y + bob, node.WorldPosition().z});
}

void TutController_EnterGame::RefreshSelectRoomAim(const RoomMap& room, float bobPixels) {
    _framesToAim = AimRecheckFrames;
    const tutlayout::ScreenRect rect = tutlayout::RoomRect(room);
    // An empty rectangle keeps the old aim; the counter is already reset, so the next try comes
    // six updates later.
    if (rect.Empty()) return;
    // A spot counts only if taps get through at rest and at both ends of the bob.
    auto reaches = [&](glm::vec2 at) {
        for (float bob : {0.0f, bobPixels, -bobPixels})
            if (!tutlayout::TapReachesRoom(at + glm::vec2(0, bob), room)) return false;
        return true;
    };
    // The middle first; else the nearest point of a grid over the room that taps reach.
    if (reaches(rect.Min + rect.Size() * _selectRoomAim) && _selectRoomAim == glm::vec2(0.5f)) return;
    // The early return needs the aim to be the middle already. After a move away, the whole grid
    // is searched each time; its row 4, column 4 is the middle, so the hand returns there once it
    // is clear.
    float best = std::numeric_limits<float>::max();
    glm::vec2 chosen{0.5f};
    for (int row = 0; row <= AimGridSteps; ++row)
        for (int column = 0; column <= AimGridSteps; ++column) {
            // Column 0 gives 0.08, column 4 gives 0.5 and column 8 gives 0.92; rows work the same
            // way.
            const glm::vec2 fraction =
                glm::mix(glm::vec2(AimMargin), glm::vec2(1 - AimMargin), glm::vec2(column, row) / float(AimGridSteps));
            const glm::vec2 at = rect.Min + rect.Size() * fraction;
            const float distance = glm::distance(at, rect.Center());
            // The cheap distance test goes first and spares farther points their three tap tests.
            // Being strict, it keeps the first of equally near points, the one in the lower row,
            // then the lower column.
            if (distance < best && reaches(at)) {
                best = distance;
                chosen = fraction;
            }
        }
    // If no point can be reached, this is the middle again.
    _selectRoomAim = chosen;
}

// ---- the template

void BuildEnterGameTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    auto& controller = root.Add<TutController_EnterGame>();
    BuildTutorialSteps(root, controller, TutorialId::TUT_EnterGame, record);
    // A record with too few steps leaves selectRoomHand empty, and the methods that use the hand
    // then do nothing with it.
    if (controller.steps.size() <= static_cast<size_t>(TutController_EnterGame::StepSelectRoom)) return;
    engine::Node& step = *controller.steps[TutController_EnterGame::StepSelectRoom];
    // The hand's node sits on its fingertip, which touches the room: a small square around the point it shows.
    engine::Node& hand = step.AddChild("SelectRoomHand");
    engine::ui::RectTransform::Of(hand).Place({0.5f, 0.5f}, {0, 0}, glm::vec2(FingertipUnits));
    engine::Node& art = hand.AddChild("HandArt");
    // The fingertip is the pivot: 0.44 × 150 = 66 from the left and 0.95 × 188 = 178.6 from the
    // bottom of the picture lie on the hand node.
    engine::ui::RectTransform::Of(art).Place({0.5f, 0.5f}, {0, 0}, HandSize, HandFingertip);
    auto& image = art.Add<engine::ui::Image>();
    image.Sprite = kit::Picture(HandArt, HandSize);
    // The picture covers part of the room and must not catch the taps it invites.
    image.RaycastTarget = false;
    hand.SetActive(false);
    controller.selectRoomHand = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(hand));
}

} // namespace marlow
