// The pick popup's recycling, expansion and crafting, and its drag value previews: where offers and bag items go
// when recycled, when the resource is credited, what the spending buttons show and do, and what a drag would leave.
#include <gtest/gtest.h>

#include "../../progression/current_profile.h"
#include "../../support/expect_log.h"
#include "../../ui/hud/hud_fixture.h"
#include "../bag_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "platform/window.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"
#include "ui/kit/kit.h"

using namespace marlow;

namespace {

using Pick = PopupBattleBagPick;

// Each test opens the popup through the manager for one owner, drives its handlers directly and
// then reads the static run totals, the log and the popup's controls. The order in Run and Frame
// calls matters: a recycled offer leaves the queue at once, but its value reaches the total only
// when simulated time has passed.
class PickSpendTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        bagtest::UseBasicCatalogue();
        RegisterBattleBagPickViews();
        RegisterBattleBagViews();
        // These totals are static and outlive a test. The tests expect absolute sums such as 1 +
        // 4, so both counters have to start from zero here.
        BuildingRecycleRunState::Clear();
        BattleBagCraftRunState::Clear();
        bags = BattleBagManager::Instance();
        // The second lambda reads the owner when it is called, not now, so the link can be set
        // before the owner exists. It captures this fixture, which is why TearDown must replace
        // the link before the fixture dies.
        BattleBagManager::SetRunLink({[] { return std::optional(BattleBagRunLink::MapBagSize{4, 3}); },
                                      [this]() -> BagOwner* { return owner; }});
        owner = &world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
        other = &world.ActiveScene().CreateNode("Rival").Add<PlayerInstance>();
    }
    void TearDown() override {
        BattleBagManager::SetRunLink({});
        BuildingRecycleRunState::Clear();
        BattleBagCraftRunState::Clear();
    }

    // gtest's ASSERT macros only work in functions returning void, so this helper, which returns a
    // reference, checks with EXPECT. The half second lets the opening play before a test touches
    // the rows.
    Pick& Open(std::vector<BattleBagItemRef> offers) {
        EXPECT_TRUE(bags->ShowPickPopup(offers, owner));
        auto* popup = Popups().GetHUD<Pick>();
        EXPECT_NE(popup, nullptr);
        Run(0.5);
        return *popup;
    }
    static UI_BattleBagItemView* Offer(Pick& popup, int row) { return Pick::RowItemView(popup.PickRowAt(row)); }
    // Turns items into text keys of name and tier, such as Dot_3, so a failed comparison prints
    // readable lists. Two items of the same name and tier give the same key.
    static std::vector<std::string> Keys(const std::vector<BattleBagItemRef>& items) {
        std::vector<std::string> keys;
        for (const auto& item : items)
            keys.push_back(item->itemKeyConfig());
        return keys;
    }
    // Asks the popup for the tier it would sell, so the tests take cost and cell count from the
    // configuration instead of fixing them. With no next tier the check fails and a default tier
    // is returned.
    BattleBagUpgradeTier NextTier(Pick& popup) {
        std::optional<BattleBagUpgradeTier> tier;
        EXPECT_TRUE(popup.TryGetNextUpgradeTier(owner, bags, tier));
        return tier.value_or(BattleBagUpgradeTier{});
    }

    BattleBagManager* bags = nullptr;
    PlayerInstance* owner = nullptr;
    PlayerInstance* other = nullptr;
};

TEST_F(PickSpendTest, ARecycledOfferLeavesByItsOwnRowAndIsCreditedWhenItsFlightLands) {
    // The order of the offers tells the two equal Dots apart. Taking out row 2 leaves Dot_1,
    // Bar_1, Dot_3, while a search by key that hit row 0 would leave Bar_1, Dot_1, Dot_3.
    Pick& popup = Open({bagtest::Item("Dot"), bagtest::Item("Bar"), bagtest::Item("Dot"), bagtest::Item("Dot", 3)});
    ASSERT_EQ(popup.PickRowCount(), 4);
    // Two rows of one key: the one recycled is the one that goes, and the list and the queue stay paired.
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 2), "drag"));
    EXPECT_EQ(Keys(popup.PendingOffers()), (std::vector<std::string>{"Dot_1", "Bar_1", "Dot_3"}));
    ASSERT_EQ(popup.PickRowCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Offer(popup, i)->Data()->itemKeyConfig(), popup.PendingOffers()[size_t(i)]->itemKeyConfig());

    // The rows have closed up, so row 2 is now the tier 3 Dot. Two flights are under way at this
    // point and the total must still read 0.
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 2), "drag"));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 0) << "the resource is still flying";
    Run(0.6);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 1 + 4) << "tier 1 is worth 1, tier 3 is worth 4";
    EXPECT_EQ(popup.textTotalRecycle->Text(), "5");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[BattleBagRecycle] source=drag item=Dot (+4) runTotal=5"));

    // A flight still under way when the popup hides lands all the same.
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 1), "drag"));
    // Two payments meet here: the Bar is in the air and worth 1, and the Dot still queued is
    // recycled by the hide for another 1. Together with the 5 already credited that makes 7.
    popup.Hide(true);
    Run(0.6);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 5 + 1 + 1) << "the Bar flown, the Dot left recycled on hide";
}

