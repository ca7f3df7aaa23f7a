/*
 * Runs a lesson with two indices, the step asked for and the step on screen. NextStep moves the
 * first and starts a routine that, one frame later, closes the shown step and opens the requested
 * one. OpenStep wakes the step's views and places its click mask on a registered anchor, with
 * InvokeFocusTargetClick as the mask's callback. Running past the last step leads to
 * CloseTutorial, and FinishCloseTutorial reports the completion to the manager, at once or when a
 * lesson that deferred the close calls it.
 */
#include "tutorial/controllers/tut_controller_base.h"

#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "items/view/ui_card_item.h"
#include "map/interactable.h"
#include "telemetry/analytics/firebase_manager.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_dialouge.h"

namespace marlow {

namespace {

// The enter-game lesson's show events, one per step.
std::string_view EnterGameShowWord(int index) {
    switch (index) {
    case 0:
        return "welcome";
    case 1:
        return "goal";
    case 2:
        return "selectroom";
    default:
        // Steps from index 3 on have no word, and OpenStep then sends no event.
        return {};
    }
}

// The first live component of the node that also is a T. The dynamic cast lets T be an interface
// that does not derive from the component class.
template <class T>
T* FindInterface(engine::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* found = dynamic_cast<T*>(&node.ComponentAt(i)); found && node.ComponentAt(i).Alive()) return found;
    return nullptr;
}

} // namespace

// ---- lifecycle

void TutControllerBase::Start() {
    if (!mainCam) TakeMainCamera();
}

void TutControllerBase::OnDestroy() { OnNextStep.Clear(); }

void TutControllerBase::TakeMainCamera() { mainCam = engine::Ref<engine::Camera>(engine::Camera::Main()); }

engine::Node* TutControllerBase::StepAt(int index) const {
    return StepInRange(index) ? steps[static_cast<size_t>(index)].Get() : nullptr;
}

void TutControllerBase::Init(std::function<void()> beforeOpen) {
    (void)beforeOpen;
    for (const auto& step : steps)
        if (step) step->SetActive(false);
    currentStepObject_.Reset();
    TakeMainCamera();
    currentStepIndex_ = -1;
    shownStepIndex_ = -1;
    // Runs after the reset and before the first request, so a lesson can still prepare its steps
    // and anchors here. Steps it adds now have missed the hiding loop above.
    OnTutorialInit();
    NextStep();
}

// ---- step changes

void TutControllerBase::NextStep() {
    // A refused request is dropped, not remembered: a lesson whose CanAdvanceToNextStep gave false
    // must have NextStep called again once it allows the change.
    if (closing_ || deferredClose_ || GetNode().IsDestroying() || !CanAdvanceToNextStep()) return;
    BringTutorialToFront();
    ++currentStepIndex_;
    if (currentStepIndex_ >= static_cast<int>(steps.size())) {
        // Past the last step: the index stays just past the list, so no later change opens beyond it.
        currentStepIndex_ = static_cast<int>(steps.size());
        // From here the step lookups, such as TryGetUITut and RefreshCurrentStepAnchor, find
        // nothing, even while a deferred close is still running. The last step's object is not
        // hidden here.
        currentStepObject_.Reset();
        CloseTutorial();
        return;
    }
    currentStepObject_ = engine::Ref<engine::Node>(StepAt(currentStepIndex_));
    // One change per frame: a request while one waits only moves the index, which the waiting change reads.
    if (stepChangePending_) return;
    stepChangePending_ = true;
    StartRoutine(NextStepProcess());
}

engine::Routine TutControllerBase::NextStepProcess() {
    co_await engine::NextFrame{};
    // Cleared before the listeners and OpenStep run, because PlaceClickMask may call NextStep from
    // inside OpenStep. That request then starts a routine of its own instead of being taken for
    // one already waiting.
    stepChangePending_ = false;
    // Checked again because a frame has passed: the tutorial may have closed or the index may have
    // run past the list.
    if (closing_ || GetNode().IsDestroying() || !StepInRange(currentStepIndex_)) co_return;
    // A jump to a step in the same frame has shown it already.
    if (shownStepIndex_ == currentStepIndex_) co_return;
    OnNextStep.Raise();
    // The step on screen is closed, whichever index the requests went through.
    if (shownStepIndex_ != currentStepIndex_) CloseStep(shownStepIndex_);
    shownStepIndex_ = currentStepIndex_;
    OpenStep(currentStepIndex_);
}

void TutControllerBase::CloseTutorial() {
    // A close the lesson took over is under way: a second request would start it again.
    if (closing_ || deferredClose_) return;
    // Once the lesson answers true, NextStep and CloseTutorial do nothing more, and only
    // FinishCloseTutorial completes the tutorial.
    if (TryBeginDeferredClose())
        deferredClose_ = true;
    else
        FinishCloseTutorial();
}

void TutControllerBase::FinishCloseTutorial() {
    if (closing_) return;
    // Set before the hook, so a NextStep or CloseTutorial call made inside OnTutorialClosing
    // returns at once.
    closing_ = true;
    OnTutorialClosing();
    OnNextStep.Clear();
    // Comes last, so the lesson's own cleanup is done before the manager learns of the completion.
    // Without a manager nothing is reported.
    if (TutManager* manager = TutManager::Instance()) manager->CompleteTut(TutorialId);
}

