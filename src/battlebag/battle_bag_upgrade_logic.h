// The cell picking and frame arithmetic behind bag expansion: how much padding a bag has used and may still use,
// the frames a tier searches, the candidate cells in them and the random picks among those.
#pragma once

#include <tsl/ordered_set.h>

#include <vector>

#include "battlebag/bag_cell.h"

namespace marlow {

struct BattleBagUpgradeConfig;

using BagCellSet = tsl::ordered_set<BagCell, BagCellHash>;

// Columns or rows added on each side.
struct BattleBagPaddingSplit {
    int Left = 0;
    int Right = 0;
    int Bottom = 0;
    int Top = 0;

    // Every split of the two amounts: Left from 0 up, and within it Bottom from 0 up.
    static std::vector<BattleBagPaddingSplit> EnumerateTierIncrements(int tierDeltaX, int tierDeltaY);
    static BattleBagPaddingSplit CreateRandom(int paddingX, int paddingY);
};

class BattleBagUpgradeLogic {
public:
    enum class BagVisualAnchorMode { Center = 0, TopLeft = 1 };
    static const std::vector<BagCell> OrthogonalOffsets;

    static bool TryGetEnabledBounds(const BagCellSet* cells, int& minX, int& minY, int& maxX, int& maxY);
    // The padding the cells use around the base rectangle, per side.
    static void InferPaddingSplitFromEnabled(const BagCellSet* cells, BagCell baseOrigin, int baseWidth, int baseHeight,
                                             BattleBagPaddingSplit& paddingSplit);
    static void GetRemainingPaddingBudget(const BagCellSet* cells, BagCell baseOrigin, int baseWidth, int baseHeight,
                                          int paddingCapX, int paddingCapY, int& remainX, int& remainY);
    static void ComputeTierSearchFrames(int baseWidth, int baseHeight, BagCell baseOrigin, const BagCellSet* cells,
                                        const BattleBagPaddingSplit& tierIncrement, BagCell& previousOrigin,
                                        int& previousWidth, int& previousHeight, BagCell& currentOrigin,
                                        int& currentWidth, int& currentHeight);
    // Cells of the frame, row by row, not excluded and orthogonally next to a cell of mustBeAdjacentTo.
    static std::vector<BagCell> CollectUpgradeCandidates(const BagCellSet* excludeCells,
                                                         const BagCellSet* mustBeAdjacentTo, BagCell searchOrigin,
                                                         int searchWidth, int searchHeight);
    static std::vector<BagCell> CollectUpgradeCandidates(const BagCellSet* enabledBefore, BagCell searchOrigin,
                                                         int searchWidth, int searchHeight);
    static bool IsOrthogonallyAdjacentToAny(BagCell cell, const BagCellSet* cells);
    // Up to slotsToUnlock cells, each touching a cell enabled before (picked cells never chain outward).
    static std::vector<BagCell> PickRandomNewCells(const BagCellSet* enabledBefore, BagCell searchOrigin,
                                                   int searchWidth, int searchHeight, int slotsToUnlock);
    static bool TryPickCellsForRemainingPadding(const BagCellSet* enabledCells, int baseWidth, int baseHeight,
                                                BagCell baseOrigin, int remainX, int remainY, int slotsToUnlock,
                                                std::vector<BagCell>& picked, const BagCellSet* paddingReferenceCells);
    static bool HasUpgradeCandidatesForAnyPaddingSplit(const BagCellSet* enabledCells, int baseWidth, int baseHeight,
                                                       BagCell baseOrigin, int tierDeltaX, int tierDeltaY,
                                                       const BagCellSet* paddingReferenceCells);
    static BagCellSet ShiftCells(const BagCellSet* cells, BagCell delta);

    // ---- frame, canvas and picture placement
    static int GetPaddedExtent(int baseSize, int padding);
    static int GetCenterOffset(int canvasSize, int baseSize);
    static void ComputeCanvasSizeFromEnabledCells(const BagCellSet* cells, int& canvasWidth, int& canvasHeight);
    static void ComputeCanvasSize(int baseWidth, int baseHeight, int upgradeLevel, const BattleBagUpgradeConfig* config,
                                  int& canvasWidth, int& canvasHeight);
    static void ComputeUpgradeSearchFrame(int baseWidth, int baseHeight, BagCell baseOrigin, int paddingX, int paddingY,
                                          const BattleBagPaddingSplit& paddingSplit, BagCell& searchOrigin,
                                          int& searchWidth, int& searchHeight);
    static void ComputeUpgradeFrame(int baseWidth, int baseHeight, int paddingX, int paddingY, int currentWidth,
                                    int currentHeight, int& canvasWidth, int& canvasHeight, BagCell& shift,
                                    BagCell& searchOrigin, int& searchWidth, int& searchHeight);
    static BagVisualAnchorMode DetectVisualAnchorMode(int baseWidth, int baseHeight, BagCell baseOrigin,
                                                      const BagCellSet* cells);
    // A pixel offset for the bag's picture, (x, y).
    static void ComputeBagVisualOffset(int baseWidth, int baseHeight, BagCell baseOrigin, const BagCellSet* cells,
                                       float cellSizePx, BagCell normalizationShift, float& offsetX, float& offsetY);
};

} // namespace marlow