// A refusal must leave both the queue and the total untouched. A null view is refused in the same
// way as a room key, with false and no other effect.
TEST_F(PickSpendTest, RoomKeysAndPlacedOffersAreNeverRecycled) {
    Pick& popup = Open({bagtest::Item("RoomKey"), bagtest::Item("Dot")});
    EXPECT_FALSE(popup.RecyclePickOffer(Offer(popup, 0), "drag"));
    EXPECT_FALSE(popup.RecyclePickOffer(nullptr, "drag"));
    EXPECT_EQ(popup.PendingOffers().size(), 2u);
    // Waits as long as a flight needs to land. Checked at once, the total would be 0 even if a
    // flight had been started by mistake.
    Run(0.6);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 0);
}

TEST_F(PickSpendTest, TheConfirmedCloseFliesTheOffersIntoTheBoxAndGrantsTheirSumOnce) {
    Pick& popup = Open({bagtest::Item("Dot"), bagtest::Item("Bar", 2), bagtest::Item("Dot", 3)});
    popup.OnButtonBack();
    EXPECT_TRUE(popup.IsShowing()) << "the first tap only asks";
    // The second tap confirms. Queue and rows are emptied straight away, before anything is
    // credited, so a further tap finds no offers to count again.
    popup.OnButtonBack();
    popup.OnButtonBack(); // a third tap during the flight does nothing
    EXPECT_TRUE(popup.PendingOffers().empty());
    EXPECT_EQ(popup.PickRowCount(), 0);
    EXPECT_TRUE(popup.recycleBoxImageOpen->ActiveSelf()) << "the box opens for the flight";
    Run(2);
    // Tiers 1, 2 and 3 are worth 1, 2 and 4. The log line carries the whole sum of 7 in one entry,
    // so the close pays once for the batch and not once per offer.
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 1 + 2 + 4);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[BattleBagRecycle] source=popup_close (+7) runTotal=7"));
    EXPECT_FALSE(popup.IsShowing());
    // The open popup holds the clock at scale 0, so a close that forgot to give time back would
    // leave the game frozen.
    EXPECT_EQ(world.GetClock().TimeScale(), 1);
}

TEST_F(PickSpendTest, AnyOtherHideRecyclesTheQueueAtOnceButNeverTheRoomKey) {
    Pick& popup = Open({bagtest::Item("Dot", 2), bagtest::Item("RoomKey"), bagtest::Item("Bar")});
    // Unlike the confirmed close, this hide needs no flight: one frame later the credit is there.
    // The key adds nothing to the sum, yet it leaves the queue with the rest.
    popup.Hide(true);
    Frame();
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 2 + 1);
    // The number after recycled= is the value gained, not a count of items: two offers were
    // recycled, worth 2 and 1.
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Info, "[BattleBagRecycle] popup_close batch recycled=3 runTotal=3"));
    EXPECT_TRUE(popup.PendingOffers().empty());
}

