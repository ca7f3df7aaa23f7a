// Draws the run screen offscreen with a clock, a leader and HP bars, for a look beside the game's style sheet.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "run/building_clock.h"
#include "run/view/hp_bar.h"
#include "run/view/hud_battle.h"
#include "run/view/slip_clock_module_ui.h"
#include "ui/hud/base_manager_hud.h"

#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

class HudBattleShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override { RegisterHudBattleViews(); }
    void TearDown() override {
        BuildingTimeRunState::Clear();
        OffscreenShots::TearDown();
    }
};

TEST_F(HudBattleShots, TheRunScreenShowsItsClockAndBars) {
    auto* hud = ScreenManagerHUD::Instance()->ShowHUD<HUDBattle>();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(HUDBattle::Instance(), hud);
    BuildingTimeRunState::InitForRun();
    Frames(30);
    ASSERT_TRUE(hud->slipClockModule);
    EXPECT_TRUE(hud->slipClockModule->GetNode().ActiveInHierarchy());
    EXPECT_EQ(hud->slipClockModule->hourOnes->CurrentDigit(), '6');
    BuildingTimeRunState::AdvanceOneTimeUnit();
    Frames(10); // mid slide
    Shot("hud_battle_clock_sliding");

    engine::Node* bar = world.Instantiate("Prefab/Pool/UI_HPBar", hud->hpBarLayer.Get());
    ASSERT_NE(bar, nullptr);
    bar->Get<UI_HPBar>()->SetVisible(true);
    engine::ui::RectTransform::Of(*bar).SetAnchoredPosition({0, 200});
    bar->SetLocalScale(glm::vec3(2));
    Frames(30);
    Shot("hud_battle_bars");
}

} // namespace
