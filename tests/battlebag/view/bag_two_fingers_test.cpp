// Two fingers on the bag at once, as a phone lets them land: whatever each finger presses, drags and lifts, in
// any order, no item leaves the bag by a gesture and none is copied. One drag runs per grid; an item follows only
// the finger that began its drag.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bag_pick_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "foundation/core/pool_manager.h"
#include "run/player_instance.h"

using namespace marlow;

namespace {

class BagTwoFingersTest : public bagtest::BagPickFixture {
protected:
    // A bag holding a Dot at (0, 0) and a Bar at (2, 0), and the pick popup over it offering one L.
    PopupBattleBagPick* Open() {
        BattleBagGridRef grid = bags->GetOrCreateGrid(owner);
        grid->ClearAllItems();
        EXPECT_TRUE(grid->TryPlace(bagtest::Item("Dot", 1, {0, 0})));
        EXPECT_TRUE(grid->TryPlace(bagtest::Item("Bar", 1, {2, 0})));
        EXPECT_TRUE(bags->ShowOrAppendPickPopup({bagtest::Item("L")}, owner));
        Run(0.5);
        auto* popup = Popups().GetHUD<PopupBattleBagPick>();
        EXPECT_TRUE(popup && popup->GridView());
        return popup;
    }
    glm::vec2 ItemPoint(PopupBattleBagPick& popup, const std::string& id) {
        for (const auto& item : bags->GetOrCreateGrid(owner)->Data().items) {
            UI_BattleBagItemView* view = nullptr;
            if (item->itemId == id && popup.GridView()->TryGetItemView(item->uid, view) && view)
                return CentreOf(view->GetNode());
        }
        ADD_FAILURE() << "no " << id << " in the bag";
        return {0, 0};
    }
    glm::vec2 OfferPoint(PopupBattleBagPick& popup) {
        for (int i = 0; i < popup.PickRowCount(); ++i)
            if (UI_BattleBagItemView* view = PopupBattleBagPick::RowItemView(popup.PickRowAt(i)))
                return CentreOf(view->GetNode());
        ADD_FAILURE() << "no offer in the list";
        return {0, 0};
    }
    glm::vec2 CellPoint(PopupBattleBagPick& popup, BagCell cell) {
        glm::vec2 point{0};
        EXPECT_TRUE(popup.GridView()->TryGetSlotCenterScreenPoint(cell, point));
        return point;
    }

