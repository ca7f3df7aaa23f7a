// Every result's header (the emblem, the title and its line) stands on a dark band of its own, across the whole
// window, so that neither the run's top bar (its clock right under the emblem) nor the building behind the dim (the
// helicopter on its roof after a win) shows through beside it; at a phone, a tall phone and a wide window.
#include <gtest/gtest.h>

#include <utility>

#include "../../ui/hud/hud_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "run/view/popup_game_result.h"

namespace {

using namespace marlow;
using engine::ui::RectTransform;

struct ScreenRect {
    glm::vec2 min, max;
};

ScreenRect OnScreen(const engine::Node& node) {
    const auto corners = RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
    return {glm::min(glm::vec2(corners[0]), glm::vec2(corners[2])),
            glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]))};
}

class ResultHeader : public hudtest::HudFixture {};

TEST_F(ResultHeader, EveryResultsEmblemTitleAndLineStandOnADarkBandAcrossTheWindow) {
    RegisterGameResultViews();
    auto* popup = dynamic_cast<PopupGameResult*>(Popups().ShowHUD("PopupGameResult", false, true, {}, {}));
    ASSERT_NE(popup, nullptr);
    const std::pair<engine::Ref<engine::Node>*, engine::Ref<engine::ui::Label>*> results[] = {
        {&popup->stateBossDefeated, &popup->stateBossDefeatedSubtitleText},
        {&popup->stateSafeRetreat, &popup->stateSafeRetreatSubtitleText},
        {&popup->stateRunFailed, &popup->stateRunFailedSubtitleText},
        {&popup->stateGoldMode, &popup->stateGoldModeSubtitleText},
        {&popup->stateBPModeWin, &popup->stateBPModeWinSubtitleText},
        {&popup->stateBPModeLose, &popup->stateBPModeLoseSubtitleText}};
    for (auto [state, subtitle] : results) {
        ASSERT_TRUE(*state && *subtitle);
        (*state)->SetActive(true);
        const engine::Node* shade = (*state)->Find("HeaderShade");
        ASSERT_NE(shade, nullptr) << (*state)->Name();
        ASSERT_NE(shade->Get<engine::ui::Image>(), nullptr);
        // Behind the emblem: the first thing the state draws; and behind the title, which its mode writes.
        EXPECT_EQ(&(*state)->Child(0), shade);
        ASSERT_TRUE(popup->messageText);
        EXPECT_EQ(popup->messageText->GetNode().Parent(), (*state)->Parent());
        EXPECT_LT((*state)->SiblingIndex(), popup->messageText->GetNode().SiblingIndex()) << (*state)->Name();
        for (glm::ivec2 screen : {glm::ivec2{540, 960}, glm::ivec2{540, 1170}, glm::ivec2{1280, 720}}) {
            SCOPED_TRACE(screen.x * 10000 + screen.y);
            engine::ui::Screen::SetSize(screen);
            Run(0.1);
            const ScreenRect band = OnScreen(*shade);
            EXPECT_NEAR(band.min.x, 0, 0.5f);
            EXPECT_NEAR(band.max.x, screen.x, 0.5f);
            for (const engine::Node* covered : {&(*state)->Child((*state)->ChildCount() - 1),
                                                &popup->messageText->GetNode(), &(*subtitle)->GetNode()}) {
                const ScreenRect part = OnScreen(*covered);
                EXPECT_LE(band.min.y, part.min.y) << covered->Name();
                EXPECT_GE(band.max.y, part.max.y) << covered->Name();
            }
        }
        (*state)->SetActive(false);
        engine::ui::Screen::SetSize({1080, 1920});
    }
}

} // namespace
