// Random drags, drops and closes over the real loot pick popup: whatever the player does with the pointer, no item
// is copied or lost (every tier is in the bag, in the list or in the recycle total), no uid shows up twice, and game
// time runs again whenever the popup is closed.
#include <gtest/gtest.h>

#include <set>

#include "../../ui/hud/hud_fixture.h"
#include "../bag_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "foundation/core/pool_manager.h"
#include "run/player_instance.h"

using namespace marlow;

namespace {

class PickPopupMonkeyTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        bagtest::UseBasicCatalogue();
        RegisterBattleBagViews();
        RegisterBattleBagPickViews();
        BuildingRecycleRunState::Clear();
        // The merge effect is spawned from the pool.
        world.ActiveScene().CreateNode("PoolManager").Add<PoolManager>().canvasUIContainer =
            engine::Ref<engine::ui::Canvas>(engine::ui::Canvas::Of(Popups().GetNode()));
        bags = BattleBagManager::Instance();
        BattleBagManager::SetRunLink({[] { return std::optional(BattleBagRunLink::MapBagSize{4, 3}); },
                                      [this]() -> BagOwner* { return owner; }});
        owner = &world.ActiveScene().CreateNode("RunSquad").Add<PlayerInstance>();
    }
    void TearDown() override {
        BattleBagManager::SetRunLink({});
        BuildingRecycleRunState::Clear();
    }

    // A tier-n item stands for 2^(n-1) first tiers: a merge keeps the sum, a recycle moves it to the total.
    static int Weight(const BattleBagItemRef& item) { return item ? 1 << (std::max(1, item->level) - 1) : 0; }

    struct Count {
        int Weight = 0;
        std::multiset<std::string> Uids;
    };
    Count Everything(const PopupBattleBagPick& popup) {
        Count count;
        count.Weight = BuildingRecycleRunState::TotalResource();
        if (BattleBagGridRef grid = bags->GetOrCreateGrid(owner))
            for (const auto& item : grid->Data().items) {
                count.Weight += Weight(item);
                count.Uids.insert(item->uid);
            }
        if (popup.IsShowing())
            for (const auto& offer : popup.PendingOffers()) {
                count.Weight += Weight(offer);
                count.Uids.insert(offer->uid);
            }
        return count;
    }

    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        auto& in = events.GetInput();
        in.PointerDown(engine::input::MousePointerId, from);
        Frame();
        for (int step = 1; step <= steps; ++step) {
            in.PointerMove(engine::input::MousePointerId, from + (to - from) * (float(step) / float(steps)));
            Frame();
        }
        in.PointerUp(engine::input::MousePointerId, to);
        Frame();
    }

    static glm::vec2 Inside(const engine::Node& node, float u, float v) {
        auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
        const glm::vec2 low(corners[0]), high(corners[2]);
        return low + (high - low) * glm::vec2(u, v);
    }

    BattleBagManager* bags = nullptr;
    PlayerInstance* owner = nullptr;
};

