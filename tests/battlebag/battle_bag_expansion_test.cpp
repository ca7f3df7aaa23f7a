// Bag expansion: tiers within the padding budget, normalisation back to (0,0), bonus cells and restoring a save.
#include <gtest/gtest.h>

#include <algorithm>

#include "bag_fixture.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_upgrade_logic.h"
#include "engine/core/random.h"

using namespace marlow;

namespace {

class BagExpansionTest : public ::testing::Test {
protected:
    void SetUp() override { bagtest::UseBasicCatalogue(); }
};

// Returns a copy of the set, so a caller can hold it and pass its address on.
BagCellSet CellsOf(const BattleBagGrid& grid) { return grid.EnabledCells(); }

TEST_F(BagExpansionTest, TheFirstTierOpensOneNewColumnOrRowAndNeverItsCorner) {
    // The choice of cells is random, so many seeds are tried; each is set before the grid is
    // built, which makes a run repeatable.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        BattleBagGrid grid(std::make_shared<BattleBagData>(8, 6));
        auto dot = bagtest::Item("Dot", 1, {0, 0});
        ASSERT_TRUE(grid.TryPlace(dot));
        grid.SetSkillCellBuff({0, 0}, SkillCellBuffType::Gold, 2);
        std::optional<BattleBagUpgradeTier> next;
        ASSERT_TRUE(grid.CanUpgrade(next));
        std::vector<BagCell> cells;
        ASSERT_TRUE(grid.TryApplyUpgrade(cells));
        ASSERT_EQ(cells.size(), 3u);
        const BattleBagData& data = grid.Data();
        EXPECT_EQ(data.upgradeLevel, 1);
        // The 8x6 base has 48 cells and the first tier adds three.
        EXPECT_EQ(grid.EnabledCellCount(), 51);
        const int w = data.gridWidth, h = data.gridHeight;
        // The three new cells may go to a column, a row, or be split between both, hence three
        // possible sizes.
        EXPECT_TRUE((w == 9 && h == 6) || (w == 8 && h == 7) || (w == 9 && h == 7)) << w << "x" << h;
        // The base moved with its content: the dot and its Gold cell are still its base's first cell.
        EXPECT_EQ(dot->gridPosition, data.baseOrigin);
        EXPECT_EQ(grid.GetSkillCellBuff(data.baseOrigin), SkillCellBuffType::Gold);
        EXPECT_TRUE(grid.IsBaseRectFullyEnabled(data.baseOrigin.x, data.baseOrigin.y, 8, 6));
        int minX, minY, maxX, maxY;
        // Bounds starting at (0,0) show the grid was normalised. A column opened on the left first
        // lies at x = -1, then everything shifts by one and the base origin becomes (1,0).
        const BagCellSet all = CellsOf(grid);
        ASSERT_TRUE(BattleBagUpgradeLogic::TryGetEnabledBounds(&all, minX, minY, maxX, maxY));
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(minY, 0);
        for (BagCell cell : cells) {
            const bool inColumn = cell.x < data.baseOrigin.x || cell.x >= data.baseOrigin.x + 8;
            const bool inRow = cell.y < data.baseOrigin.y || cell.y >= data.baseOrigin.y + 6;
            // Comparing the two flags for inequality rejects both wrong cases: a corner cell has
            // both true, a cell inside the base has both false.
            EXPECT_NE(inColumn, inRow) << "a new cell lies in exactly one new column or row";
        }
    }
}

TEST_F(BagExpansionTest, TheDefaultTableAddsElevenCellsInFourTiers) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        BattleBagGrid grid(std::make_shared<BattleBagData>(6, 4));
        std::vector<BagCell> cells;
        for (int tier = 0; tier < 4; ++tier)
            ASSERT_TRUE(grid.TryApplyUpgrade(cells)) << "tier " << tier << " seed " << seed;
        // The 6x4 base has 24 cells, so all four tiers end at 35.
        EXPECT_EQ(grid.EnabledCellCount(), 24 + 11);
        std::optional<BattleBagUpgradeTier> next;
        EXPECT_FALSE(grid.CanUpgrade(next));
        EXPECT_FALSE(next.has_value());
        // Padding caps: at most 2 extra columns and 2 extra rows around the base.
        EXPECT_LE(grid.Data().gridWidth, 8);
        EXPECT_LE(grid.Data().gridHeight, 6);
    }
}