void TutControllerBase::GoToStep(int index) {
    if (!StepInRange(index)) return;
    if (StepInRange(shownStepIndex_)) CloseStep(shownStepIndex_);
    currentStepIndex_ = index;
    // Both indices move together. If a change to step 2 is waiting and the lesson jumps to 4, the
    // routine wakes with 4 in both and ends, so step 4 is not opened twice.
    shownStepIndex_ = index;
    currentStepObject_ = engine::Ref<engine::Node>(StepAt(index));
    BringTutorialToFront();
    OpenStep(index);
}

void TutControllerBase::RepositionCurrentStep() {
    // A step still waiting for its frame is placed when it opens; opening it now as well would show it twice.
    if (StepInRange(currentStepIndex_) && shownStepIndex_ == currentStepIndex_) OpenStep(currentStepIndex_);
}

// ---- showing and hiding steps

void TutControllerBase::OpenStep(int index) {
    engine::Node* step = StepAt(index);
    if (!step) return;
    if (TutorialId == marlow::TutorialId::TUT_EnterGame)
        if (std::string_view word = EnterGameShowWord(index); !word.empty()) FirebaseManager::ShowTutorialEvent(word);
    step->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_TutorialStep);
    OpenViewsOf(*step);
    // The step must already be active, since this search and the one in PlaceClickMask see active
    // views only.
    if (step->GetInChildren<UI_TutClick>() && !PlaceClickMask(index)) return;
    BringTutorialToFront();
}

void TutControllerBase::OpenViewsOf(engine::Node& step) {
    std::vector<UI_TutBase*> views;
    step.GetAllInChildren<UI_TutBase>(views);
    // Each view is checked at its turn, because opening an earlier one may have ended it.
    for (UI_TutBase* view : views)
        if (view->Alive()) view->OpenStep();
}

bool TutControllerBase::PlaceClickMask(int index) {
    auto* click = TryGetUITut<UI_TutClick>();
    // A step without a mask counts as placed, so OpenStep carries on.
    if (!click) return true;
    click->BindPointerFromChildIfMissing();
    const std::string name(engine::EnumName(TutorialId));
    if (click->ArchorID.empty()) {
        engine::Log::Error("[TutManager] ArchorID is null or empty: {} - step: {}", name, index);
        return false;
    }
    TutManager* manager = TutManager::Instance();
    engine::Node* anchor = manager ? manager->TryGetTutorialAnchor(click->ArchorID) : nullptr;
    if (!anchor) {
        engine::Log::Error("[TutManager] ObjectToFocus is null: {} - step: {}", name, index);
        // With no target to tap, the lesson moves on. The request waits a frame, so OpenStep
        // returns before the next step opens. A lesson that registers its target late can use
        // HideStepWhileAnchorMissing to avoid this skip.
        NextStep();
        return false;
    }
    focusTarget_ = engine::Ref<engine::Node>(anchor);
    click->SetCallback([this] { InvokeFocusTargetClick(); });
    // Taken again when the reference has gone empty, because a world anchor cannot be projected
    // without a camera.
    if (!mainCam) TakeMainCamera();
    click->SetPosition(AnchorScreenPosition(*anchor, mainCam.Get()), true);
    click->SetPointerVisible(true);
    return true;
}

void TutControllerBase::CloseStep(int index) {
    if (engine::Node* step = StepAt(index)) step->SetActive(false);
}

void TutControllerBase::SetStepOverlayVisible(bool visible) {
    // Only the object is switched: the indices stay, so the step remains the current one while
    // hidden.
    if (engine::Node* step = currentStepObject_.Get()) step->SetActive(visible);
}

void TutControllerBase::BringTutorialToFront() {
    // A registered template may put the controller below its own root: that root is what sits among the lessons.
    engine::Node* node = &GetNode();
    engine::Node* container = TutManager::Instance() ? TutManager::Instance()->TutContainer.Get() : nullptr;
    // Climbs until the parent is the container. If the controller is not under the container, the
    // climb ends at a node without a parent and nothing is reordered. Without a container the
    // controller's own node is moved.
    while (container && node->Parent() && node->Parent() != container)
        node = node->Parent();
    if (node->Parent()) node->SetAsLastSibling();
}

void TutControllerBase::LoadAllSteps() {
    steps.clear();
    for (size_t i = 0; i < GetNode().ChildCount(); ++i)
        steps.emplace_back(GetNode().Child(i));
}

// ---- anchors and taps

