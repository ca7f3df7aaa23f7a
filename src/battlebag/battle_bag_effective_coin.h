// What bag items are worth in coins where they lie: the price, plus the bonus of coin boosters within range, then
// the Gold skill cell. Nothing is cached; every value is worked out from the grid on each call.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_enums.h"
#include "battlebag/battle_bag_item_data.h"

namespace marlow {

class BattleBagGrid;
class BattleBagItemSO;

class BattleBagEffectiveCoin {
public:
    // A negative radius reaches nothing; a cell always reaches itself otherwise.
    static bool IsCellInBoostRange(BagCell fromBoostCell, BagCell targetCell, CoinBoostRangeMode mode, int radius);
    // The coins the grid's boosters add to an item whose cells are recvCells and whose price is baseVal. A booster
    // adds its bonus once for each of its own cells that reaches the item; bonuses never chain.
    static int ComputeNeighborCoinBonus(const BattleBagGrid* grid, const BattleBagItemData* item,
                                        const std::vector<BagCell>* recvCells, int baseVal);
    static int ComputeNeighborCoinBonusAtFootprint(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                   BagCell anchor, int rotation, int baseVal);
    static int GetEffectiveCoinValue(const BattleBagGrid* grid, const BattleBagItemData* item);
    static int GetEffectiveCoinAtPlacementExcludingGoldSkillCell(const BattleBagGrid* grid,
                                                                 const BattleBagItemData* item, BagCell anchor,
                                                                 int rotation);
    static int GetEffectiveCoinAtPlacement(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell anchor,
                                           int rotation);
    static int ApplyGoldSkillCellForPlacedItem(const BattleBagGrid* grid, const BattleBagItemData* item, int value);
    static int SumEffectiveCoinValues(const BattleBagGrid* grid);
    // Every canvas cell a booster at pivotPos with rotation reaches, its own cells included.
    static std::unordered_set<BagCell, BagCellHash> GetCoinBoostInfluenceCells(const BattleBagItemSO* boostCfg,
                                                                               BagCell pivotPos, int rotation,
                                                                               int gridWidth, int gridHeight);
};

class BattleBagCoinDisplay {
public:
    // The value to show for an item, at a preview anchor when one is given.
    static int GetEffectiveCoinForDisplay(const BattleBagItemData* item, const BattleBagGrid* grid,
                                          std::optional<BagCell> previewAnchor, int previewRotation);
    // "<sprite name=\"Coin\"> 15 <color=#3DDC84>(+5)</color>" for the drag info panel.
    static std::string FormatCoinLine(int displayCoin, int baseCoinWithoutMerchant);
    // "15 <color=#3DDC84>(+5)</color> coins" for a list entry.
    static std::string FormatPickListCoinText(const BattleBagItemData* item, const BattleBagGrid* grid);
    // Refreshes the open pick popup and bag popup after a merchant boost.
    static void RefreshOpenBattleBagUis();
};

} // namespace marlow
