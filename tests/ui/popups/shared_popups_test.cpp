/*
 * Drives the toast, the yes/no dialog and the reward overview on a test HUD: each case opens a
 * popup, moves time on with Run, taps or goes back, and then checks what is shown and which
 * callbacks ran. Opening a popup again reuses the object that is already there, so several cases
 * check that leftovers of the first opening (a fade, a listener, a reveal) do not leak into the
 * next. Time passes only when a case runs it, which lets the checks sit just before and just after
 * a deadline. There is no player model here, so granting itself is out of reach.
 */
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "foundation/core/number_format.h"
#include "items/view/ui_card_item.h"
#include "support/expect_log.h"
#include "ui/hud/hud_fixture.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/popups/popup_yes_no.h"
#include "ui/widgets/ui_click_scale.h"

namespace {

using namespace marlow;

class SharedPopups : public hudtest::HudFixture {};

// ---- the toast

TEST_F(SharedPopups, AToastFadesAfterTwoRealSecondsEvenWithTheGameFrozen) {
    // Game time stands still from here on, so the toast can only go away if it counts unscaled
    // time.
    world.GetClock().SetTimeScale(0);
    PopupMessage* toast = PopupMessage::Show("Copied!");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageText->Text(), "Copied!");
    EXPECT_EQ(toast->CanvasGroup()->Alpha(), 1);
    // The checks bracket the 2 s delay: full at 1.9 s, fading at 2.1 s and gone by 2.4 s.
    Run(1.9);
    EXPECT_EQ(toast->CanvasGroup()->Alpha(), 1);
    Run(0.2);
    EXPECT_LT(toast->CanvasGroup()->Alpha(), 1); // fading
    Run(0.3);
    EXPECT_FALSE(toast->IsShowing());
}

TEST_F(SharedPopups, ASecondToastDuringTheFadeStaysAndANewTextRestartsTheDelay) {
    PopupMessage* toast = PopupMessage::Show("First");
    Run(2.1); // the first one is fading out
    ASSERT_LT(toast->CanvasGroup()->Alpha(), 1);
    // The same object comes back, so the fade under way has to be cancelled or it would take the
    // new text down with it.
    ASSERT_EQ(PopupMessage::Show("Second"), toast);
    Run(1.5);
    EXPECT_EQ(toast->CanvasGroup()->Alpha(), 1);
    EXPECT_EQ(toast->messageText->Text(), "Second");
    // A negative delay stands for the default one. At the next check 3 s have passed since
    // "Second", so a delay that had not been restarted would have run out.
    toast->SetData("Third", -1); // restarts the 2 s
    Run(1.5);
    EXPECT_EQ(toast->CanvasGroup()->Alpha(), 1);
    Run(1.0);
    EXPECT_FALSE(toast->IsShowing());

    toast = PopupMessage::Show("Stays", 0); // 0: until something hides it
    // Well past the default 2 s, so 0 is not taken for the default.
    Run(5);
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_FALSE(toast->IsAutoHideScheduled());
}

TEST_F(SharedPopups, ATapPassesThroughAToast) {
    engine::Node& behind = world.ActiveScene().CreateNode("Behind");
    // A canvas of its own in the scene, apart from the popups, so that the tap has to get past the
    // toast to reach it.
    behind.Add<engine::ui::Canvas>();
    engine::Node& buttonNode = behind.AddChild("Button");
    engine::ui::RectTransform::Of(buttonNode).Place({0.5f, 0.5f}, {0, -420}, {600, 200});
    buttonNode.Add<engine::ui::Image>();
    int clicks = 0;
    buttonNode.Add<engine::ui::Button>().OnClick.Add([&] { ++clicks; });
    PopupMessage::Show("Hello");
    Frame();
    // The middle of the button: the screen's centre at 540, 960 moved by the button's offset of
    // -420, which gives y = 540.
    Tap({540, 960 - 420});
    EXPECT_EQ(clicks, 1);
}

