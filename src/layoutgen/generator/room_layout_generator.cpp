/*
 * Builds a random building by running whole attempts until one passes validation or the attempt
 * limit is reached. The mask and fill target are worked out once; an attempt then goes through
 * placement, links, ground row, exits, shaft alignment and validation, with one random source
 * handed from step to step, so adding or moving a draw changes the results of the steps after it.
 * The public forms share this loop and differ in the room-count check and in what they hand out.
 * The ground-row pickers answer -1 when the mask offers no fitting row, which leads on to the
 * mid-height draw.
 */
#include "layoutgen/generator/room_layout_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "foundation/core/seeded_random.h"
#include "layoutgen/authored/building_layout_so.h"
#include "layoutgen/generator/building_shape_template.h"
#include "layoutgen/generator/exit_assignment.h"
#include "layoutgen/generator/room_connections.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/generator/room_placement.h"
#include "layoutgen/model/building_layout.h"

namespace marlow {

namespace {

// Every attempt after the first starts from the seed moved on by this prime, so attempts never share a stream.
constexpr uint32_t AttemptSeedStep = 7919;

// What a generation hands out, whichever form asked for it.
struct Outputs {
    // Filled by the exit step, so it stays empty until an attempt gets that far.
    std::vector<RoomDef> Rooms;
    std::vector<CellConnection> Connections;
    int32_t UnderGroundHeight = 0;
    std::shared_ptr<const CellMask> Mask;
    // Set on success only; null after any failure.
    std::shared_ptr<BuildingLayout> Layout;
};

// Cells the rooms should cover, kept within 0 and valid. Halves go to the even number: 0.5 of 5
// cells is 2.5 and gives 2, 0.5 of 7 is 3.5 and gives 4. A target of 1 is raised to 2 where two
// cells exist, since the narrowest weighted room is 2 wide; 0 is left for the caller to reject.
int32_t FillTarget(float targetFillRate, int32_t valid) {
    const float product = targetFillRate * static_cast<float>(valid);
    double rounded = std::nearbyint(static_cast<double>(product)); // the default rounding mode is half to even
    rounded = std::clamp(rounded, 0.0, static_cast<double>(valid));
    int32_t target = static_cast<int32_t>(rounded);
    if (target == 1 && valid >= 2) target = 2;
    return target;
}

// Returns true with the layout set and errors empty, or false with at least one message. A bad
// size or a zero target ends the call before any attempt is made.
bool Generate(const RoomLayoutGeneratorParams& p, bool checkRoomCount, Outputs& out, std::vector<std::string>& errors) {
    errors.clear();
    out = Outputs{};
    if (p.Width < 1 || p.Height < 1) {
        errors.push_back("Width and height must be positive.");
        return false;
    }

    // The mask has a source of its own, so the number of draws it takes doesn't shift the streams
    // of the attempts.
    SeededRandom maskSource(p.RandomSeed);
    int32_t width = p.Width, height = p.Height;
    const bool compound = p.CompoundConfig && p.CompoundConfig->BuildingCount > 1;
    // A compound building brings its own size; from here on the local width and height count, not
    // those in p.
    if (compound) {
        auto result = CompoundBuildingMaskGenerator::Generate(*p.CompoundConfig, maskSource);
        width = result.Width;
        height = result.Height;
        out.Mask = std::make_shared<const CellMask>(std::move(result.Mask));
    } else {
        out.Mask = std::make_shared<const CellMask>(
            BuildingShapeTemplate::GenerateMask(p.ShapeType, p.Width, p.Height, maskSource));
    }
    const CellMask* mask = out.Mask.get();

    const int32_t valid = RoomLayoutGenerator::CountValidCells(mask, width, height);
    const int32_t target = FillTarget(p.TargetFillRate, valid);
    if (target == 0) {
        errors.push_back("Target fill rate rounds to zero occupied cells; need at least one cell for a valid layout.");
        return false;
    }
    // The larger grid side can widen the tolerance: with FillToleranceCells 8, a 12 by 6 grid gets
    // 12.
    const int32_t tolerance = std::max({p.FillToleranceCells, width, height});
    const RoomLayoutGeneratorParams working =
        compound ? RoomLayoutGeneratorParams::CloneWithOverriddenSize(p, width, height) : p;

    for (int32_t attempt = 0; attempt < p.MaxAttempts; ++attempt) {
        // Unsigned arithmetic lets a large seed wrap around, where signed overflow would be
        // undefined. Seed 12345 gives 12345, 20264 and 28183 for the first three attempts.
        const auto seed = static_cast<int32_t>(static_cast<uint32_t>(p.RandomSeed) +
                                               static_cast<uint32_t>(attempt) * AttemptSeedStep);
        SeededRandom rng(seed);
        std::optional<std::string> error;
        // Replaces the messages of earlier attempts, so that only the latest failure is reported.
        const auto fail = [&] { errors.assign(1, error.value_or(std::string())); };

        std::vector<RoomDef> placed;
        if (!RoomPlacement::TryPlaceRooms(working, rng, target, tolerance, mask, placed, error)) {
            fail();
            continue;
        }
        std::vector<CellConnection> links;
        if (!RoomConnections::TryBuildConnections(working, placed, rng, links, error)) {
            fail();
            continue;
        }
        // Takes p and not working, because the compound copy resets the requested ground row to
        // its default. A requested row uses no draw, so the exit step then sees a different stream
        // than after a picked one.
        const int32_t groundRow =
            RoomLayoutGenerator::ResolveUnderGroundHeight(&p, height, rng, mask, p.ShapeType, width);
        out.UnderGroundHeight = groundRow;
        // From here the attempt's own lists are the outputs, so that a failed call hands out what it left.
        out.Connections = std::move(links);
        // Works on out.Connections in place and writes the final rooms, which is why rooms are
        // counted only after it.
        const bool exits = ExitAssignment::TryAssignExitsAndEnsureReachable(working, placed, out.Connections, rng,
                                                                            groundRow, mask, out.Rooms, error);
        if (!exits) {
            fail();
            continue;
        }
        // Read from p as well, since the compound copy drops the target. Target 10 with tolerance
        // 2 accepts 8 to 12 rooms.
        if (checkRoomCount && p.TargetRoomCount > 0 &&
            std::abs(static_cast<int32_t>(out.Rooms.size()) - p.TargetRoomCount) > p.RoomCountTolerance) {
            errors.assign(1, fmt::format("Room count {} != target {} (tol {}).", out.Rooms.size(), p.TargetRoomCount,
                                         p.RoomCountTolerance));
            continue;
        }
        // Has to come before the layout is built, so that the aligned links are the ones
        // validated.
        ExitAssignment::AlignAllVerticalConnectionsToOneColumnPerShaftComponent(out.Rooms, out.Connections, rng);
        auto layout =
            std::make_shared<BuildingLayout>(width, height, out.Mask, out.Rooms, out.Connections, groundRow, nullptr);
        std::vector<std::string> problems = layout->Validate(false, true);
        if (!problems.empty()) {
            errors = std::move(problems);
            continue;
        }
        out.Layout = std::move(layout);
        errors.clear();
        return true;
    }
    // Still empty only if the loop never ran, with MaxAttempts at 0 or below, as each failed
    // attempt leaves a message.
    if (errors.empty()) errors.push_back(fmt::format("RoomLayoutGenerator: failed after {} attempts.", p.MaxAttempts));
    return false;
}

} // namespace

bool RoomLayoutGenerator::TryGenerate(const RoomLayoutGeneratorParams& p, std::shared_ptr<BuildingLayout>& layout,
                                      std::vector<std::string>& errorsOrWarnings) {
    Outputs out;
    // Without the room-count check, TargetRoomCount has no effect on this form.
    const bool generated = Generate(p, false, out, errorsOrWarnings);
    layout = generated ? out.Layout : nullptr;
    return generated;
}

bool RoomLayoutGenerator::TryGenerate(const RoomLayoutGeneratorParams& p, std::vector<RoomDef>& finalRooms,
                                      std::vector<CellConnection>& finalConnections, int32_t& underGroundHeight,
                                      std::shared_ptr<const CellMask>& mask,
                                      std::vector<std::string>& errorsOrWarnings) {
    Outputs out;
    const bool generated = Generate(p, true, out, errorsOrWarnings);
    // Handed out on failure too; after a bad size the lists are empty and the mask is null.
    finalRooms = std::move(out.Rooms);
    finalConnections = std::move(out.Connections);
    underGroundHeight = out.UnderGroundHeight;
    mask = std::move(out.Mask);
    return generated;
}

bool RoomLayoutGenerator::TryGenerate(const RoomLayoutGeneratorParams& p, std::vector<RoomDef>& finalRooms,
                                      std::vector<CellConnection>& finalConnections, int32_t& underGroundHeight,
                                      std::vector<std::string>& errorsOrWarnings) {
    std::shared_ptr<const CellMask> mask;
    return TryGenerate(p, finalRooms, finalConnections, underGroundHeight, mask, errorsOrWarnings);
}

bool RoomLayoutGenerator::TryApplyToLayoutAsset(BuildingLayoutSO* so, const RoomLayoutGeneratorParams& p,
                                                std::vector<std::string>& errors) {
    if (!so) {
        errors.assign(1, "BuildingLayoutSO is null.");
        return false;
    }
    std::shared_ptr<BuildingLayout> layout;
    // Goes through the layout form, so the room count isn't checked here. Returning before the
    // first write keeps the asset whole on failure.
    if (!TryGenerate(p, layout, errors)) return false;
    so->Width = layout->Width();
    so->Height = layout->Height();
    so->UnderGroundHeight = layout->UnderGroundHeight();
    so->Rooms = layout->Rooms();
    so->Connections = layout->Connections();
    so->SetValidCells(layout->ValidCells().get());
    errors.clear();
    return true;
}

int32_t RoomLayoutGenerator::CountValidCells(const CellMask* mask, int32_t width, int32_t height) {
    if (!mask) return width * height;
    int32_t count = 0;
    for (int32_t col = 0; col < width; ++col)
        for (int32_t row = 0; row < height; ++row)
            if (mask->Contains(col, row) && mask->At(col, row)) ++count;
    return count;
}

int32_t RoomLayoutGenerator::ResolveUnderGroundHeight(const RoomLayoutGeneratorParams* p, int32_t effectiveH,
                                                      SeededRandom& rng, const CellMask* mask,
                                                      BuildingShapeType shapeType, int32_t effectiveW) {
    // Zero counts as a request. The row is capped at the top one: 10 asked for with height 8 gives
    // 7.
    if (p && p->TargetUnderGroundHeight >= 0) return std::min(p->TargetUnderGroundHeight, std::max(0, effectiveH - 1));
    return PickUnderGroundHeight(effectiveH, rng, mask, shapeType, effectiveW);
}

int32_t RoomLayoutGenerator::PickUnderGroundHeight(int32_t height, SeededRandom& rng, const CellMask* mask,
                                                   BuildingShapeType shapeType, int32_t width) {
    if (mask && (shapeType == BuildingShapeType::LShape || shapeType == BuildingShapeType::TShape)) {
        const int32_t row = TryPickUnderGroundHeightForAsymmetricShape(height, width, *mask, rng);
        if (row >= 0) return row;
    }
    if (mask && shapeType == BuildingShapeType::PlusShape) {
        const int32_t row = PickUnderGroundHeightForPlusShape(height, width, *mask, rng);
        if (row >= 0) return row;
    }
    // Bounds of 40 and 60 percent of the height, cut to whole rows: height 10 gives 4 and 6,
    // height 8 gives 3 and 4.
    const auto lo = static_cast<int32_t>(static_cast<float>(height) * 0.8f * 0.5f);
    const auto hi = static_cast<int32_t>(static_cast<float>(height) * 1.2f * 0.5f);
    return rng.Next(lo, hi);
}

namespace {

// Valid cells per row, indexed from row 0; a negative height gives an empty list.
std::vector<int32_t> RowCounts(int32_t height, int32_t width, const CellMask& mask) {
    std::vector<int32_t> counts(static_cast<size_t>(std::max(height, 0)), 0);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t col = 0; col < width; ++col)
            if (mask.Contains(col, row) && mask.At(col, row)) ++counts[static_cast<size_t>(row)];
    return counts;
}

} // namespace