TEST_F(PickSpendTest, TheExpandButtonShowsWhatATapWouldDo) {
    marlow::testing::CurrentProfile profile;
    Pick& popup = Open({});
    const int cost = NextTier(popup).RecycleCost;
    ASSERT_GT(cost, 0);
    owner->Init();
    // The first three fields are what the player has, the rest what the button must show. An empty
    // costColour means the free expansion text is expected in place of a coloured price.
    struct Case {
        int resource;
        int freeExpansions;
        bool adUnlocked;
        bool interactable, adIcon;
        std::string costColour;
    };
    // The rows fix the order of payment: resource first, then a free expansion, then an ad. One
    // unit short of the cost is enough to fall through to the next way, and with none left the
    // button is disabled.
    const Case cases[] = {
        {cost, 1, false, true, false, "#FFFFFF"}, // enough resource: the cost is charged, free uses are kept
        {cost - 1, 1, false, true, false, ""},    // short: the free expansion
        {cost - 1, 0, true, true, true, "#FF4444"},
        {cost - 1, 0, false, false, false, "#FF4444"},
    };
    for (const Case& c : cases) {
        // Every pass sets resource, free uses and unlocked features anew, so no case inherits
        // anything from the one before it.
        BuildingRecycleRunState::SetTotalResource(c.resource);
        owner->Roguelike()->FreeExpandBag.Restore(c.freeExpansions, 0);
        profile.Data().UnlockedFeatures.clear();
        if (c.adUnlocked) profile.Data().UnlockedFeatures.push_back(std::string(GameFeatureIds::IAAExpandBag));
        popup.RefreshUpgradeBagButton();
        const std::string& text = popup.textUpgradeBagButton->Text();
        SCOPED_TRACE(text);
        EXPECT_EQ(popup.buttonUpgradeBag->Interactable(), c.interactable);
        EXPECT_EQ(popup.upgradeBagAdIcon->ActiveSelf(), c.adIcon);
        if (c.costColour.empty())
            EXPECT_EQ(text, Loc::Get("premiumcard_free_expandbag"));
        else
            EXPECT_NE(text.find("<color=" + c.costColour + ">" + std::to_string(cost) + "</color>"), std::string::npos);
        // Comparing two booleans checks both directions: the disabled colour must appear when the
        // button is off and must be gone again when it is on.
        EXPECT_EQ(popup.textUpgradeBagButton->Style.Color == Pick::UpgradeBagDisabledTextColor, !c.interactable);
    }
}

TEST_F(PickSpendTest, ExpandAddsTheTiersCellsChargesItsCostAndKeepsItemsWhereTheyWere) {
    Pick& popup = Open({});
    BattleBagGridRef grid = bags->GetOrCreateGrid(owner);
    auto a = bagtest::Item("Dot", 1, {0, 0});
    auto b = bagtest::Item("Bar", 1, {1, 2});
    ASSERT_TRUE(grid->TryPlace(a) && grid->TryPlace(b));
    const BattleBagUpgradeTier tier = NextTier(popup);
    const int cellsBefore = grid->EnabledCellCount();
    // Two more than the price, so the remainder of 2 proves that exactly the tier's cost was
    // taken.
    BuildingRecycleRunState::SetTotalResource(tier.RecycleCost + 2);
    popup.OnUpgradeBagClicked();
    Run(1);
    EXPECT_EQ(grid->EnabledCellCount(), cellsBefore + tier.SlotsToUnlock);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 2);
    // Only the offset between the two items is compared, so the check also holds if the expansion
    // moves the whole layout by some cells.
    EXPECT_EQ(b->gridPosition - a->gridPosition, (BagCell{1, 2})) << "relative places kept";
    EXPECT_EQ(popup.textTotalRecycle->Text(), "2");
}

TEST_F(PickSpendTest, AFullBagOffersNoExpansionAndAnUnpayableOneCannotBeBought) {
    Pick& popup = Open({});
    EXPECT_TRUE(popup.CanOfferBagExpansion());
    BuildingRecycleRunState::SetTotalResource(0);
    EXPECT_FALSE(popup.CanBuyBagExpansion()) << "no resource, no free use, no ad";
    // This amount stays in place for the rest of the test. When buying is refused further down,
    // the reason is therefore the missing tier and not the price.
    BuildingRecycleRunState::SetTotalResource(1000);
    EXPECT_TRUE(popup.CanBuyBagExpansion());
    BattleBagGridRef grid = bags->GetOrCreateGrid(owner);
    std::vector<BagCell> cells;
    // Upgrades the grid directly, without paying, until it refuses. The limit of 20 only keeps the
    // loop from running forever.
    for (int i = 0; i < 20 && grid->TryApplyUpgrade(cells); ++i) {}
    EXPECT_FALSE(popup.CanOfferBagExpansion()) << "no next tier";
    EXPECT_FALSE(popup.CanBuyBagExpansion());
    popup.RefreshUpgradeBagButton();
    EXPECT_FALSE(popup.buttonUpgradeBag->Interactable());
    EXPECT_EQ(popup.textUpgradeBagButton->Text(), Loc::Get("battlebag_buy_slot"));
}

