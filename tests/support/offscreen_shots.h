// A fixture that draws the game's screens offscreen and writes pictures of them (to $MARLOW_SHOT_DIR when set, else
// the test's temporary folder), for a look beside the game's style sheet. It opens a fixed-size window, loads the
// pictures and texts, attaches the renderer, input and UI to its world, and puts a bright stand-in screen behind
// whatever the test opens, so that a popup's dim shows.
//
//     class MyShots : public testsupport::OffscreenShots {
//         void RegisterViews() override { RegisterSharedPopups(); }
//     };
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace testsupport {

class OffscreenShots : public testing::Test {
protected:
    static constexpr glm::ivec2 ShotSize{540, 960};
    // A point on the yellow button of the stand-in screen, in pixels of the picture (rows from the top).
    static constexpr glm::ivec2 BehindButton{200, 740};

    void SetUp() override {
        std::string error;
        window = platform::Window::Open({.FixedSize = ShotSize}, error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->EnsureContext(error)) << error;
        engine::ui::Screen::SetSize(window->DrawableSize());
        // Cameras measure screen points in the window's pixels before the first picture is drawn, too.
        engine::Camera::SetDefaultPixelSize(window->DrawableSize());
        auto& pictures = engine::render::PictureStore::Main();
        pictures.Clear();
        pictures.SetScale(float(ShotSize.y) / marlow::kit::DesignSize.y);
        pictures.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        marlow::LocalizationManager::Instance().Load();
        marlow::kit::SetTextLookup([](std::string_view key) { return marlow::Loc::Get(key); });
        renderer = std::make_unique<engine::render::SceneRenderer>(*window);
        renderer->Attach(world);
        events.Attach(world);
        ui.Attach(world, &events);
        RegisterViews();
        BuildStandInScreen();
        marlow::AddHudManagers(world.ActiveScene());
        Frames(5);
    }
    void TearDown() override {
        marlow::kit::SetTextLookup(nullptr);
        engine::render::PictureStore::Main().Clear();
        engine::render::PictureStore::Main().SetScale(1);
        engine::ui::Screen::SetSize({1080, 1920});
        marlow::SpriteStoreConfig::Unload();
    }

    // The templates of the screens and popups the test opens; called before the screen managers wake.
    virtual void RegisterViews() {}

    // Something bright behind the popups, to see the dim: a row of resource pills and a big yellow button.
    void BuildStandInScreen() {
        namespace kit = marlow::kit;
        engine::Node& camera = world.ActiveScene().CreateNode("Main Camera");
        camera.SetTag("MainCamera");
        auto& eye = camera.Add<engine::Camera>();
        eye.SetClearFlags(engine::CameraClear::Color);
        eye.SetBackgroundColor(kit::Backdrop);
        engine::Node& screen = world.ActiveScene().CreateNode("Home");
        screen.Add<engine::ui::Canvas>();
        screen.Add<engine::ui::CanvasScaler>().MatchWidthOrHeight = 0.5f;
        engine::Node& row = kit::Row(screen, {.at = kit::Top(40), .gap = 30});
        kit::Pill(row, {.icon = "energy", .text = "40/45"});
        kit::Pill(row, {.icon = "coin", .text = "12.4K"});
        kit::Pill(row, {.icon = "gem", .text = "320"});
        kit::Button(screen, "", kit::Yellow, {.at = kit::Bottom(360), .size = {440, 170}, .icon = "star"});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(1.0 / 60, false);
    }

    // Writes the picture and gives its pixels.
    std::vector<uint8_t> Shot(const std::string& name) {
        std::vector<uint8_t> pixels;
        glm::ivec2 size{};
        EXPECT_TRUE(renderer->Capture(pixels, size));
        const char* dir = std::getenv("MARLOW_SHOT_DIR");
        const std::string path = (dir ? std::string(dir) + "/" : testing::TempDir()) + name + ".png";
        std::string error;
        EXPECT_TRUE(engine::render::SavePng(path, size, pixels, error)) << error;
        return pixels;
    }
    static glm::u8vec4 PixelAt(const std::vector<uint8_t>& pixels, glm::ivec2 at) {
        const size_t i = (size_t(at.y) * ShotSize.x + size_t(at.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    engine::World world;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<engine::render::SceneRenderer> renderer;
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
};

} // namespace testsupport
