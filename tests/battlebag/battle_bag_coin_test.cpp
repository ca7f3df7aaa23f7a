// Coin values: booster ranges and stacking, Gold cells, rounding, and the coin texts.
#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "rooms/power_up_type.h"

using namespace marlow;

namespace {

// Builds a booster whose own price is 0, so in a sum over the grid it shows up solely through what
// it adds to its neighbours.
std::shared_ptr<BattleBagItemSO> Booster(std::string id, CoinBoostRangeMode mode, int radius, int percent,
                                         std::vector<BagCell> shape = {{0, 0}}) {
    auto definition = bagtest::Def(std::move(id), std::move(shape), 0);
    definition->boostItemType = BoostItemType::CoinValue;
    definition->coinBoostRangeMode = mode;
    definition->coinBoostRadius = radius;
    definition->coinBoostPercent = percent;
    return definition;
}

class BagCoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The definitions are shared static state, replaced before each test. Ids carry the tier
        // as a suffix while items are made from the bare name: "Ten" at level 1 finds "Ten_1".
        BattleBagItemSO::UseDefinitions({bagtest::Def("Ten_1", {{0, 0}}, 10), bagtest::Def("Three_1", {{0, 0}}, 3),
                                         bagtest::Def("Five_1", {{0, 0}}, 5), bagtest::Def("Free_1", {{0, 0}}, 0),
                                         bagtest::Def("Fifteen_1", {{0, 0}}, 15),
                                         Booster("Cheb_1", CoinBoostRangeMode::Chebyshev, 1, 50),
                                         Booster("Manh_1", CoinBoostRangeMode::Manhattan, 1, 50),
                                         Booster("Orth_1", CoinBoostRangeMode::Orthogonal, 2, 50),
                                         Booster("Wide_1", CoinBoostRangeMode::Chebyshev, 1, 50, {{0, 0}, {1, 0}}),
                                         Booster("Blind_1", CoinBoostRangeMode::Chebyshev, -1, 50),
                                         Booster("Self_1", CoinBoostRangeMode::Chebyshev, 0, 50)});
    }
    // Places a level 1 item and returns it for later queries. A refused placement is recorded as a
    // failure but does not stop the test, since EXPECT carries on.
    BattleBagItemRef Put(const char* id, BagCell at) {
        auto item = bagtest::Item(id, 1, at);
        EXPECT_TRUE(grid.TryPlace(item)) << id;
        return item;
    }
    // The framework builds a new fixture for each test, so every test starts with an empty 5x5
    // grid.
    BattleBagGrid grid{std::make_shared<BattleBagData>(5, 5)};
};

TEST_F(BagCoinTest, BoostersReachByTheirRangeMode) {
    struct Case {
        const char* Booster;
        BagCell At;
        int Value; // of a 10-coin item at (2,2)
    };
    // At (3,3) the Manhattan distance to (2,2) is 1 + 1 = 2, outside radius 1, while the Chebyshev
    // distance is max(1, 1) = 1, inside it. Orthogonal with radius 2 reaches (2,4) along the
    // column but not the diagonal (4,4). Radius -1 reaches nothing and radius 0 does not reach a
    // neighbour. Wide covers (1,3) and (2,3), both within 1 of the item: 10 + 5 + 5 = 20.
    const Case cases[] =
        {
            {"Manh", {2, 3}, 15}, {"Manh", {3, 3}, 10}, {"Cheb", {3, 3}, 15},  {"Cheb", {2, 3}, 15},
            {"Orth", {2, 4}, 15}, {"Orth", {4, 4}, 10}, {"Blind", {2, 3}, 10}, {"Self", {2, 3}, 10},
            {"Wide", {1, 3}, 20}, // both booster cells touch the item: the bonus counts twice
        };
    for (const Case& c : cases) {
        // Without this the boosters of earlier cases would add to the result, and the old item
        // would still hold (2,2).
        grid.ClearAllItems();
        auto ten = Put("Ten", {2, 2});
        Put(c.Booster, c.At);
        EXPECT_EQ(BattleBagEffectiveCoin::GetEffectiveCoinValue(&grid, ten.get()), c.Value)
            << c.Booster << " at " << c.At.x << "," << c.At.y;
    }
}