glm::vec3 TutControllerBase::AnchorScreenPosition(const engine::Node& anchor, engine::Camera* camera) {
    glm::vec3 world = anchor.WorldPosition();
    if (const auto* rect = anchor.Get<engine::ui::RectTransform>()) {
        // A UI object: the middle of its rectangle, whatever its pivot, where its own canvas shows it (an overlay's
        // world space is the screen already).
        const auto corners = rect->WorldCorners();
        // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 40) and (300, 120) give
        // (200, 80).
        world = (corners[0] + corners[2]) * 0.5f;
        const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(anchor);
        if (!canvas || canvas->Mode() == engine::ui::RenderMode::ScreenOverlay) return world;
        // Uses the anchor's own canvas for the projection; the camera argument matters only for
        // objects without a rectangle.
        const glm::vec2 screen = canvas->WorldToScreen(world);
        return {screen.x, screen.y, world.z};
    }
    if (!camera) return world;
    return camera->WorldToScreenPoint(world);
}

void TutControllerBase::RefreshCurrentStepAnchor(const std::string& anchorId, const std::string& dialogueText,
                                                 float maskWidth, float maskHeight) {
    engine::Node* step = currentStepObject_.Get();
    if (!step || anchorId.empty()) return;
    if (!mainCam) TakeMainCamera();
    TutManager* manager = TutManager::Instance();
    engine::Node* anchor = manager ? manager->TryGetTutorialAnchor(anchorId) : nullptr;
    // Unlike PlaceClickMask, a missing anchor does not advance the lesson here: the mask keeps its
    // old target and place.
    if (!anchor) {
        engine::Log::Error("[TutManager] RefreshCurrentStepAnchor failed: {} anchor={}", engine::EnumName(TutorialId),
                           anchorId);
        return;
    }
    // Shown first: a hidden step's mask would lose the place it is given.
    step->SetActive(true);
    if (auto* click = TryGetUITut<UI_TutClick>()) {
        click->BindPointerFromChildIfMissing();
        click->ArchorID = anchorId;
        // Moved together with the mask, since the tap callback reads this field when it runs, not
        // when it is set.
        focusTarget_ = engine::Ref<engine::Node>(anchor);
        click->SetCallback([this] { InvokeFocusTargetClick(); });
        click->SetPosition(AnchorScreenPosition(*anchor, mainCam.Get()), true);
        click->SetPointerVisible(true);
        if (maskWidth > 0) click->SetSize(maskWidth, maskHeight);
    }
    if (!dialogueText.empty())
        if (auto* dialogue = step->GetInChildren<UI_TutDialouge>(true)) dialogue->SetText(dialogueText);
    BringTutorialToFront();
}

engine::Node* TutControllerBase::TryGetTutorialAnchor(const std::string& anchorId) {
    TutManager* manager = TutManager::Instance();
    return manager ? manager->TryGetTutorialAnchor(anchorId) : nullptr;
}

void TutControllerBase::EnsureAnchor(engine::Node* target, const std::string& anchorId) {
    if (target && !anchorId.empty()) TutorialAnchor::Ensure(*target, anchorId);
}

void TutControllerBase::WireStepHighlightClick(engine::Node& stepObject, std::function<void()> onClick) {
    std::vector<engine::ui::Button*> buttons;
    stepObject.GetAllInChildren<engine::ui::Button>(buttons, true);
    for (engine::ui::Button* button : buttons) {
        if (button->GetNode().Name() != UI_TutClick::HighlightName) continue;
        // Cleared first, so wiring the same step again does not stack callbacks. An empty onClick
        // leaves the button with no listener.
        button->OnClick.RemoveAllListeners();
        if (onClick) button->OnClick.Add(*button, [onClick] { onClick(); });
    }
}

bool TutControllerBase::HideStepWhileAnchorMissing(int index) {
    engine::Node* step = StepAt(index);
    if (!step) return false;
    // Inactive views are included, so this works before the step has been shown.
    const auto* click = step->GetInChildren<UI_TutClick>(true);
    // False means nothing was hidden: there is no mask, its id is empty, or its anchor is
    // registered already.
    if (!click || click->ArchorID.empty() || TryGetTutorialAnchor(click->ArchorID)) return false;
    step->SetActive(false);
    return true;
}

void TutControllerBase::LetTapsThroughOnly() {
    // Must follow the opening of the step, because PlaceClickMask and RefreshCurrentStepAnchor set
    // the callback again.
    if (auto* click = TryGetUITut<UI_TutClick>()) click->SetCallback({});
}

void TutControllerBase::InvokeFocusTargetClick() {
    engine::Node* target = focusTarget_.Get();
    if (!target) return;
    if (auto* card = target->Get<UI_CardItem>()) {
        // A card expects a pointer event, so one is built with the card as the raycast target and
        // the anchor's screen point as the position.
        engine::input::PointerEvent event;
        event.System = engine::input::EventSystem::Current();
        event.CurrentRaycast.Target = engine::Ref<engine::Node>(card->GetNode());
        event.Position = AnchorScreenPosition(*target, mainCam.Get());
        card->OnPointerClick(event);
        // A card takes the tap alone; its parents are not searched for an interactable.
        return;
    }
    // A map lesson points at a room's selection sprite: the room above it takes the tap.
    for (engine::Node* node = target; node; node = node->Parent())
        if (auto* interactable = FindInterface<IInteractable>(*node)) {
            interactable->OnInteract();
            // The nearest interactable, starting with the target itself, ends the search, so one
            // further up does not react as well. If there is none, the tap does nothing.
            return;
        }
}

} // namespace marlow