TEST_F(BagExpansionTest, BonusCellsLeaveTheLevelAndThePaddingBudgetAlone) {
    engine::Random::Seed(3);
    BattleBagGrid grid(std::make_shared<BattleBagData>(4, 3));
    std::optional<BattleBagUpgradeTier> tier;
    ASSERT_TRUE(grid.CanUpgrade(tier));
    // The padding room is measured for the same tier before and after the bonus cells; equal
    // numbers show they do not use up what later upgrades may take.
    int remainX = 0, remainY = 0;
    grid.GetUpgradePaddingRoom(*tier, remainX, remainY);
    std::vector<BagCell> bonus;
    ASSERT_TRUE(grid.TryUnlockBonusCells(2, bonus));
    EXPECT_EQ(bonus.size(), 2u);
    EXPECT_EQ(grid.BonusCellCount(), 2);
    EXPECT_TRUE(grid.IsBonusCell(bonus[0]));
    EXPECT_EQ(grid.Data().upgradeLevel, 0);
    int afterX = 0, afterY = 0;
    grid.GetUpgradePaddingRoom(*tier, afterX, afterY);
    EXPECT_EQ(afterX, remainX);
    EXPECT_EQ(afterY, remainY);
    // A request for zero cells counts as a failure, not as a success with nothing to do.
    EXPECT_FALSE(grid.TryUnlockBonusCells(0, bonus));
}

TEST_F(BagExpansionTest, RestoringFindsTheBaseAndStartsTheCellsAtTheOrigin) {
    auto data = std::make_shared<BattleBagData>(2, 2);
    BattleBagGrid grid(data);
    auto dot = bagtest::Item("Dot", 1, {3, 2});
    // The item goes straight into the data at its saved position. (3,2) lies outside the 2x2 grid
    // until the restore has enabled the saved cells.
    data->items.push_back(dot);
    // A saved 2x2 base at (2,1) with one extra cell to its right.
    const std::vector<BagCell> saved{{2, 1}, {3, 1}, {2, 2}, {3, 2}, {4, 1}};
    // The base size 2x2 comes from the data, and the one fully enabled 2x2 block starts at (2,1).
    // The smallest coordinates are also (2,1), so everything shifts by that: the base to (0,0),
    // the dot from (3,2) to (1,1), and the extra cell from (4,1) to (2,0). The size becomes 3x2.
    grid.RestoreUpgradeState(1, &saved, nullptr);
    EXPECT_EQ(data->baseOrigin, (BagCell{0, 0}));
    EXPECT_EQ(data->gridWidth, 3);
    EXPECT_EQ(data->gridHeight, 2);
    EXPECT_EQ(data->upgradeLevel, 1);
    EXPECT_EQ(dot->gridPosition, (BagCell{1, 1}));
    // The restore rebuilds occupancy too: the shifted cell knows the dot by its uid.
    EXPECT_EQ(grid.GetOccupantUid({1, 1}), dot->uid);
    EXPECT_TRUE(grid.IsCellEnabled({2, 0}));
}

TEST(BagExpansionLogic, PaddingSplitsComeInOrder) {
    // One extra column and one extra row can each go to either side, which makes 2 * 2 = 4 splits.
    // The order matters to callers that index the list: it starts with the column on the right and
    // ends with it on the left.
    const auto splits = BattleBagPaddingSplit::EnumerateTierIncrements(1, 1);
    ASSERT_EQ(splits.size(), 4u);
    EXPECT_EQ(splits[0].Left, 0);
    EXPECT_EQ(splits[0].Right, 1);
    EXPECT_EQ(splits[1].Bottom, 1);
    EXPECT_EQ(splits[3].Left, 1);
    EXPECT_EQ(splits[3].Top, 0);
    // A negative increment counts as 0, which leaves the single split that adds nothing.
    EXPECT_EQ(BattleBagPaddingSplit::EnumerateTierIncrements(-2, 0).size(), 1u);
    auto config = BattleBagUpgradeConfig::CreateDefault();
    int capX, capY, deltaX, deltaY;
    config->GetTierPaddingCaps(1, config->TryGetTier(1), capX, capY);
    config->GetTierPaddingDeltas(2, config->TryGetTier(2), deltaX, deltaY);
    EXPECT_EQ(capX, 1);
    EXPECT_EQ(deltaX, 1);
    EXPECT_EQ(deltaY, 0);
    // Tiers are numbered 0 to 3. An index past either end gives null, so callers must check the
    // result before using it.
    EXPECT_EQ(config->TryGetTier(4), nullptr);
    EXPECT_EQ(config->TryGetTier(-1), nullptr);
}

} // namespace
