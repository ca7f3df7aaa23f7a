// The gold counter of a gold-farm run: coins fly into it one after another, each with a punch, a flash and a chime,
// and at the run's end the coins still in the air are collected once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "run/view/hud_battle.h"
#include "sidemodes/farm_gold/view/farm_gold_hud.h"
#include "ui/hud/base_manager_hud.h"

#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

class GoldCounter : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override { RegisterHudBattleViews(); }
    void SetUp() override {
        OffscreenShots::SetUp();
        engine::Random::Seed(35);
        world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
        token_ = SoundManager::OnSoundFXRequested.Add([this](SoundFXID id) {
            if (id == SoundFXID::SOUND_FX_ResourceCounterTick) ++chimes;
            if (id == SoundFXID::SOUND_FX_CoinDrop) ++drops;
        });
        ASSERT_NE(ScreenManagerHUD::Instance()->ShowHUD<HUDBattle>(), nullptr);
        Frames(5);
    }
    void TearDown() override {
        SoundManager::OnSoundFXRequested.Remove(token_);
        FarmGoldHud::Hide();
        OffscreenShots::TearDown();
    }

    FarmGoldHud& Show(int maxCoins) {
        FarmGoldHud::Show(maxCoins);
        EXPECT_NE(FarmGoldHud::Instance(), nullptr);
        return *FarmGoldHud::Instance();
    }
    engine::Node& Counter() { return *FarmGoldHud::Instance()->GetNode().FindDeep("GoldCounter"); }
    engine::ui::Label& CounterText() { return *Counter().FindDeep("Value")->Get<engine::ui::Label>(); }
    void Hit(FarmGoldHud& hud, float gold) { hud.HandleGoldHit(nullptr, gold, false, {0, 0, 0}); }

    int chimes = 0;
    int drops = 0;

private:
    engine::ListenerToken token_ = 0;
};

TEST_F(GoldCounter, EachArrivalPunchesFromTheCountersOwnSizeSoItNeverGrows) {
    FarmGoldHud& hud = Show(25);
    float largest = 0;
    // Hits 0.12 s apart each burst three coins, whose arrivals come closer together than a punch lasts.
    for (int hit = 0; hit < 12; ++hit) {
        Hit(hud, 10);
        for (int frame = 0; frame < 7; ++frame) {
            Frames(1);
            largest = std::max(largest, Counter().LocalScale().x);
        }
    }
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        largest = std::max(largest, Counter().LocalScale().x);
    }
    EXPECT_GT(chimes, 10) << "the coins arrived";
    EXPECT_LE(largest, 1.121f);
    EXPECT_FLOAT_EQ(Counter().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(Counter().LocalScale().y, 1);
}

TEST_F(GoldCounter, TheFlashOfAnArrivalReturnsToGoldOverAFifthOfASecond) {
    FarmGoldHud& hud = Show(0); // one coin at a time
    Hit(hud, 10);
    const glm::vec4 gold = CounterText().Style.Color;
    for (int frame = 0; frame < 120 && chimes == 0; ++frame)
        Frames(1);
    ASSERT_EQ(chimes, 1);
    EXPECT_EQ(CounterText().Style.Color, glm::vec4(1, 1, 1, 1)) << "white as the coin lands";
    Frames(6); // 0.1 s later: halfway back
    const glm::vec4 between = CounterText().Style.Color;
    EXPECT_GT(between.b, gold.b + 0.1f);
    EXPECT_LT(between.b, 0.9f);
    Frames(8);
    EXPECT_EQ(CounterText().Style.Color, gold);
}

// A coin lands, then hops a little further along the floor from where it landed: it never goes back to the hit.
TEST_F(GoldCounter, ALandedCoinHopsFromItsLandingPoint) {
    FarmGoldHud& hud = Show(0); // one coin at a time
    // A hit in front of the camera, so that it shows on the screen.
    const engine::Node& eye = engine::Camera::Main()->GetNode();
    hud.HandleGoldHit(nullptr, 10, false, eye.WorldPosition() + eye.Forward() * 10.0f);
    engine::Node* coin = hud.GetNode().FindDeep("Coin");
    ASSERT_NE(coin, nullptr);
    for (int frame = 0; frame < 60 && drops == 0; ++frame)
        Frames(1);
    ASSERT_EQ(drops, 1) << "the coin landed";
    const glm::vec2 landed = engine::ui::RectTransform::Of(*coin).AnchoredPosition();
    float farthest = 0;
    for (int frame = 0; frame < 8; ++frame) { // the hop lasts 0.12 s, and the coin rests after it
        Frames(1);
        farthest = std::max(farthest, glm::distance(landed, engine::ui::RectTransform::Of(*coin).AnchoredPosition()));
    }
    EXPECT_LE(farthest, 40.0f) << "within the bounce and the hop's height of its landing point";
}

TEST_F(GoldCounter, ACoinStillInTheAirAtTheRunsEndArrivesOnce) {
    FarmGoldHud& hud = Show(0);
    Hit(hud, 10);
    Frames(3); // in the air, long before it would land in the counter
    ASSERT_EQ(hud.LiveCoinCount(), 1);
    bool finished = false;
    auto finish = [](bool* done) -> engine::Routine {
        co_await FarmGoldHud::CoCollectAllAndPresentTotal();
        *done = true;
    };
    hud.StartRoutine(finish(&finished));
    Frames(150);
    EXPECT_TRUE(finished);
    EXPECT_EQ(chimes, 1) << "collected once, not again where its first flight would have ended";
    EXPECT_EQ(hud.LiveCoinCount(), 0);
    EXPECT_FLOAT_EQ(Counter().LocalScale().x, 2) << "the total presented in the middle";
}

} // namespace
