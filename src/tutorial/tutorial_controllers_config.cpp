/*
 * Turns a catalogue entry into a callable that builds the tutorial under a given root, either by
 * instantiating a named template or by passing the entry's steps to the builder for its id.
 */
#include "tutorial/tutorial_controllers_config.h"

#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/view/tutorial_templates.h"

namespace marlow {

const TutorialTemplateRecord* TutorialControllersConfigSO::Find(TutorialId id) const {
    if (!controllers) return nullptr;
    auto found = controllers->find(id);
    return found == controllers->end() ? nullptr : &found->second;
}

bool TutorialControllersConfigSO::TryGetController(TutorialId id, ControllerTemplate& controller) const {
    controller = nullptr;
    const TutorialTemplateRecord* record = Find(id);
    if (!record) return false;
    if (!record->Template.empty()) {
        // Tested before the lambda is made, so an unregistered name fails here with controller
        // still null.
        if (!engine::World::HasTemplate(record->Template)) return false;
        controller = [path = record->Template](engine::Node& root) {
            engine::ui::RectTransform::Of(root).Stretch();
            if (engine::Node* built = engine::World::Require().Instantiate(path, &root))
                engine::ui::RectTransform::Of(*built).Stretch();
        };
        return true;
    }
    // Captures a copy of the record, so the callable does not depend on this config staying alive.
    controller = [steps = *record, build = TutorialTemplateBuilderFor(id)](engine::Node& root) { build(root, steps); };
    return true;
}

} // namespace marlow
