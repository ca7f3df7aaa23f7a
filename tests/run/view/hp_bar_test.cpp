#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "platform/resource_store.h"
#include "run/view/hp_bar.h"
#include "run/view/hp_bar_delayed_fill_config.h"

namespace {

using namespace marlow;
using engine::ui::RectTransform;

// One pooled bar on a canvas, its fill area 200 units wide.
class HpBarScene : public testing::Test {
protected:
    HpBarScene() {
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        RegisterHpBarTemplate();
        engine::Node& canvas = world.ActiveScene().CreateNode("Canvas");
        canvas.Add<engine::ui::Canvas>();
        bar = world.Instantiate("Prefab/Pool/UI_HPBar", &canvas)->Get<UI_HPBar>();
        RectTransform::Of(bar->GetNode()).SetSizeDelta({210, 26});
        Frame();
    }
    void Frame(double seconds = 1.0 / 60) { world.Frame(seconds, false); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60)
            Frame();
    }
    UI_BattleShieldBar& Shield() {
        return *UI_BattleShieldBar::GetOrAdd(&bar->GetNode(), bar->shieldFillRect.Get(), bar->shieldFillImage.Get(),
                                             bar->sliderHP->FillRect.Get(), [this](float h) { reported = h; });
    }
    UI_HpBarDelayedFill& Trail() {
        auto* fill = UI_HpBarDelayedFill::GetOrAdd(&bar->GetNode(), bar->sliderHP.Get());
        fill->config = std::make_shared<HpBarDelayedFillConfig>();
        return *fill;
    }

    engine::World world;
    UI_HPBar* bar = nullptr;
    float reported = -1;
};

TEST_F(HpBarScene, HealthAndShieldShareTheBarAndASmallShieldStillShows) {
    struct Case {
        float shield, hpEnd, shieldEnd;
    };
    for (const Case& c : {Case{50, 100.0f / 150, 1}, Case{1, 0.94f, 1}, Case{0, 1, 1}}) {
        UI_BattleShieldBar& shield = Shield();
        shield.SetHealth(100, 100);
        shield.SetShield(c.shield, true);
        EXPECT_NEAR(shield.GetHpNormalized(), c.hpEnd, 1e-4) << c.shield;
        EXPECT_NEAR(reported, c.hpEnd, 1e-4) << c.shield;
        const RectTransform& segment = *bar->shieldFillRect;
        EXPECT_EQ(segment.GetNode().ActiveSelf(), c.shield > 0) << c.shield;
        if (c.shield > 0) {
            EXPECT_NEAR(segment.AnchorMin().x, c.hpEnd, 1e-4);
            EXPECT_NEAR(segment.AnchorMax().x, c.shieldEnd, 1e-4);
        }
    }
}

