/*
 * Finds the cells a bag upgrade may enable and picks among them at random. The padding already
 * used is inferred from how far the enabled cells reach past the base rectangle; what remains is
 * split between opposite sides, and each split gives a search frame. Inside a frame the candidates
 * are the cells not yet enabled that share an edge with an enabled one. The last part sizes the
 * canvas and computes the offsets for drawing the bag. No progress is stored here: callers pass in
 * the cells, base and padding each time.
 */
#include "battlebag/battle_bag_upgrade_logic.h"

#include <algorithm>
#include <climits>

#include "battlebag/battle_bag_upgrade_config.h"
#include "engine/core/random.h"

namespace marlow {

// Each split spends the whole delta, so only the left and bottom shares need to be enumerated.
// Deltas 1 and 0 give two splits, the column on the right or on the left. The list is never empty:
// deltas of 0 give one split of zeros, which still lets gaps inside the present frame be filled.
std::vector<BattleBagPaddingSplit> BattleBagPaddingSplit::EnumerateTierIncrements(int tierDeltaX, int tierDeltaY) {
    tierDeltaX = std::max(tierDeltaX, 0);
    tierDeltaY = std::max(tierDeltaY, 0);
    std::vector<BattleBagPaddingSplit> splits;
    splits.reserve(size_t(tierDeltaX + 1) * size_t(tierDeltaY + 1));
    for (int left = 0; left <= tierDeltaX; ++left)
        for (int bottom = 0; bottom <= tierDeltaY; ++bottom)
            splits.push_back({left, tierDeltaX - left, bottom, tierDeltaY - bottom});
    return splits;
}

BattleBagPaddingSplit BattleBagPaddingSplit::CreateRandom(int paddingX, int paddingY) {
    paddingX = std::max(paddingX, 0);
    paddingY = std::max(paddingY, 0);
    BattleBagPaddingSplit split;
    // The upper bound is exclusive, as the index draws further down rely on too, so the + 1 lets
    // all the padding fall on the left.
    split.Left = engine::Random::Range(0, paddingX + 1);
    split.Right = paddingX - split.Left;
    split.Bottom = engine::Random::Range(0, paddingY + 1);
    split.Top = paddingY - split.Bottom;
    return split;
}

// Diagonals are left out, so a cell touching the bag only at a corner is no candidate.
const std::vector<BagCell> BattleBagUpgradeLogic::OrthogonalOffsets = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// The bounds are inclusive. On false they hold the INT_MAX and INT_MIN start values, so callers
// must not calculate with them.
bool BattleBagUpgradeLogic::TryGetEnabledBounds(const BagCellSet* cells, int& minX, int& minY, int& maxX, int& maxY) {
    minX = minY = INT_MAX;
    maxX = maxY = INT_MIN;
    if (!cells || cells->empty()) return false;
    for (BagCell cell : *cells) {
        minX = std::min(minX, cell.x);
        minY = std::min(minY, cell.y);
        maxX = std::max(maxX, cell.x);
        maxY = std::max(maxY, cell.y);
    }
    return true;
}

// Each side is measured on its own, and a side where the cells stop short of the base counts as 0
// and does not offset the opposite one. Without cells the split is all zeros.
void BattleBagUpgradeLogic::InferPaddingSplitFromEnabled(const BagCellSet* cells, BagCell baseOrigin, int baseWidth,
                                                         int baseHeight, BattleBagPaddingSplit& paddingSplit) {
    paddingSplit = {};
    int minX, minY, maxX, maxY;
    if (!TryGetEnabledBounds(cells, minX, minY, maxX, maxY)) return;
    paddingSplit.Left = std::max(0, baseOrigin.x - minX);
    // The + 1 turns the inclusive maxX into an edge. A base at x 2 with width 3 covers 2 to 4, so
    // maxX 5 gives 5 + 1 - 3 - 2 = 1 column on the right.
    paddingSplit.Right = std::max(0, maxX + 1 - baseWidth - baseOrigin.x);
    paddingSplit.Bottom = std::max(0, baseOrigin.y - minY);
    paddingSplit.Top = std::max(0, maxY + 1 - baseHeight - baseOrigin.y);
}

// Opposite sides draw on one shared cap: with a cap of 3, one column used on the left and one on
// the right leave 1. A bag already past its cap gets 0, not a negative rest.
void BattleBagUpgradeLogic::GetRemainingPaddingBudget(const BagCellSet* cells, BagCell baseOrigin, int baseWidth,
                                                      int baseHeight, int paddingCapX, int paddingCapY, int& remainX,
                                                      int& remainY) {
    BattleBagPaddingSplit used;
    InferPaddingSplitFromEnabled(cells, baseOrigin, baseWidth, baseHeight, used);
    remainX = std::max(0, paddingCapX - (used.Left + used.Right));
    remainY = std::max(0, paddingCapY - (used.Bottom + used.Top));
}

// The used padding is inferred again in here, so tierIncrement must hold only the growth beyond
// it, not the whole cap. With a base of width 3 at x 2, one column used on the left and an
// increment of one on the right, the previous frame starts at x 1 with width 4 and the current one
// at x 1 with width 5.
void BattleBagUpgradeLogic::ComputeTierSearchFrames(int baseWidth, int baseHeight, BagCell baseOrigin,
                                                    const BagCellSet* cells, const BattleBagPaddingSplit& tierIncrement,
                                                    BagCell& previousOrigin, int& previousWidth, int& previousHeight,
                                                    BagCell& currentOrigin, int& currentWidth, int& currentHeight) {
    const int w = std::max(baseWidth, 1);
    const int h = std::max(baseHeight, 1);
    BattleBagPaddingSplit used;
    InferPaddingSplitFromEnabled(cells, baseOrigin, w, h, used);
    // The base grown by the padding already used, then by the split.
    previousOrigin = {baseOrigin.x - used.Left, baseOrigin.y - used.Bottom};
    previousWidth = std::max(1, used.Left + w + used.Right);
    previousHeight = std::max(1, used.Bottom + h + used.Top);
    // Growth to the left or bottom moves the origin as well as the size; growth to the right or
    // top changes the size alone.
    currentOrigin = {previousOrigin.x - tierIncrement.Left, previousOrigin.y - tierIncrement.Bottom};
    currentWidth = std::max(1, previousWidth + tierIncrement.Left + tierIncrement.Right);
    currentHeight = std::max(1, previousHeight + tierIncrement.Bottom + tierIncrement.Top);
}

bool BattleBagUpgradeLogic::IsOrthogonallyAdjacentToAny(BagCell cell, const BagCellSet* cells) {
    if (!cells) return false;
    for (BagCell offset : OrthogonalOffsets)
        if (cells->contains(cell + offset)) return true;
    return false;
}

std::vector<BagCell> BattleBagUpgradeLogic::CollectUpgradeCandidates(const BagCellSet* excludeCells,
                                                                     const BagCellSet* mustBeAdjacentTo,
                                                                     BagCell searchOrigin, int searchWidth,
                                                                     int searchHeight) {
    std::vector<BagCell> candidates;
    if (!mustBeAdjacentTo || mustBeAdjacentTo->empty() || searchWidth <= 0 || searchHeight <= 0) return candidates;
    // Rows go upward from the origin and x rises within a row, so a drawn index means the same
    // cell whatever order the set iterates in.
    for (int y = searchOrigin.y; y < searchOrigin.y + searchHeight; ++y)
        for (int x = searchOrigin.x; x < searchOrigin.x + searchWidth; ++x) {
            const BagCell cell{x, y};
            if (excludeCells && excludeCells->contains(cell)) continue;
            if (IsOrthogonallyAdjacentToAny(cell, mustBeAdjacentTo)) candidates.push_back(cell);
        }
    return candidates;
}

std::vector<BagCell> BattleBagUpgradeLogic::CollectUpgradeCandidates(const BagCellSet* enabledBefore,
                                                                     BagCell searchOrigin, int searchWidth,
                                                                     int searchHeight) {
    // One set plays both parts: its own cells are skipped, and the candidates must border on it. A
    // null set gives an empty list.
    return CollectUpgradeCandidates(enabledBefore, enabledBefore, searchOrigin, searchWidth, searchHeight);
}

// Adjacency is tested against the cells enabled before the upgrade, so a new cell can't hang on
// one picked in the same call. Only the exclusion set grows, which prevents picking a cell twice.
// The result is shorter than slotsToUnlock when the candidates run out.
std::vector<BagCell> BattleBagUpgradeLogic::PickRandomNewCells(const BagCellSet* enabledBefore, BagCell searchOrigin,
                                                               int searchWidth, int searchHeight, int slotsToUnlock) {
    std::vector<BagCell> picked;
    if (!enabledBefore || enabledBefore->empty() || slotsToUnlock <= 0) return picked;
    BagCellSet exclude = *enabledBefore;
    for (int i = 0; i < slotsToUnlock; ++i) {
        const std::vector<BagCell> candidates =
            CollectUpgradeCandidates(&exclude, enabledBefore, searchOrigin, searchWidth, searchHeight);
        if (candidates.empty()) break;
        const BagCell cell = candidates[size_t(engine::Random::Range(0, int(candidates.size())))];
        picked.push_back(cell);
        exclude.insert(cell);
    }
    return picked;
}

// True means at least one cell was picked, possibly fewer than slotsToUnlock, so callers should go
// by the size of picked. On false it is empty.
bool BattleBagUpgradeLogic::TryPickCellsForRemainingPadding(const BagCellSet* enabledCells, int baseWidth,
                                                            int baseHeight, BagCell baseOrigin, int remainX,
                                                            int remainY, int slotsToUnlock,
                                                            std::vector<BagCell>& picked,
                                                            const BagCellSet* paddingReferenceCells) {
    picked.clear();
    if (!enabledCells || enabledCells->empty() || slotsToUnlock < 1) return false;
    // The reference set only measures the padding already used and so places the frames; exclusion
    // and adjacency still go by enabledCells.
    const BagCellSet* reference = paddingReferenceCells ? paddingReferenceCells : enabledCells;
    std::vector<std::vector<BagCell>> kept;
    for (const BattleBagPaddingSplit& split : BattleBagPaddingSplit::EnumerateTierIncrements(remainX, remainY)) {
        BagCell previousOrigin, origin;
        int previousWidth, previousHeight, width, height;
        ComputeTierSearchFrames(baseWidth, baseHeight, baseOrigin, reference, split, previousOrigin, previousWidth,
                                previousHeight, origin, width, height);
        // Every split draws, chosen or not, so the number of draws does not depend on the outcome.
        std::vector<BagCell> result = PickRandomNewCells(enabledCells, origin, width, height, slotsToUnlock);
        if (result.empty()) continue;
        // The kept results all have the same size, the largest so far: sizes 2, 3, 3, 1 leave the
        // two of size 3. Empty ones are skipped above, so front() has at least one cell.
        if (kept.empty() || result.size() > kept.front().size()) {
            kept.clear();
            kept.push_back(std::move(result));
        } else if (result.size() == kept.front().size()) {
            kept.push_back(std::move(result));
        }
    }
    if (kept.empty()) return false;
    // The draw is among splits, not distinct cell sets, so a set that several splits produced is
    // more likely.
    picked = kept[size_t(engine::Random::Range(0, int(kept.size())))];
    return true;
}

// Walks the same splits and frames as TryPickCellsForRemainingPadding but draws nothing, so asking
// does not advance the random generator. It stops at the first split with a candidate.
bool BattleBagUpgradeLogic::HasUpgradeCandidatesForAnyPaddingSplit(const BagCellSet* enabledCells, int baseWidth,
                                                                   int baseHeight, BagCell baseOrigin, int tierDeltaX,
                                                                   int tierDeltaY,
                                                                   const BagCellSet* paddingReferenceCells) {
    if (!enabledCells || enabledCells->empty()) return false;
    const BagCellSet* reference = paddingReferenceCells ? paddingReferenceCells : enabledCells;
    for (const BattleBagPaddingSplit& split : BattleBagPaddingSplit::EnumerateTierIncrements(tierDeltaX, tierDeltaY)) {
        BagCell previousOrigin, origin;
        int previousWidth, previousHeight, width, height;
        ComputeTierSearchFrames(baseWidth, baseHeight, baseOrigin, reference, split, previousOrigin, previousWidth,
                                previousHeight, origin, width, height);
        if (!CollectUpgradeCandidates(enabledCells, origin, width, height).empty()) return true;
    }
    return false;
}

BagCellSet BattleBagUpgradeLogic::ShiftCells(const BagCellSet* cells, BagCell delta) {
    BagCellSet shifted;
    if (!cells) return shifted;
    for (BagCell cell : *cells)
        shifted.insert(cell + delta);
    return shifted;
}

// ---- frames and pictures

int BattleBagUpgradeLogic::GetPaddedExtent(int baseSize, int padding) {
    // A negative padding leaves the base size as it is: 5 with -2 stays 5, while 5 with 2 gives 7.
    return std::max(1, padding < 0 ? baseSize : baseSize + padding);
}

int BattleBagUpgradeLogic::GetCenterOffset(int canvasSize, int baseSize) {
    // Integer division puts an odd spare cell on the far side: a base of 3 in a canvas of 6 gets 1
    // cell before it and 2 after. A canvas smaller than the base gives 0.
    return std::max(0, (std::max(1, canvasSize) - std::max(1, baseSize)) / 2);
}

void BattleBagUpgradeLogic::ComputeCanvasSizeFromEnabledCells(const BagCellSet* cells, int& canvasWidth,
                                                              int& canvasHeight) {
    int minX, minY, maxX, maxY;
    if (!TryGetEnabledBounds(cells, minX, minY, maxX, maxY)) {
        // An empty bag still gets a canvas of one cell, so the size is never 0.
        canvasWidth = canvasHeight = 1;
        return;
    }
    canvasWidth = std::max(1, maxX - minX + 1);
    canvasHeight = std::max(1, maxY - minY + 1);
}

// Sizes the canvas from the table, not from the cells actually enabled. The level counts the tiers
// already applied: a 4 by 4 base at level 3 of the default table gives 6 by 5. Levels past the
// last tier count as the last.
void BattleBagUpgradeLogic::ComputeCanvasSize(int baseWidth, int baseHeight, int upgradeLevel,
                                              const BattleBagUpgradeConfig* config, int& canvasWidth,
                                              int& canvasHeight) {
    canvasWidth = std::max(1, baseWidth);
    canvasHeight = std::max(1, baseHeight);
    if (!config || config->Upgrades.empty() || upgradeLevel <= 0) return;
    const int levels = std::min(upgradeLevel, int(config->Upgrades.size()));
    canvasWidth += config->MaxPaddingX(levels);
    canvasHeight += config->MaxPaddingY(levels);
}

// The split is laid around the bare base, so it must hold the full padding, unlike the increment
// of ComputeTierSearchFrames. The two unnamed sizes have no effect.
void BattleBagUpgradeLogic::ComputeUpgradeSearchFrame(int baseWidth, int baseHeight, BagCell baseOrigin, int, int,
                                                      const BattleBagPaddingSplit& paddingSplit, BagCell& searchOrigin,
                                                      int& searchWidth, int& searchHeight) {
    searchOrigin = {baseOrigin.x - paddingSplit.Left, baseOrigin.y - paddingSplit.Bottom};
    searchWidth = std::max(1, paddingSplit.Left + std::max(1, baseWidth) + paddingSplit.Right);
    searchHeight = std::max(1, paddingSplit.Bottom + std::max(1, baseHeight) + paddingSplit.Top);
}

void BattleBagUpgradeLogic::ComputeUpgradeFrame(int baseWidth, int baseHeight, int paddingX, int paddingY,
                                                int currentWidth, int currentHeight, int& canvasWidth,
                                                int& canvasHeight, BagCell& shift, BagCell& searchOrigin,
                                                int& searchWidth, int& searchHeight) {
    const int w = std::max(1, baseWidth);
    const int h = std::max(1, baseHeight);
    searchWidth = GetPaddedExtent(w, paddingX);
    searchHeight = GetPaddedExtent(h, paddingY);
    // The canvas is never smaller than the current one, even when the padded base is.
    canvasWidth = std::max({searchWidth, currentWidth, 1});
    canvasHeight = std::max({searchHeight, currentHeight, 1});
    // How far a centred base moves when the canvas changes. A base of 3 in a current width of 3
    // with padding 2 gets a canvas of 5, so its offset goes from 0 to 1 and the shift is 1. With
    // padding 1 the canvas is 4, the offset stays 0 and nothing shifts.
    shift = {GetCenterOffset(canvasWidth, w) - GetCenterOffset(currentWidth, w),
             GetCenterOffset(canvasHeight, h) - GetCenterOffset(currentHeight, h)};
    searchOrigin = {GetCenterOffset(canvasWidth, searchWidth), GetCenterOffset(canvasHeight, searchHeight)};
}

BattleBagUpgradeLogic::BagVisualAnchorMode
BattleBagUpgradeLogic::DetectVisualAnchorMode(int, int baseHeight, BagCell baseOrigin, const BagCellSet* cells) {
    int minX, minY, maxX, maxY;
    if (!TryGetEnabledBounds(cells, minX, minY, maxX, maxY)) return BagVisualAnchorMode::Center;
    // The first row above the base, as y grows upward; maxY at or past it means the bag has grown
    // at the top.
    const int top = baseOrigin.y + baseHeight;
    if (maxY >= top && minY < baseOrigin.y) return BagVisualAnchorMode::Center;
    if (maxY < top && minY < baseOrigin.y) return BagVisualAnchorMode::TopLeft;
    // Reached when nothing lies below the base. Growth at the top or to the left gives Center; a
    // bag that grew only to the right, or not at all, gives TopLeft. Growth below without growth
    // at the top was settled before, whatever happened on the left.
    return maxY < top && minX >= baseOrigin.x ? BagVisualAnchorMode::TopLeft : BagVisualAnchorMode::Center;
}

void BattleBagUpgradeLogic::ComputeBagVisualOffset(int baseWidth, int baseHeight, BagCell baseOrigin,
                                                   const BagCellSet* cells, float cellSizePx,
                                                   BagCell normalizationShift, float& offsetX, float& offsetY) {
    // Zeroed first, so an empty bag or a cell size of 0 or less means no offset.
    offsetX = offsetY = 0;
    int minX, minY, maxX, maxY;
    if (cellSizePx <= 0 || !TryGetEnabledBounds(cells, minX, minY, maxX, maxY)) return;
    if (DetectVisualAnchorMode(baseWidth, baseHeight, baseOrigin, cells) == BagVisualAnchorMode::TopLeft) {
        const BagCell o = baseOrigin - normalizationShift;
        offsetX = float(o.x - minX) * cellSizePx;
        offsetY = float(o.y + baseHeight - maxY) * cellSizePx;
        return;
    }
    // Centres are measured in cell indices, hence the - 1: a base at x 2 with width 3 covers 2 to
    // 4 and has its centre at 3. Enabled columns 2 to 5 have theirs at 3.5, so with cells of 100
    // px offsetX is -50. The division is done in float to keep such half cells.
    const float baseCenterX = float(baseOrigin.x) + float(baseWidth - 1) / 2.0f;
    const float baseCenterY = float(baseOrigin.y) + float(baseHeight - 1) / 2.0f;
    const float enabledCenterX = float(minX + maxX) / 2.0f;
    const float enabledCenterY = float(minY + maxY) / 2.0f;
    offsetX = (baseCenterX - enabledCenterX) * cellSizePx;
    offsetY = (baseCenterY - enabledCenterY) * cellSizePx;
}

} // namespace marlow
