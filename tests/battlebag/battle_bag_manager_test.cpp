// The bag manager: grids per player at the level's bag size, the merge rule, loot collection without a popup, room
// keys and paid expansion.
#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

using namespace marlow;

namespace {

// Drives the bag manager from grid creation through merging, collecting offers, room keys, paid
// expansion and auto-arranging. The fixture supplies a run link whose callbacks report the bag
// size and the main player, and the manager asks it for them when it needs a grid. A test picks
// its bag by setting bagSize before GetOrCreateGrid; changing it later makes the next call return
// a new, empty grid for that player. The tests then place items directly in that grid, call the
// manager and read the grid back.
struct FakePlayer : engine::Component {};

class BagManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        bagtest::UseBasicCatalogue();
        engine::Random::Seed(7);
        manager = BattleBagManager::Instance();
        // The callbacks capture the fixture and read bagSize and main when called, not now. That
        // is why main may be assigned below and why a test can change bagSize halfway through.
        BattleBagManager::SetRunLink(
            {[this] { return std::optional(BattleBagRunLink::MapBagSize{bagSize.x, bagSize.y}); },
             [this] { return main; }});
        main = &world.ActiveScene().CreateNode("Hero").Add<FakePlayer>();
        rival = &world.ActiveScene().CreateNode("Rival").Add<FakePlayer>();
    }
    // The run link is static while its callbacks point into this fixture, so it has to be cleared
    // before the fixture is destroyed.
    void TearDown() override { BattleBagManager::SetRunLink({}); }

    // A failed placement is reported as a test failure, but the item is returned all the same and
    // the test goes on.
    BattleBagItemRef Put(BattleBagGrid& grid, const char* id, BagCell at, int level = 1) {
        auto item = bagtest::Item(id, level, at);
        EXPECT_TRUE(grid.TryPlace(item));
        return item;
    }

    engine::World world;
    BattleBagManager* manager = nullptr;
    BagOwner* main = nullptr;
    BagOwner* rival = nullptr;
    BagCell bagSize{3, 2};
};

TEST_F(BagManagerTest, GridsFollowTheLevelsBagSize) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetNode().Name(), "BattleBagManager");
    auto grid = manager->GetOrCreateGrid(main);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Data().gridWidth, 3);
    EXPECT_EQ(manager->Grid(), grid);
    EXPECT_NE(manager->GetOrCreateGrid(rival), grid);
    // Gives the grid some content, so that the empty grid after the size change proves the old one
    // was replaced and not resized.
    Put(*grid, "Dot", {0, 0});
    std::vector<BagCell> cells;
    ASSERT_TRUE(grid->TryApplyUpgrade(cells));
    EXPECT_EQ(manager->GetOrCreateGrid(main), grid); // an expanded bag keeps its base size and its grid

    bagSize = {4, 4};
    auto bigger = manager->GetOrCreateGrid(main);
    EXPECT_NE(bigger, grid);
    EXPECT_TRUE(bigger->Data().items.empty());

    // Drops the registered grids; GetGridForPlayer looks one up without creating it, so it now
    // returns null.
    manager->InitializeFromSerializedSize();
    EXPECT_EQ(manager->GetGridForPlayer(main), nullptr);
    EXPECT_EQ(manager->GetOrCreateGrid(nullptr), nullptr);

    // With no link there is no bag size to build from, so even a valid owner gets null, along with
    // a logged error.
    BattleBagManager::SetRunLink({});
    EXPECT_EQ(manager->GetOrCreateGrid(main), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[BattleBag] GetOrCreateGrid: CurrMapInfor is null."));
}

TEST_F(BagManagerTest, GridChangesBecomeBagEventsUntilTheGridIsDropped) {
    std::vector<std::string> heard;
    manager->OnBagChanged.Add([&] { heard.push_back("bag"); });
    manager->OnBagChangedForPlayer.Add([&](BagOwner* owner) { heard.push_back(owner->GetNode().Name()); });
    auto grid = manager->GetOrCreateGrid(main);
    Put(*grid, "Dot", {0, 0});
    // One placement raises both events, the general one before the one that carries the owner.
    EXPECT_EQ(heard, (std::vector<std::string>{"bag", "Hero"}));
    manager->UnregisterPlayer(main);
    // Clearing after UnregisterPlayer leaves out whatever that call itself raised. The test still
    // holds the dropped grid and can place into it, but the manager no longer passes its changes
    // on.
    heard.clear();
    Put(*grid, "Dot", {1, 0});
    EXPECT_TRUE(heard.empty());
}

