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

// Builds the battle screen offscreen, steps it a fixed number of frames and takes pictures between
// checks on its nodes. Both tests show the screen first and start the building clock after it,
// then let frames run before they look at anything. The run-end test also multiplies group alphas
// up the tree, since a node can be active and still be faded out by a parent.
class HudBattleShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override { RegisterHudBattleViews(); }
    void TearDown() override {
        // The clock's state is reached through static calls and not held by the fixture, so
        // without this it would carry over into the next test.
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
    // Read before the clock advances below, so this is the digit a fresh run starts with.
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

// The alpha a node is drawn with: the product of the groups above it.
float DrawnAlpha(const engine::Node* node) {
    // Starting at 1 makes a node with no group on its path count as opaque; two groups of 0.5 give
    // 0.25.
    float alpha = 1;
    // The walk begins at the node itself, so its own group counts too.
    for (; node; node = node->Parent())
        if (const auto* group = node->Get<engine::ui::CanvasGroup>()) alpha *= group->Alpha();
    return alpha;
}

TEST_F(HudBattleShots, AtTheRunsEndOnlyTheLootAndRescuedLabelsAndTheBottomBlockGo) {
    auto* hud = ScreenManagerHUD::Instance()->ShowHUD<HUDBattle>();
    ASSERT_NE(hud, nullptr);
    BuildingTimeRunState::InitForRun();
    Frames(10);
    hud->OffUIObjectForRunEnd();
    Frames(2);
    EXPECT_FALSE(hud->lootPercentText->GetNode().ActiveSelf());
    EXPECT_FALSE(hud->rescuedSurvivorCountText->GetNode().ActiveSelf());
    // This block is checked by its alpha, not its active flag as the two labels are.
    EXPECT_EQ(hud->bottomContentCanvasGroup->Alpha(), 0);
    for (const char* name : {"Gold", "ContainerTime", "BtnExtract", "BtnSound", "ProgressRoom"}) {
        const engine::Node* node = hud->GetNode().FindDeep(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(node->ActiveInHierarchy()) << name;
        EXPECT_EQ(DrawnAlpha(node), 1) << name << " stays over the result";
    }
    Shot("hud_battle_run_end");
}

} // namespace
