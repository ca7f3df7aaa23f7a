// The loot pick popup's life: whose bag it binds, what it forgets at a new run, the offers it accepts, the close
// that asks once, what a combat interrupt takes away, the skill-cell reveal and its floating percents.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "../bag_fixture.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_buff_value_text.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "run/player_instance.h"

using namespace marlow;

namespace {

class PickPopupTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        bagtest::UseBasicCatalogue();
        RegisterBattleBagViews();
        RegisterBattleBagPickViews();
        bags = BattleBagManager::Instance();
        BattleBagManager::SetRunLink({[] { return std::optional(BattleBagRunLink::MapBagSize{4, 3}); },
                                      [this]() -> BagOwner* { return first; }});
        first = &world.ActiveScene().CreateNode("FirstRunSquad").Add<PlayerInstance>();
        second = &world.ActiveScene().CreateNode("SecondRunSquad").Add<PlayerInstance>();
    }
    void TearDown() override { BattleBagManager::SetRunLink({}); }

    PopupBattleBagPick& Open(std::vector<BattleBagItemRef> offers, PlayerInstance* owner) {
        EXPECT_TRUE(bags->ShowPickPopup(offers, owner));
        auto* popup = Popups().GetHUD<PopupBattleBagPick>();
        EXPECT_NE(popup, nullptr);
        Frame();
        return *popup;
    }

    static std::vector<std::string> Keys(const std::vector<BattleBagItemRef>& items) {
        std::vector<std::string> keys;
        for (const auto& item : items)
            keys.push_back(item->itemKeyConfig());
        return keys;
    }

    BattleBagManager* bags = nullptr;
    PlayerInstance* first = nullptr;
    PlayerInstance* second = nullptr;
};

// The opening binds the grid view before the offers arrive: the offers must go into their owner's bag, not into
// the bag of whoever owned the popup at the last opening.
TEST_F(PickPopupTest, OffersForANewOwnerAreShownOverThatOwnersBag) {
    PopupBattleBagPick& popup = Open({bagtest::Item("Dot")}, first);
    ASSERT_NE(popup.GridView(), nullptr);
    EXPECT_EQ(popup.GridView()->GridRef(), bags->GetOrCreateGrid(first));
    popup.Hide(true);
    Frame();

    Open({bagtest::Item("Bar")}, second);
    EXPECT_EQ(popup.RewardOwner(), second);
    EXPECT_EQ(popup.GridView()->GridRef(), bags->GetOrCreateGrid(second));
    EXPECT_EQ(Keys(popup.PendingOffers()), std::vector<std::string>{"Bar_1"});
}

// Rows [Dot, Bar, Dot]: placing the last row's Dot removes the last queue entry, so every later row still shows
// the queue entry at its own index.
TEST_F(PickPopupTest, PlacingAnOfferKeepsRowsAndQueueInStep) {
    auto dot = bagtest::Item("Dot");
    auto bar = bagtest::Item("Bar");
    auto secondDot = bagtest::Item("Dot");
    PopupBattleBagPick& popup = Open({dot, bar, secondDot}, first);
    ASSERT_EQ(popup.PickRowCount(), 3);
    UI_BattleBagItemView* placed = PopupBattleBagPick::RowItemView(popup.PickRowAt(2));
    ASSERT_NE(placed, nullptr);
    popup.NotifyPickOfferPlacedInBag(placed);
    ASSERT_EQ(popup.PendingOffers().size(), 2u);
    EXPECT_EQ(popup.PendingOffers()[0], dot);
    EXPECT_EQ(popup.PendingOffers()[1], bar);
    ASSERT_EQ(popup.PickRowCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(PopupBattleBagPick::RowItemView(popup.PickRowAt(i))->Data()->itemKeyConfig(),
                  popup.PendingOffers()[size_t(i)]->itemKeyConfig());
}

TEST_F(PickPopupTest, ANewRunForgetsTheLastRunsOwnerOffersAndGrid) {
    PopupBattleBagPick& popup = Open({bagtest::Item("Dot"), bagtest::Item("Bar")}, first);
    popup.HideForCombatInterrupt(); // the queue survives an interrupt...
    Frame();
    ASSERT_EQ(popup.PendingOffers().size(), 2u);

    popup.ResetForNewRun(); // ... but not a new run
    EXPECT_EQ(popup.RewardOwner(), nullptr);
    EXPECT_TRUE(popup.PendingOffers().empty());
    ASSERT_NE(popup.GridView(), nullptr);
    EXPECT_EQ(popup.GridView()->GridRef(), nullptr);
}

TEST_F(PickPopupTest, AppendedLootJoinsTheListOnceAndAtTheEnd) {
    PopupBattleBagPick& popup = Open({bagtest::Item("Dot"), bagtest::Item("RoomKey")}, first);
    EXPECT_TRUE(bags->ShowOrAppendPickPopup(
        {bagtest::Item("Dot"), bagtest::Item("Key"), bagtest::Item("Bar"), bagtest::Item("Unknown")}, second));
    EXPECT_EQ(Keys(popup.PendingOffers()), (std::vector<std::string>{"Dot_1", "RoomKey_1", "Bar_1"}));
    // An open popup keeps its own owner.
    EXPECT_EQ(popup.RewardOwner(), first);
    // Appended offers are the popup's own clones.
    EXPECT_NE(popup.PendingOffers().back()->uid, "");
}

TEST_F(PickPopupTest, ClosingWithOffersLeftAsksFirstAndTheQuestionLapsesAfterFiveSeconds) {
    PopupBattleBagPick& popup = Open({bagtest::Item("Dot")}, first);
    ASSERT_TRUE(popup.textConfirmClose);
    EXPECT_FALSE(popup.textConfirmClose->GetNode().ActiveSelf());
    popup.OnButtonBack();
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_TRUE(popup.textConfirmClose->GetNode().ActiveSelf());
    EXPECT_FALSE(popup.textCloseButton->GetNode().ActiveSelf());
    // Game time is frozen; the question lapses on real time.
    EXPECT_EQ(world.GetClock().TimeScale(), 0);
    Run(5.2);
    EXPECT_FALSE(popup.textConfirmClose->GetNode().ActiveSelf());
    EXPECT_TRUE(popup.textCloseButton->GetNode().ActiveSelf());
}

TEST_F(PickPopupTest, AnEmptyPopupClosesAtOnceAndGivesTimeBack) {
    PopupBattleBagPick& popup = Open({}, first);
    EXPECT_EQ(world.GetClock().TimeScale(), 0);
    popup.OnButtonBack();
    Run(1);
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_EQ(world.GetClock().TimeScale(), 1);
}

TEST_F(PickPopupTest, ACombatInterruptTakesClonesOfTheOffersAndHidesWithoutRecycling) {
    std::vector<BattleBagItemRef> offers{bagtest::Item("Dot"), bagtest::Item("Bar", 2)};
    PopupBattleBagPick& popup = Open(offers, first);
    std::vector<BattleBagItemRef> captured;
    PlayerInstance* owner = nullptr;
    ASSERT_TRUE(popup.TryCaptureForCombatInterrupt(captured, owner));
    EXPECT_EQ(owner, first);
    ASSERT_EQ(Keys(captured), (std::vector<std::string>{"Dot_1", "Bar_2"}));
    for (const auto& clone : captured)
        for (const auto& original : offers)
            EXPECT_NE(clone->uid, original->uid);
    popup.HideForCombatInterrupt();
    Frame();
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_EQ(popup.PendingOffers().size(), 2u);
    EXPECT_FALSE(popup.TryCaptureForCombatInterrupt(captured, owner));
    EXPECT_TRUE(captured.empty());
}

} // namespace

