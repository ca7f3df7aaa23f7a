// Random drags, drops and closes over the real loot pick popup: whatever the player does with the pointer, no item
// is copied or lost (every tier is in the bag, in the list or in the recycle total), no uid shows up twice, and game
// time runs again whenever the popup is closed.
#include <gtest/gtest.h>

#include <set>

#include "bag_pick_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_drag_info_panel.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "foundation/core/pool_manager.h"
#include "run/player_instance.h"

using namespace marlow;

namespace {

class PickPopupMonkeyTest : public bagtest::BagPickFixture {
protected:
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

// A quick sideways flick that starts on an offer gives the gesture to the list, which glides on at the finger's
// speed; when the finger lifts the offer hears that its gesture ended, so the popup's coin readout is put back.
TEST_F(PickPopupMonkeyTest, ASidewaysFlickOnAnOfferGlidesTheListAndTheOfferHearsItEnd) {
    std::vector<BattleBagItemRef> offers;
    for (int i = 0; i < 10; ++i)
        offers.push_back(bagtest::Item(i % 2 ? "Bar" : "L"));
    ASSERT_TRUE(bags->ShowOrAppendPickPopup(offers, owner));
    Run(0.5);
    auto* popup = Popups().GetHUD<PopupBattleBagPick>();
    ASSERT_TRUE(popup && popup->pickListScrollRect && popup->textCoinValue);
    UI_BattleBagItemView* offer = nullptr;
    for (int i = 0; i < popup->PickRowCount() && !offer; ++i)
        if (UI_BattleBagItemView* view = PopupBattleBagPick::RowItemView(popup->PickRowAt(i));
            view && popup->GridView()->IsItemInVisibleClip(view))
            offer = view;
    ASSERT_NE(offer, nullptr);
    const std::string coins = popup->textCoinValue->Text();
    auto& content = engine::ui::RectTransform::Of(popup->pickListRoot->GetNode());
    const float before = content.AnchoredPosition().x;

    // Press, then two frames of two moves 60 units to the left, lifted with the last.
    auto& in = events.GetInput();
    const glm::vec2 from = CentreOf(offer->GetNode());
    in.PointerDown(engine::input::MousePointerId, from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        in.PointerMove(engine::input::MousePointerId, from - glm::vec2(60.0f * float(i), 0));
        if (i == 2) {
            Frame();
            EXPECT_TRUE(offer->IsPickGestureHandedOffToScroll());
            popup->textCoinValue->SetText("mid-gesture");
        }
    }
    in.PointerUp(engine::input::MousePointerId, from - glm::vec2(240, 0));
    Frame();
    EXPECT_FALSE(offer->IsPickGestureHandedOffToScroll()) << "the offer heard its gesture end";
    EXPECT_EQ(popup->textCoinValue->Text(), coins) << "and the coin preview was ended";
    EXPECT_LT(popup->pickListScrollRect->Velocity().x, -1000) << "the list glides on";
    const float released = content.AnchoredPosition().x;
    Run(0.5);
    EXPECT_LT(content.AnchoredPosition().x, released - 50);
    EXPECT_LT(released, before);
    EXPECT_EQ(popup->PendingOffers().size(), 10u) << "nothing was lifted";
}

// A room key is never lifted by its press, yet its press is where the gesture starts: a slow sideways swipe that
// begins on the key scrolls the list like a swipe on any offer, and the key stays where it is.
// How a phone may deliver the swipe: one or two moves a frame, and the finger lifted a frame after the last move or in
// the frame of the last move.
struct KeySwipe {
    const char* name;
    int movesPerFrame;
    bool liftWithLastMove;
};

class PickKeySwipeTest : public PickPopupMonkeyTest, public testing::WithParamInterface<KeySwipe> {};

TEST_P(PickKeySwipeTest, ASidewaysSwipeThatStartsOnARoomKeyScrollsTheList) {
    const KeySwipe& c = GetParam();
    std::vector<BattleBagItemRef> offers;
    for (int i = 0; i < 10; ++i)
        offers.push_back(bagtest::Item(i == 1 ? "RoomKey" : i % 2 ? "Bar" : "L"));
    ASSERT_TRUE(bags->ShowOrAppendPickPopup(offers, owner));
    Run(0.5);
    auto* popup = Popups().GetHUD<PopupBattleBagPick>();
    ASSERT_TRUE(popup && popup->pickListScrollRect && popup->PickListAllowsScroll());
    UI_BattleBagItemView* key = PopupBattleBagPick::RowItemView(popup->PickRowAt(1));
    ASSERT_TRUE(key && key->Data() && key->Data()->itemId == "RoomKey");
    ASSERT_TRUE(popup->GridView()->IsItemInVisibleClip(key));
    auto& content = engine::ui::RectTransform::Of(popup->pickListRoot->GetNode());
    const float before = content.AnchoredPosition().x;

    auto& in = events.GetInput();
    const glm::vec2 from = CentreOf(key->GetNode());
    in.PointerDown(engine::input::MousePointerId, from);
    Frame();
    for (int i = 1; i <= 6; ++i) {
        in.PointerMove(engine::input::MousePointerId, from - glm::vec2(12.0f * float(i), 1));
        if (i % c.movesPerFrame != 0 && i < 6) continue;
        if (i == 6 && c.liftWithLastMove) break;
        Frame();
    }
    if (!c.liftWithLastMove) {
        EXPECT_TRUE(key->IsPickGestureHandedOffToScroll()) << "the list took the swipe";
        EXPECT_FALSE(key->IsGhostFlyingHome() ||
                     key->DragVisualRect() != &engine::ui::RectTransform::Of(key->GetNode()))
            << "the key was not lifted";
    }
    in.PointerUp(engine::input::MousePointerId, from - glm::vec2(72, 1));
    Frame();
    EXPECT_TRUE(key->DragVisualRect() == &engine::ui::RectTransform::Of(key->GetNode())) << "the key stayed put";
    EXPECT_LT(content.AnchoredPosition().x, before - 40) << "the list scrolled with the finger";
    EXPECT_FALSE(key->IsGhostFlyingHome()) << "no ghost of the key flies back";
    EXPECT_EQ(popup->PendingOffers().size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, PickKeySwipeTest,
                         testing::Values(KeySwipe{"oneMoveAFrame", 1, false}, KeySwipe{"twoMovesAFrame", 2, false},
                                         KeySwipe{"liftedWithTheLastMove", 1, true},
                                         KeySwipe{"twoMovesAFrameLiftedWithTheLast", 2, true}),
                         [](const testing::TestParamInfo<KeySwipe>& info) { return std::string(info.param.name); });

// A touch on an offer of the gliding list stops the list and is nothing more: the offer is not lifted, placed or
// shown, whether the finger taps (lifted a frame later or in the frame of its press) or goes on upwards, the way
// that lifts an offer of a list at rest.
struct GlideTouch {
    const char* name;
    bool liftInPressFrame;
    float upwards; // travel after the press, in two frames, lifted with the last move
};

class PickGlideTouchTest : public PickPopupMonkeyTest, public testing::WithParamInterface<GlideTouch> {};

TEST_P(PickGlideTouchTest, ATouchOnTheGlidingListStopsItAndTakesNoOffer) {
    const GlideTouch& c = GetParam();
    std::vector<BattleBagItemRef> offers;
    for (int i = 0; i < 10; ++i)
        offers.push_back(bagtest::Item(i % 2 ? "Bar" : "L"));
    ASSERT_TRUE(bags->ShowOrAppendPickPopup(offers, owner));
    Run(0.5);
    auto* popup = Popups().GetHUD<PopupBattleBagPick>();
    ASSERT_TRUE(popup && popup->pickListScrollRect && popup->GridView());
    engine::ui::ScrollView& list = *popup->pickListScrollRect;
    auto& content = engine::ui::RectTransform::Of(popup->pickListRoot->GetNode());
    // An offer whose centre is well inside the list's window.
    auto visibleOffer = [&]() -> UI_BattleBagItemView* {
        const glm::vec2 low = Inside(list.ViewRect().GetNode(), 0.2f, 0),
                        high = Inside(list.ViewRect().GetNode(), 0.8f, 1);
        for (int i = 0; i < popup->PickRowCount(); ++i)
            if (UI_BattleBagItemView* view = PopupBattleBagPick::RowItemView(popup->PickRowAt(i))) {
                const glm::vec2 centre = CentreOf(view->GetNode());
                if (centre.x > low.x && centre.x < high.x && centre.y > low.y && centre.y < high.y) return view;
            }
        return nullptr;
    };
    UI_BattleBagItemView* offer = visibleOffer();
    ASSERT_NE(offer, nullptr);

    // A sideways flick, two moves a frame, lifted with the last; the list glides on for a few frames.
    auto& in = events.GetInput();
    const int mouse = engine::input::MousePointerId;
    const glm::vec2 from = CentreOf(offer->GetNode());
    in.PointerDown(mouse, from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        in.PointerMove(mouse, from - glm::vec2(60.0f * float(i), 0));
        if (i % 2 == 0 && i < 4) Frame();
    }
    in.PointerUp(mouse, from - glm::vec2(240, 0));
    Frame();
    Frame();
    Frame();
    ASSERT_LT(list.Velocity().x, -1000) << "the list glides";
    popup->GridView()->HideDragInfoPanel();

    UI_BattleBagItemView* touched = visibleOffer();
    ASSERT_NE(touched, nullptr);
    const glm::vec2 at = CentreOf(touched->GetNode());
    in.PointerDown(mouse, at);
    if (c.liftInPressFrame) in.PointerUp(mouse, at);
    Frame();
    EXPECT_EQ(list.Velocity(), glm::vec2(0)) << "the touch stopped the list";
    const float stoppedAt = content.AnchoredPosition().x;
    if (!c.liftInPressFrame) {
        if (c.upwards > 0) {
            in.PointerMove(mouse, at + glm::vec2(0, c.upwards / 2));
            Frame();
            in.PointerMove(mouse, at + glm::vec2(0, c.upwards));
            in.PointerUp(mouse, at + glm::vec2(0, c.upwards));
        } else {
            in.PointerUp(mouse, at);
        }
        Frame();
    }
    Run(0.5);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().x, stoppedAt) << "and it stays stopped";
    EXPECT_EQ(popup->PendingOffers().size(), 10u) << "no offer left the list";
    EXPECT_EQ(bags->GetOrCreateGrid(owner)->Data().items.size(), 0u) << "nothing went into the bag";
    EXPECT_FALSE(popup->GridView()->dragInfoPanel && popup->GridView()->dragInfoPanel->IsVisible())
        << "and no offer's info was shown";
}

INSTANTIATE_TEST_SUITE_P(Touches, PickGlideTouchTest,
                         testing::Values(GlideTouch{"tap", false, 0}, GlideTouch{"tapInOneFrame", true, 0},
                                         GlideTouch{"pressAndDragUp", false, 300}),
                         [](const testing::TestParamInfo<GlideTouch>& info) { return std::string(info.param.name); });

} // namespace
