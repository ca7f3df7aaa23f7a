// The survivor's speech bubbles: a call for help that comes and goes while it waits, and a thank-you once freed.
// The bubbles' pictures are turned against the survivor's own turn, so they never show mirrored.
#pragma once

#include <limits>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace marlow {

class RescueNpcDialogue : public engine::Component {
public:
    static constexpr const char* HelpBubbleName = "HelpBubble";
    static constexpr const char* ThankBubbleName = "ThankBubble";
    static constexpr const char* BubbleContentName = "Content";
    // No wait or showing is shorter than this.
    static constexpr float MinStepSeconds = 0.05f;

    // ---- set in the template; looked up by name among the descendants when missing
    engine::Ref<engine::Node> helpDialogueRoot;
    engine::Ref<engine::Node> thankDialogueRoot;
    engine::Ref<engine::Node> helpTextRotateTarget;
    engine::Ref<engine::Node> thankTextRotateTarget;
    // Seconds of game time.
    float helpVisibleSeconds = 3;
    float helpHiddenSeconds = 1;
    float thankVisibleSeconds = 5;
    float helpTimingRandomOffsetMax = 1;

    void BeginHelpCycle();
    void StopHelpCycle();
    // Ends the calls for help for good.
    void OnRescued();
    void ShowThankDialogue();
    void HideThankDialogue();
    void Shutdown();
    bool IsHelpShowing() const;
    bool IsThankShowing() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void ResolveReferences();
    engine::Routine CoHelpCycle();
    static void SetShown(engine::Node* bubble, bool shown);
    void TurnTexts();

    engine::RoutineHandle _helpCycleCoroutine;
    bool _rescued = false;
    float _lastNpcLocalEulerY = std::numeric_limits<float>::quiet_NaN();
};

} // namespace marlow
