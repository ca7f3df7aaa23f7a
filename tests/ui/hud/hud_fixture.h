// A world with input, the UI, the two HUD managers and the shared popups, driven frame by frame on a clock the test
// controls. Pointer positions are design units (the screen is 1080 x 1920 pixels, one pixel a unit).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/shared_popups.h"
#include "ui/sprites/sprite_store_config.h"

namespace hudtest {

class HudFixture : public testing::Test {
protected:
    HudFixture() {
        engine::ui::Screen::SetSize({1080, 1920});
        engine::ui::Screen::SetSafeArea(std::nullopt);
        events.Attach(world);
        ui.Attach(world, &events);
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        marlow::LocalizationManager::Instance().Load();
        marlow::RegisterSharedPopups();
        marlow::AddHudManagers(world.ActiveScene());
        Frame();
    }
    ~HudFixture() override {
        world.GetClock().SetTimeScale(1);
        marlow::SpriteStoreConfig::Unload();
    }

    void Frame(double seconds = 1.0 / 60) { world.Frame(seconds, false); }
    // Frames of 1/60 s for about that many seconds.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            Frame();
    }
    void Tap(glm::vec2 at) {
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        Frame();
    }
    // The screen point at the centre of a node's rectangle.
    static glm::vec2 CentreOf(const engine::Node& node) {
        auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    marlow::PopupManagerHUD& Popups() { return *marlow::PopupManagerHUD::Instance(); }
    marlow::ScreenManagerHUD& Screens() { return *marlow::ScreenManagerHUD::Instance(); }

    engine::World world;
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
};

} // namespace hudtest