TEST_F(PickPopupMonkeyTest, RandomDragsDropsAndClosesNeverCopyOrLoseAnItemAndAlwaysGiveTimeBack) {
    engine::Random::Seed(20261229);
    const std::vector<std::pair<const char*, int>> loot{{"Dot", 1}, {"Dot", 1}, {"Bar", 1}, {"Dot", 2},
                                                        {"L", 1},   {"Bar", 1}, {"Dot", 1}};
    int expected = 0;
    int closes = 0;
    auto openWithLoot = [&] {
        std::vector<BattleBagItemRef> offers;
        for (int i = 0; i < 3; ++i) {
            const auto& [id, level] = loot[size_t(engine::Random::Range(0, int(loot.size())))];
            offers.push_back(bagtest::Item(id, level));
            expected += Weight(offers.back());
        }
        ASSERT_TRUE(bags->ShowOrAppendPickPopup(offers, owner));
        Frame();
    };
    openWithLoot();
    auto* popup = Popups().GetHUD<PopupBattleBagPick>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GridView() && popup->pickListRoot && popup->recycleBox && popup->buttonClose);

    for (int action = 0; action < 160; ++action) {
        SCOPED_TRACE(testing::Message() << "action " << action);
        if (!popup->IsShowing()) {
            EXPECT_EQ(world.GetClock().TimeScale(), 1);
            openWithLoot();
        }
        EXPECT_EQ(world.GetClock().TimeScale(), 0);
        const engine::Node& grid = popup->GridView()->GetNode();
        const engine::Node& list = popup->pickListRoot->GetNode();
        const engine::Node& bin = popup->recycleBox->GetNode();
        auto somewhere = [&](int kind) {
            const float u = engine::Random::Value(), v = engine::Random::Value();
            switch (kind) {
            case 0:
                return Inside(grid, u, v);
            case 1:
                return Inside(list, u, v);
            case 2:
                return Inside(bin, u, v);
            default:
                return glm::vec2(u * 1080, v * 1920);
            }
        };
        const int roll = engine::Random::Range(0, 100);
        std::string done;
        if (roll < 8) {
            done = "close";
            // Close, sometimes twice in a row (the second tap recycles what is left).
            Tap(CentreOf(popup->buttonClose->GetNode()));
            if (engine::Random::Range(0, 2) == 0) Tap(CentreOf(popup->buttonClose->GetNode()));
            ++closes;
        } else {
            const glm::vec2 from = somewhere(engine::Random::Range(0, 2));
            const glm::vec2 to = somewhere(engine::Random::Range(0, 4));
            const int steps = engine::Random::Range(1, 12);
            done = testing::PrintToString(std::pair(from.x, from.y)) + " -> " +
                   testing::PrintToString(std::pair(to.x, to.y)) + " in " + std::to_string(steps);
            Drag(from, to, steps);
        }
        // Ghosts fly home and recycled resource lands on the total (a confirmed close flies every offer first).
        Run(done == "close" ? 3 : 0.8);
        const Count count = Everything(*popup);
        EXPECT_EQ(count.Weight, expected)
            << done << ", showing " << popup->IsShowing() << ", recycled " << BuildingRecycleRunState::TotalResource()
            << ", offers " << popup->PendingOffers().size() << ", in the bag "
            << bags->GetOrCreateGrid(owner)->Data().items.size();
        EXPECT_EQ(std::set<std::string>(count.Uids.begin(), count.Uids.end()).size(), count.Uids.size());
        if (HasFailure()) break;
    }
    EXPECT_GT(closes, 3);
    // A last close with confirmation ends the pick: time runs again and nothing was lost on the way out.
    for (int tap = 0; tap < 3 && popup->IsShowing(); ++tap) {
        Tap(CentreOf(popup->buttonClose->GetNode()));
        Run(3);
    }
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(world.GetClock().TimeScale(), 1);
    EXPECT_EQ(Everything(*popup).Weight, expected);
}

// Ten offers overflow the list: a sideways swipe scrolls it and lifts nothing, an upward drag takes an offer into
// the bag, and an offer dropped on the box leaves the list for it.
TEST_F(PickPopupMonkeyTest, TenOffersScrollOnASidewaysSwipeAndLiftOnAnUpwardOne) {
    std::vector<BattleBagItemRef> offers;
    for (int i = 0; i < 10; ++i)
        offers.push_back(bagtest::Item(i % 2 ? "Bar" : "L"));
    ASSERT_TRUE(bags->ShowOrAppendPickPopup(offers, owner));
    Run(0.5);
    auto* popup = Popups().GetHUD<PopupBattleBagPick>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->pickListScrollRect && popup->pickListScrollRect->Horizontal) << "ten offers scroll";
    const engine::Node& list = popup->pickListScrollRect->GetNode();
    auto& content = engine::ui::RectTransform::Of(popup->pickListRoot->GetNode());

    const float before = content.AnchoredPosition().x;
    Drag(Inside(list, 0.8f, 0.5f), Inside(list, 0.2f, 0.52f), 10);
    Run(0.5);
    EXPECT_LT(content.AnchoredPosition().x, before - 50) << "the list moved left";
    EXPECT_EQ(popup->PendingOffers().size(), 10u);
    EXPECT_TRUE(bags->GetOrCreateGrid(owner)->Data().items.empty());

    UI_BattleBagItemView* first = nullptr;
    for (int i = 0; i < popup->PickRowCount() && !first; ++i)
        if (UI_BattleBagItemView* view = PopupBattleBagPick::RowItemView(popup->PickRowAt(i));
            view && popup->GridView()->IsItemInVisibleClip(view))
            first = view;
    ASSERT_NE(first, nullptr);
    Drag(CentreOf(first->GetNode()), Inside(popup->GridView()->GetNode(), 0.5f, 0.5f), 10);
    Run(0.8);
    EXPECT_EQ(popup->PendingOffers().size(), 9u);
    EXPECT_EQ(bags->GetOrCreateGrid(owner)->Data().items.size(), 1u);

    first = nullptr;
    for (int i = 0; i < popup->PickRowCount() && !first; ++i)
        if (UI_BattleBagItemView* view = PopupBattleBagPick::RowItemView(popup->PickRowAt(i));
            view && popup->GridView()->IsItemInVisibleClip(view))
            first = view;
    ASSERT_NE(first, nullptr);
    Drag(CentreOf(first->GetNode()), CentreOf(popup->recycleBox->GetNode()), 3);
    Run(1.5);
    EXPECT_EQ(popup->PendingOffers().size(), 8u) << "the offer went into the box";
    EXPECT_EQ(bags->GetOrCreateGrid(owner)->Data().items.size(), 1u);
}

} // namespace
