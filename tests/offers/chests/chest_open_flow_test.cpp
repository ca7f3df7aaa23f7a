// Chest openings from grant to claim in the main scene: the rewards are granted and saved before the popup shows
// them, the coin bar waits for the flight, nested chests queue behind their parent, an opening killed before Claim
// returns with the same cards and is never granted twice, a chest inside itself stops, and a new profile never
// sees the last one's openings.
#include <new>

#include "../../progression/current_profile.h"
#include "chest_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "items/view/ui_card_item.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "offers/chests/chest_open_flow.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/view/popup_open_chest.h"
#include "support/expect_log.h"
#include "tutorial/tut_manager.h"
#include "ui/effects/resource_bar.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow::chesttest {
namespace {

using State = PopupOpenChest::State;

class ChestOpenings : public ChestScene {
protected:
    void SetUp() override {
        ChestScene::SetUp();
        ChestConfigTable table;
        table["Coins"] = FixedChest({Coins(100), Gear("Weapon_1_Bat", Rarity::Rare)});
        table["Outer"] = FixedChest({Coins(5), ChestReward("Coins")});
        table["Loop"] = FixedChest({Coins(1), ChestReward("Loop")});
        std::vector<RewardData> many;
        for (int i = 1; i <= 12; ++i)
            many.push_back(Coins(i));
        table["Many"] = FixedChest(many);
        UseChests(table);
    }
    PopupOpenChest* Popup() const { return PopupManagerHUD::Instance()->GetHUD<PopupOpenChest>(); }
    // The coins the home screen's bar shows.
    std::string CoinLabel() const {
        auto* bar = world.FindFirst<ResourceBar>(false);
        return bar && bar->coinText ? bar->coinText->Text() : std::string("no bar");
    }
    void OpenAndReveal() {
        ASSERT_NE(Popup(), nullptr);
        ASSERT_EQ(Popup()->CurrentState(), State::WaitTapOpen);
        Popup()->OnTapArea();
        EXPECT_EQ(Popup()->CurrentState(), State::Opening);
        Run(2.5);
        ASSERT_EQ(Popup()->CurrentState(), State::WaitClaim);
    }
};

TEST_F(ChestOpenings, CardsRiseAndTheCoinBarWaitsForTheirFlight) {
    const float before = CoinsHeld();
    const std::string shownBefore = CoinLabel();
    ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest("Coins", 1, "Lv1"));
    EXPECT_FLOAT_EQ(CoinsHeld(), before + 100) << "granted at once";
    ASSERT_EQ(Data().PendingChestOpens.size(), 1u) << "and saved with the opening";
    Run(0.3);
    EXPECT_EQ(Popup()->titleText->Text(), "Coins") << "a chest without a name shows its id";

    Popup()->OnButtonBack();
    EXPECT_EQ(Popup()->CurrentState(), State::WaitTapOpen) << "back waits for the claim";
    OpenAndReveal();
    ASSERT_EQ(Popup()->Cards().size(), 2u);
    for (const auto& card : Popup()->Cards())
        EXPECT_FLOAT_EQ(card->GetNode().LocalScale().x, 1);
    EXPECT_EQ(CoinLabel(), shownBefore) << "the bar holds the old balance until the icons land";

    Popup()->OnClickClaim();
    EXPECT_EQ(Popup()->CurrentState(), State::Claiming);
    Run(4);
    EXPECT_EQ(Popup()->CurrentState(), State::None);
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_NE(CoinLabel(), shownBefore);
    EXPECT_TRUE(Data().PendingChestOpens.empty());
    EXPECT_FALSE(ChestOpenFlow::HasPending());
    EXPECT_FLOAT_EQ(CoinsHeld(), before + 100);
}