TEST_F(PickSpendTest, CraftingOverOffersAsksFirstThenRecyclesThemBeforeItIsCharged) {
    Pick& popup = Open({bagtest::Item("Dot", 2), bagtest::Item("Bar")});
    // Exactly the price of one craft, so the resource can pay for it and neither ticket nor ad
    // comes into play.
    BuildingRecycleRunState::SetTotalResource(Pick::GetNextCraftCost());
    ASSERT_TRUE(popup.buttonCraft->GetNode().ActiveSelf());
    popup.OnCraftButtonClicked();
    EXPECT_TRUE(popup.textConfirmCraft->GetNode().ActiveSelf()) << "the first tap only arms the craft";
    EXPECT_EQ(popup.PendingOffers().size(), 2u);
    Run(5.2);
    EXPECT_FALSE(popup.textConfirmCraft->GetNode().ActiveSelf()) << "the question lapses after 5 s";

    // The lapsed question has to be asked again, so this tap arms the craft and the next one
    // confirms it.
    popup.OnCraftButtonClicked();
    popup.OnCraftButtonClicked();
    Run(2);
    // This room rolls nothing: the queue's value is credited and the craft costs nothing.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[BattleBagCraft] No offers rolled for current room."));
    // The starting amount is still whole, and the queue added 2 for the tier 2 Dot and 1 for the
    // Bar. The offers are gone although the craft brought nothing.
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), Pick::GetNextCraftCost() + 2 + 1);
    EXPECT_EQ(BattleBagCraftRunState::CraftCount(), 0);
    EXPECT_TRUE(popup.PendingOffers().empty());
    EXPECT_TRUE(popup.IsShowing());
}

TEST_F(PickSpendTest, ACraftThatWouldRollNothingCostsNoAdAndNoTicket) {
    marlow::testing::CurrentProfile profile;
    profile.Data().SkipAdsTicket.Value = 2;
    // Short of the resource, the craft would be paid by a ticket or an ad; this room rolls nothing.
    BuildingRecycleRunState::SetTotalResource(0);
    // The empty queue goes first because hiding the popup credits what is left in it. The Dot's 2
    // would otherwise be in the total when the next pass begins, which is meant to start at 0.
    const std::vector<BattleBagItemRef> queues[] = {{}, {bagtest::Item("Dot", 2)}};
    for (const auto& queue : queues) {
        SCOPED_TRACE(queue.size());
        // Without this the second pass could find the warning logged by the first and succeed
        // without one of its own.
        engine::Log::ClearHistory();
        Pick& popup = Open(queue);
        popup.OnCraftButtonClicked();
        Run(1);
        EXPECT_TRUE(
            testsupport::Logged(engine::LogLevel::Warning, "[BattleBagCraft] No offers rolled for current room."));
        EXPECT_EQ(profile.Model().CurSkipAdsTicket(), 2) << "no ticket spent on a craft that brings nothing";
        EXPECT_FALSE(popup.textConfirmCraft->GetNode().ActiveSelf()) << "nothing paid, nothing to confirm";
        EXPECT_EQ(popup.PendingOffers().size(), queue.size());
        EXPECT_EQ(BattleBagCraftRunState::CraftCount(), 0);
        popup.Hide(true);
        Run(1);
    }
}

TEST_F(PickSpendTest, ABagChangeOfAnotherPlayerLeavesTheReadoutsAlone) {
    Pick& popup = Open({});
    BattleBagGridRef grid = bags->GetOrCreateGrid(owner);
    ASSERT_TRUE(grid->TryPlace(bagtest::Item("Dot")));
    // A marker no refresh would write. It is set after the placement, so a refresh caused by
    // placing the Dot cannot wipe it out before the check.
    popup.textCoinValue->SetText("stale");
    popup.OnBagChangedForPlayer(other);
    EXPECT_EQ(popup.textCoinValue->Text(), "stale");
    popup.OnBagChangedForPlayer(owner);
    EXPECT_EQ(popup.textCoinValue->Text(), "10");
}

