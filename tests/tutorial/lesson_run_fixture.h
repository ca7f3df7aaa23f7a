// A run on the real building with the tutorial overlay above it: the run's screens and the tutorial manager with the
// shipped lesson catalogue, every lesson switched on.
#pragma once

#include <memory>
#include <string>

#include "../run/view/run_screen_fixture.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "run/view/hud_battle.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/enter_game_tutorial_map_service.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_controllers_config.h"
#include "tutorial/tutorial_flags_config.h"
#include "tutorial/view/tutorial_templates.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow::testing {

class LessonRunFixture : public RunScreenFixture {
protected:
    LessonRunFixture() {
        engine::ui::Screen::SetSafeArea(std::nullopt);
        auto flags = std::make_shared<TutorialFlagsConfig>();
        for (int id = 1; id <= 15; ++id)
            (*flags->Enabled)[std::string(engine::EnumName(TutorialId(id)))] = true;
        ConfigManager::SetTutorialFlagsConfig(flags);
        // The runs here are started by the test, not by the game manager's first play.
        data->TutorialFirstPlayCompleted = true;
        AddTutorialObjects(world.ActiveScene());
        Frames(1);
    }
    ~LessonRunFixture() override {
        EnterGameTutorialMapService::Cleanup();
        ConfigManager::SetTutorialFlagsConfig(nullptr);
        world.GetClock().SetTimeScale(1);
        SpriteStoreConfig::Unload();
    }

    TutManager& Manager() { return *TutManager::Instance(); }
    // A run of the first chapter with the squad on the map; the home screens go away first, as when the player
    // starts one.
    void StartRun() {
        run->HideMainMenuScreenHUDs();
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        Frames(2);
        ASSERT_TRUE(run->IsPlaying());
        ASSERT_NE(run->MainPlayer(), nullptr);
    }
    void Tap(glm::vec2 at) {
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        Frames(1);
    }
    // The live controller as a T, or null.
    template <class T>
    T* Live() {
        return dynamic_cast<T*>(Manager().CurrentTutController());
    }
    static bool Shown(const TutControllerBase& controller, int index) {
        return controller.steps.at(size_t(index))->ActiveInHierarchy();
    }
};

} // namespace marlow::testing
