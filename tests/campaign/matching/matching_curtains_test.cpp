// The opponent search's two curtains cover the whole window between them, at a phone, a tall phone and a wide
// window: no gap where they meet and no sky beside them.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../ui/hud/hud_fixture.h"
#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace marlow;
using engine::ui::RectTransform;

struct ScreenRect {
    glm::vec2 min, max;
};

ScreenRect OnScreen(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return {glm::min(glm::vec2(corners[0]), glm::vec2(corners[2])),
            glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]))};
}

class MatchingCurtains : public hudtest::HudFixture {
protected:
    void TearDown() override {
        MatchingPlayerModule::SetConfig(nullptr);
        MatchingPlayerModule::ResetState();
        engine::ui::Screen::SetSize({1080, 1920});
    }
};

TEST_F(MatchingCurtains, TheTwoCurtainsCoverTheWholeWindowAtEveryShape) {
    RegisterMatchingViews();
    auto config = std::make_shared<MatchingPlayerConfig>(MatchingPlayerModule::Config());
    config->searchDelayMin = config->searchDelayMax = 30;
    MatchingPlayerModule::SetConfig(config);
    MatchingPlayerModule::RequestBattleForZone("Chapter_Apartment");
    auto* popup = Popups().GetHUD<PopupMatchingPlayer>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->redTop && popup->blueBottom);
    Run(1.5); // the curtains have closed
    for (glm::ivec2 screen : {glm::ivec2{540, 960}, glm::ivec2{540, 1170}, glm::ivec2{1280, 720}}) {
        SCOPED_TRACE(screen.x * 10000 + screen.y);
        engine::ui::Screen::SetSize(screen);
        Run(0.1);
        const ScreenRect red = OnScreen(*popup->redTop), blue = OnScreen(*popup->blueBottom);
        for (const ScreenRect& curtain : {red, blue}) {
            EXPECT_LE(curtain.min.x, 0.5f);
            EXPECT_GE(curtain.max.x, screen.x - 0.5f);
        }
        // One reaches each edge of the window, and they overlap where they meet.
        EXPECT_LE(std::min(red.min.y, blue.min.y), 0.5f);
        EXPECT_GE(std::max(red.max.y, blue.max.y), screen.y - 0.5f);
        EXPECT_LT(std::max(red.min.y, blue.min.y), std::min(red.max.y, blue.max.y));
    }
}

} // namespace
