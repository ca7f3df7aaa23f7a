/*
 * Checks the current tutorial step against what the player would see and touch, and describes each
 * mismatch in a sentence. LessonProblems finds the active step, builds a Checker for it and runs
 * five checks. Holes and hands are tested by casting rays at the points they show and comparing
 * what lies there with what the lesson means. Bubbles and pointers are tested by overlapping their
 * rectangles with the texts and targets on screen. The checks are independent, share only the list
 * of problems, and work in screen pixels, which scale turns into canvas units.
 */
#include "playtest/lesson_check.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/text/rich_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "map/room_map.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/controllers/tut_controller_enter_game.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/tut_screen_layout.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_dialouge.h"
#include "tutorial/view/ui_tut_hand.h"
#include "ui/hud/base_hud.h"

namespace playtest {
namespace {

using engine::Node;
using marlow::tutlayout::ScreenRect;

// A bubble or pointer that only grazes a text box (its margin, a rounded corner) does not cover it.
constexpr float GrazeUnits = 6;
// A step is judged once it has had time to place its pieces (they look again every few frames).
constexpr float SettledScale = 0.99f;

// Rays meet the lesson's own overlay too, so whatever hangs below a tutorial controller is skipped
// to see the game behind it.
bool InsideLesson(const Node& node) { return node.GetInParent<marlow::TutControllerBase>(true) != nullptr; }

// Works in both directions because the node that answers may be a button around the focus or a
// part inside it. Two siblings are not related.
bool Related(const Node& a, const Node& b) { return &a == &b || a.IsChildOf(b) || b.IsChildOf(a); }

// The front-most thing at the point that is not the lessons' own overlay; null over nothing.
Node* FrontOfGame(glm::vec2 at, bool& world) {
    // Cleared first, so a null result never comes with world left true from an earlier call.
    world = false;
    const engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!events) return nullptr;
    for (const engine::input::RaycastHit& hit : events->RaycastAll(at)) {
        Node* node = hit.Target.Get();
        if (!node || InsideLesson(*node)) continue;
        world = hit.Module == engine::input::WorldObjects;
        return node;
    }
    return nullptr;
}

// What a tap at the point reaches: the first thing there, past the overlay, that answers a tap.
template <class Handler>
Node* Reached(glm::vec2 at) {
    const engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!events) return nullptr;
    // Unlike FrontOfGame, this passes over a hit without a handler and goes on to the next one
    // behind it. The handler may be a different node from the one hit, hence the second test
    // against the lesson's overlay.
    for (const engine::input::RaycastHit& hit : events->RaycastAll(at)) {
        Node* node = hit.Target.Get();
        if (!node || InsideLesson(*node)) continue;
        if (Node* handler = engine::input::GetEventHandler<Handler>(node); handler && !InsideLesson(*handler))
            return handler;
    }
    return nullptr;
}

const Node* ScreenOf(const Node& node) {
    const marlow::BaseHUD* hud = node.GetInParent<marlow::BaseHUD>(true);
    // Null for a node under no HUD; two such nodes compare as being on the same screen.
    return hud ? &hud->GetNode() : nullptr;
}

std::string Where(glm::vec2 pixels, float scale) {
    // At a scale of 1.5 the pixel 540,960 is written as 360,640. The scale must not be zero.
    return fmt::format("{:.0f},{:.0f}", pixels.x / scale, pixels.y / scale);
}

bool Covers(const ScreenRect& a, const ScreenRect& b, float graze) {
    const glm::vec2 min = glm::max(a.Min, b.Min);
    const glm::vec2 max = glm::min(a.Max, b.Max);
    // The overlap must exceed the graze on both axes. Spans 0 to 100 and 96 to 200 share 4, so
    // with a graze of 6 they do not cover, however much they share on the other axis. Rectangles
    // that lie apart give a negative overlap and fail as well.
    return max.x - min.x > graze && max.y - min.y > graze;
}

// The bubble and what hangs from it (the tap hint, the glove).
ScreenRect BubbleFootprint(const engine::ui::RectTransform& bubble) {
    // Grows into one box around all the enabled graphics, gaps between them included; a hint that
    // is switched off does not enlarge it.
    ScreenRect all;
    std::vector<engine::ui::Graphic*> graphics;
    bubble.GetNode().GetAllInChildren(graphics);
    for (const engine::ui::Graphic* graphic : graphics)
        if (graphic->IsActiveAndEnabled())
            if (const auto* rect = graphic->GetNode().Get<engine::ui::RectTransform>())
                all = all.Union(marlow::tutlayout::UiRect(*rect));
    return all;
}