    // Everything that is an item: the bag's records and the list's offers, by id.
    std::multiset<std::string> Items(const PopupBattleBagPick& popup) {
        std::multiset<std::string> ids;
        for (const auto& item : bags->GetOrCreateGrid(owner)->Data().items)
            ids.insert(item->itemId);
        for (const auto& offer : popup.PendingOffers())
            ids.insert(offer->itemId);
        return ids;
    }
    std::set<std::string> BagUids() {
        std::set<std::string> uids;
        for (const auto& item : bags->GetOrCreateGrid(owner)->Data().items)
            uids.insert(item->uid);
        return uids;
    }
};

// One step of a two-finger gesture: a finger goes down on a place, moves to one, or lifts.
struct Step {
    enum class Kind { Down, Move, Up } Type;
    int Finger;
    // "Dot", "Bar", "L" (the offer), the centre of a cell ("c11") or the edge between a cell and the next on its
    // right ("e11", where a two-cell Bar held by its middle lies on cells (1, 1) and (2, 1)).
    const char* Where;
};

TEST_F(BagTwoFingersTest, NoOrderOfTwoFingersTakesAnItemOutOfTheBag) {
    using K = Step::Kind;
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        // Where the Dot and the Bar lie afterwards ((-1, -1): where the placed L nudged it, not asked; (-2, -2):
        // moved by its drag, off the cell it lay on), and whether the L is in the bag.
        BagCell Dot, Bar;
        bool OfferPlaced;
    };
    const std::vector<Case> cases = {
        {"both press, both drag, the first lifts first",
         {{K::Down, 0, "Dot"},
          {K::Down, 1, "Bar"},
          {K::Move, 0, "c11"},
          {K::Move, 1, "c10"},
          {K::Up, 0, ""},
          {K::Up, 1, ""}},
         {1, 1},
         {2, 0},
         false},
        {"both press, both drag, the second lifts first",
         {{K::Down, 0, "Dot"},
          {K::Down, 1, "Bar"},
          {K::Move, 0, "c11"},
          {K::Move, 1, "c10"},
          {K::Up, 1, ""},
          {K::Up, 0, ""}},
         {1, 1},
         {2, 0},
         false},
        {"the second lands while the first drags, and lifts last",
         {{K::Down, 0, "Dot"},
          {K::Move, 0, "c11"},
          {K::Down, 1, "Bar"},
          {K::Move, 1, "c10"},
          {K::Up, 0, ""},
          {K::Up, 1, ""}},
         {1, 1},
         {2, 0},
         false},
        {"the second presses where the dragged item lay and drags over the bag",
         {{K::Down, 0, "Dot"},
          {K::Move, 0, "c11"},
          {K::Down, 1, "c00"},
          {K::Move, 1, "c31"},
          {K::Up, 1, ""},
          {K::Up, 0, ""}},
         {1, 1},
         {2, 0},
         false},
        {"the first drags the offer, the second a bag item",
         {{K::Down, 0, "L"},
          {K::Move, 0, "c11"},
          {K::Down, 1, "Dot"},
          {K::Move, 1, "c31"},
          {K::Up, 1, ""},
          {K::Up, 0, ""}},
         {0, 0},
         {-1, -1},
         true},
        {"the first drags a bag item, the second the offer",
         {{K::Down, 0, "Bar"},
          {K::Move, 0, "c11"},
          {K::Down, 1, "L"},
          {K::Move, 1, "c10"},
          {K::Up, 0, ""},
          {K::Up, 1, ""}},
         {0, 0},
         {-2, -2},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PopupBattleBagPick* popup = Open();
        ASSERT_NE(popup, nullptr);
        const auto before = Items(*popup);
        auto& in = events.GetInput();
        std::map<int, glm::vec2> at;
        for (const Step& step : c.Steps) {
            const std::string where = step.Where;
            glm::vec2 point = at[step.Finger];
            if (where == "Dot" || where == "Bar")
                point = ItemPoint(*popup, where);
            else if (where == "L")
                point = OfferPoint(*popup);
            else if (!where.empty()) {
                const BagCell cell{where[1] - '0', where[2] - '0'};
                point = CellPoint(*popup, cell);
                if (where[0] == 'e') point = (point + CellPoint(*popup, {cell.x + 1, cell.y})) / 2.0f;
            }
            switch (step.Type) {
            case K::Down:
                in.PointerDown(step.Finger, point);
                Frame();
                break;
            case K::Move:
                for (int i = 1; i <= 6; ++i) {
                    in.PointerMove(step.Finger, glm::mix(at[step.Finger], point, float(i) / 6));
                    Frame();
                }
                Run(0.3); // the ghost catches up with the finger
                break;
            case K::Up:
                in.PointerUp(step.Finger, point);
                Frame();
                break;
            }
            at[step.Finger] = point;
        }
        Run(1);
        EXPECT_EQ(Items(*popup), before) << "every item is still in the bag or in the list";
        const auto& items = bags->GetOrCreateGrid(owner)->Data().items;
        EXPECT_EQ(BagUids().size(), items.size()) << "no uid twice";
        for (const auto& item : items) {
            if (item->itemId == "Dot") EXPECT_EQ(item->gridPosition, c.Dot);
            if (item->itemId == "Bar" && c.Bar.x >= 0) EXPECT_EQ(item->gridPosition, c.Bar);
            if (item->itemId == "Bar" && c.Bar.x == -2) EXPECT_NE(item->gridPosition, (BagCell{2, 0}));
        }
        EXPECT_EQ(items.size(), c.OfferPlaced ? 3u : 2u);
        EXPECT_FALSE(popup->GridView()->DragGhostView() && popup->GridView()->DragGhostView()->GetNode().ActiveSelf())
            << "the ghost is back";
        popup->Hide(true);
        Run(0.5);
    }
}

} // namespace
