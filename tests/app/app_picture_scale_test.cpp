// The game's pictures at the window's shape: drawn at the pixels that the screens show them at, on a phone, a phone
// taller than the design and a wide window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/app.h"
#include "campaign/home/hud_main_game.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/startup/startup_scenes.h"
#include "support/drawn_sizes.h"
#include "support/first_run.h"
#include "ui/hud/base_manager_hud.h"

namespace {

// The home screen once it shows, its pictures made and its tweens over; none after the frames a start may take.
marlow::HUDMainGame* HomeShown(marlow::App& app) {
    for (int frame = 0; frame < 1500; ++frame) {
        app.Frame(1.0 / 60, false);
        if (app.World().ActiveScene().Name() != marlow::MainSceneName) continue;
        auto* screens = marlow::ScreenManagerHUD::Instance();
        auto* home = screens ? screens->GetHUD<marlow::HUDMainGame>() : nullptr;
        if (!home || !home->IsShowing()) continue;
        for (int settle = 0; settle < 60; ++settle)
            app.Frame(1.0 / 60, false);
        engine::render::PictureStore::Main().Finish();
        return home;
    }
    return nullptr;
}

// A phone taller than the design shows a unit at its width's share of 1080 pixels, a wide window at its height's
// share of 1920: the store draws the home screen's pictures at that, as its labels are drawn. The sky, stretched
// over a tall phone from top to bottom, is drawn as tall as it is shown; across a wide window only its level bands
// are stretched, along themselves.
TEST(AppPictures, TheHomeScreensPicturesAreDrawnAtThePixelsTheyAreShownAtOnEveryWindowShape) {
    struct Case {
        glm::ivec2 Window;
        float PixelsPerUnit;
        std::vector<std::string> StretchedAcross;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, {}},
        {{540, 1170}, 0.5f, {}},
        {{1280, 720}, 0.375f, {"ui/home/home_sky.svg drawn 405x720, shown 1280x720"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window.x * 10000 + c.Window.y);
        testsupport::SaveFirstRunWon();
        marlow::App app({.SurfaceSize = c.Window});
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        marlow::HUDMainGame* home = HomeShown(app);
        ASSERT_NE(home, nullptr) << "the home screen never showed";
        const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(home->GetNode());
        ASSERT_NE(canvas, nullptr);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.PixelsPerUnit);
        EXPECT_FLOAT_EQ(engine::render::PictureStore::Main().Scale(), c.PixelsPerUnit);
        EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(home->GetNode()),
                    ::testing::ElementsAreArray(c.StretchedAcross));
        app.Stop(false);
    }
}

// On a phone taller than the design the home screen's sky and city are drawn at launch at the height they show at,
// and at no other: no copy of the design's height is drawn beside them that no frame would show.
TEST(AppPictures, ATallPhoneDrawsTheHomeSkyAndCityOnlyAtTheHeightTheyShowAt) {
    // A launch starts with no picture made, whatever games this process ran before.
    engine::render::PictureStore& store = engine::render::PictureStore::Main();
    store.Clear();
    std::vector<std::string> drawn;
    store.Reading = [&drawn](const std::string& path, int width, int height, engine::render::PictureStore::ReadFor) {
        if (path.starts_with("ui/home/home_sky.svg") || path.starts_with("ui/home/home_city.svg"))
            drawn.push_back(fmt::format("{} {}x{}", path, width, height));
    };
    testsupport::SaveFirstRunWon();
    marlow::App app({.SurfaceSize = glm::ivec2{540, 1170}});
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    marlow::HUDMainGame* home = HomeShown(app);
    store.Reading = nullptr;
    ASSERT_NE(home, nullptr) << "the home screen never showed";
    // The city stands over the sky's top 1157 units of 1920, stretched with it: 705 of its 1170 pixels.
    EXPECT_THAT(drawn, ::testing::UnorderedElementsAre("ui/home/home_sky.svg#stretched 540x1170",
                                                       "ui/home/home_city.svg#stretched 540x705"));
    app.Stop(false);
}

// The street that the sky's picture holds stays where the sky was drawn on every window shape: a picture drawn
// taller than its design is stretched to it, not fitted inside with bands of nothing above and below.
TEST(AppPictures, TheHomeStreetStaysAcrossTheSkyWhereItWasDrawnOnEveryWindowShape) {
    // The street's pale band, in the 1920 units of the sky from its top, at its middle.
    constexpr float StreetMiddle = 1177.0f / 1920.0f;
    constexpr glm::ivec3 Street{0xaa, 0xb2, 0xc8};
    for (const glm::ivec2 window : {glm::ivec2{540, 960}, glm::ivec2{540, 1170}, glm::ivec2{1280, 720}}) {
        SCOPED_TRACE(window.x * 10000 + window.y);
        testsupport::SaveFirstRunWon();
        marlow::App app({.SurfaceSize = window});
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        marlow::HUDMainGame* home = HomeShown(app);
        ASSERT_NE(home, nullptr) << "the home screen never showed";
        engine::Node* sky = home->GetNode().FindDeep("Sky");
        ASSERT_NE(sky, nullptr);
        app.Frame(1.0 / 60, true);
        std::vector<uint8_t> pixels;
        glm::ivec2 size{};
        ASSERT_TRUE(app.Renderer().Capture(pixels, size));
        ASSERT_EQ(size, window);
        // Overlay canvases are in the screen's pixels, y up; the shot's rows run from the top.
        const auto corners = engine::ui::RectTransform::Of(*sky).WorldCorners();
        const float top = corners[1].y, bottom = corners[0].y;
        const int row = window.y - int(std::lround(top - (top - bottom) * StreetMiddle));
        // Near the left, clear of the band's inked end and of the tower and the figures that stand on the street.
        const size_t at = (size_t(row) * size_t(window.x) + size_t(window.x / 10)) * 4;
        const glm::ivec3 seen{pixels[at], pixels[at + 1], pixels[at + 2]};
        const glm::ivec3 off = glm::abs(seen - Street);
        EXPECT_LE(std::max({off.r, off.g, off.b}), 6)
            << "row " << row << " shows " << seen.r << "," << seen.g << "," << seen.b;
        app.Stop(false);
    }
}

} // namespace