// Collects the problems of one step. It holds the step by reference, so it must not outlive it,
// and LessonProblems fills it by field name, which needs the fields to keep this order.
struct Checker {
    const Node& step;
    std::string lesson;
    float scale = 1;
    std::vector<std::string> problems;

    void Add(std::string problem) { problems.push_back(fmt::format("{}: {}", lesson, problem)); }

    void Holes(const marlow::TutControllerBase& controller) {
        const Node* focus = controller.FocusTarget();
        std::vector<marlow::UI_TutClick*> clicks;
        const_cast<Node&>(step).GetAllInChildren(clicks);
        for (const marlow::UI_TutClick* click : clicks) {
            const engine::ui::RectTransform* mask = click->MaskArea.Get();
            // A hole is judged only when it is visible, takes clicks and has a focus on a canvas;
            // a focus outside the UI has no click handler to compare with.
            if (!click->IsActiveAndEnabled() || !click->buttonClick || !mask || !mask->GetNode().ActiveInHierarchy() ||
                !focus || !engine::ui::Canvas::Of(*focus))
                continue;
            const ScreenRect hole = marlow::tutlayout::UiRect(*mask);
            // An empty rectangle has no centre worth casting a ray at, so it is reported by itself
            // and the tap test is skipped.
            if (hole.Empty()) {
                Add(fmt::format("its hole over {} is off the screen", focus->Path()));
                continue;
            }
            // Only the centre is tried: a hole from 100,200 to 300,260 is tapped at 200,230. The
            // handler found there may be the focus itself, its parent or its child.
            const Node* reached = Reached<engine::input::PointerClickHandler>(hole.Center());
            if (!reached || !Related(*reached, *focus))
                Add(fmt::format("a tap in its hole at {} reaches {} instead of {}", Where(hole.Center(), scale),
                                reached ? reached->Path() : "nothing", focus->Path()));
        }
    }

    void SelectRoomHand(marlow::TutControllerBase& controller) {
        // Only this controller has a hand for choosing a room; for the others the cast gives null
        // and the check ends below.
        auto* enterGame = dynamic_cast<marlow::TutController_EnterGame*>(&controller);
        const marlow::RoomMap* room = enterGame ? enterGame->SelectRoomHandTarget() : nullptr;
        const engine::ui::RectTransform* hand = enterGame ? enterGame->selectRoomHand.Get() : nullptr;
        if (!room || !hand || !hand->GetNode().ActiveInHierarchy()) return;
        // The hand's position is used directly as a screen point, keeping x and y.
        const glm::vec2 finger{hand->GetNode().WorldPosition()};
        if (marlow::tutlayout::TapReachesRoom(finger, *room)) return;
        bool world = false;
        // The verdict has already fallen in TapReachesRoom; this ray only finds a name for the
        // message. A hit in the world is not named, since it is not the room that was meant.
        const Node* front = FrontOfGame(finger, world);
        Add(fmt::format("its hand over Map/Room{} points at {}, where a tap reaches {}", room->LayoutRoomId,
                        Where(finger, scale), front && !world ? front->Path() : "another room or nothing"));
    }

    void DragHands() {
        marlow::TutManager* manager = marlow::TutManager::Instance();
        std::vector<marlow::UI_TutHand*> hands;
        const_cast<Node&>(step).GetAllInChildren(hands);
        for (const marlow::UI_TutHand* hand : hands) {
            // A hand whose loop is not running shows no drag, so there is nothing to judge.
            if (!manager || !hand->IsActiveAndEnabled() || !hand->LoopActive()) continue;
            Node* from = manager->TryGetTutorialAnchor(hand->ArchorID);
            // The end is optional: without an end anchor only the start of the drag is checked.
            Node* to = hand->EndArchorID.empty() ? nullptr : manager->TryGetTutorialAnchor(hand->EndArchorID);
            const auto* fromRect = from ? from->Get<engine::ui::RectTransform>() : nullptr;
            if (!fromRect) continue;
            const glm::vec2 start = marlow::tutlayout::UiRect(*fromRect).Center();
            // The start must land on something that takes a drag, so this looks for a drag
            // handler; one that only answers clicks is passed over.
            const Node* grabbed = Reached<engine::input::BeginDragHandler>(start);
            if (!grabbed || !Related(*grabbed, *from))
                Add(fmt::format("its hand starts at {}, where a drag takes {} instead of {}", Where(start, scale),
                                grabbed ? grabbed->Path() : "nothing", from->Path()));
            const auto* toRect = to ? to->Get<engine::ui::RectTransform>() : nullptr;
            if (!toRect) continue;
            const glm::vec2 end = marlow::tutlayout::UiRect(*toRect).Center();
            bool world = false;
            const Node* front = FrontOfGame(end, world);
            // The end is judged more loosely than the start: no handler is needed, and a front
            // node on the same HUD screen as the target will do, even if unrelated to it. Nothing
            // there, or an object of the world, is a problem.
            if (!front || world || (!Related(*front, *to) && ScreenOf(*front) != ScreenOf(*to)))
                Add(fmt::format("its hand ends at {}, where {} lies over {}", Where(end, scale),
                                front && !world ? front->Path() : "nothing of the screen", to->Path()));
        }
    }