int32_t RoomLayoutGenerator::TryPickUnderGroundHeightForAsymmetricShape(int32_t height, int32_t width,
                                                                        const CellMask& mask, SeededRandom& rng) {
    const std::vector<int32_t> counts = RowCounts(height, width, mask);
    // The highest non-empty row that is narrower than some row above it: the top of the cut-away foot.
    int32_t found = -1;
    for (int32_t r = height - 1; r >= 0 && found < 0; --r) {
        const int32_t count = counts[static_cast<size_t>(r)];
        // An empty row would count as narrower than any filled row above it, so it is skipped.
        if (count == 0) continue;
        for (int32_t above = r + 1; above < height; ++above)
            if (counts[static_cast<size_t>(above)] > count) {
                found = r;
                break;
            }
    }
    if (found < 0 || found + 1 >= height) return -1;
    // With row counts 2, 2, 5, 5 the scan from the top stops at row 1, and the draw gets the
    // bounds 2 and 4. The cap at height - 1 keeps the pick inside the grid.
    return rng.Next(found + 1, std::min(height - 1, found + 2) + 1);
}

int32_t RoomLayoutGenerator::PickUnderGroundHeightForPlusShape(int32_t height, int32_t width, const CellMask& mask,
                                                               SeededRandom& rng) {
    const std::vector<int32_t> counts = RowCounts(height, width, mask);
    if (counts.empty()) return -1;
    const int32_t widest = *std::max_element(counts.begin(), counts.end());
    if (widest == 0) return -1;
    // The first row of full width, where the crossbar starts. Counts 2, 2, 6, 6, 2, 2 give row 2
    // and the draw bounds 2 and 4. If row 0 is already the widest, nothing lies below the bar and
    // the caller falls back.
    const auto lowest = static_cast<int32_t>(std::find(counts.begin(), counts.end(), widest) - counts.begin());
    if (lowest == 0) return -1;
    return rng.Next(lowest, std::min(height - 1, lowest + 1) + 1);
}

} // namespace marlow