TEST_F(BagCoinTest, BonusesArePercentsOfThePriceAloneAndRoundHalfToEven) {
    // Each booster adds 50 % of the bare price, 10 + 5 + 5 = 20. Compounding them would give 10 *
    // 1.5 * 1.5 = 22.5.
    auto ten = Put("Ten", {2, 2});
    Put("Cheb", {1, 2});
    Put("Cheb", {3, 2});
    EXPECT_EQ(BattleBagEffectiveCoin::GetEffectiveCoinValue(&grid, ten.get()), 20); // not 22.5
    grid.ClearAllItems();
    auto three = Put("Three", {0, 0});
    auto five = Put("Five", {2, 0});
    // One booster between the two items reaches both. Their bonuses, 1.5 and 2.5, each lie halfway
    // between whole numbers and both go to the even 2; rounding halves up would make the five
    // worth 8.
    Put("Cheb", {1, 0});
    EXPECT_EQ(BattleBagEffectiveCoin::GetEffectiveCoinValue(&grid, three.get()), 5); // 3 + round(1.5) = 3 + 2
    EXPECT_EQ(BattleBagEffectiveCoin::GetEffectiveCoinValue(&grid, five.get()), 7);  // 5 + round(2.5) = 5 + 2
    // 5 + 7, plus 0 for the booster itself.
    EXPECT_EQ(BattleBagEffectiveCoin::SumEffectiveCoinValues(&grid), 12);
}

TEST_F(BagCoinTest, GoldCellsMultiplyLastAndNeverAPriceOfZero) {
    // The Gold factor of 2 turns 15 into 30, while a price of 0 stays 0, with no minimum coin
    // granted.
    auto fifteen = Put("Fifteen", {0, 0});
    auto free = Put("Free", {1, 0});
    grid.SetSkillCellBuff({0, 0}, SkillCellBuffType::Gold, 2);
    grid.SetSkillCellBuff({1, 0}, SkillCellBuffType::Gold, 2);
    EXPECT_EQ(BattleBagEffectiveCoin::GetEffectiveCoinValue(&grid, fifteen.get()), 30);
    EXPECT_EQ(BattleBagEffectiveCoin::GetEffectiveCoinValue(&grid, free.get()), 0);
    grid.SetSkillCellBuff({2, 0}, SkillCellBuffType::Gold, 1.5f);
    // This item is not placed on the grid. The calls below pass the anchor explicitly, so a drop
    // can be priced before it happens.
    auto five = bagtest::Item("Five");
    EXPECT_EQ(BattleBagEffectiveCoin::GetEffectiveCoinAtPlacement(&grid, five.get(), {2, 0}, 0), 8); // round(7.5)
    // An offer outside the grid shows its bare price; at a preview anchor it gets the cell.
    EXPECT_EQ(BattleBagCoinDisplay::GetEffectiveCoinForDisplay(five.get(), &grid, std::nullopt, 0), 5);
    EXPECT_EQ(BattleBagCoinDisplay::GetEffectiveCoinForDisplay(five.get(), &grid, BagCell{2, 0}, 0), 8);
}

