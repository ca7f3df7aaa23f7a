/*
 * Works out an item's coin value in a fixed order: price, then the bonuses of boosters that reach
 * it, then the Gold skill cell on the sum. One path uses the cells the item holds now, the other
 * those it would hold at a given anchor and rotation, so a preview is valued without moving
 * anything. Both share the same range test and bonus sum. The display functions choose a path and
 * write the difference from a reference price as coloured text.
 */
#include "battlebag/battle_bag_effective_coin.h"

#include <algorithm>
#include <cstdlib>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "foundation/core/number_format.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

// " <color=#RRGGBB>(+d)</color>" for a rise of 1 or more, the value-down colour for a fall, nothing for no change.
std::string ChangeTag(int change) {
    if (change == 0) return {};
    const BattleBagColors& colors = SpriteStoreConfig::GetBagColors();
    // Only a rise gets a written plus sign; a fall passes its negative number to FormatGold as it
    // is.
    if (change >= 1)
        return " <color=" + colors.ValuePreviewUpHex() + ">(+" + Extensions_Number::FormatGold(change) + ")</color>";
    return " <color=" + colors.ValuePreviewDownHex() + ">(" + Extensions_Number::FormatGold(change) + ")</color>";
}

} // namespace

bool BattleBagEffectiveCoin::IsCellInBoostRange(BagCell fromBoostCell, BagCell targetCell, CoinBoostRangeMode mode,
                                                int radius) {
    if (radius < 0) return false;
    const int dx = std::abs(targetCell.x - fromBoostCell.x);
    const int dy = std::abs(targetCell.y - fromBoostCell.y);
    // For a target 2 columns and 1 row away with radius 2, Chebyshev reaches it (max 2), Manhattan
    // does not (sum 3), and Orthogonal does not, as the cells share neither row nor column. Radius
    // 0 leaves just the cell itself in all three modes.
    switch (mode) {
    case CoinBoostRangeMode::Chebyshev:
        return std::max(dx, dy) <= radius;
    case CoinBoostRangeMode::Manhattan:
        return dx + dy <= radius;
    case CoinBoostRangeMode::Orthogonal:
        return (dx == 0 || dy == 0) && std::max(dx, dy) <= radius;
    }
    // A mode value outside the three cases reaches nothing.
    return false;
}

int BattleBagEffectiveCoin::ComputeNeighborCoinBonus(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                     const std::vector<BagCell>* recvCells, int baseVal) {
    if (!grid || !item || !recvCells || recvCells->empty()) return 0;
    int total = 0;
    for (const BattleBagItemRef& source : grid->Data().items) {
        // An item never boosts itself, nor does a copy of it under the same uid.
        if (!source || source->uid == item->uid) continue;
        const BattleBagItemSO* definition = source->Config();
        if (!definition || !definition->IsCoinValueBoostSource()) continue;
        // Rounding happens per booster cell, before the bonuses are added up: 25 percent of a
        // price of 10 is 2.5, rounded to 2, so two reaching cells add 4 and not 5.
        const int bonus = RoundHalfEvenToInt(float(definition->coinBoostPercent) / 100.0f * float(baseVal));
        for (BagCell from : source->GetOccupiedCells()) {
            // The search stops at the first target cell in range, so a two-cell booster adds at
            // most two bonuses, however many cells the item has.
            const bool reaches = std::any_of(recvCells->begin(), recvCells->end(), [&](BagCell target) {
                return IsCellInBoostRange(from, target, definition->coinBoostRangeMode, definition->coinBoostRadius);
            });
            if (reaches) total += bonus;
        }
    }
    return total;
}

// The item may still lie elsewhere in the grid: its old cells play no part, because the bonus uses
// only the footprint passed on and skips sources with the item's own uid.
int BattleBagEffectiveCoin::ComputeNeighborCoinBonusAtFootprint(const BattleBagGrid* grid,
                                                                const BattleBagItemData* item, BagCell anchor,
                                                                int rotation, int baseVal) {
    if (!item) return 0;
    const std::vector<BagCell> cells = BattleBagSkillCellBuff::GetFootprintCellsAt(item, anchor, rotation);
    return ComputeNeighborCoinBonus(grid, item, &cells, baseVal);
}

int BattleBagEffectiveCoin::GetEffectiveCoinValue(const BattleBagGrid* grid, const BattleBagItemData* item) {
    if (!grid || !item) return 0;
    const int price = item->GetPriceItem();
    // Without a uid the item is worth its price alone; neither boosters nor the Gold skill cell
    // are applied.
    if (item->uid.empty()) return price;
    const std::vector<BagCell> cells = item->GetOccupiedCells();
    const int value = price + ComputeNeighborCoinBonus(grid, item, &cells, price);
    return ApplyGoldSkillCellForPlacedItem(grid, item, value);
}

int BattleBagEffectiveCoin::GetEffectiveCoinAtPlacementExcludingGoldSkillCell(const BattleBagGrid* grid,
                                                                              const BattleBagItemData* item,
                                                                              BagCell anchor, int rotation) {
    if (!item) return 0;
    const int price = item->GetPriceItem();
    // With a null grid the bonus is 0 and the plain price comes back.
    return price + ComputeNeighborCoinBonusAtFootprint(grid, item, anchor, rotation, price);
}