// A card that grants a bag skill cell opens the pick popup in its reveal, over the picker's own bag; an already
// showing popup switches to the reveal in place.
TEST_F(PickPopupTest, ASkillCellCardOpensTheRevealOverThePickersBag) {
    EXPECT_FALSE(bags->ShowSkillCellRevealPopup(nullptr, {0, 0}, SkillCellBuffType::Attack, true));
    EXPECT_EQ(Popups().GetHUD<PopupBattleBagPick>(), nullptr);

    ASSERT_TRUE(bags->ShowSkillCellRevealPopup(second, {1, 2}, SkillCellBuffType::Attack, true));
    auto* popup = Popups().GetHUD<PopupBattleBagPick>();
    ASSERT_NE(popup, nullptr);
    Frame();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_TRUE(popup->IsSkillCellRevealMode());
    EXPECT_EQ(popup->RewardOwner(), second);
    popup->Hide(true);
    Frame();

    PopupBattleBagPick& open = Open({bagtest::Item("Dot")}, first);
    EXPECT_FALSE(open.IsSkillCellRevealMode());
    ASSERT_TRUE(bags->ShowSkillCellRevealPopup(first, {0, 0}, SkillCellBuffType::Attack, false));
    EXPECT_EQ(Popups().GetHUD<PopupBattleBagPick>(), &open);
    EXPECT_TRUE(open.IsSkillCellRevealMode());
    EXPECT_TRUE(open.PendingOffers().empty());
}

// Percents float over a Gold cell when a priced item lands on it or the cell appears under it; a move off the cell
// (a loss) shows nothing.
TEST_F(PickPopupTest, AGoldCellUnderAnItemFloatsItsPercent) {
    PopupBattleBagPick& popup = Open({bagtest::Item("Bar")}, first);
    UI_BattleBagGridView* view = popup.GridView();
    ASSERT_NE(view, nullptr);
    BattleBagGrid* grid = view->Grid();
    ASSERT_NE(grid, nullptr);
    BattleBagItemRef dot = bagtest::Item("Dot", 1, {1, 1});
    ASSERT_TRUE(grid->TryPlace(dot));
    grid->SetSkillCellBuff({1, 1}, SkillCellBuffType::Gold, 2);
    const auto texts = [&] {
        std::vector<UI_BattleBagBuffValueText*> found;
        Popups().GetNode().GetAllInChildren(found);
        std::vector<std::string> shown;
        for (auto* text : found)
            if (text->label) shown.push_back(text->label->Text());
        return shown;
    };

    view->ShowSkillCellBuffAppearanceFeedback(dot, SkillCellBuffType::Gold, {1, 1});
    view->ShowSkillCellBuffAppearanceFeedback(dot, SkillCellBuffType::Attack, {1, 1}); // not a weapon
    EXPECT_EQ(texts(), std::vector<std::string>{"+100%<sprite name=\"Coin\">"});

    view->ShowSkillCellBuffPlacementFeedback(dot, {0, 0}, {1, 1}, 0, false, true, std::nullopt);
    EXPECT_EQ(texts().size(), 2u);
    ASSERT_TRUE(grid->TryMove(dot->uid, {2, 1}, 0));
    view->ShowSkillCellBuffPlacementFeedback(dot, {1, 1}, {2, 1}, 0, true, true, std::nullopt);
    EXPECT_EQ(texts().size(), 2u);
}
