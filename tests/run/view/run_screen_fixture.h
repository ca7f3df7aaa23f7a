// A run with the screens it shows, on top of the run controller's scene: the texts in the player's language, the
// shared popups, the home screens a run goes back to, the battle HUD, the bag and its pick popup, and the two HUD
// managers, on a screen whose UI takes the pointer. A test registers the views of its own rooms and popups on top.
#pragma once

#include <glm/glm.hpp>

#include "../run_fixture.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "campaign/home/view/home_views.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "foundation/localization/localization_manager.h"
#include "run/view/hud_battle.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/shared_popups.h"

namespace marlow::testing {

class RunScreenFixture : public RunFixture {
protected:
    static constexpr glm::vec2 DesignScreen{1080, 1920};

    // The screen in pixels: the design size, or the run's main camera's 540 x 960 where a test compares the two.
    explicit RunScreenFixture(glm::vec2 screen = DesignScreen) {
        engine::ui::Screen::SetSize(screen);
        events.Attach(world);
        ui.Attach(world, &events);
        LocalizationManager::Instance().Load();
        RegisterSharedPopups();
        RegisterHomeViews();
        RegisterHudBattleViews();
        RegisterBattleBagViews();
        RegisterBattleBagPickViews();
        AddHudManagers(world.ActiveScene());
    }

    // Frames of 1/60 s for about that many seconds.
    void Run(double seconds) { Frames(int(seconds * 60 + 0.5)); }

    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
};

} // namespace marlow::testing
