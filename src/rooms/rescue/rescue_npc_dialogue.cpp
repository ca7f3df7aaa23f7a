/*
 * Shows a survivor's two speech bubbles: a help call that blinks in a timed loop until the rescue,
 * and a thank-you shown on request. BeginHelpCycle resets the state and starts the loop, OnRescued
 * ends it, and Shutdown hides both bubbles. Separately, LateUpdate watches the figure's yaw and
 * turns the bubble contents with it.
 */
#include "rooms/rescue/rescue_npc_dialogue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {

void ResolveByName(engine::Ref<engine::Node>& ref, engine::Node* root, std::string_view name) {
    // A reference that is already set wins over the search by name.
    if (ref || !root) return;
    if (engine::Node* found = root->FindDeep(name)) ref = engine::Ref<engine::Node>(*found);
}

} // namespace

void RescueNpcDialogue::Awake() { ResolveReferences(); }

void RescueNpcDialogue::ResolveReferences() {
    ResolveByName(helpDialogueRoot, &GetNode(), HelpBubbleName);
    ResolveByName(thankDialogueRoot, &GetNode(), ThankBubbleName);
    // The bubbles must be found first: each content node is searched inside its own bubble, since
    // both share one name.
    ResolveByName(helpTextRotateTarget, helpDialogueRoot.Get(), BubbleContentName);
    ResolveByName(thankTextRotateTarget, thankDialogueRoot.Get(), BubbleContentName);
}

void RescueNpcDialogue::Start() {
    // Hidden until asked for, unless the help cycle already began on this frame's spawn.
    if (!!_helpCycleCoroutine.Done()) SetShown(helpDialogueRoot.Get(), false);
    SetShown(thankDialogueRoot.Get(), false);
}

void RescueNpcDialogue::SetShown(engine::Node* bubble, bool shown) {
    if (bubble && bubble->ActiveSelf() != shown) bubble->SetActive(shown);
}

bool RescueNpcDialogue::IsHelpShowing() const {
    const engine::Node* bubble = helpDialogueRoot.Get();
    return bubble && bubble->ActiveSelf();
}

bool RescueNpcDialogue::IsThankShowing() const {
    const engine::Node* bubble = thankDialogueRoot.Get();
    return bubble && bubble->ActiveSelf();
}

void RescueNpcDialogue::BeginHelpCycle() {
    ResolveReferences();
    _rescued = false;
    // NaN means no yaw has been handled yet, so the next LateUpdate turns the texts whatever the
    // yaw is.
    _lastNpcLocalEulerY = std::numeric_limits<float>::quiet_NaN();
    StopHelpCycle();
    SetShown(helpDialogueRoot.Get(), false);
    SetShown(thankDialogueRoot.Get(), false);
    // On an inactive node no loop starts and the bubbles stay hidden until this is called again.
    if (GetNode().ActiveInHierarchy()) _helpCycleCoroutine = StartRoutine(CoHelpCycle());
}

void RescueNpcDialogue::StopHelpCycle() {
    _helpCycleCoroutine.Stop();
    _helpCycleCoroutine = {};
}

engine::Routine RescueNpcDialogue::CoHelpCycle() {
    while (!_rescued) {
        float pause = helpHiddenSeconds;
        if (helpTimingRandomOffsetMax > 0) pause += engine::Random::Range(0.0f, helpTimingRandomOffsetMax);
        // The floor gives each step a real wait, even with zero or negative settings.
        co_await engine::GameSeconds(std::max(pause, MinStepSeconds));
        if (_rescued) break;
        SetShown(helpDialogueRoot.Get(), true);
        TurnTexts();
        co_await engine::GameSeconds(std::max(helpVisibleSeconds, MinStepSeconds));
        if (_rescued) break;
        SetShown(helpDialogueRoot.Get(), false);
    }
}

// The flag stays set until the next BeginHelpCycle. The thank bubble is left alone.
void RescueNpcDialogue::OnRescued() {
    _rescued = true;
    StopHelpCycle();
    SetShown(helpDialogueRoot.Get(), false);
}

void RescueNpcDialogue::ShowThankDialogue() {
    SetShown(helpDialogueRoot.Get(), false);
    SetShown(thankDialogueRoot.Get(), true);
    TurnTexts();
}

void RescueNpcDialogue::HideThankDialogue() { SetShown(thankDialogueRoot.Get(), false); }

void RescueNpcDialogue::Shutdown() {
    StopHelpCycle();
    SetShown(helpDialogueRoot.Get(), false);
    SetShown(thankDialogueRoot.Get(), false);
}

void RescueNpcDialogue::LateUpdate() {
    const float yaw = GetNode().LocalEuler().y;
    if (!std::isnan(_lastNpcLocalEulerY) && std::fabs(yaw - _lastNpcLocalEulerY) < 1e-4f) return;
    TurnTexts();
}

// Gives the contents the figure's own yaw so the writing is not mirrored: a figure turned by 180
// plus a text turned by 180 makes 360, facing front again, if the nodes between add no turn.
void RescueNpcDialogue::TurnTexts() {
    const float yaw = GetNode().LocalEuler().y;
    for (engine::Node* text : {helpTextRotateTarget.Get(), thankTextRotateTarget.Get()}) {
        if (!text) continue;
        glm::vec3 euler = text->LocalEuler();
        euler.y = yaw;
        text->SetLocalEuler(euler);
    }
    _lastNpcLocalEulerY = yaw;
}

} // namespace marlow
