// The boss-win choice: its panel slides up to its place (or stands there at once without a slide), and a choice
// closes it and runs only the chosen action, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../ui/hud/hud_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "run/view/popup_boss_win_choice.h"

namespace {

using namespace marlow;

class BossWinChoice : public hudtest::HudFixture {
protected:
    BossWinChoice() { RegisterBossWinChoiceViews(); }

    PopupBossWinChoice* Open(HudArgs args, float slideSeconds) {
        // The template's own values first, then the slide this test wants, before the popup is shown.
        auto* popup =
            dynamic_cast<PopupBossWinChoice*>(Popups().ShowHUD(PopupBossWinChoice::HudName, false, true, {}, args));
        if (!popup) return nullptr;
        popup->Hide(true);
        Frame();
        popup->contentSlideDuration = slideSeconds;
        Popups().ShowHUD(PopupBossWinChoice::HudName, false, false, {}, args);
        return popup;
    }
    static glm::vec2 PanelAt(PopupBossWinChoice& popup) { return popup.Content->AnchoredPosition(); }

    std::vector<std::string> calls;
    HudCallback EndRun() {
        return [this] { calls.push_back("end"); };
    }
    HudCallback KeepLooting() {
        return [this] { calls.push_back("keep"); };
    }
};

TEST_F(BossWinChoice, ThePanelSlidesUpToItsPlaceAndWithoutASlideStandsThereAtOnce) {
    for (float slide : {0.35f, 0.0f}) {
        PopupBossWinChoice* popup = Open({EndRun(), KeepLooting()}, slide);
        ASSERT_NE(popup, nullptr);
        const glm::vec2 place = PanelAt(*popup) + glm::vec2(0, popup->contentSlideFromOffsetY);
        Run(1.0);
        EXPECT_NEAR(PanelAt(*popup).y, place.y, 0.5f) << "slide " << slide;
        popup->OnClickContinueLoot();
        Frame();
    }
}

TEST_F(BossWinChoice, EachChoiceClosesThePopupAndRunsOnlyItsOwnAction) {
    PopupBossWinChoice* popup = Open({EndRun(), KeepLooting()}, 0);
    ASSERT_NE(popup, nullptr);
    Run(0.5);
    popup->OnClickEndRun();
    Frame();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(calls, std::vector<std::string>{"end"});

    // Opened with only the end-run action: the backdrop, the back key and keep looting close it and call nothing.
    calls.clear();
    for (int way = 0; way < 3; ++way) {
        popup = Open({EndRun()}, 0);
        ASSERT_NE(popup, nullptr);
        Run(0.5);
        if (way == 0) popup->backdropButton->OnClick.Invoke();
        if (way == 1) popup->OnButtonBack();
        if (way == 2) popup->OnClickContinueLoot();
        Frame();
        EXPECT_FALSE(popup->IsShowing()) << way;
    }
    EXPECT_TRUE(calls.empty());
}

} // namespace