TEST_F(HpBarScene, ABrokenShieldVanishesAtOnceAndItsTrailShrinksAfterThePause) {
    UI_BattleShieldBar& shield = Shield();
    shield.SetHealth(70, 100);
    shield.SetShield(30, true);
    shield.SetShield(0, false);
    EXPECT_FALSE(bar->shieldFillRect->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(shield.Trail(), 30);
    Run(0.1);
    EXPECT_FLOAT_EQ(shield.Trail(), 30); // still in the pause
    Run(0.6);
    EXPECT_FLOAT_EQ(shield.Trail(), 0);
}

TEST_F(HpBarScene, TheTrailWaitsThenFollowsADropAndAHealSnapsIt) {
    UI_HpBarDelayedFill& trail = Trail();
    trail.ResetState(1);
    trail.SetNormalized(0.6f, false);
    EXPECT_FLOAT_EQ(bar->sliderHP->NormalizedValue(), 0.6f);
    Run(0.1);
    EXPECT_FLOAT_EQ(trail.DelayedValue(), 1);
    Run(0.2);
    const float midway = trail.DelayedValue();
    EXPECT_LT(midway, 1);
    EXPECT_GT(midway, 0.6f);
    // A second drop while the trail slides: it goes on at once, without a new pause.
    trail.SetNormalized(0.4f, false);
    Frame();
    EXPECT_LT(trail.DelayedValue(), midway);
    Run(0.6);
    EXPECT_NEAR(trail.DelayedValue(), 0.4f, 1e-4);
    trail.SetNormalized(0.8f, false);
    EXPECT_FLOAT_EQ(trail.DelayedValue(), 0.8f);
    EXPECT_FALSE(trail.IsTrailMoving());
}

TEST_F(HpBarScene, TheTrailLayerIsMadeUnderTheFillOnce) {
    Trail().SetNormalized(0.5f, true);
    Trail().SetNormalized(0.3f, true);
    engine::Node& area = *bar->sliderHP->FillRect->GetNode().Parent();
    int trails = 0;
    for (size_t i = 0; i < area.ChildCount(); ++i)
        if (area.Child(i).Name() == UI_HpBarDelayedFill::DelayedFillName) ++trails;
    EXPECT_EQ(trails, 1);
    EXPECT_LT(area.Find(UI_HpBarDelayedFill::DelayedFillName)->SiblingIndex(),
              bar->sliderHP->FillRect->GetNode().SiblingIndex());
}

// The bar follows the unit's own point (its feet) and the template's screen offset: a short and a tall fighter on the
// same spot get their bars at the same place, under their feet, whatever their height.
TEST_F(HpBarScene, TheBarRidesAtTheFightersFeetWhateverItsHeight) {
    engine::ui::Screen::SetSize({1080, 1920});
    engine::Node& eye = world.ActiveScene().CreateNode("Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.Add<engine::Camera>();
    camera.SetFieldOfView(58.7f);
    eye.SetLocalPosition({0, 1, -10});
    auto barAt = [&](float height) {
        auto& unit = world.ActiveScene().CreateNode("Fighter").Add<UnitBase>();
        unit.Stats = std::make_unique<CombatStats>();
        unit.Height = height;
        bar->Setup(&unit, glm::vec3(0, 5, 0));
        Frame();
        return RectTransform::Of(bar->GetNode()).AnchoredPosition();
    };
    const glm::vec2 shortOne = barAt(0.6f), tallOne = barAt(3.0f);
    EXPECT_EQ(bar->currentOffset, glm::vec3(0));
    EXPECT_NEAR(shortOne.x, tallOne.x, 0.01f);
    EXPECT_NEAR(shortOne.y, tallOne.y, 0.01f);
    EXPECT_LT(bar->Offset.y, 0) << "the template puts the bar below the feet";
}

TEST(WorldFollowScreenUI, TheScaleMatchesTheDesignFieldOfViewAndScreen) {
    engine::World world;
    engine::ui::Screen::SetSize({1080, 1920});
    auto& camera = world.ActiveScene().CreateNode("Camera").Add<engine::Camera>();
    camera.SetFieldOfView(58.7f);
    EXPECT_NEAR(WorldFollowScreenUI::ComputeDeviceCameraScale(&camera, 58.7f), 1, 1e-4);
    EXPECT_FLOAT_EQ(WorldFollowScreenUI::ComputeDeviceCameraScale(nullptr, 58.7f), 1);
    camera.SetFieldOfView(29.35f);
    EXPECT_GT(WorldFollowScreenUI::ComputeDeviceCameraScale(&camera, 58.7f), 1.9f);
}

// The bars over the fighters are screen widgets: the screens' scale follows the width of a phone and the height of a
// wide window (the portrait frame in its middle), the fighters' size the height. On a wide window the bar keeps its
// size beside the fighters, as on a phone, instead of shrinking to a third.
TEST(WorldFollowScreenUI, AWideWindowKeepsTheBarsSizeBesideTheFighters) {
    engine::World world;
    auto& camera = world.ActiveScene().CreateNode("Camera").Add<engine::Camera>();
    camera.SetFieldOfView(58.7f);
    // Pixels a bar of one design unit covers, against pixels a fighter of the same height on the phone covers.
    auto barAgainstFighter = [&](glm::ivec2 screen) {
        engine::ui::Screen::SetSize(screen);
        const float canvasScale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
        return WorldFollowScreenUI::ComputeDeviceCameraScale(&camera, 58.7f) * canvasScale / (screen.y / 1920.0f);
    };
    const float phone = barAgainstFighter({540, 960});
    EXPECT_NEAR(barAgainstFighter({540, 1170}), phone, 1e-4);
    EXPECT_NEAR(barAgainstFighter({1280, 720}), phone, 1e-4);
    engine::ui::Screen::SetSize({1080, 1920});
}

} // namespace
