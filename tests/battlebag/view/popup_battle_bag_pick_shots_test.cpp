// Pictures of the loot pick popup over the run: the backpack with its readouts, the offers below and the buttons.
#include <gtest/gtest.h>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "engine/scene/node.h"
#include "foundation/core/pool_manager.h"
#include "run/player_instance.h"
#include "support/offscreen_shots.h"
#include "ui/popups/shared_popups.h"

namespace {

using namespace marlow;

// Opens the loot pick popup over a 6 by 4 bag and takes pictures of it with four offers, after
// pressing back, and with ten offers. SetUp registers the views, makes the pool manager and the
// owning player, and links the bag manager to them before a test asks for a grid or shows offers.
// The checks beside the pictures cover the row count and whether the list scrolls.
class PickShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override {
        RegisterSharedPopups();
        RegisterBattleBagViews();
        RegisterBattleBagPickViews();
    }
    void SetUp() override {
        OffscreenShots::SetUp();
        BattleBagItemSO::ReloadFromResources();
        world.ActiveScene().CreateNode("PoolManager").Add<PoolManager>();
        owner = &world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
        BattleBagManager::SetRunLink({[] { return std::optional(BattleBagRunLink::MapBagSize{6, 4}); },
                                      [this]() -> BagOwner* { return owner; }});
        bags = BattleBagManager::Instance();
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they are dropped before it is destroyed.
        BattleBagManager::SetRunLink({});
        OffscreenShots::TearDown();
    }
    // Offers leave the cell at its default; a cell is passed just for items placed straight into
    // the grid.
    static BattleBagItemRef Item(const char* id, int level = 1, BagCell at = {0, 0}) {
        return std::make_shared<BattleBagItemData>(id, at, 0, level);
    }

    PlayerInstance* owner = nullptr;
    BattleBagManager* bags = nullptr;
};

TEST_F(PickShots, LootOverTheBag) {
    BattleBagGridRef grid = bags->GetOrCreateGrid(owner);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->TryPlace(Item("Rifle", 1, {0, 3})));
    EXPECT_TRUE(grid->TryPlace(Item("Bat", 1, {0, 0})));
    ASSERT_TRUE(bags->ShowPickPopup({Item("Handgun"), Item("Knife", 2), Item("Bottle"), Item("Star")}, owner));
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupBattleBagPick>();
    ASSERT_NE(popup, nullptr);
    Frames(60);
    EXPECT_EQ(popup->PickRowCount(), 4);
    Shot("pick_popup");
    // Back is pressed while all four offers are still waiting, which is the state the second
    // picture records.
    popup->OnButtonBack();
    Frames(2);
    Shot("pick_popup_confirm");
}

TEST_F(PickShots, TenOffersScrollSideways) {
    std::vector<BattleBagItemRef> offers;
    for (const char* id :
         {"Handgun", "Knife", "Bottle", "Star", "Bat", "Revolver", "SMG", "Machete", "CannedFood", "Shotgun"})
        offers.push_back(Item(id));
    ASSERT_TRUE(bags->ShowPickPopup(offers, owner));
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupBattleBagPick>();
    ASSERT_NE(popup, nullptr);
    Frames(60);
    EXPECT_EQ(popup->PickRowCount(), 10);
    // Ten rows are wider than the list's window, so it must allow scrolling.
    EXPECT_TRUE(popup->PickListAllowsScroll());
    Shot("pick_popup_ten");
}

} // namespace
