// The game's own main scene as a returning player meets it: the profile on disk has won its first run, the start-up
// scenes are registered, pictures come from the resource store, and input and the UI are attached to a world whose
// clock the test drives.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../foundation/config/config_test_support.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/startup/startup_scenes.h"
#include "platform/resource_store.h"
#include "support/first_run.h"

namespace testsupport {

class MainSceneFixture : public testing::Test {
protected:
    MainSceneFixture() {
        SaveFirstRunWon();
        marlow::RegisterStartupScenes();
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        events.Attach(world);
        ui.Attach(world, &events);
    }

    // Opens the main scene, started as the game starts it (its start-up hooks connected) or only loaded, and takes
    // the player model behind it. Call it under ASSERT_NO_FATAL_FAILURE.
    void OpenMainScene(bool asTheGameStarts) {
        ASSERT_TRUE(asTheGameStarts ? world.StartFirstScene(marlow::MainSceneName)
                                    : world.LoadScene(marlow::MainSceneName));
        ASSERT_NE(marlow::GameManager::Instance(), nullptr);
        model = marlow::GameManager::Instance()->PlayerModel();
        ASSERT_NE(model, nullptr);
    }
    // Frames of 1/60 s for about that many seconds.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            world.Frame(1.0 / 60, false);
    }

    RemoteScope remoteScope;
    engine::World world;
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
    marlow::PlayerModel* model = nullptr;
};

} // namespace testsupport
