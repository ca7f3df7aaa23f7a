/*
 * Places the hole and the finger of a step and decides what a tap on the overlay reaches. The tap
 * is raycast again at its position, and it ends there unless an active highlight is among the
 * hits. Otherwise the first game control in hit order receives it, and the highlights' buttons are
 * pressed last, so the lesson reacts after the game has.
 */
#include "tutorial/view/ui_tut_click.h"

#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace marlow {

namespace {

bool InsideTutorial(const engine::Node& node) { return node.GetInParent<TutControllerBase>(true) != nullptr; }

bool IsHighlight(const engine::Node& node) {
    return node.Name() == UI_TutClick::HighlightName && node.ActiveInHierarchy();
}

} // namespace

void UI_TutClick::OnClick() { UI_TutBase::OnClick(); }

void UI_TutClick::BindPointerFromChildIfMissing() {
    if (pointer) return;
    for (size_t i = 0; i < GetNode().ChildCount(); ++i)
        if (engine::Node& child = GetNode().Child(i); child.Name() == PointerName) {
            pointer = engine::Ref<engine::Node>(child);
            return;
        }
}

void UI_TutClick::SetPosition(glm::vec3 position, bool autoPlace) {
    if (!autoPlace || !MaskArea) return;
    engine::Node& mask = MaskArea->GetNode();
    // The overlay draws flat: the mask keeps its own depth.
    const glm::vec3 target = position + Offset;
    mask.SetWorldPosition({target.x, target.y, mask.WorldPosition().z});
    // An unset pointer is not looked up here; BindPointerFromChildIfMissing does that.
    if (engine::Node* finger = pointer.Get()) {
        finger->SetActive(true);
        // Read back after the move, so the finger follows the hole with Offset included while it
        // keeps its own depth.
        const glm::vec3 at = mask.WorldPosition();
        finger->SetWorldPosition({at.x, at.y, finger->WorldPosition().z});
    }
}

void UI_TutClick::SetSize(float width, float height) {
    if (MaskArea) MaskArea->SetSizeDelta({width, height});
}

void UI_TutClick::SetPointerVisible(bool visible) {
    BindPointerFromChildIfMissing();
    if (engine::Node* finger = pointer.Get()) finger->SetActive(visible);
}

void UI_TutClick::OnPointerClick(engine::input::PointerEvent& event) {
    engine::input::EventSystem* system = event.System ? event.System : engine::input::EventSystem::Current();
    if (!system) return;
    const std::vector<engine::input::RaycastHit> hits = system->RaycastAll(event.Position);
    // Away from the highlight the tap is swallowed.
    const bool onHighlight = std::any_of(hits.begin(), hits.end(), [](const engine::input::RaycastHit& hit) {
        return hit.Target && IsHighlight(*hit.Target);
    });
    if (!onHighlight) return;

    // Held as Refs and pressed after the loop, because the game's click may change the scene; one
    // that no longer resolves is skipped.
    std::vector<engine::Ref<engine::ui::Button>> highlights;
    for (const engine::input::RaycastHit& hit : hits) {
        engine::Node* node = hit.Target.Get();
        if (!node) continue;
        if (IsHighlight(*node)) {
            if (auto* button = node->Get<engine::ui::Button>()) highlights.emplace_back(*button);
            continue;
        }
        // The overlay's own nodes are among the hits too; handing the tap to a click mask would
        // run this handler again.
        if (InsideTutorial(*node)) continue;
        // The game's own control under the hole: what the tap would have reached without the overlay.
        engine::Node* handler = engine::input::GetEventHandler<engine::input::PointerClickHandler>(node);
        if (!handler || InsideTutorial(*handler)) continue;
        // A button that is disabled or not interactable is not pressed here: it falls to the plain
        // click below, and the search still ends with it.
        if (auto* button = handler->Get<engine::ui::Button>();
            button && button->Enabled() && button->IsInteractable()) {
            button->Press();
            break;
        }
        // A copy, so the original event keeps its own raycast and press target.
        engine::input::PointerEvent passed = event;
        passed.CurrentRaycast = hit;
        passed.Press = engine::Ref<engine::Node>(handler);
        engine::input::Execute<engine::input::PointerClickHandler>(handler, passed,
                                                                   &engine::input::PointerClickHandler::OnPointerClick);
        break;
    }
    for (const auto& highlight : highlights)
        if (engine::ui::Button* button = highlight.Get()) button->Press();
}

} // namespace marlow