TEST_F(BagCoinTest, OnlyTheFirstSkillCellOfAFootprintCounts) {
    // Two neighbouring cells with different factors show which one is used: 2 is the first cell's
    // own factor, not the sum 5, the product 6 or the larger 3.
    grid.SetSkillCellBuff({0, 0}, SkillCellBuffType::Attack, 2);
    grid.SetSkillCellBuff({1, 0}, SkillCellBuffType::Attack, 3);
    auto wide = bagtest::Item("Wide", 1, {0, 0});
    EXPECT_EQ(
        BattleBagSkillCellBuff::GetSingleBuffCellMultiplier(&grid, wide->GetOccupiedCells(), SkillCellBuffType::Attack),
        2.0f);
    wide->rotation = 2; // now (0,0) then (-1,0): still the first in shape order
    EXPECT_EQ(BattleBagSkillCellBuff::GetMultiplierForOverlappingCell(&grid, wide.get(), SkillCellBuffType::Attack),
              2.0f);
    // The percentage is the gain over 1: anchored at (1,0) the first cell has factor 3, so (3 - 1)
    // * 100 = 200. The anchor and rotation arguments are given apart from the item's own.
    EXPECT_EQ(BattleBagSkillCellBuffFeedback::GetBuffPercentAt(&grid, wide.get(), {1, 0}, 0, SkillCellBuffType::Attack),
              200);
    // Moving from the cell with factor 2, worth +100 %, to a plain cell worth 0 % gives 0 - 100 =
    // -100.
    EXPECT_EQ(BattleBagSkillCellBuffFeedback::GetBuffPercentDelta(&grid, wide.get(), {0, 0}, {3, 3}, 0,
                                                                  SkillCellBuffType::Attack, true, true),
              -100);
    EXPECT_EQ(BattleBagSkillCellBuffFeedback::FormatPercentDelta(100, "Damage"), "+100%<sprite name=\"Damage\">");
    EXPECT_EQ(BattleBagSkillCellBuff::FromPowerUpType(PowerUpType::Buff_BagCellAttack), SkillCellBuffType::Attack);
    // Buff_Player also maps to Gold, so a Gold result does not by itself tell which power-up was
    // passed in.
    EXPECT_EQ(BattleBagSkillCellBuff::FromPowerUpType(PowerUpType::Buff_Player), SkillCellBuffType::Gold);
}

TEST_F(BagCoinTest, CoinTextsShowTheChangeInItsColour) {
    // The first argument is the effective value, the second the bare price; their difference goes
    // in the bracket, and equal values leave the bracket and its colour tag out.
    EXPECT_EQ(BattleBagCoinDisplay::FormatCoinLine(15, 10), "<sprite name=\"Coin\"> 15 <color=#3DDC84>(+5)</color>");
    EXPECT_EQ(BattleBagCoinDisplay::FormatCoinLine(10, 10), "<sprite name=\"Coin\"> 10");
    EXPECT_EQ(BattleBagCoinDisplay::FormatCoinLine(8, 10), "<sprite name=\"Coin\"> 8 <color=#FF5252>(-2)</color>");
    auto ten = Put("Ten", {2, 2});
    Put("Cheb", {2, 3});
    // The placed item is boosted from 10 to 15 by its neighbour. The second one is not on the
    // grid, so its text has the bare price and no bracket.
    EXPECT_EQ(BattleBagCoinDisplay::FormatPickListCoinText(ten.get(), &grid), "15 <color=#3DDC84>(+5)</color> coins");
    EXPECT_EQ(BattleBagCoinDisplay::FormatPickListCoinText(bagtest::Item("Ten").get(), &grid), "10 coins");
}

TEST_F(BagCoinTest, BoosterReachForDisplay) {
    // From the corner (0,0) with radius 2 the reach is (0,0), (1,0), (2,0), (0,1) and (0,2). Cells
    // at negative coordinates are cut off; the last two arguments are the grid's width and height.
    const auto cells =
        BattleBagEffectiveCoin::GetCoinBoostInfluenceCells(BattleBagItemSO::GetFromID("Orth_1"), {0, 0}, 0, 5, 5);
    EXPECT_EQ(cells.size(), 5u); // itself, two along the row, two along the column
    EXPECT_TRUE(cells.contains({0, 2}));
    EXPECT_FALSE(cells.contains({1, 1}));
    // An item that boosts no coins has no reach at all, not even its own cell.
    EXPECT_TRUE(BattleBagEffectiveCoin::GetCoinBoostInfluenceCells(BattleBagItemSO::GetFromID("Ten_1"), {0, 0}, 0, 5, 5)
                    .empty());
}

} // namespace