// ---- the previews' rules, on plain grids

BattleBagGridRef Grid(int w, int h) {
    // Builds a grid with every cell enabled and its base size equal to its current size. Grid(3,
    // 2) has six cells, x from 0 to 2 and y from 0 to 1.
    auto data = std::make_shared<BattleBagData>();
    data->gridWidth = data->baseWidth = w;
    data->gridHeight = data->baseHeight = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data->enabledCells.push_back({x, y});
    return std::make_shared<BattleBagGrid>(data);
}

TEST(PickPreview, TheChangeTagIsGreenUpRedDownAndAbsentAtZero) {
    const BattleBagColors& colours = SpriteStoreConfig::GetBagColors();
    EXPECT_EQ(Pick::FormatDragCoinPreviewText(120, 0), "120");
    // The first number is printed as given and the change stands only in the tag: 120 with +20
    // reads 120 (+20), not 140.
    EXPECT_EQ(Pick::FormatDragCoinPreviewText(120, 20), "120 <color=" + colours.ValuePreviewUpHex() + ">(+20)</color>");
    EXPECT_EQ(Pick::FormatDragCoinPreviewText(80, -20),
              "80 <color=" + colours.ValuePreviewDownHex() + ">(-20)</color>");
    SpriteStoreConfig::Unload();
}

