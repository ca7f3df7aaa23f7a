// The base of every lesson: an ordered list of step objects under the controller's node, shown one at a time, each
// one frame after it is asked for; after the last one the controller closes itself, which completes its tutorial in
// the manager. Lessons derive from it and override the virtual steps below; the simplest lessons use it as it is.
//
// Each step object carries overlay views (view/): the click mask that lets taps through only in its hole, the
// dialogue bubble, the drag hand. Targets are anchors of the manager's registry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "tutorial/tutorial_id.h"

namespace engine {
class Camera;
}

namespace marlow {

class UI_TutBase;

class TutControllerBase : public engine::Component {
public:
    // ---- set on the template
    marlow::TutorialId TutorialId = marlow::TutorialId::None;
    std::vector<engine::Ref<engine::Node>> steps;

    // ---- run state
    // The main camera, taken when the controller starts: projects world anchors to screen points.
    engine::Ref<engine::Camera> mainCam;
    // The current step; -1 before the first.
    int CurrentStepIndex() const { return currentStepIndex_; }
    engine::Node* CurrentStepObject() const { return currentStepObject_.Get(); }
    // The anchor that the current step's click mask points at.
    engine::Node* FocusTarget() const { return focusTarget_.Get(); }
    // Raised at each step change, before the old step closes and the new one opens.
    engine::Event<> OnNextStep;

    // ---- what lessons override
    // True: a tap on an overlay view does not advance the step.
    virtual bool SuppressAutoNextStepOnTap() const { return false; }
    virtual bool BlocksMainPlayerRoomSelection() const { return false; }
    // Runs once, before the first step.
    virtual void OnTutorialInit() {}
    // Shows a step: its object, the step sound, its views, the click mask placed on its anchor.
    virtual void OpenStep(int index);
    // While false, NextStep does nothing.
    virtual bool CanAdvanceToNextStep() { return true; }
    // Hides a step; out-of-range indices are ignored.
    virtual void CloseStep(int index);
    // True: the lesson takes over the close and calls FinishCloseTutorial itself later.
    virtual bool TryBeginDeferredClose() { return false; }
    // Runs once, just before the completion is reported.
    virtual void OnTutorialClosing() {}

    // ---- steps
    // Called by the manager right after it created the controller: hides every step and asks for the first.
    void Init(std::function<void()> beforeOpen = {});
    // Asks for the next step, shown one frame later; after the last step the tutorial closes.
    void NextStep();
    // Closes now, unless the lesson defers it.
    void CloseTutorial();
    // OnTutorialClosing, drops the step-change listeners and completes the tutorial in the manager.
    void FinishCloseTutorial();
    // Jumps to a step at once (no frame wait, no OnNextStep); ignored outside the list.
    void GoToStep(int index);
    // Shows the current step again, to follow a target that moved; a step still waiting for its frame is left to it.
    void RepositionCurrentStep();
    // Points the current step's mask at another anchor; a text replaces the bubble's, a width above 0 resizes the
    // hole.
    void RefreshCurrentStepAnchor(const std::string& anchorId, const std::string& dialogueText = {},
                                  float maskWidth = -1, float maskHeight = -1);
    void SetStepOverlayVisible(bool visible);
    // The first active view of type T in the current step (depth first), or null.
    template <class T>
    T* TryGetUITut() const {
        engine::Node* step = currentStepObject_.Get();
        return step ? step->GetInChildren<T>() : nullptr;
    }
    void BringTutorialToFront();
    // Performs the tap on the focus target: an item card's click, or a map object's interaction.
    void InvokeFocusTargetClick();
    // Authoring aid: the steps become the node's direct children, in order.
    void LoadAllSteps();

    // Where an anchor stands on the overlay: a UI node's own position, else its world position seen through the camera
    // (framebuffer pixels, as the overlay's world space is).
    static glm::vec3 AnchorScreenPosition(const engine::Node& anchor, engine::Camera* camera);

    // ---- for lessons that register their own targets and wire their own highlight
    // The registered anchor, or null.
    static engine::Node* TryGetTutorialAnchor(const std::string& anchorId);
    // Puts the target in the registry under the id (its anchor component is added when missing); nothing without one.
    static void EnsureAnchor(engine::Node* target, const std::string& anchorId);
    // Every "target_high_light" button of the step (inactive ones too) runs `onClick` instead of what was added to it
    // at run time.
    static void WireStepHighlightClick(engine::Node& stepObject, std::function<void()> onClick);

protected:
    void Start() override;
    void OnDestroy() override;

    bool StepInRange(int index) const { return index >= 0 && index < static_cast<int>(steps.size()); }
    // The step object, or null.
    engine::Node* StepAt(int index) const;
    // Runs OpenStep() of every active view in the step, in hierarchy order.
    void OpenViewsOf(engine::Node& step);
    // The step's first click mask points at an anchor that is not registered yet: the step object is hidden, quietly,
    // until the lesson registers the target and shows the step again. True when it was hidden.
    bool HideStepWhileAnchorMissing(int index);
    // A tap in the current step's hole reaches the game's control under it and nothing else: the mask does not tap
    // the focus target a second time.
    void LetTapsThroughOnly();

private:
    engine::Routine NextStepProcess();
    // Places the step's click mask on its anchor; false when the step was skipped.
    bool PlaceClickMask(int index);
    void TakeMainCamera();

    int currentStepIndex_ = -1;
    // The step actually on screen (-1: none); a step change closes this one, whichever index was asked for.
    int shownStepIndex_ = -1;
    // A step change waits for its frame; further requests meanwhile only move the index.
    bool stepChangePending_ = false;
    engine::Ref<engine::Node> currentStepObject_;
    engine::Ref<engine::Node> focusTarget_;
    bool closing_ = false;
    // The lesson took over the close (TryBeginDeferredClose gave true) and finishes it itself.
    bool deferredClose_ = false;
};

} // namespace marlow
