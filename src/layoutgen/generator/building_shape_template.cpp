/*
 * Draws a building outline as a grid of cells, where a set cell belongs to the building. Most
 * shapes start from a full rectangle and clear corners or a notch; the plus starts empty and sets
 * two crossing bands. The compound generator first places its blocks along the columns, then
 * stamps a shape into each and fills the gaps with bridges. All randomness comes from the caller's
 * generator, so adding, removing or reordering draws changes the outlines a seed gives.
 */
#include "layoutgen/generator/building_shape_template.h"

#include <algorithm>
#include <vector>

#include "foundation/core/seeded_random.h"

namespace marlow {

// Rectangle and any unlisted value take the default, which draws nothing from the generator.
CellMask BuildingShapeTemplate::GenerateMask(BuildingShapeType shapeType, int32_t width, int32_t height,
                                             SeededRandom& rng) {
    switch (shapeType) {
    case BuildingShapeType::LShape:
        return GenerateLShape(width, height, rng);
    case BuildingShapeType::TShape:
        return GenerateTShape(width, height, rng);
    case BuildingShapeType::UShape:
        return GenerateUShape(width, height, rng);
    case BuildingShapeType::PlusShape:
        return GeneratePlusShape(width, height, rng);
    default:
        return MakeFullMask(width, height);
    }
}

CellMask BuildingShapeTemplate::MakeFullMask(int32_t width, int32_t height) { return CellMask(width, height, true); }

// Bounds are inclusive and clipped to the mask. A range whose minimum exceeds its maximum clears
// nothing, which GenerateUShape relies on for narrow sizes.
void BuildingShapeTemplate::ClearRect(CellMask& mask, int32_t colMin, int32_t colMax, int32_t rowMin, int32_t rowMax) {
    const int32_t c0 = std::max(0, colMin), c1 = std::min(mask.Width() - 1, colMax);
    const int32_t r0 = std::max(0, rowMin), r1 = std::min(mask.Height() - 1, rowMax);
    for (int32_t col = c0; col <= c1; ++col)
        for (int32_t row = r0; row <= r1; ++row)
            mask.Set(col, row, false);
}

// Between a quarter and a half of the dimension, at least 1: 12 gives 3 to 6. The + 1 is there
// because the draw excludes its upper bound.
int32_t BuildingShapeTemplate::RandomCutSize(int32_t dimension, SeededRandom& rng) {
    const int32_t lo = std::max(1, dimension / 4);
    const int32_t hi = std::max(lo, dimension / 2);
    return rng.Next(lo, hi + 1);
}

// Used where two cuts share one dimension: each takes at most 40 %, so 12 gives 2 to 4 and two
// cuts leave at least 4 cells between them.
int32_t BuildingShapeTemplate::RandomCutSizeSmall(int32_t dimension, SeededRandom& rng) {
    const int32_t lo = std::max(1, dimension / 5);
    const int32_t hi = std::max(lo, static_cast<int32_t>(static_cast<float>(dimension) * 0.4f));
    return rng.Next(lo, hi + 1);
}

CellMask BuildingShapeTemplate::GenerateLShape(int32_t width, int32_t height, SeededRandom& rng) {
    const int32_t W = width, H = height;
    CellMask mask = MakeFullMask(W, H);
    const int32_t cw = RandomCutSize(W, rng);
    const int32_t ch = RandomCutSize(H, rng);
    if (cw <= 0 || ch <= 0) return mask;
    // Picks the corner to remove: the first two cases cut the high rows, the others the low rows.
    // With W = 12, H = 8, cw = 4 and ch = 3, case 0 clears columns 0 to 3 in rows 5 to 7.
    switch (rng.Next(4)) {
    case 0:
        ClearRect(mask, 0, cw - 1, H - ch, H - 1);
        break;
    case 1:
        ClearRect(mask, W - cw, W - 1, H - ch, H - 1);
        break;
    case 2:
        ClearRect(mask, 0, cw - 1, 0, ch - 1);
        break;
    default:
        ClearRect(mask, W - cw, W - 1, 0, ch - 1);
        break;
    }
    return mask;
}

// Clears two corners on the same side, leaving a stem between them. Variants 0 and 1 cut at the
// high or low rows, 2 and 3 at the low or high columns.
CellMask BuildingShapeTemplate::GenerateTShape(int32_t width, int32_t height, SeededRandom& rng) {
    const int32_t W = width, H = height;
    CellMask mask = MakeFullMask(W, H);
    const int32_t variant = rng.Next(4);
    if (variant == 0 || variant == 1) {
        const int32_t ch = RandomCutSize(H, rng);
        // The two cuts are drawn separately, so the stem may sit off centre: W = 10 with a = 3 and
        // b = 2 keeps columns 3 to 7.
        const int32_t a = RandomCutSizeSmall(W, rng);
        const int32_t b = RandomCutSizeSmall(W, rng);
        const int32_t rowMin = variant == 0 ? H - ch : 0;
        const int32_t rowMax = variant == 0 ? H - 1 : ch - 1;
        ClearRect(mask, 0, a - 1, rowMin, rowMax);
        ClearRect(mask, W - b, W - 1, rowMin, rowMax);
    } else {
        const int32_t cw = RandomCutSize(W, rng);
        const int32_t a = RandomCutSizeSmall(H, rng);
        const int32_t b = RandomCutSizeSmall(H, rng);
        const int32_t colMin = variant == 2 ? 0 : W - cw;
        const int32_t colMax = variant == 2 ? cw - 1 : W - 1;
        ClearRect(mask, colMin, colMax, H - a, H - 1);
        ClearRect(mask, colMin, colMax, 0, b - 1);
    }
    return mask;
}

// Clears a notch from the middle of one side: high rows, low rows, low columns or high columns for
// variants 0 to 3.
CellMask BuildingShapeTemplate::GenerateUShape(int32_t width, int32_t height, SeededRandom& rng) {
    const int32_t W = width, H = height;
    CellMask mask = MakeFullMask(W, H);
    const int32_t variant = rng.Next(4);
    if (variant == 0 || variant == 1) {
        const int32_t c = RandomCutSize(H, rng);
        // Width of each arm beside the notch, at least 2. W = 12 gives 3 and clears columns 3 to
        // 8; W = 4 gives the range 2 to 1, so nothing is cut and the rectangle stays full.
        const int32_t m = std::max(2, W / 4);
        if (variant == 0)
            ClearRect(mask, m, W - 1 - m, H - c, H - 1);
        else
            ClearRect(mask, m, W - 1 - m, 0, c - 1);
    } else {
        const int32_t c = RandomCutSize(W, rng);
        const int32_t m = std::max(2, H / 4);
        if (variant == 2)
            ClearRect(mask, 0, c - 1, m, H - 1 - m);
        else
            ClearRect(mask, W - c, W - 1, m, H - 1 - m);
    }
    return mask;
}

CellMask BuildingShapeTemplate::GeneratePlusShape(int32_t width, int32_t height, SeededRandom& rng) {
    const int32_t W = width, H = height;
    CellMask mask(W, H, false);
    const int32_t jitterW = rng.Next(-1, 2);
    const int32_t jitterH = rng.Next(-1, 2);
    // A third of the width, shifted by -1 to 1, raised to 2 and finally capped at the width: 9
    // gives 2 to 4. The cap comes last so that a width of 1 still fits.
    const int32_t armW = std::min(std::max(2, jitterW + W / 3), W);
    const int32_t armH = std::min(std::max(2, jitterH + H / 3), H);
    // Centres the band; an odd remainder goes to the high side. H = 9 with armH = 4 fills rows 2
    // to 5, leaving two rows below and three above.
    const int32_t bandRow = (H - armH) / 2;
    for (int32_t row = bandRow; row < bandRow + armH; ++row)
        for (int32_t col = 0; col < W; ++col)
            if (mask.Contains(col, row)) mask.Set(col, row, true);
    const int32_t bandCol = (W - armW) / 2;
    for (int32_t col = bandCol; col < bandCol + armW; ++col)
        for (int32_t row = 0; row < H; ++row)
            if (mask.Contains(col, row)) mask.Set(col, row, true);
    return mask;
}

// Works in three passes: place the blocks, stamp their shapes, add the bridges. All sizes are
// drawn before any shape, since the mask can be allocated only once the total width and height are
// known.
CompoundBuildingMaskGenerator::Result CompoundBuildingMaskGenerator::Generate(const CompoundBuildingConfig& config,
                                                                              SeededRandom& rng) {
    const int32_t count = std::max(1, config.BuildingCount);
    const int32_t bridgeWidth = std::max(2, config.BridgeWidth);
    const int32_t bridgeLength = std::max(1, config.BridgeLength);
    // A minimum above the maximum would make an empty draw range: the maximum is raised to the minimum.
    const int32_t maxX = std::max(config.MaxBuildingSize.x, config.MinBuildingSize.x);
    const int32_t maxY = std::max(config.MaxBuildingSize.y, config.MinBuildingSize.y);

    std::vector<ZoneInfo> zones;
    int32_t cursor = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t w = rng.Next(config.MinBuildingSize.x, maxX + 1);
        const int32_t h = rng.Next(config.MinBuildingSize.y, maxY + 1);
        // The gap is added before each block but the first. Widths 4 and 5 with a bridge length of
        // 2 give offsets 0 and 6 and a total width of 11. Sizes below 2 are raised after the draw.
        ZoneInfo zone{cursor + (i > 0 ? bridgeLength : 0), std::max(2, w), std::max(2, h)};
        cursor = zone.ColOffset + zone.Width;
        zones.push_back(zone);
    }

