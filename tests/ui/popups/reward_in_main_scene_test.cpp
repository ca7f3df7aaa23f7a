// The reward popup in the game's own main scene, with the player model behind it: the double through a skip-ads
// ticket and a grant on claim.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "foundation/startup/startup_scenes.h"
#include "items/rewards/module_reward_resolver.h"
#include "items/view/ui_card_item.h"
#include "platform/resource_store.h"
#include "support/first_run.h"
#include "support/main_scene_fixture.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"

namespace {

using namespace marlow;

// Runs the popup against a live model, so coins can be counted before and after each press.
class RewardInMainScene : public testsupport::MainSceneFixture {
protected:
    void SetUp() override {
        // A fatal assertion inside a helper only leaves that helper; this wrapper ends SetUp as
        // well, so a scene that failed to open is not used further.
        ASSERT_NO_FATAL_FAILURE(OpenMainScene(false));
        ASSERT_NE(PopupManagerHUD::Instance(), nullptr);
    }
    // Looked up afresh on each call. The result is null until the popup has first been shown and
    // remains usable after it hides.
    PopupRewardOverView* Popup() { return PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>(); }
    // A list of one coin reward; fields other than type, code and value keep their defaults.
    static std::vector<RewardData> Coins(float amount) {
        RewardData coins;
        coins.RewardType = RewardType::Resource;
        coins.CodeReward = "Coin";
        coins.RewardValue = amount;
        return {coins};
    }
    float CoinsHeld() const { return model->GetResourceValue(GameResourceType::Coin); }
};

TEST_F(RewardInMainScene, ATicketDoublesGrantedRewardsOnceAndShowsTheDoubledCards) {
    model->ChangeResource(GameResourceType::SkipAdsTicket, 1);
    const float start = CoinsHeld();
    // The popup is told that the rewards are already granted, so the test does the granting: the
    // model stands at start + 100 before it opens.
    for (const RewardData& reward : Coins(100))
        model->AddRewardItem(reward);
    PopupRewardOverView::ShowAlreadyGrantedRewards(Coins(100));
    Run(0.8);
    ASSERT_TRUE(Popup()->CanClaimX2Ads());

    Popup()->OnClickClaimX2Ads();
    EXPECT_FLOAT_EQ(model->CurSkipAdsTicket(), 0);
    // 100 from the loop above and 100 more from the double make start + 200; the ticket pays for
    // it, so no ad is involved.
    EXPECT_FLOAT_EQ(CoinsHeld(), start + 200);
    EXPECT_TRUE(Popup()->ClaimedX2Ads());
    EXPECT_FALSE(Popup()->btnClaimX2Ads->Interactable());
    EXPECT_TRUE(Popup()->btnClaimX2Ads->GetNode().ActiveSelf()); // stays, doing nothing
    EXPECT_FALSE(Popup()->ClaimReady());                         // the doubled cards are revealed again
    Run(0.8);
    ASSERT_TRUE(Popup()->ClaimReady());
    EXPECT_EQ(Popup()->Cards().at(0)->textQuantity->Text(), "x200");

    Popup()->OnClickClaimX2Ads(); // once per data
    EXPECT_FLOAT_EQ(CoinsHeld(), start + 200);
    // The lookup is null because no toast was ever opened: neither press fell through to the
    // notice that no video is ready.
    EXPECT_EQ(PopupManagerHUD::Instance()->GetHUD<PopupMessage>(), nullptr);
}

TEST_F(RewardInMainScene, GrantOnClaimGrantsWhenClaimIsPressedAndTheDoubleWaitsForIt) {
    model->ChangeResource(GameResourceType::SkipAdsTicket, 1);
    const float start = CoinsHeld();
    PopupManagerHUD::Instance()->ShowHUD<PopupRewardOverView>();
    // The last argument, false, says that these rewards are not granted yet, so the popup owes
    // them until Claim.
    Popup()->SetData(Coins(50), "chest_gear", false);
    Run(0.8);
    Popup()->OnClickClaimX2Ads();
    EXPECT_FLOAT_EQ(CoinsHeld(), start); // nothing granted before Claim
    // Doubling starts the reveal over, so the popup needs this second wait before Claim is
    // pressed.
    Run(0.8);
    Popup()->OnClickClaim();
    // The doubled list, 2 x 50, is granted by the press itself, before any time runs for the
    // flight.
    EXPECT_FLOAT_EQ(CoinsHeld(), start + 100);
    Run(2.0); // the icons fly first
    EXPECT_FALSE(Popup()->IsShowing());
}

TEST_F(RewardInMainScene, IconsFlyToTheBarWhichHoldsTheOldNumberUntilTheyLandAndCountsUpToTheModels) {
    ResourceBar& bar = BuildResourceBar(PopupManagerHUD::Instance()->GetNode());
    bar.Show();
    const int start = int(CoinsHeld());
    // Reads the number from the label's text. std::stoi stops at the first character that is no
    // digit, so the comparisons rely on the bar writing the amount in plain digits.
    auto shown = [&] { return std::stoi(bar.coinText->Text()); };
    ASSERT_EQ(shown(), start);
    for (const RewardData& reward : Coins(100))
        model->AddRewardItem(reward);
    // The popup is given a pointer to this object, so it is kept alive until the end of the test,
    // past the landing of the icons.
    const RewardFlyTarget target(&bar);
    PopupRewardOverView::ShowAlreadyGrantedRewards(Coins(100), {}, &target);
    Run(0.1);
    EXPECT_EQ(shown(), start) << "the bar holds the pre-grant number while the cards pop in";
    Run(0.8);
    ASSERT_TRUE(Popup()->ClaimReady());
    EXPECT_EQ(shown(), start);

    Popup()->OnClickClaim();
    Run(0.3); // the icons pop out and are on their way
    EXPECT_EQ(shown(), start);
    int last = start;
    bool counted = false;
    // Steps one frame at a time for at most 90 frames, 1.5 s, and stops as soon as the full amount
    // shows, so a bar that never gets there fails the check below instead of hanging.
    for (int i = 0; i < 90 && shown() != start + 100; ++i) {
        Run(1.0 / 60);
        EXPECT_GE(shown(), last) << "the bar only counts up";
        // Only a value strictly between the two ends counts: a jump straight from start to start +
        // 100 would leave this false.
        counted = counted || (shown() > start && shown() < start + 100);
        last = shown();
    }
    EXPECT_TRUE(counted) << "the number counts up rather than jumping";
    EXPECT_EQ(shown(), start + 100);
    Run(1.0);
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_EQ(shown(), start + 100);
}

// Closing the popup before the icons land lets the bar show the model's amount at once.
TEST_F(RewardInMainScene, AHoldIsLetGoWhenThePopupHidesEarly) {
    ResourceBar& bar = BuildResourceBar(PopupManagerHUD::Instance()->GetNode());
    bar.Show();
    const int start = int(CoinsHeld());
    for (const RewardData& reward : Coins(100))
        model->AddRewardItem(reward);
    const RewardFlyTarget target(&bar);
    PopupRewardOverView::ShowAlreadyGrantedRewards(Coins(100), {}, &target);
    // Still within the reveal, so Claim has not been pressed and no icon has set off.
    Run(0.2);
    EXPECT_EQ(std::stoi(bar.coinText->Text()), start);
    // No landing will come to release the held number after this, so hiding has to do it.
    Popup()->Hide(true);
    Run(0.1);
    EXPECT_EQ(std::stoi(bar.coinText->Text()), start + 100);
}

TEST_F(RewardInMainScene, AModuleRewardIsGrantedSavedAndThenShownAsAlreadyGranted) {
    const float start = CoinsHeld();
    std::error_code ignored;
    // Without an old save on disk, the file found below can only come from this grant. The
    // error_code overload does not throw, and a file that is not there is fine.
    std::filesystem::remove(SavingSystem::GetGameSavePath(), ignored);
    ASSERT_TRUE(ModuleRewardResolver::GrantAndShow(Coins(70), "[Test]", nullptr, {}));
    EXPECT_FLOAT_EQ(CoinsHeld(), start + 70);
    EXPECT_TRUE(std::filesystem::exists(SavingSystem::GetGameSavePath())) << "the grant is saved at once";
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->IsShowing());
    Run(0.8);
    ASSERT_TRUE(Popup()->ClaimReady());
    Popup()->OnClickClaim();
    Run(2.0);
    // The popup was opened in its already-granted form, so Claim only closes it; a second grant
    // would show as start + 140.
    EXPECT_FLOAT_EQ(CoinsHeld(), start + 70) << "claiming what was already granted grants nothing more";
}

} // namespace