TEST(PickPreview, AReleaseIsPlayedOnACopyInTheDropsOwnOrder) {
    bagtest::UseBasicCatalogue();
    engine::World world; // the merge rule is the bag manager's
    ASSERT_NE(BattleBagManager::Instance(), nullptr);
    using Op = Pick::DragCoinSimOp;
    struct Case {
        const char* name;
        std::vector<BattleBagItemRef> bag;
        BattleBagItemRef offer;
        BagCell at;
        bool ok;
        Op op;
        int coins;
    };
    // Each item counts 10 coins whatever its tier, and a Bar covers two cells side by side.
    // Merging twins leaves one item, so 10; a nudge keeps both, so 20. In the swap case the four
    // items fill all six cells and none matches the offer, so the Dot takes the Bar's place: four
    // items again, 40.
    const Case cases[] = {
        {"free cells", {bagtest::Item("Dot", 1, {0, 0})}, bagtest::Item("Bar"), {1, 0}, true, Op::TryPlace, 20},
        {"twin", {bagtest::Item("Dot", 1, {0, 0})}, bagtest::Item("Dot"), {0, 0}, true, Op::Merge, 10},
        {"nudge", {bagtest::Item("Dot", 1, {1, 0})}, bagtest::Item("Bar"), {0, 0}, true, Op::Nudge, 20},
        {"swap",
         {bagtest::Item("Bar", 1, {0, 0}), bagtest::Item("Dot", 2, {2, 0}), bagtest::Item("Dot", 3, {0, 1}),
          bagtest::Item("Bar", 2, {1, 1})},
         bagtest::Item("Dot"),
         {0, 0},
         true,
         Op::SwapPickOffer,
         40},
        {"outside", {}, bagtest::Item("Dot"), {9, 9}, false, Op::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleBagGridRef live = Grid(3, 2);
        for (const auto& item : c.bag)
            ASSERT_TRUE(live->TryPlace(item));
        BattleBagGridRef copy = Pick::CloneBattleBagGrid(live.get());
        ASSERT_EQ(copy->Data().items.size(), c.bag.size());
        int changes = 0;
        copy->OnGridChanged.Add([&] { ++changes; });
        // Both results start at values no case expects, so an output the simulation fails to write
        // shows up as a mismatch.
        int coins = -1;
        Op op = Op::Restore;
        EXPECT_EQ(Pick::SimulatePickOfferPlacement(*copy, c.offer, c.at, c.at, coins, op), c.ok);
        EXPECT_EQ(op, c.op);
        // The coin total is compared only for accepted drops; a refused one is judged by its
        // return value and its operation.
        if (c.ok) EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(live->Data().items.size(), c.bag.size()) << "the live grid never changes";
        for (size_t i = 0; i < c.bag.size(); ++i)
            EXPECT_EQ(live->Data().items[i], c.bag[i]);
    }
}

TEST(PickPreview, AHeldBagItemGoesBackToItsPlaceWhenNothingElseFits) {
    bagtest::UseBasicCatalogue();
    engine::World world;
    ASSERT_NE(BattleBagManager::Instance(), nullptr);
    BattleBagGridRef live = Grid(2, 1);
    auto held = bagtest::Item("Bar", 1, {0, 0});
    BattleBagGridRef copy = Pick::CloneBattleBagGrid(live.get());
    Pick::DragCoinSimOp op = Pick::DragCoinSimOp::None;
    // The Bar needs two cells, so at x = 1 it would stick out of a grid two cells wide. The
    // simulation falls back to the original cell {0, 0}, and the total is the Bar's own 10.
    EXPECT_EQ(Pick::SimulateBagLiftedCommitCoinTotal(*copy, held, {1, 0}, {1, 0}, {0, 0}, 0, op), 10);
    EXPECT_EQ(op, Pick::DragCoinSimOp::Restore);
    ASSERT_EQ(copy->Data().items.size(), 1u);
    EXPECT_EQ(copy->Data().items[0]->uid, held->uid) << "copies keep the held item's uid";
    int coins = 0, dps = 0;
    // The baseline is the bag's worth with the held item back in its old cell. The item counts in
    // the result, but the live grid must stay as empty as the lift left it.
    Pick::GetLiftedBagBaseline(live.get(), held, {0, 0}, 0, nullptr, coins, dps);
    EXPECT_EQ(coins, 10);
    EXPECT_TRUE(live->Data().items.empty());
}

// ---- pictures of the spending controls, drawn offscreen into the test's temporary folder (pick_*.png)

class PickSpendShots : public PickSpendTest {
protected:
    void SetUp() override {
        PickSpendTest::SetUp();
        std::string error;
        window = platform::Window::Open({.FixedSize = glm::ivec2(540, 960)}, error);
        // Where no window can be opened the pictures are skipped, not failed. TearDown still runs
        // after a skip, so it must not rely on the window or the renderer.
        if (!window) GTEST_SKIP() << error;
        renderer = std::make_unique<engine::render::SceneRenderer>(*window);
        engine::ui::Screen::SetSize(window->DrawableSize());
        engine::render::PictureStore::Main().Clear();
        engine::render::PictureStore::Main().SetScale(960.0f / 1920.0f);
        // The shipped items, with their pictures, and the shipped texts.
        BattleBagItemSO::ReloadFromResources();
        kit::SetTextLookup([](std::string_view key) { return Loc::Get(key); });
    }
    // The text lookup and the item definitions are global and would carry over into later tests,
    // so both are reset before the base fixture is taken down.
    void TearDown() override {
        kit::SetTextLookup(nullptr);
        BattleBagItemSO::UseDefinitions({});
        PickSpendTest::TearDown();
    }
    // A failed ASSERT here leaves only this helper. The test is marked as failed but goes on to
    // its remaining pictures.
    void Shot(const std::string& name) {
        std::string error;
        ASSERT_TRUE(renderer->Screenshot(::testing::TempDir() + name, error)) << error;
    }
    // The renderer is built on the window, so it is declared after it: members are destroyed in
    // reverse order and the renderer goes first.
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<engine::render::SceneRenderer> renderer;
};

TEST_F(PickSpendShots, TheBinTheExpansionAndTheCraftButton) {
    Pick& popup =
        Open({bagtest::Item("Handgun"), bagtest::Item("Knife", 2), bagtest::Item("Bottle"), bagtest::Item("Star")});
    Run(1);
    Shot("pick_open.png");
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 0), "drag"));
    // No drag is running, so the highlight and the gain preview are switched on by hand to get
    // them into the picture.
    popup.SetRecycleBoxHighlight(true);
    popup.SetRecycleGainPreview(2);
    Run(0.6);
    Shot("pick_recycle.png");
    popup.SetRecycleBoxHighlight(false);
    // Set once the flight has had its 0.6 s to land, so a late credit does not change the 12 the
    // expansion starts from.
    BuildingRecycleRunState::SetTotalResource(12);
    popup.RefreshUpgradeUi();
    popup.OnUpgradeBagClicked();
    Run(1.5);
    Shot("pick_expanded.png");
    popup.OnCraftButtonClicked();
    // Short enough to stay well inside the 5 s after which the craft question disappears.
    Run(0.3);
    Shot("pick_craft_confirm.png");
}

} // namespace