TEST_F(BagManagerTest, TheMergeRule) {
    auto a = bagtest::Item("Dot", 1), b = bagtest::Item("Dot", 1);
    struct Case {
        BattleBagItemRef First, Second;
        bool Merges;
        const char* Why;
    };
    // The first row meets the conditions and each later row breaks one of them. A next tier has to
    // exist, so two Dot_3 do not merge, and an item cannot merge with itself.
    const Case cases[] = {
        {a, b, true, "two tier-1 items with a tier 2"},
        {a, a, false, "the same record"},
        {bagtest::Item("Dot", 3), bagtest::Item("Dot", 3), false, "no tier 4"},
        {a, bagtest::Item("Dot", 2), false, "different tiers"},
        {a, bagtest::Item("Bar", 1), false, "different ids"},
        {bagtest::Item("Key", 1), bagtest::Item("Key", 1), false, "room keys"},
        {a, nullptr, false, "a missing record"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleBagManager::CanMerge(c.First.get(), c.Second.get()), c.Merges) << c.Why;
}

TEST_F(BagManagerTest, MergeTargetsAndMerges) {
    bagSize = {4, 2};
    auto grid = manager->GetOrCreateGrid(main);
    auto target = Put(*grid, "Bar", {0, 0});
    Put(*grid, "Bar", {2, 0});
    auto lifted = bagtest::Item("Bar", 1);
    // The bar is two cells wide. At (0,0) it covers exactly the target; at (1,0) it covers one
    // cell of each placed bar, which leaves the target ambiguous; at (0,1) it covers the free
    // second row.
    EXPECT_EQ(manager->GetMergeTarget(grid.get(), lifted.get(), {0, 0}, 0), target);
    EXPECT_EQ(manager->GetMergeTarget(grid.get(), lifted.get(), {1, 0}, 0), nullptr); // two items
    EXPECT_EQ(manager->GetMergeTarget(grid.get(), lifted.get(), {0, 1}, 0), nullptr); // empty cells

    EXPECT_TRUE(BattleBagManager::TryMergeIntoGrid(grid.get(), lifted, target));
    auto merged = grid->GetItemData(grid->GetOccupantUid({0, 0}));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->itemKeyConfig(), "Bar_2");
    // The merge removes the target and places a new record at its anchor, with level 1 + 1 = 2 and
    // its own uid. Code that kept the target's uid finds nothing under it afterwards.
    EXPECT_NE(merged->uid, target->uid);
    EXPECT_EQ(grid->GetItemData(target->uid), nullptr);
}

TEST_F(BagManagerTest, AMergeWhoseNextTierDoesNotFitRestoresTheTarget) {
    bagSize = {2, 1};
    auto grid = manager->GetOrCreateGrid(main);
    auto target = Put(*grid, "Grow", {0, 0}); // Grow_2 is three cells wide
    EXPECT_FALSE(BattleBagManager::TryMergeIntoGrid(grid.get(), bagtest::Item("Grow"), target));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "failed to place 'Grow_2'. Target restored."));
    // The target has to be taken out before Grow_2 can be tried in the two-cell bag. When that
    // fails, the target returns under its old uid, and a count of one shows it was neither lost
    // nor doubled.
    EXPECT_EQ(grid->GetOccupantUid({0, 0}), target->uid);
    EXPECT_EQ(grid->Data().items.size(), 1u);
}