// In the chest lesson the claim ends the opening at once, with no flight: the claim button and the cards go with the
// popup as it fades out instead of vanishing first.
TEST_F(ChestOpenings, TheChestLessonsClaimEndsTheOpeningAtOnceWithItsButtonOnThePopup) {
    TutManager* tutorial = TutManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->CheckOpenTut(TutorialId::TUT_OpenChest));
    ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest("Coins", 1, "Lv1"));
    Run(0.3);
    OpenAndReveal();
    ASSERT_TRUE(tutorial->IsShowingTut(TutorialId::TUT_OpenChest));
    Popup()->OnClickClaim();
    EXPECT_EQ(Popup()->CurrentState(), State::None) << "no flight";
    EXPECT_FALSE(ChestOpenFlow::HasPending());
    EXPECT_TRUE(Popup()->btnClaim->GetNode().ActiveSelf());
    ASSERT_EQ(Popup()->Cards().size(), 2u);
    for (const auto& card : Popup()->Cards())
        EXPECT_TRUE(card->GetNode().ActiveInHierarchy()) << "the cards fade out with the popup";
    Run(2);
    EXPECT_FALSE(Popup()->IsShowing());
}

TEST_F(ChestOpenings, CardsBelowTheWellScrollIntoViewAsTheyRiseAndAShortOpeningDoesNotScroll) {
    // The bottom edge of a card against the bottom of the list's window, in the window's space: 0 or more inside.
    auto inside = [this](UI_CardItem& card) {
        engine::ui::ScrollView& scroll = *Popup()->scrollRect;
        auto& rect = engine::ui::RectTransform::Of(card.GetNode());
        const glm::vec3 bottom = card.GetNode().TransformPoint({0, rect.LocalRect().Min.y, 0});
        return scroll.ViewRect().GetNode().InverseTransformPoint(bottom).y - scroll.ViewRect().LocalRect().Min.y;
    };
    struct Case {
        const char* chest;
        size_t cards;
        bool scrolls;
    };
    for (const Case c : {Case{"Coins", 2, false}, Case{"Many", 12, true}}) {
        SCOPED_TRACE(c.chest);
        ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest(c.chest, 1, "Lv1"));
        Run(0.3);
        ASSERT_NE(Popup(), nullptr);
        ASSERT_NE(Popup()->scrollRect.Get(), nullptr);
        Popup()->OnTapArea();
        for (int i = 0; i < 6 * 60 && Popup()->CurrentState() != State::WaitClaim; ++i)
            Run(1.0 / 60);
        ASSERT_EQ(Popup()->CurrentState(), State::WaitClaim);
        ASSERT_EQ(Popup()->Cards().size(), c.cards);
        const float moved = Popup()->scrollRect->Content->AnchoredPosition().y;
        if (c.scrolls)
            EXPECT_GT(moved, 0) << "the list moved up for the third row";
        else
            EXPECT_FLOAT_EQ(moved, 0);
        EXPECT_GE(inside(*Popup()->Cards().back()), -0.5f) << "the last card to rise is in view";
        Popup()->OnClickClaim();
        Run(4);
    }
}

TEST_F(ChestOpenings, AnOpeningKilledBeforeClaimReturnsWithTheSameCardsAndIsNotGrantedAgain) {
    const float before = CoinsHeld();
    ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest("Coins", 1, "Lv1"));
    Run(0.3);
    OpenAndReveal();
    const std::vector<RewardData> shown = Data().PendingChestOpens.at(0).Rewards;

    Restart();
    EXPECT_FLOAT_EQ(CoinsHeld(), before + 100);
    ASSERT_TRUE(ChestOpenFlow::HasPending());
    // The home screen, shown again as at a launch, presents it by itself once its tab is free.
    BaseHUD* home = ScreenManagerHUD::Instance()->GetHUD(EnumHUD::HUDMainGame);
    ASSERT_NE(home, nullptr);
    home->Hide(true);
    EXPECT_FALSE(Popup() && Popup()->IsShowing());
    home->Show(true);
    Run(0.5);
    ASSERT_NE(Popup(), nullptr);
    OpenAndReveal();
    ASSERT_EQ(Popup()->Cards().size(), shown.size());
    Popup()->OnClickClaim();
    Run(4);
    EXPECT_FLOAT_EQ(CoinsHeld(), before + 100) << "presented again, granted once";
    EXPECT_FALSE(ChestOpenFlow::HasPending());
}

