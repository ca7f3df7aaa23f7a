// A world with input, the UI, the HUD managers and the tutorial overlay, on a clock the test drives. Every lesson is
// switched on, and the manager's catalogue is the test's own: the records that AddLesson gives it.
#pragma once

#include <memory>

#include "../ui/hud/hud_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "foundation/config/config_manager.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/tutorial_controllers_config.h"
#include "tutorial/tutorial_flags_config.h"
#include "tutorial/view/tutorial_templates.h"

namespace tuttest {

using marlow::TutorialId;

class TutorialFixture : public hudtest::HudFixture {
protected:
    TutorialFixture() {
        auto flags = std::make_shared<marlow::TutorialFlagsConfig>();
        for (int id = 1; id <= 15; ++id)
            (*flags->Enabled)[std::string(engine::EnumName(TutorialId(id)))] = true;
        marlow::ConfigManager::SetTutorialFlagsConfig(flags);
        marlow::AddTutorialObjects(world.ActiveScene());
        catalogue->controllers.emplace();
        Manager().controllersConfig = catalogue;
        Frame();
    }
    ~TutorialFixture() override { marlow::ConfigManager::SetTutorialFlagsConfig(nullptr); }

    marlow::TutManager& Manager() { return *marlow::TutManager::Instance(); }
    void AddLesson(TutorialId id, marlow::TutorialTemplateRecord record) {
        (*catalogue->controllers)[id] = std::move(record);
    }
    marlow::TutControllerBase* Live() { return Manager().CurrentTutController(); }

    // A step with a dialogue that a tap anywhere moves on.
    static marlow::TutStepRecord TapStep(std::string text = "tap") {
        marlow::TutStepRecord step;
        step.Dialogue.emplace().Text = std::move(text);
        return step;
    }
    // A step with a click mask over an anchor.
    static marlow::TutStepRecord ClickStep(std::string anchor) {
        marlow::TutStepRecord step;
        step.Click.emplace().ArchorID = std::move(anchor);
        return step;
    }
    static marlow::TutorialTemplateRecord Lesson(std::vector<marlow::TutStepRecord> steps) {
        marlow::TutorialTemplateRecord record;
        record.Steps = std::move(steps);
        return record;
    }

    // A game button on a screen under the overlay, registered as an anchor.
    engine::ui::Button& GameButton(const std::string& anchorId, glm::vec2 at, int* presses) {
        engine::Node& screen = world.ActiveScene().CreateNode("GameScreen");
        screen.Add<engine::ui::Canvas>().SetSortOrder(5);
        screen.Add<engine::ui::CanvasScaler>();
        engine::Node& node = screen.AddChild("GameButton");
        engine::ui::RectTransform::Of(node).Place({0, 0}, at, {200, 120});
        node.Add<engine::ui::Image>();
        auto& button = node.Add<engine::ui::Button>();
        button.OnClick.Bind([presses] { ++*presses; });
        marlow::TutorialAnchor::Ensure(node, anchorId);
        Frame();
        return button;
    }

    std::shared_ptr<marlow::TutorialControllersConfigSO> catalogue =
        std::make_shared<marlow::TutorialControllersConfigSO>();
};

} // namespace tuttest
