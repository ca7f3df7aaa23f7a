// The patrol popup's claim: the reward popup shows what a claim granted, and only when it did.
#include <gtest/gtest.h>

#include <chrono>

#include "../../../ui/hud/hud_fixture.h"
#include "../../current_profile.h"
#include "engine/ui/button.h"
#include "foundation/config/config_manager.h"
#include "progression/afk/afk_manager.h"
#include "progression/afk/view/afk_views.h"
#include "progression/afk/view/popup_afk_reward.h"
#include "ui/popups/popup_reward_over_view.h"

namespace {

using namespace marlow;
using namespace std::chrono_literals;

// Starts virtual UTC at a fixed moment and gives the manager one coin reward and a last claim two
// hours old, so the amount owed is known. The test opens the patrol popup, presses claim, then
// compares the reward popup, the patrol popup and the coin balance around a second press. The
// config is shared through ConfigManager, so it is set before the manager is created and cleared
// when the fixture ends.
class PatrolPopup : public hudtest::HudFixture {
protected:
    PatrolPopup() {
        RegisterAfkViews();
        engine::Clock::Main().UseVirtualUtc(std::chrono::sys_days{std::chrono::year{2026} / 8 / 3} + 9h);
        auto config = std::make_shared<AfkConfig>();
        AfkFixedResource coins;
        coins.CodeReward = "Coin";
        coins.RewardValue = 100;
        config->Resources = {coins};
        ConfigManager::SetAfkConfig(config);
        afk = world.Instantiate([](engine::Node& root) { root.Add<AfkManager>(); }).Get<AfkManager>();
        profile.Data().afkLastClaimUtc = engine::Clock::Main().UtcNow() - 2h;
    }
    ~PatrolPopup() override { ConfigManager::SetAfkConfig(nullptr); }

    bool RewardPopupShows() {
        // A missing popup counts as not showing, so this can be asked before a reward popup
        // exists.
        auto* reward = Popups().GetHUD<PopupRewardOverView>();
        return reward && reward->IsShowing();
    }

    // Members are built before the constructor body runs, so the profile is already current when
    // the body writes its last claim time.
    marlow::testing::CurrentProfile profile;
    AfkManager* afk = nullptr;
};

TEST_F(PatrolPopup, AClaimShowsItsGrantOnceAndTheSecondPressShowsNothing) {
    afk->ShowPopup("test");
    Run(1);
    auto* popup = Popups().GetHUD<PopupAfkReward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->CanPressClaim());
    EXPECT_EQ(popup->SpawnedCellCount(), 1u);

    popup->OnClickClaim();
    Frame();
    ASSERT_TRUE(RewardPopupShows());
    const std::vector<RewardData>& shown = Popups().GetHUD<PopupRewardOverView>()->Rewards();
    ASSERT_EQ(shown.size(), 1u);
    // At 100 coins an hour, two hours give 200; the extra second adds 100 / 3600, about 0.03,
    // which the 0.1 tolerance takes in.
    EXPECT_NEAR(shown[0].RewardValue, 200, 0.1) << "what was granted: two hours and the second just shown";
    EXPECT_FALSE(popup->CanPressClaim()) << "the popup turned to the new cycle at once";
    EXPECT_FLOAT_EQ(popup->AccumulatedSeconds(), 0);
    EXPECT_EQ(popup->SpawnedCellCount(), 0u);

    // The first reward popup has to go, or the check after the second press would see it still
    // showing.
    Popups().GetHUD<PopupRewardOverView>()->Hide(true);
    Frame();
    // Read after the first claim, so an equal balance later means that the second press granted
    // nothing.
    const float coins = profile.Model().GetResourceValue(GameResourceType::Coin);
    popup->OnClickClaim();
    Frame();
    EXPECT_FALSE(RewardPopupShows()) << "a refused press shows no rewards as granted";
    EXPECT_FLOAT_EQ(profile.Model().GetResourceValue(GameResourceType::Coin), coins);
}

} // namespace