TEST_F(SharedPopups, TheAdsNotReadyNoticeIsAToastInThePlayersLanguage) {
    PopupMessage::ShowAdsNotReady();
    auto* toast = Popups().GetHUD<PopupMessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageText->Text(), Loc::Get("ads_not_ready"));
    // If the lookup merely handed back its key, the comparison above would still pass; this one
    // rules that out.
    EXPECT_NE(toast->messageText->Text(), "ads_not_ready");
}

// ---- the yes/no dialog

class YesNo : public SharedPopups {
protected:
    // Empty labels make the dialog use its localized No and Yes. Both callbacks write to the same
    // list, so a case sees which ran, how often and in what order.
    PopupYesNo* Open(std::string noLabel = {}, std::string yesLabel = {}) {
        return PopupYesNo::Show(
            "Leave?", "Your run will end.", [this] { calls.push_back("no"); }, [this] { calls.push_back("yes"); },
            noLabel, yesLabel);
    }
    std::vector<std::string> calls;
};

TEST_F(YesNo, ItSlidesUpIntoPlaceAndTakesOneTapForOneCallback) {
    PopupYesNo* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CanvasGroup()->Alpha(), 1); // opaque at once
    EXPECT_EQ(dialog->textTitle->Text(), "Leave?");
    EXPECT_EQ(dialog->textContent->Text(), "Your run will end.");
    EXPECT_EQ(dialog->textBtnNo->Text(), Loc::Get("common_no"));
    EXPECT_EQ(dialog->textBtnYes->Text(), Loc::Get("common_yes"));

    auto& panel = *dialog->ContentPanel;
    const glm::vec2 rest{0, 0};
    // Checked before any frame runs: the slide starts 400 units off its place and slightly shrunk,
    // though the dialog is already opaque.
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, rest.y - 400);
    EXPECT_FLOAT_EQ(panel.GetNode().LocalScale().x, 0.92f);
    Run(0.2);
    EXPECT_GT(panel.AnchoredPosition().y, -400);
    // 0.5 s in total, by which time both position and scale must have reached their exact end
    // values.
    Run(0.3);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(panel.GetNode().LocalScale().x, 1);

    Tap(CentreOf(dialog->btnYes->GetNode()));
    EXPECT_EQ((std::vector<std::string>{"yes"}), calls);
    EXPECT_FALSE(dialog->IsShowing());
    // No time has passed since the first tap, so a quick double tap must not give a second answer.
    Tap(CentreOf(dialog->btnYes->GetNode())); // hidden: ignores input
    Run(0.5);
    EXPECT_EQ((std::vector<std::string>{"yes"}), calls);
}

TEST_F(YesNo, ItBlocksTapsBehindItAndBackMeansNo) {
    engine::Node& behind = world.ActiveScene().CreateNode("Behind");
    behind.Add<engine::ui::Canvas>();
    engine::Node& buttonNode = behind.AddChild("Button");
    engine::ui::RectTransform::Of(buttonNode).Place({0.5f, 0.5f}, {0, 800}, {600, 200});
    buttonNode.Add<engine::ui::Image>();
    int clicks = 0;
    buttonNode.Add<engine::ui::Button>().OnClick.Add([&] { ++clicks; });

    PopupYesNo* dialog = Open("Stay", "Leave");
    Run(0.5);
    // The button's centre, 960 + 800 = 1760, lies away from the dialog's middle, so it is the
    // popup's full-screen backing that has to stop the tap.
    Tap({540, 960 + 800});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dialog->textBtnNo->Text(), "Stay");
    EXPECT_EQ(dialog->textBtnYes->Text(), "Leave");
    dialog->OnButtonBack();
    EXPECT_EQ((std::vector<std::string>{"no"}), calls);
    // The same tap gets through with no time run in between: a dismissed dialog stops blocking at
    // once.
    Tap({540, 960 + 800});
    EXPECT_EQ(clicks, 1);
}

