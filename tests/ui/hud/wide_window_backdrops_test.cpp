// On a wide window a screen's canvas is the portrait column in the middle: what a screen stretches over itself as
// its backdrop or shade must still reach the window's sides, or they show the window's clear colour (or an unshaded
// sky beside a shaded column).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/main_scene_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

class WideWindowBackdrops : public testsupport::MainSceneFixture {};

TEST_F(WideWindowBackdrops, WhatAScreenStretchesOverItselfReachesTheWindowsSides) {
    const glm::ivec2 window{1280, 720};
    engine::ui::Screen::SetSize(window);
    engine::ui::Screen::SetSafeArea(std::nullopt);
    ASSERT_NO_FATAL_FAILURE(OpenMainScene(true));
    Run(1.0);
    // The portrait column: 9:16 of the window's height, in its middle.
    const float columnWidth = window.y * 9.0f / 16.0f;
    const float columnLeft = (window.x - columnWidth) / 2;
    ScreenManagerHUD& screens = *ScreenManagerHUD::Instance();
    std::string shown = "HUDMainGame";
    for (const char* name : {"HUDMainGame", "HUDShop", "HUDTalents", "HUDEquipment", "HUD_LeaderBoard"}) {
        SCOPED_TRACE(name);
        if (shown != name) {
            screens.HideHUD(shown, true, {});
            ASSERT_NE(screens.ShowHUD(name, false, true, {}, {}), nullptr);
            shown = name;
        }
        Run(0.5);
        BaseHUD* screen = screens.GetHUD(name);
        ASSERT_NE(screen, nullptr);
        std::vector<engine::ui::Image*> images;
        screen->GetNode().GetAllInChildren(images, false);
        int backdrops = 0;
        for (engine::ui::Image* image : images) {
            if (image->Color.a <= 0.01f) continue;
            const auto corners = engine::ui::RectTransform::Of(image->GetNode()).WorldCorners();
            const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
            const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
            // Stretched over the whole column, top to bottom.
            if (low.x > columnLeft + 1 || high.x < columnLeft + columnWidth - 1 || low.y > 1 || high.y < window.y - 1)
                continue;
            ++backdrops;
            EXPECT_LE(low.x, 0.5f) << image->GetNode().Path();
            EXPECT_GE(high.x, window.x - 0.5f) << image->GetNode().Path();
        }
        EXPECT_GT(backdrops, 0) << "a screen with nothing behind it";
    }
    engine::ui::Screen::SetSize({1080, 1920});
}

} // namespace
} // namespace marlow