TEST_F(BagManagerTest, CollectionFitsThenMergesAtDropThenMergesTheBagsLowestPair) {
    bagSize = {3, 1};
    auto grid = manager->GetOrCreateGrid(rival);
    Put(*grid, "Dot", {0, 0}, 2);
    // Dot_2 on cell 0 and the bar on cells 1 and 2 fill the three-cell bag, so the offer cannot
    // simply be placed.
    Put(*grid, "Bar", {1, 0});
    // Full bag; a tier-1 bar merges onto the bar at drop.
    EXPECT_EQ(manager->TryCollectPickableOffersIntoBag(rival, {bagtest::Item("Bar")}), 1);
    EXPECT_EQ(grid->GetItemData(grid->GetOccupantUid({1, 0}))->itemKeyConfig(), "Bar_2");

    // A one-cell offer that merges with nothing: the bag merges its own lowest-tier pair to make room for it.
    bagSize = {4, 1};
    // The new width gives rival a fresh empty grid, so nothing from the first part carries over.
    auto full = manager->GetOrCreateGrid(rival);
    Put(*full, "Dot", {0, 0}, 2);
    Put(*full, "Dot", {1, 0}, 2);
    Put(*full, "Dot", {2, 0}, 1);
    Put(*full, "Dot", {3, 0}, 1);
    auto key = bagtest::Item("Key", 2);
    // The two Dot_1 become one Dot_2, which frees a single cell, just enough for the key. Merging
    // the Dot_2 pair would also free a cell, but lower tiers go first.
    EXPECT_EQ(manager->TryCollectPickableOffersIntoBag(rival, {key}), 1);
    EXPECT_EQ(full->GetItemData(key->uid), key);
    // The two Dot_2 from the start plus the merged one make three. Had the tier-2 pair merged
    // instead, the count would be 0.
    int tier2 = 0;
    for (const auto& item : full->Data().items)
        tier2 += item->itemKeyConfig() == "Dot_2";
    EXPECT_EQ(tier2, 3); // 1+1 made a third tier 2; the tier-2 pair was left alone

    // Nothing mergeable and no room: the offer is dropped after one warning.
    bagSize = {2, 1};
    auto stuck = manager->GetOrCreateGrid(rival);
    Put(*stuck, "Dot", {0, 0}, 3);
    Put(*stuck, "Dot", {1, 0}, 3);
    // The result counts offers that got into the bag, here none. Two Dot_3 cannot merge for want
    // of a tier 4, and "Missing" has no definition to place.
    EXPECT_EQ(manager->TryCollectPickableOffersIntoBag(rival, {bagtest::Item("Key", 2), bagtest::Item("Missing")}), 0);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Could not place offer 'Key_2' for 'Rival' (no empty"));
    EXPECT_EQ(stuck->Data().items.size(), 2u);
}

TEST_F(BagManagerTest, AutoPlaceNeverMerges) {
    bagSize = {1, 1};
    auto grid = manager->GetOrCreateGrid(rival);
    Put(*grid, "Dot", {0, 0});
    // These two Dot_1 satisfy the merge rule, so TryCollectPickableOffersIntoBag could have used
    // the offer. Here a full bag simply turns it away and keeps its item.
    EXPECT_EQ(manager->TryAutoPlaceOffers(rival, {bagtest::Item("Dot")}), 0);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Could not place offer 'Dot_1' for 'Rival'."));
    EXPECT_EQ(grid->Data().items.size(), 1u);
}

TEST_F(BagManagerTest, RoomKeysAreFoundAndTheLastOneRemoved) {
    auto grid = manager->GetOrCreateGrid(main);
    EXPECT_FALSE(manager->HasRoomKeyInBag(main));
    auto first = Put(*grid, "RoomKey", {0, 0});
    auto second = Put(*grid, "RoomKey", {1, 0});
    EXPECT_TRUE(manager->HasRoomKeyInBag(main));
    // Takes the key placed last, so the one at (1,0) goes and the one at (0,0) stays.
    EXPECT_TRUE(manager->ConsumeRoomKeyFromPlayer(main));
    EXPECT_EQ(grid->GetItemData(second->uid), nullptr);
    EXPECT_EQ(grid->GetItemData(first->uid), first);
    EXPECT_TRUE(manager->RemoveItem(first->uid));
    // The uid is already gone, so the second removal reports false instead of failing.
    EXPECT_FALSE(manager->RemoveItem(first->uid));
    EXPECT_FALSE(manager->RemoveRoomKeyFromBag(main));
}

TEST_F(BagManagerTest, ExpansionIsPaidWithTheRecycleResourceOrAnAd) {
    bagSize = {3, 3};
    manager->GetOrCreateGrid(main);
    BuildingRecycleRunState::SetTotalResource(4);
    std::optional<BattleBagUpgradeTier> next;
    // Although the answer is false, next is still filled in, so a caller can show the price of a
    // tier the player cannot afford yet.
    EXPECT_FALSE(manager->CanUpgradeBag(main, next)); // the first tier costs 5
    ASSERT_TRUE(next.has_value());
    std::vector<BagCell> cells;
    EXPECT_FALSE(manager->TryUpgradeBag(main, cells));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 4);

    BattleBagGrid::UpgradePreview preview;
    // The final true stands for payment by ad: the upgrade begins with 4 of the needed 5 and
    // nothing is deducted. Beginning yields a preview, and CompleteUpgradeBag then applies it to
    // the grid.
    ASSERT_TRUE(manager->TryBeginUpgradeBag(main, next, preview, true));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 4);
    manager->CompleteUpgradeBag(main, next, preview);
    EXPECT_EQ(manager->Grid()->Data().upgradeLevel, 1);
    // The 3 by 3 bag starts with 9 cells and the first tier unlocks 3 more.
    EXPECT_EQ(manager->Grid()->EnabledCellCount(), 12);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[BattleBagUpgrade] owner=Hero level=1 unlocked=3"));

    BuildingRecycleRunState::SetTotalResource(12);
    ASSERT_TRUE(manager->TryUpgradeBag(main, cells));
    // The bag is at level 1 by now, so this buys the second tier: 12 - 10 = 2.
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 2);
}