TEST_F(YesNo, OpeningAgainFromAYesCallbackFillsTheSameDialogAndEachButtonKeepsOneListener) {
    int yeses = 0;
    PopupYesNo* first = nullptr;
    // The callback reopens the dialog that is calling it. The dialog must therefore be hidden
    // before the callback runs; hiding it afterwards would close the new question.
    first = PopupYesNo::Show("One", "", nullptr, [&] {
        ++yeses;
        PopupYesNo::Show("Two", "", nullptr, [&] { ++yeses; });
    });
    Run(0.5);
    Tap(CentreOf(first->btnYes->GetNode()));
    // Only the outer callback has run: the tap that answered "One" must not also answer "Two".
    EXPECT_EQ(yeses, 1);
    EXPECT_TRUE(first->IsShowing());
    EXPECT_EQ(first->textTitle->Text(), "Two");
    Run(0.5);
    // Someone else's listener on the button (its tap sound, say) is still there after the second opening.
    int others = 0;
    const auto other = first->btnYes->OnClick.Add([&] { ++others; });
    // Opens over the unanswered "Two" and replaces its callback. One tap then takes yeses from 1
    // to 2; a leftover listener would make it 3.
    PopupYesNo::Show("Two", "", nullptr, [&] { ++yeses; });
    Tap(CentreOf(first->btnYes->GetNode()));
    EXPECT_EQ(yeses, 2); // once, though the dialog was opened three times
    EXPECT_EQ(others, 1);
    EXPECT_FALSE(first->IsShowing());
    // The listener refers to a local variable, while the button can outlive this function, so it
    // is taken off before returning.
    first->btnYes->OnClick.Remove(other);
}

TEST_F(YesNo, ButtonsShrinkWhilePressedAndSpringBack) {
    PopupYesNo* dialog = Open();
    Run(0.5);
    engine::Node& yes = dialog->btnYes->GetNode();
    ASSERT_NE(yes.Get<UI_ClickScale>(), nullptr);
    const glm::vec2 at = CentreOf(yes);
    events.GetInput().PointerDown(engine::input::MousePointerId, at);
    Run(0.5);
    // The tolerance lets the shrink be a little short of 0.9, while the release below must end at
    // exactly 1.
    EXPECT_NEAR(yes.LocalScale().x, 0.9f, 0.011f);
    // With no click the dialog stays open, which the second half of the test needs.
    events.GetInput().PointerUp(engine::input::MousePointerId, {10, 10}); // released off the button: no click
    Run(0.5);
    EXPECT_FLOAT_EQ(yes.LocalScale().x, 1);
    EXPECT_TRUE(calls.empty());

    events.GetInput().PointerDown(engine::input::MousePointerId, at);
    Run(0.1);
    // Makes sure that the shrink has begun; otherwise the check after switching the button off
    // would prove nothing.
    ASSERT_LT(yes.LocalScale().x, 0.99f);
    yes.SetActive(false); // a button taken away while pressed is back at rest at once
    // Checked without running a frame, so the reset has to happen in the deactivation itself,
    // since an inactive button could not animate back.
    EXPECT_FLOAT_EQ(yes.LocalScale().x, 1);
}

// ---- the reward overview

std::vector<RewardData> ThreeRewards() {
    auto resource = [](std::string code, float value) {
        RewardData reward;
        reward.RewardType = RewardType::Resource;
        reward.CodeReward = std::move(code);
        reward.RewardValue = value;
        return reward;
    };
    // The order matters: cases read the first entry as the coins and the second as the gems, and
    // the third card marks the end of the reveal.
    return {resource("Coin", 1500), resource("Gem", 20), resource("ChestKey", 1)};
}

class RewardOverview : public SharedPopups {
protected:
    PopupRewardOverView* Popup() { return Popups().GetHUD<PopupRewardOverView>(); }
    // The scale tells how far a card's reveal is: 0 before its turn, 1 once its pop has ended.
    static float CardScale(const PopupRewardOverView& popup, size_t i) {
        return popup.Cards().at(i)->GetNode().LocalScale().x;
    }
};

