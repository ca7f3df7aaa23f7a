// The lessons' templates: each tutorial's controller node is built from its catalogue record (the steps and their
// overlay views), on the controller class of its lesson. A lesson with parts of its own builds its controller and
// then calls BuildTutorialSteps.
#pragma once

#include <functional>

#include "tutorial/tutorial_controllers_config.h"

#include "engine/core/object.h"

namespace engine {
class Node;
class Scene;
} // namespace engine
namespace engine::ui {
class Image;
}

namespace marlow {

class TutControllerBase;
class UI_TutClick;
class UI_TutDialouge;
class UI_TutHand;

// The canvas order of the tutorial overlay: above the screens and the popups.
constexpr int TutorialCanvasOrder = 30;

// Builds a whole controller for a tutorial under `root`: its lesson's controller class, then the steps.
using TutorialTemplateBuilder = std::function<void(engine::Node& root, const TutorialTemplateRecord& record)>;
// The builder of a tutorial's lesson; the plain controller with the record's steps for lessons without a class.
TutorialTemplateBuilder TutorialTemplateBuilderFor(TutorialId id);

// Sets the controller's id and builds its steps as children of `root`, in order.
void BuildTutorialSteps(engine::Node& root, TutControllerBase& controller, TutorialId id,
                        const TutorialTemplateRecord& record);
// The pieces of one step, for lessons that add views of their own.
UI_TutClick& BuildClickMask(engine::Node& step, const TutClickRecord& record);
UI_TutDialouge& BuildDialogue(engine::Node& step, const TutDialogueRecord& record);
UI_TutHand& BuildDragHand(engine::Node& step, const TutHandRecord& record);
// The picture that the first drag hand under `root` carries (inactive steps included), or null.
engine::Ref<engine::ui::Image> FirstHandItemPreview(engine::Node& root);

// The tutorial canvas ("TutContainer") and the manager of a scene; the main scene has them.
engine::Node& AddTutorialObjects(engine::Scene& scene);

} // namespace marlow