int BattleBagEffectiveCoin::GetEffectiveCoinAtPlacement(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                        BagCell anchor, int rotation) {
    if (!item) return 0;
    const int value = GetEffectiveCoinAtPlacementExcludingGoldSkillCell(grid, item, anchor, rotation);
    return BattleBagSkillCellBuff::ApplyGoldSkillCellToValue(grid, item, anchor, rotation, value);
}

int BattleBagEffectiveCoin::ApplyGoldSkillCellForPlacedItem(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                            int value) {
    return BattleBagSkillCellBuff::GetEffectiveCoinValue(grid, item, value);
}

int BattleBagEffectiveCoin::SumEffectiveCoinValues(const BattleBagGrid* grid) {
    if (!grid) return 0;
    // Adding in 64 bits and clamping at the end keeps a very rich bag at the int limit instead of
    // overflowing.
    int64_t sum = 0;
    for (const BattleBagItemRef& item : grid->Data().items)
        if (item) sum += GetEffectiveCoinValue(grid, item.get());
    return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::unordered_set<BagCell, BagCellHash>
BattleBagEffectiveCoin::GetCoinBoostInfluenceCells(const BattleBagItemSO* boostCfg, BagCell pivotPos, int rotation,
                                                   int gridWidth, int gridHeight) {
    std::unordered_set<BagCell, BagCellHash> cells;
    if (!boostCfg || !boostCfg->IsCoinValueBoostSource() || gridWidth <= 0 || gridHeight <= 0 ||
        boostCfg->shape.empty())
        return cells;
    // The shape is rotated first and moved to the pivot afterwards; the other way round, the pivot
    // offset would be rotated too.
    std::vector<BagCell> sources = BattleBagGrid::GetRotatedShape(boostCfg->GetShapeCopy(), rotation);
    for (BagCell& source : sources)
        source = source + pivotPos;
    // Walking the canvas clips the result to it, while a booster cell hanging outside can still
    // reach in. The range test is the one the bonus uses, so the marked cells agree with the coins
    // paid. Disabled cells are not filtered out here.
    for (int x = 0; x < gridWidth; ++x)
        for (int y = 0; y < gridHeight; ++y)
            for (BagCell source : sources)
                if (IsCellInBoostRange(source, {x, y}, boostCfg->coinBoostRangeMode, boostCfg->coinBoostRadius)) {
                    cells.insert({x, y});
                    // One booster cell in range is enough to mark a canvas cell, so the rest need
                    // no test.
                    break;
                }
    return cells;
}

// ---- display

int BattleBagCoinDisplay::GetEffectiveCoinForDisplay(const BattleBagItemData* item, const BattleBagGrid* grid,
                                                     std::optional<BagCell> previewAnchor, int previewRotation) {
    if (!item) return 0;
    // A preview anchor takes precedence over where the item lies now. Without a grid the anchor is
    // ignored and the plain price is shown.
    if (grid && previewAnchor) {
        const int price = item->GetPriceItem();
        const int value = price + BattleBagEffectiveCoin::ComputeNeighborCoinBonusAtFootprint(
                                      grid, item, *previewAnchor, previewRotation, price);
        return BattleBagSkillCellBuff::ApplyGoldSkillCellToValue(grid, item, *previewAnchor, previewRotation, value);
    }
    // An item whose uid this grid does not hold, such as an offer not yet placed, falls through to
    // its plain price.
    if (grid && !item->uid.empty() && grid->GetItemData(item->uid))
        return BattleBagEffectiveCoin::GetEffectiveCoinValue(grid, item);
    return item->GetPriceItem();
}

std::string BattleBagCoinDisplay::FormatCoinLine(int displayCoin, int baseCoinWithoutMerchant) {
    return "<sprite name=\"Coin\"> " + Extensions_Number::FormatGold(displayCoin) +
           ChangeTag(displayCoin - baseCoinWithoutMerchant);
}

std::string BattleBagCoinDisplay::FormatPickListCoinText(const BattleBagItemData* item, const BattleBagGrid* grid) {
    if (!item) return {};
    // The reference leaves out the merchant boost while the shown value includes it, so the tag
    // covers both that boost and the grid's bonuses. With 10 here, a price of 12 and a bonus of 3,
    // the text shows 15 and (+5).
    const int bare = item->GetPriceItemExcludingMerchantBoost();
    const int shown = GetEffectiveCoinForDisplay(item, grid, std::nullopt, 0);
    const int change = shown - bare;
    const BattleBagColors& colors = SpriteStoreConfig::GetBagColors();
    const std::string value = Extensions_Number::FormatGold(shown);
    if (change >= 1)
        return value + " <color=" + colors.ValuePreviewUpHex() + ">(+" + Extensions_Number::FormatGold(change) +
               ")</color> coins";
    if (change == 0) return value + " coins";
    return value + " <color=" + colors.ValuePreviewDownHex() + ">(" + Extensions_Number::FormatGold(change) +
           ")</color> coins";
}

void BattleBagCoinDisplay::RefreshOpenBattleBagUis() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    // Only popups already loaded; nothing is opened.
    if (auto* pick = popups->GetHUD<PopupBattleBagPick>()) pick->RefreshAfterMerchantBoost();
    // Each popup is looked up on its own, so a missing pick popup does not keep the bag popup from
    // refreshing.
    if (auto* bag = popups->GetHUD<PopupBattleBag>()) bag->RefreshAfterMerchantBoost();
}

} // namespace marlow
