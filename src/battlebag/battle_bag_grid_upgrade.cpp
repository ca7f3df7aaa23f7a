// Growing a bag: expansion tiers, bonus cells, the normalisation that keeps the enabled area starting at (0,0),
// and restoring a saved expansion.
#include <algorithm>
#include <climits>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_upgrade_logic.h"

namespace marlow {
namespace {

// Repeated cells collapse into one, and membership tests no longer need to walk the list.
BagCellSet CellsOf(const std::vector<BagCell>& cells) {
    BagCellSet set;
    for (BagCell cell : cells)
        set.insert(cell);
    return set;
}

} // namespace

bool BattleBagGrid::CanUpgrade(std::optional<BattleBagUpgradeTier>& nextTier) const {
    nextTier.reset();
    const auto config = BattleBagUpgradeConfig::Resolve();
    const BattleBagUpgradeTier* tier = config->TryGetTier(_data->upgradeLevel);
    if (!tier) return false;
    // Copied before the remaining checks, so the caller can tell "no tier left" (empty) from "tier
    // exists but finds no cell" (set, with false returned).
    nextTier = *tier;
    if (tier->SlotsToUnlock <= 0) return false;
    int remainX = 0, remainY = 0;
    GetUpgradePaddingRoom(*tier, remainX, remainY);
    const BagCellSet reference = GetExpandReferenceCells();
    // Uses the same padding room and reference cells as the actual pick, so the question and the
    // later upgrade start from the same data.
    return BattleBagUpgradeLogic::HasUpgradeCandidatesForAnyPaddingSplit(
        &_enabledCells, BaseWidth(), BaseHeight(), _data->baseOrigin, remainX, remainY, &reference);
}

void BattleBagGrid::GetUpgradePaddingRoom(const BattleBagUpgradeTier& tier, int& remainX, int& remainY) const {
    const auto config = BattleBagUpgradeConfig::Resolve();
    int capX = 0, capY = 0;
    config->GetTierPaddingCaps(_data->upgradeLevel, &tier, capX, capY);
    const BagCellSet reference = GetExpandReferenceCells();
    // Bonus cells never count as used padding.
    BattleBagUpgradeLogic::GetRemainingPaddingBudget(&reference, _data->baseOrigin, BaseWidth(), BaseHeight(), capX,
                                                     capY, remainX, remainY);
}

// Expansion is measured without bonus cells: with 18 enabled cells of which 2 are bonus, 16
// remain, in the order they were enabled.
BagCellSet BattleBagGrid::GetExpandReferenceCells() const {
    if (_data->bonusCells.empty()) return _enabledCells;
    const BagCellSet bonus = CellsOf(_data->bonusCells);
    BagCellSet reference;
    for (BagCell cell : _enabledCells)
        if (!bonus.contains(cell)) reference.insert(cell);
    return reference;
}

// A null tier or one that unlocks nothing fails with picked already emptied, so old contents
// cannot be taken for a result.
bool BattleBagGrid::TryPickUpgradeCells(const BattleBagUpgradeTier* tier, std::vector<BagCell>& picked) const {
    picked.clear();
    if (!tier || tier->SlotsToUnlock <= 0) return false;
    return TryPickUpgradeCellsWithRandomPadding(*tier, picked) && !picked.empty();
}

bool BattleBagGrid::TryPickUpgradeCellsWithRandomPadding(const BattleBagUpgradeTier& tier,
                                                         std::vector<BagCell>& picked) const {
    int remainX = 0, remainY = 0;
    GetUpgradePaddingRoom(tier, remainX, remainY);
    const BagCellSet reference = GetExpandReferenceCells();
    return BattleBagUpgradeLogic::TryPickCellsForRemainingPadding(&_enabledCells, BaseWidth(), BaseHeight(),
                                                                  _data->baseOrigin, remainX, remainY,
                                                                  tier.SlotsToUnlock, picked, &reference);
}

// Only computes; the bag stays as it is. With cells (0,0) to (3,3) enabled and (-1,2) picked, the
// shift is (1,0), the new cell becomes (0,2), the canvas grows to 5 x 4 and a base origin of (0,0)
// moves to (1,0).
BattleBagGrid::UpgradePreview BattleBagGrid::BuildUpgradePreview(const std::vector<BagCell>& picked) const {
    UpgradePreview preview;
    preview.TargetGridWidth = _data->gridWidth;
    preview.TargetGridHeight = _data->gridHeight;
    preview.TargetBaseOrigin = _data->baseOrigin;
    if (picked.empty()) return preview;
    BagCellSet all = _enabledCells;
    for (BagCell cell : picked)
        all.insert(cell);
    int minX, minY, maxX, maxY;
    BattleBagUpgradeLogic::TryGetEnabledBounds(&all, minX, minY, maxX, maxY);
    // The canvas always fits the enabled cells exactly, starting at (0,0).
    preview.NormalizationShift = (minX != 0 || minY != 0) ? BagCell{-minX, -minY} : BagCell{0, 0};
    for (BagCell cell : picked)
        preview.NewCells.push_back(cell + preview.NormalizationShift);
    preview.TargetGridWidth = std::max(1, maxX - minX + 1);
    preview.TargetGridHeight = std::max(1, maxY - minY + 1);
    preview.TargetBaseOrigin = _data->baseOrigin + preview.NormalizationShift;
    return preview;
}

// Must run before the new cells are added: they are already in shifted coordinates, and a later
// shift would move them a second time. The base origin is set here because ShiftAllContent leaves
// it alone.
void BattleBagGrid::ApplyUpgradeNormalization(const UpgradePreview& preview) {
    if (preview.NormalizationShift != BagCell{0, 0}) ShiftAllContent(preview.NormalizationShift);
    _data->baseOrigin = preview.TargetBaseOrigin;
    RebuildOccupancyMap();
}

void BattleBagGrid::AddEnabledCells(const UpgradePreview& preview) {
    // The list grows only when the set did not have the cell yet, which keeps the two in step and
    // the list free of repeats.
    for (BagCell cell : preview.NewCells)
        if (_enabledCells.insert(cell).second) _data->enabledCells.push_back(cell);
    _data->gridWidth = std::max(1, preview.TargetGridWidth);
    _data->gridHeight = std::max(1, preview.TargetGridHeight);
    _data->baseOrigin = preview.TargetBaseOrigin;
}

void BattleBagGrid::CommitUpgradeCells(const BattleBagUpgradeTier*, const UpgradePreview& preview) {
    if (preview.NewCells.empty()) return;
    AddEnabledCells(preview);
    // One tier is one level, however many cells it unlocked; CanUpgrade looks up the next tier by
    // this number.
    ++_data->upgradeLevel;
    // The lookups are rebuilt only after the canvas has its new size. On a canvas 4 wide, content
    // shifted from x 3 to x 4 falls outside until the width is 5, and a rebuild before that leaves
    // it out.
    RebuildOccupancyMap();
    RebuildSkillCellBuffMap();
    Changed();
}

// The pick can fail, and it comes before any change, so false leaves the bag as it was. newCells
// is filled after the event has been raised, in the shifted coordinates.
bool BattleBagGrid::TryApplyUpgradeTier(const BattleBagUpgradeTier* tier, std::vector<BagCell>& newCells) {
    newCells.clear();
    std::vector<BagCell> picked;
    if (!TryPickUpgradeCells(tier, picked)) return false;
    const UpgradePreview preview = BuildUpgradePreview(picked);
    ApplyUpgradeNormalization(preview);
    CommitUpgradeCells(tier, preview);
    newCells = preview.NewCells;
    return true;
}

bool BattleBagGrid::TryApplyUpgrade(std::vector<BagCell>& newCells) {
    newCells.clear();
    std::optional<BattleBagUpgradeTier> next;
    if (!CanUpgrade(next)) return false;
    return TryApplyUpgradeTier(&*next, newCells);
}

// With bounds 0 to 3, the search starts at -1 and spans 3 - 0 + 3 = 6 cells, that is -1 to 4.
// Fewer cells than asked for still count as success; only an empty pick fails.
bool BattleBagGrid::TryUnlockBonusCells(int count, std::vector<BagCell>& newCells) {
    newCells.clear();
    if (count <= 0 || _enabledCells.empty()) return false;
    int minX, minY, maxX, maxY;
    BattleBagUpgradeLogic::TryGetEnabledBounds(&_enabledCells, minX, minY, maxX, maxY);
    // The bounds grown by one cell on every side; no padding budget and no tier.
    const std::vector<BagCell> picked = BattleBagUpgradeLogic::PickRandomNewCells(
        &_enabledCells, {minX - 1, minY - 1}, maxX - minX + 3, maxY - minY + 3, count);
    if (picked.empty()) return false;
    const UpgradePreview preview = BuildUpgradePreview(picked);
    ApplyUpgradeNormalization(preview);
    // Recorded after the shift, so the older bonus cells and these share one coordinate system.
    // The upgrade level stays as it is, so the next tier is still to come.
    _data->bonusCells.insert(_data->bonusCells.end(), preview.NewCells.begin(), preview.NewCells.end());
    AddEnabledCells(preview);
    RebuildOccupancyMap();
    RebuildSkillCellBuffMap();
    Changed();
    newCells = preview.NewCells;
    return true;
}

bool BattleBagGrid::IsBonusCell(BagCell cell) const {
    return std::find(_data->bonusCells.begin(), _data->bonusCells.end(), cell) != _data->bonusCells.end();
}

// The record's lists move first, then the lookups are rebuilt, as their keys still hold the old
// coordinates. Canvas size and event are left to the callers, who rebuild again once the size is
// set.
void BattleBagGrid::ShiftAllContent(BagCell delta) {
    if (delta == BagCell{0, 0}) return;
    for (BagCell& cell : _data->enabledCells)
        cell = cell + delta;
    for (BagCell& cell : _data->bonusCells)
        cell = cell + delta;
    for (const BattleBagItemRef& item : _data->items)
        if (item) item->gridPosition = item->gridPosition + delta;
    for (BattleBagSkillCellBuffEntry& entry : _data->skillCellBuffs)
        entry.cell = entry.cell + delta;
    RebuildEnabledCellSet();
    RebuildOccupancyMap();
    RebuildSkillCellBuffMap();
}

void BattleBagGrid::RestoreUpgradeState(int savedUpgradeLevel, const std::vector<BagCell>* savedEnabledCells,
                                        const std::vector<BagCell>* savedBonusCells) {
    _data->upgradeLevel = std::max(0, savedUpgradeLevel);
    BattleBagData::CopyCells(savedBonusCells, _data->bonusCells);
    BattleBagData::CopyCells(savedEnabledCells, _data->enabledCells);
    RebuildEnabledCellSet(); // an empty list enables the base rectangle again
    // Comes before the canvas is fitted, because BaseWidth and BaseHeight may fall back to the
    // canvas size, which fitting overwrites.
    TryInferBaseOriginFromEnabledCells();
    FitCanvasToEnabledCells();
    RebuildOccupancyMap();
    RebuildSkillCellBuffMap();
}

void BattleBagGrid::TryInferBaseOriginFromEnabledCells() {
    // An origin of (0,0) is treated as unknown and any other is kept.
    if (_data->baseOrigin != BagCell{0, 0}) return;
    int minX, minY, maxX, maxY;
    if (!BattleBagUpgradeLogic::TryGetEnabledBounds(&_enabledCells, minX, minY, maxX, maxY)) return;
    const int w = BaseWidth();
    const int h = BaseHeight();
    // Takes the first fully enabled rectangle of base size, lowest y first, then lowest x. With x
    // bounds 0 to 4 and a base 3 wide, x runs to 4 - 3 + 1 = 2, where the rectangle ends exactly
    // at 4. If none fits, the origin stays (0,0).
    for (int y = minY; y <= maxY - h + 1; ++y)
        for (int x = minX; x <= maxX - w + 1; ++x)
            if (IsBaseRectFullyEnabled(x, y, w, h)) {
                _data->baseOrigin = {x, y};
                return;
            }
}

void BattleBagGrid::FitCanvasToEnabledCells() {
    int minX, minY, maxX, maxY;
    if (!BattleBagUpgradeLogic::TryGetEnabledBounds(&_enabledCells, minX, minY, maxX, maxY)) return;
    if (minX != 0 || minY != 0) {
        const BagCell shift{-minX, -minY};
        ShiftAllContent(shift);
        _data->baseOrigin = _data->baseOrigin + shift;
    }
    // The bounds were taken before the shift, but a difference does not change with it: x from 2
    // to 6 gives a width of 5 either way.
    _data->gridWidth = std::max(1, maxX - minX + 1);
    _data->gridHeight = std::max(1, maxY - minY + 1);
}

} // namespace marlow