    Result result;
    result.Width = cursor;
    for (const ZoneInfo& zone : zones)
        result.Height = std::max(result.Height, zone.Height);
    result.Mask = CellMask(result.Width, result.Height, false);
    // Blocks are copied from row 0 upwards, which gives them a common ground line; rows above a
    // shorter block stay empty.
    for (const ZoneInfo& zone : zones) {
        const CellMask block = BuildingShapeTemplate::GenerateMask(config.ZoneShapeType, zone.Width, zone.Height, rng);
        for (int32_t col = 0; col < zone.Width; ++col)
            for (int32_t row = 0; row < zone.Height; ++row)
                if (block.At(col, row) && result.Mask.Contains(zone.ColOffset + col, row))
                    result.Mask.Set(zone.ColOffset + col, row, true);
    }
    for (size_t i = 0; i + 1 < zones.size(); ++i) {
        const ZoneInfo& left = zones[i];
        const ZoneInfo& right = zones[i + 1];
        const int32_t gapStart = left.ColOffset + left.Width, gapEnd = right.ColOffset - 1;
        if (gapStart > gapEnd) continue;
        // Highest row that lies within the height of both neighbours; the bridge may not rise
        // above it.
        const int32_t top = std::min(left.Height, right.Height) - 1;
        if (top < 0) continue;
        // Centres the bridge on the shorter block. Heights 8 and 6 give top = 5, and a width of 2
        // gives first = 2 - 1 = 1 and last = 2. A bridge wider than the shorter block is cut to
        // its rows.
        const int32_t first = std::max(0, top / 2 - bridgeWidth / 2);
        int32_t last = std::min(top, first + bridgeWidth - 1);
        if (last - first + 1 <= 1) last = std::min(top, first + 1);
        for (int32_t col = gapStart; col <= gapEnd; ++col)
            for (int32_t row = first; row <= last; ++row)
                if (result.Mask.Contains(col, row)) result.Mask.Set(col, row, true);
    }
    return result;
}

} // namespace marlow
