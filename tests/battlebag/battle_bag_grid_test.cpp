// The bag grid: footprints, placement, the compound moves of drags, free-placement searches and skill cells.
#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "support/expect_log.h"

using namespace marlow;

namespace {

class BagGridTest : public ::testing::Test {
protected:
    void SetUp() override { bagtest::UseBasicCatalogue(); }

    BattleBagGrid MakeGrid(int w, int h) {
        BattleBagGrid grid(std::make_shared<BattleBagData>(w, h));
        grid.OnGridChanged.Add([this] { ++changes; });
        return grid;
    }
    // Places a new item or fails the test.
    BattleBagItemRef Put(BattleBagGrid& grid, const char* id, BagCell at, int level = 1, int rotation = 0) {
        auto item = bagtest::Item(id, level, at, rotation);
        EXPECT_TRUE(grid.TryPlace(item)) << id << " at " << at.x << "," << at.y;
        return item;
    }

    int changes = 0;
};

TEST_F(BagGridTest, FootprintsTurnAboutTheAnchor) {
    auto grid = MakeGrid(4, 4);
    const auto* dot = BattleBagItemSO::GetFromID("Dot_1");
    const auto* bar = BattleBagItemSO::GetFromID("Bar_1");
    EXPECT_EQ(grid.GetWorldCells(dot, {1, 1}, 7), (std::vector<BagCell>{{1, 1}}));
    EXPECT_EQ(grid.GetWorldCells(bar, {1, 1}, 1), (std::vector<BagCell>{{1, 1}, {1, 2}}));
    EXPECT_EQ(grid.GetWorldCells(bar, {1, 1}, -1), (std::vector<BagCell>{{1, 1}, {1, 0}}));
    EXPECT_EQ(grid.GetWorldCells(bar, {1, 1}, 2), (std::vector<BagCell>{{1, 1}, {0, 1}}));
    EXPECT_TRUE(grid.GetWorldCells(nullptr, {0, 0}, 0).empty());
}

TEST_F(BagGridTest, PlacementNeedsUsableFreeCells) {
    auto grid = MakeGrid(3, 2);
    auto bar = Put(grid, "Bar", {0, 0});
    const auto* barCfg = BattleBagItemSO::GetFromID("Bar_1");
    EXPECT_FALSE(grid.CanPlace(barCfg, {1, 0}, 0));
    EXPECT_TRUE(grid.CanPlace(barCfg, {1, 0}, 0, bar->uid)); // its own cells count as free
    EXPECT_FALSE(grid.CanPlace(barCfg, {2, 0}, 0));          // off the canvas
    EXPECT_FALSE(grid.CanPlace(barCfg, {2, 1}, 1));
    EXPECT_EQ(grid.GetOccupantUid({1, 0}), bar->uid);
    EXPECT_EQ(grid.CountOccupiedCells(), 2);

    // A disabled cell inside the canvas refuses placement.
    auto data = std::make_shared<BattleBagData>(3, 1);
    data->enabledCells = {{0, 0}, {2, 0}};
    BattleBagGrid holed(data);
    EXPECT_FALSE(holed.CanPlace(barCfg, {0, 0}, 0));
    EXPECT_TRUE(holed.CanPlace(BattleBagItemSO::GetFromID("Dot_1"), {2, 0}, 0));
}

TEST_F(BagGridTest, EnabledCellsComeFromTheRecordOrTheBaseRectangle) {
    auto data = std::make_shared<BattleBagData>(2, 2);
    data->enabledCells.clear();
    BattleBagGrid refilled(data);
    EXPECT_EQ(data->enabledCells, (std::vector<BagCell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

    auto odd = std::make_shared<BattleBagData>(2, 2);
    odd->enabledCells = {{1, 1}, {5, 0}};
    BattleBagGrid kept(odd);
    EXPECT_EQ(kept.EnabledCellCount(), 2);
    EXPECT_TRUE(kept.IsCellEnabled({5, 0}));
    EXPECT_FALSE(kept.IsUsableCell({5, 0})); // enabled but off the canvas
}

TEST_F(BagGridTest, PlaceMoveRemoveAndTheirEvents) {
    auto grid = MakeGrid(3, 3);
    auto bar = Put(grid, "Bar", {0, 0});
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(grid.TryPlace(bagtest::Item("Missing")));
    EXPECT_EQ(changes, 1); // no definition: no event

    EXPECT_TRUE(grid.TryMove(bar->uid, {0, 0}, 1)); // turning in place works when its own cells free up
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(grid.GetOccupantUid({0, 1}), bar->uid);
    EXPECT_FALSE(grid.TryMove(bar->uid, {0, 0}, 2)); // would leave the canvas
    EXPECT_EQ(bar->rotation, 1);
    EXPECT_EQ(grid.GetOccupantUid({0, 1}), bar->uid);

    grid.Remove("no-such-uid");
    EXPECT_EQ(changes, 6); // a remove always raises
    EXPECT_EQ(grid.Lift("no-such-uid"), nullptr);
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(grid.Lift(bar->uid), bar);
    EXPECT_EQ(grid.CountOccupiedCells(), 0);
}

TEST_F(BagGridTest, APlaceRepairsDuplicateUidsAndAFailedOneKeepsTheEarlierCopy) {
    auto grid = MakeGrid(3, 1);
    auto dot = Put(grid, "Dot", {0, 0});
    auto blocker = Put(grid, "Dot", {2, 0});
    grid.Data().items.push_back(dot); // a corrupted list with the same record twice
    auto copy = std::make_shared<BattleBagItemData>(*dot);
    copy->gridPosition = {2, 0}; // onto the blocker: fails
    EXPECT_FALSE(grid.TryPlace(copy));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Multiple items shared the same uid"));
    ASSERT_EQ(grid.Data().items.size(), 2u);
    EXPECT_EQ(grid.GetItemData(dot->uid), dot);
    EXPECT_EQ(grid.GetOccupantUid({0, 0}), dot->uid);
    EXPECT_EQ(grid.GetOccupantUid({2, 0}), blocker->uid);
}

TEST_F(BagGridTest, OccupantQueriesUnderAFootprint) {
    auto grid = MakeGrid(4, 2);
    auto bar = Put(grid, "Bar", {0, 0});
    auto dot = Put(grid, "Dot", {2, 0});
    const auto* barCfg = BattleBagItemSO::GetFromID("Bar_1");
    EXPECT_EQ(grid.GetSingleOccupantUid(barCfg, {0, 0}, 0), bar->uid);
    EXPECT_EQ(grid.GetSingleOccupantUid(barCfg, {1, 0}, 0), ""); // two items
    EXPECT_EQ(grid.GetSingleOccupantUid(barCfg, {2, 0}, 0), ""); // one free cell
    EXPECT_EQ(grid.GetUniqueOccupantUidUnderFootprint(barCfg, {2, 0}, 0), dot->uid);
    EXPECT_EQ(grid.GetUniqueOccupantUidUnderFootprint(barCfg, {1, 0}, 0), "");
    EXPECT_EQ(grid.GetUniqueOccupantUidUnderFootprint(barCfg, {3, 0}, 0), ""); // off the canvas
    EXPECT_EQ(grid.GetUniqueOccupantUidUnderFootprint(barCfg, {0, 1}, 0), ""); // nothing under it
}

TEST_F(BagGridTest, NudgeTriesTheOffsetsInOrder) {
    auto grid = MakeGrid(3, 3);
    auto occupant = Put(grid, "Dot", {1, 1});
    auto wall = Put(grid, "Dot", {2, 1}); // blocks (1,0), the first offset
    auto incoming = bagtest::Item("Dot", 1);
    EXPECT_TRUE(grid.TryNudgeUniqueOccupantThenPlace(incoming, {1, 1}, 0));
    EXPECT_EQ(occupant->gridPosition, (BagCell{0, 1})); // (-1,0), the second offset
    EXPECT_EQ(grid.GetOccupantUid({1, 1}), incoming->uid);

    // An occupant with nowhere to go stays where it was.
    auto full = MakeGrid(1, 1);
    auto alone = Put(full, "Dot", {0, 0});
    EXPECT_FALSE(full.TryNudgeUniqueOccupantThenPlace(bagtest::Item("Dot"), {0, 0}, 0));
    EXPECT_EQ(full.GetOccupantUid({0, 0}), alone->uid);
    EXPECT_EQ(full.Data().items.size(), 1u);
    (void)wall;
}

TEST_F(BagGridTest, SwapDropsAtTheFingerOrFallsBackToAnExactExchange) {
    // At the finger: the lifted bar takes the dot's place, the dot goes where the bar came from.
    auto grid = MakeGrid(3, 2);
    auto dot = Put(grid, "Dot", {2, 0});
    auto bar = Put(grid, "Bar", {0, 1});
    BattleBagItemRef lifted = grid.Lift(bar->uid);
    EXPECT_TRUE(grid.TrySwapLiftedWithOccupantAt(lifted, {1, 0}, {0, 1}, 0, 0));
    EXPECT_EQ(lifted->gridPosition, (BagCell{1, 0}));
    EXPECT_EQ(dot->gridPosition, (BagCell{0, 1}));

    // Turned at the finger the bar would cover the dot's new home, so the two change anchors and rotations exactly.
    auto exchange = MakeGrid(2, 2);
    auto under = Put(exchange, "Dot", {0, 0});
    auto upper = Put(exchange, "Bar", {0, 1});
    BattleBagItemRef up = exchange.Lift(upper->uid);
    EXPECT_TRUE(exchange.TrySwapLiftedWithOccupantAt(up, {0, 0}, {0, 1}, 0, 1));
    EXPECT_EQ(up->gridPosition, (BagCell{0, 0}));
    EXPECT_EQ(up->rotation, 0);
    EXPECT_EQ(under->gridPosition, (BagCell{0, 1}));
    EXPECT_EQ(exchange.CountOccupiedCells(), 3);
}

TEST_F(BagGridTest, SwapUsesTheExchangeWhenTheFingerSpotFails) {
    auto grid = MakeGrid(3, 2);
    auto l = Put(grid, "L", {0, 0}); // (0,0),(1,0),(0,1)
    auto dot = Put(grid, "Dot", {2, 1});
    auto blocker = Put(grid, "Dot", {2, 0});
    BattleBagItemRef lifted = grid.Lift(dot->uid);
    // The dot dropped at (1,0): the first attempt places the dot at (1,0) but the L cannot go to (2,1); the exact
    // exchange puts the dot at (0,0) and the L at (2,1), which does not fit either: everything stays.
    EXPECT_FALSE(grid.TrySwapLiftedWithOccupantAt(lifted, {1, 0}, {2, 1}, 0, 0));
    EXPECT_EQ(l->gridPosition, (BagCell{0, 0}));
    EXPECT_EQ(grid.GetOccupantUid({1, 0}), l->uid);
    EXPECT_EQ(lifted->gridPosition, (BagCell{2, 1}));
    EXPECT_EQ(grid.GetItemData(lifted->uid), nullptr); // stays out of the grid
    EXPECT_EQ(grid.Data().items.size(), 2u);
    (void)blocker;
}

TEST_F(BagGridTest, DisplacingNeedsAtLeastOneItemInTheWay) {
    auto grid = MakeGrid(3, 1);
    auto bar = bagtest::Item("Bar", 1, {1, 0});
    std::vector<BattleBagItemRef> displaced;
    EXPECT_FALSE(grid.TryPlaceDisplacingOccupants(bar, &displaced)); // free cells only
    auto dot = Put(grid, "Dot", {2, 0});
    auto other = Put(grid, "Dot", {0, 0});
    EXPECT_FALSE(grid.TryPlaceDisplacingOccupants(bar, &displaced, [](const auto&) { return false; }));
    EXPECT_EQ(grid.Data().items.size(), 2u);
    EXPECT_TRUE(grid.TryPlaceDisplacingOccupants(bar, &displaced));
    EXPECT_EQ(displaced, (std::vector<BattleBagItemRef>{dot}));
    EXPECT_EQ(grid.GetOccupantUid({1, 0}), bar->uid);
    EXPECT_EQ(grid.GetOccupantUid({0, 0}), other->uid);
}

TEST_F(BagGridTest, FreePlacementsScanRowsFromTheBottom) {
    auto grid = MakeGrid(2, 2);
    Put(grid, "Dot", {0, 0});
    BagCell at;
    int rotation = 5;
    EXPECT_TRUE(grid.TryFindFirstPlacement(BattleBagItemSO::GetFromID("Bar_1"), at, rotation));
    EXPECT_EQ(at, (BagCell{0, 1}));
    EXPECT_EQ(rotation, 0);
    std::vector<std::pair<BagCell, int>> all;
    grid.AppendAllPlacements(BattleBagItemSO::GetFromID("Dot_1"), &all);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.front().first, (BagCell{1, 0}));
    Put(grid, "Bar", {0, 1});
    Put(grid, "Dot", {1, 0});
    EXPECT_FALSE(grid.TryFindFirstPlacement(BattleBagItemSO::GetFromID("Dot_1"), at, rotation));
    EXPECT_EQ(at, (BagCell{0, 0}));
}

TEST_F(BagGridTest, SkillCellsReplaceClearAndFillFreeCellsOnly) {
    auto grid = MakeGrid(2, 1);
    grid.SetSkillCellBuff({0, 0}, SkillCellBuffType::Attack, 0.5f);
    EXPECT_EQ(grid.GetSkillCellMultiplier({0, 0}), 1.0f); // raised to 1
    grid.SetSkillCellBuff({0, 0}, SkillCellBuffType::Gold, 3);
    EXPECT_EQ(grid.Data().skillCellBuffs.size(), 1u);
    EXPECT_EQ(grid.GetSkillCellBuff({0, 0}), SkillCellBuffType::Gold);
    const int before = changes;
    grid.SetSkillCellBuff({7, 7}, SkillCellBuffType::Gold, 2); // not usable
    EXPECT_EQ(changes, before);

    BagCell cell;
    float multiplier = 0;
    EXPECT_TRUE(grid.TryGetSkillCellForBuffType(SkillCellBuffType::Gold, cell, multiplier));
    EXPECT_EQ(multiplier, 3.0f);
    bool isNew = false;
    EXPECT_TRUE(grid.ApplyOrUpgradeSkillCellBuff(SkillCellBuffType::Attack, 2, cell, isNew));
    EXPECT_EQ(cell, (BagCell{1, 0})); // the only cell without a skill
    EXPECT_TRUE(isNew);
    EXPECT_FALSE(grid.ApplyOrUpgradeSkillCellBuff(SkillCellBuffType::Attack, 2, cell, isNew));
    EXPECT_FALSE(isNew);
    EXPECT_EQ(grid.Data().skillCellBuffs.size(), 2u);
    grid.SetSkillCellBuff({1, 0}, SkillCellBuffType::None, 1);
    EXPECT_EQ(grid.GetSkillCellBuff({1, 0}), SkillCellBuffType::None);
}

TEST(BagGridConstruction, ANullRecordIsRefused) { EXPECT_THROW(BattleBagGrid(nullptr), std::invalid_argument); }

} // namespace