TEST_F(RewardOverview, CardsPopInOneByOneThenClaimAppears) {
    int closed = 0;
    PopupRewardOverView::ShowAlreadyGrantedRewards(ThreeRewards(), [&] { ++closed; });
    PopupRewardOverView* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Cards().size(), 3u);
    EXPECT_EQ(popup->Cards()[0]->ItemDataShown()->codeItem, "Coin");
    EXPECT_FALSE(popup->btnClaimChest->GetNode().ActiveSelf());
    EXPECT_TRUE(popup->btnClaimX2Ads->GetNode().ActiveSelf());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(CardScale(*popup, i), 0);

    // The third card is due 0.1 s after the second, at about 0.35 s, so at 0.2 s it must still be
    // at 0 and at 0.4 s it must have started.
    Run(0.2); // 0.15 s after the popup is fully shown, the first card
    EXPECT_GT(CardScale(*popup, 0), 0);
    EXPECT_EQ(CardScale(*popup, 2), 0);
    Run(0.2);
    EXPECT_GT(CardScale(*popup, 2), 0);
    EXPECT_FALSE(popup->ClaimReady());
    Run(0.3); // 0.15 + 3 x 0.1 s and the last card's pop
    EXPECT_TRUE(popup->ClaimReady());
    EXPECT_TRUE(popup->btnClaimChest->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(CardScale(*popup, 2), 1);

    Tap(CentreOf(popup->btnClaimChest->GetNode()));
    EXPECT_TRUE(popup->Closing());
    EXPECT_TRUE(popup->HasOwnCloseSound());
    // The button goes away with the first press, so a second tap cannot claim again while the
    // icons fly.
    EXPECT_FALSE(popup->btnClaimChest->GetNode().ActiveSelf());
    Run(2.0); // the icons fly to their bars first
    EXPECT_FALSE(popup->IsShowing());
    // The close callback has run once by the time the popup is gone, and the back press below must
    // not run it again.
    EXPECT_EQ(closed, 1);
    popup->OnButtonBack(); // closing: ignored
    Run(0.5);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardOverview, ASecondSetDataDuringTheRevealStartsOverOnTheNewCards) {
    PopupRewardOverView::ShowAlreadyGrantedRewards(ThreeRewards());
    PopupRewardOverView* popup = Popup();
    // In the middle of the first reveal, with some cards already out; their remaining steps must
    // not act on the new list.
    Run(0.3);
    auto one = ThreeRewards();
    one.resize(1);
    popup->SetData(one, "", true);
    ASSERT_EQ(popup->Cards().size(), 1u);
    EXPECT_EQ(CardScale(*popup, 0), 0);
    EXPECT_FALSE(popup->ClaimReady());
    // One card needs 0.15 + 0.1 s and its pop, so this is enough for a reveal counted from the
    // second SetData.
    Run(0.6);
    EXPECT_TRUE(popup->ClaimReady());
}

TEST_F(RewardOverview, WithoutATicketOrAnAdTheDoubleOfferStaysAndSaysNoVideoIsReady) {
    PopupRewardOverView::ShowAlreadyGrantedRewards(ThreeRewards());
    PopupRewardOverView* popup = Popup();
    popup->OnClickClaimX2Ads(); // before the claim is ready: ignored
    EXPECT_EQ(Popups().GetHUD<PopupMessage>(), nullptr);
    Run(0.8);
    ASSERT_TRUE(popup->CanClaimX2Ads());
    Tap(CentreOf(popup->btnClaimX2Ads->GetNode()));
    auto* toast = Popups().GetHUD<PopupMessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShowing());
    // A failed attempt uses nothing up: the offer stays open and the amount below is still 1500,
    // not 3000.
    EXPECT_TRUE(popup->CanClaimX2Ads());
    EXPECT_FALSE(popup->ClaimedX2Ads());
    EXPECT_FLOAT_EQ(popup->Rewards()[0].RewardValue, 1500);
}

