// The catalogue of tutorial templates: for each tutorial, its step objects as authored (dim, click mask, dialogue
// bubble, drag hand) and, optionally, the registered template that builds it. Loaded from
// "Configs/TutorialControllersConfig"; a tutorial without an entry cannot open.
//
// A step is built from its record: a full-screen dim (a hole over the click mask's target when there is one), the
// click mask that lets taps through only in its hole, the dialogue bubble and the drag hand, in that drawing order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "foundation/core/serializable_vector.h"
#include "tutorial/tutorial_id.h"

namespace engine {
class Node;
}

namespace marlow {

// Where a bubble or a hand stands when it is not tied to an anchor: a point of the screen and an offset from it.
enum class TutScreenPlace : int32_t { Centre = 0, Top = 1, Bottom = 2 };
ENUM_NAMES(TutScreenPlace, Centre, Top, Bottom)

// The click mask: a hole over an anchor, the pointing finger and the tappable highlight in the hole.
struct TutClickRecord {
    // The anchor the hole points at; empty: set by the lesson's code at run time.
    std::string ArchorID;
    // The hole, in design units.
    float Width = 260;
    float Height = 260;
    SerializableVector3 Offset{};
    // The "target_high_light" button in the hole: a tap there reaches the control below and the view's tap.
    bool Highlight = true;
    // The finger that points at the hole.
    bool Pointer = true;
    RECORD(ArchorID, Width, Height, Offset, Highlight, Pointer)
};

// The speech bubble.
struct TutDialogueRecord {
    // A localisation key.
    std::string Text;
    TutScreenPlace Place = TutScreenPlace::Centre;
    SerializableVector3 Offset{};
    float Width = 860;
    float Height = 300;
    // A tap anywhere on the screen advances the step (the view's tap target covers the screen).
    bool TapToContinue = true;
    // The decorative hand beside the bubble.
    bool Hand = false;
    // Over the building: the bubble also stands clear of the squad's room, the glowing rooms and the boss room.
    bool KeepClearOfMap = false;
    RECORD(Text, Place, Offset, Width, Height, TapToContinue, Hand, KeepClearOfMap)
};

// The looping drag hand; every member mirrors a setting of the hand view.
struct TutHandRecord {
    std::string ArchorID;
    std::string EndArchorID;
    SerializableVector3 Direction = glm::vec3(0, 1, 0);
    float hightAnim = 300;
    float moveDuration = 1;
    bool usePauseAtStart = false;
    float pauseAtStartDuration = 0.5f;
    float pauseAtEndDuration = 0.5f;
    // The hand carries a picture of the item being taught.
    bool ItemPreview = false;
    // Grow the preview while waiting at the start and shrink it at the end.
    bool AnimateItemPreview = false;
    RECORD(ArchorID, EndArchorID, Direction, hightAnim, moveDuration, usePauseAtStart, pauseAtStartDuration,
           pauseAtEndDuration, ItemPreview, AnimateItemPreview)
};

struct TutStepRecord {
    // The step object's name; "Step" + its index when empty.
    std::string Name;
    // A full-screen dim that swallows every tap outside the click mask's hole. Off: the game stays tappable and
    // visible (drag lessons).
    bool Dim = true;
    std::optional<TutClickRecord> Click;
    std::optional<TutDialogueRecord> Dialogue;
    std::optional<TutHandRecord> Hand;
    RECORD(Name, Dim, Click, Dialogue, Hand)
};

struct TutorialTemplateRecord {
    // A registered template that builds this tutorial (a lesson with parts of its own); empty: the standard builder
    // for its tutorial id.
    std::string Template;
    std::vector<TutStepRecord> Steps;
    RECORD(Template, Steps)
};

struct TutorialControllersConfigSO {
    static constexpr std::string_view ResourcePath = "Configs/TutorialControllersConfig";

    std::optional<tsl::ordered_map<TutorialId, TutorialTemplateRecord>> controllers;
    RECORD(controllers)

    // Builds a tutorial's controller under the root node it is given.
    using ControllerTemplate = std::function<void(engine::Node& root)>;
    // False, and no template, when the catalogue has no entry for the id (or names a template that is not registered).
    bool TryGetController(TutorialId id, ControllerTemplate& controller) const;
    // The entry, or null.
    const TutorialTemplateRecord* Find(TutorialId id) const;
};

} // namespace marlow