TEST_F(BagManagerTest, TheRunEndPresentationFallsBackToOneObject) {
    auto own = std::make_shared<const RunEndBagPresentationSO>();
    EXPECT_EQ(BattleBagManager::ResolveRunEndBagPresentation(own), own);
    // Clears the manager's own presentation, so that a null argument has to reach the shared
    // fallback. Both calls must return the same object, not a new one each time.
    manager->runEndBagPresentation = nullptr;
    auto fallback = BattleBagManager::ResolveRunEndBagPresentation(nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(BattleBagManager::ResolveRunEndBagPresentation(nullptr), fallback);
    EXPECT_FLOAT_EQ(fallback->BagOpenSettleSeconds(), 0.48f);
}

TEST_F(BagManagerTest, TheDevelopersAutoArrangeMergesThenDropsTheCheapestLargestItem) {
    bagSize = {2, 1};
    auto grid = manager->GetOrCreateGrid(main);
    // The dot starts at (1,0) on purpose: finding an item at (0,0) afterwards shows that items
    // already in the bag are laid out again together with the new ones.
    Put(*grid, "Dot", {1, 0});
    // Two dots and a bar need four cells: the dots merge first (still three cells), then the bar goes (equal price,
    // larger footprint) and the bag keeps both dots unmerged.
    ASSERT_TRUE(manager->CheatAutoArrangeBagMaxCoin(main, {bagtest::Item("Dot"), bagtest::Item("Bar")}));
    ASSERT_EQ(grid->Data().items.size(), 2u);
    // With the bar gone, the two dots need exactly the two cells there are, so the trial merge is
    // not kept.
    for (const auto& item : grid->Data().items)
        EXPECT_EQ(item->itemKeyConfig(), "Dot_1");
    EXPECT_EQ(grid->Data().items[0]->gridPosition, (BagCell{0, 0}));

    // Nothing to arrange empties the bag.
    ASSERT_TRUE(manager->CheatAutoArrangeBagMaxCoin(rival, {}));
    EXPECT_TRUE(manager->GetGridForPlayer(rival)->Data().items.empty());
}

TEST_F(BagManagerTest, ShowOrAppendWithNoOffersDoesNothing) {
    EXPECT_FALSE(manager->ShowOrAppendPickPopup({}, main));
    EXPECT_EQ(manager->PickPopupOpenCount, 0);
}

TEST_F(BagManagerTest, ASecondManagerRemovesItself) {
    auto& node = world.ActiveScene().CreateNode("Another");
    // The handle tests false once its component is destroyed. The check therefore comes after a
    // frame has run, while the manager from SetUp stays the instance.
    engine::Ref<BattleBagManager> second(node.Add<BattleBagManager>());
    world.Frame(0.016);
    EXPECT_EQ(BattleBagManager::Instance(), manager);
    EXPECT_FALSE(second);
}

} // namespace