TEST_F(RewardOverview, MergedGearOffersTheDoubleAndBackClaimsOnceReady) {
    int closed = 0;
    // The template alone decides whether the double is on offer: after a merge it is, as after any grant.
    PopupRewardOverView::ShowAlreadyGrantedRewards(ThreeRewards(), [&] { ++closed; });
    PopupRewardOverView* popup = Popup();
    EXPECT_TRUE(popup->btnClaimX2Ads->GetNode().ActiveSelf());
    Run(0.8);
    popup->OnButtonBack(); // acts as Claim
    EXPECT_TRUE(popup->Closing());
    Run(2.0);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardOverview, BackDuringTheRevealHidesGrantedRewardsAndAnEmptyListShowsNothing) {
    int closed = 0;
    PopupRewardOverView::ShowAlreadyGrantedRewards({}, [&] { ++closed; });
    // With nothing to show, the callback runs within the call itself, so a caller waiting for the
    // close is not left hanging; the popup is not even created.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Popup(), nullptr);

    PopupRewardOverView::ShowAlreadyGrantedRewards(ThreeRewards(), [&] { ++closed; });
    Run(0.1);
    Popup()->OnButtonBack();
    // Back before Claim is ready is a plain hide with no icon flight, unlike back after the
    // reveal, which claims. The close callback still runs, bringing the count to 2.
    EXPECT_FALSE(Popup()->Closing());
    Run(0.3);
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_EQ(closed, 2);
}

TEST_F(RewardOverview, AClaimThatCannotGrantKeepsTheRewardsOnOffer) {
    Popups().ShowHUD<PopupRewardOverView>();
    // Passing false leaves the grant to Claim, which needs a player model, and there is none here.
    Popup()->SetData(ThreeRewards(), "", false);
    Run(0.8);
    Popup()->OnClickClaim();
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[PopupRewardOverView] Claim failed: PlayerModel is null"));
    // The popup must not start closing after the failed grant, since the rewards on it have not
    // been given to anyone.
    EXPECT_FALSE(Popup()->Closing());
    EXPECT_TRUE(Popup()->IsShowing());
}

TEST(RewardOverviewRules, DoubledRewardsCopyEverythingButTheValue) {
    // Fields beyond type and code are set away from their usual values, so a copy that dropped the
    // rarity or level would fail the whole-struct comparison. 1.5 doubles to exactly 3, so no
    // rounding is involved.
    RewardData chest;
    chest.RewardType = RewardType::Chest;
    chest.CodeReward = "Chest_Epic";
    chest.Rarity = Rarity::Epic;
    chest.RewardValue = 1.5f;
    chest.Level = 3;
    auto doubled = PopupRewardOverView::CreateDoubledRewards({chest});
    ASSERT_EQ(doubled.size(), 1u);
    RewardData expected = chest;
    expected.RewardValue = 3;
    EXPECT_EQ(doubled[0], expected);
    const auto rewards = ThreeRewards();
    // Coins go through the gold formatter while other codes print the bare number, hence the two
    // different expectations.
    EXPECT_EQ(UI_CardItem::QuantityText("Coin", UI_CardItem::RewardQuantity(rewards[0])),
              "x" + Extensions_Number::FormatGold(int64_t(1500)));
    EXPECT_EQ(UI_CardItem::QuantityText("Gem", UI_CardItem::RewardQuantity(rewards[1])), "x20");
    RewardData half = rewards[1];
    half.RewardValue = 2.5f; // halves go to the even neighbour
    // 2.5 becomes 2; rounding halves upwards would show x3.
    EXPECT_EQ(UI_CardItem::QuantityText("Gem", UI_CardItem::RewardQuantity(half)), "x2");
}

} // namespace
