// The developer's test panel: the real game's main scene with a column of buttons, each of which makes the game do
// one thing a developer wants to try by hand (earn coins, open a popup, move the calendar) before the screens that
// lead there exist. Opened with --dev-scene; never shown to players.
//
// A button is one row of the table in dev_scene.cpp:
//
//     {"dev_toast", kit::Blue, ShowToast},
#pragma once

#include <span>
#include <string_view>

#include "ui/kit/style.h"

namespace engine {
class World;
}

namespace marlow::dev {

struct DevEntry {
    std::string_view key; // the button's text key
    kit::Style style;
    void (*run)();
};

// The buttons, top to bottom.
std::span<const DevEntry> DevEntries();

// Puts the panel into the world: it waits for the main scene's game manager and then shows itself over the
// screens, under the popups.
void OpenDevScene(engine::World& world);

} // namespace marlow::dev