    void Covering(const ScreenRect& piece, const char* what, bool overTheBuilding) {
        std::vector<const engine::ui::Label*> labels;
        // The two lists run in parallel, texts[i] being the box of labels[i], which the message
        // below relies on.
        const std::vector<ScreenRect> texts = marlow::tutlayout::ShownTexts(step, &labels);
        // The graze is set in canvas units and the boxes are in pixels: at a scale of 1.5, 6 units
        // become 9 pixels.
        const float graze = GrazeUnits * scale;
        for (size_t i = 0; i < texts.size(); ++i)
            if (Covers(piece, texts[i], graze))
                Add(fmt::format("its {} covers the text \"{}\" ({})", what,
                                engine::text::StripRichText(labels[i]->Text()), labels[i]->GetNode().Path()));
        // A pointer is meant to lie on its target, so its check ends here, after the texts. The
        // piece is told by its word, so "bubble" must match what Bubbles passes.
        if (!overTheBuilding && std::string_view(what) != "bubble") return;
        for (const ScreenRect& target : marlow::tutlayout::StepTargets(step, overTheBuilding))
            if (Covers(piece, target, graze))
                Add(fmt::format("its {} at {} covers what the step points at ({} to {})", what,
                                Where(piece.Center(), scale), Where(target.Min, scale), Where(target.Max, scale)));
    }

    void Bubbles() {
        std::vector<marlow::UI_TutDialouge*> dialogues;
        const_cast<Node&>(step).GetAllInChildren(dialogues);
        for (const marlow::UI_TutDialouge* dialogue : dialogues) {
            const engine::ui::RectTransform* bubble = dialogue->TextTransform.Get();
            // A bubble still growing is left for a later call: at a scale of 0.6 its box is not
            // yet the one the player will read, and from 0.99 on it is judged.
            if (!dialogue->IsActiveAndEnabled() || !bubble || !bubble->GetNode().ActiveInHierarchy() ||
                bubble->GetNode().LocalScale().x < SettledScale)
                continue;
            Covering(BubbleFootprint(*bubble), "bubble", dialogue->keepClearOfMap);
        }
    }

    void Pointers() {
        std::vector<marlow::UI_TutClick*> clicks;
        const_cast<Node&>(step).GetAllInChildren(clicks);
        for (const marlow::UI_TutClick* click : clicks) {
            const Node* pointer = click->pointer.Get();
            // The art is found by its node name, so renaming "Finger" would silently end this
            // check; a hidden pointer is skipped the same way.
            const Node* art = pointer && pointer->ActiveInHierarchy() ? pointer->FindDeep("Finger") : nullptr;
            const auto* rect = art ? art->Get<engine::ui::RectTransform>() : nullptr;
            if (!rect) continue;
            Covering(marlow::tutlayout::UiRect(*rect), "pointer", false);
        }
    }
};

} // namespace

std::vector<std::string> LessonProblems(engine::World& /*world*/) {
    marlow::TutManager* manager = marlow::TutManager::Instance();
    marlow::TutControllerBase* controller = manager ? manager->CurrentTutController() : nullptr;
    const Node* step = controller ? controller->CurrentStepObject() : nullptr;
    // No lesson under way gives an empty list, just as a step without problems does.
    if (!step || !step->ActiveInHierarchy()) return {};
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(*step);
    Checker check{.step = *step,
                  .lesson =
                      fmt::format("the lesson {}, step {}", engine::EnumName(controller->TutorialId), step->Name()),
                  .scale = canvas ? canvas->ScaleFactor() : 1};
    check.Holes(*controller);
    check.SelectRoomHand(*controller);
    check.DragHands();
    check.Bubbles();
    check.Pointers();
    // The list is a member of a local, which a plain return would copy, so it is moved out
    // explicitly.
    return std::move(check.problems);
}

} // namespace playtest