TEST_F(ChestOpenings, ANestedChestIsGrantedAtOnceAndPresentedAfterItsParent) {
    const float before = CoinsHeld();
    ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest("Outer", 1, "Lv1"));
    EXPECT_FLOAT_EQ(CoinsHeld(), before + 105);
    ASSERT_EQ(Data().PendingChestOpens.size(), 2u);
    EXPECT_EQ(Data().PendingChestOpens[0].ChestId, "Outer");
    EXPECT_EQ(Data().PendingChestOpens[1].ChestId, "Coins");
    Run(0.3);
    OpenAndReveal();
    Popup()->OnClickClaim();
    Run(4);
    ASSERT_TRUE(Popup()->IsShowing()) << "the popup stays for the next opening";
    EXPECT_EQ(Popup()->CurrentState(), State::WaitTapOpen);
    OpenAndReveal();
    EXPECT_EQ(Popup()->Cards().size(), 2u);
    Popup()->OnClickClaim();
    Run(4);
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_FALSE(ChestOpenFlow::HasPending());
}

TEST_F(ChestOpenings, AChestThatContainsItselfStopsAtTheDepthLimit) {
    const float before = CoinsHeld();
    testsupport::AllowLoggedError("is nested deeper than");
    ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest("Loop", 1, "Lv1"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Chest Loop inside Loop is nested deeper than"));
    const size_t openings = Data().PendingChestOpens.size();
    EXPECT_GT(openings, 1u);
    EXPECT_LT(openings, 20u);
    EXPECT_FLOAT_EQ(CoinsHeld(), before + static_cast<float>(openings));
}

TEST_F(ChestOpenings, SavedOpeningsWithoutRewardsAreDroppedAtResume) {
    Data().PendingChestOpens.push_back({.ChestId = "Coins", .Mult = 1, .Rewards = {}});
    ASSERT_TRUE(ChestOpenFlow::HasPending());
    ChestOpenFlow::TryResumePending();
    EXPECT_TRUE(Data().PendingChestOpens.empty());
    EXPECT_FALSE(ChestOpenFlow::HasPending());
    ChestOpenFlow::GrantAndPresent("Coins", 0, {Coins(1)});
    ASSERT_EQ(Data().PendingChestOpens.size(), 1u);
    EXPECT_EQ(Data().PendingChestOpens[0].Mult, 1) << "a multiplier below 1 is stored as 1";
}

TEST_F(ChestOpenings, HidingMidPresentationLetsTheBarsCatchUpAndKeepsTheOpening) {
    ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest("Coins", 1, "Lv1"));
    Run(0.3);
    const std::string held = CoinLabel();
    Popup()->Hide(true);
    Run(0.5);
    EXPECT_NE(CoinLabel(), held);
    EXPECT_EQ(Popup()->CurrentState(), State::None);
    EXPECT_EQ(Data().PendingChestOpens.size(), 1u) << "shown again at the next resume";
}

// The allocator may give a new player model the place the last one freed; here the next profile's model is built in
// that very place, so that only something other than the address can tell the two profiles apart.
TEST(ChestOpeningQueue, ANewProfileInTheLastOnesPlaceStartsWithNoneOfItsOpenings) {
    SavingSystem nextSaving; // outlives the model built over it
    marlow::testing::CurrentProfile profile;
    PlayerModel* place = profile.manager.PlayerModel();
    ChestOpenFlow::GrantAndPresent("Coins", 1, {Coins(5)});
    ASSERT_TRUE(ChestOpenFlow::HasPending()) << "no popups here: the opening waits in the queue";

    place->~PlayerModel();
    PlayerModel* next = new (place) PlayerModel(nextSaving);
    ASSERT_EQ(next, profile.manager.PlayerModel());
    EXPECT_FALSE(ChestOpenFlow::HasPending()) << "the last profile's opening is not carried over";

    // The next profile's own saved opening is the one resumed, and only it is let go when presented.
    next->playerData.PendingChestOpens.push_back({.ChestId = "Gift", .Mult = 1, .Rewards = {Coins(7)}});
    ChestOpenFlow::TryResumePending();
    ASSERT_TRUE(ChestOpenFlow::HasPending());
    ChestOpenFlow::PresentWithRewardOverview();
    EXPECT_TRUE(next->playerData.PendingChestOpens.empty());
    EXPECT_FALSE(ChestOpenFlow::HasPending());
}

} // namespace
} // namespace marlow::chesttest
