/*
 * Fills parameter records in two ways: from the main settings, or as a resized copy of another
 * record, which the generator uses when a compound mask dictates the size.
 */
#include "layoutgen/generator/room_layout_generator_params.h"

namespace marlow {

// Fields not set here keep the defaults of their declarations, so the shape is a rectangle without
// a compound config until the caller changes it.
RoomLayoutGeneratorParams::RoomLayoutGeneratorParams(int32_t width, int32_t height, float targetFillRate,
                                                     int32_t exitCount, int32_t seed, float weightSpan2,
                                                     float weightSpan3, float weightSpan4)
    : Width(width), Height(height), TargetFillRate(targetFillRate), WeightSpan2(weightSpan2), WeightSpan3(weightSpan3),
      WeightSpan4(weightSpan4), RandomSeed(seed), ExitCount(exitCount) {
    NonNeighborLinkCount = 0;
    MaxAttempts = 200;
    FillToleranceCells = 8;
    PreferConnectionsAtRoomSpanEndpoints = false;
}

// Starts from a default record and copies field by field, so a newly added field stays at its
// default in the copy unless it gets a line here.
RoomLayoutGeneratorParams RoomLayoutGeneratorParams::CloneWithOverriddenSize(const RoomLayoutGeneratorParams& src,
                                                                             int32_t newWidth, int32_t newHeight) {
    RoomLayoutGeneratorParams clone;
    clone.Width = newWidth;
    clone.Height = newHeight;
    clone.ShapeType = src.ShapeType;
    // Shares the config with the source; the pointee is const, so neither record can change it
    // through this pointer.
    clone.CompoundConfig = src.CompoundConfig;
    clone.TargetFillRate = src.TargetFillRate;
    clone.WeightSpan2 = src.WeightSpan2;
    clone.WeightSpan3 = src.WeightSpan3;
    clone.WeightSpan4 = src.WeightSpan4;
    clone.NonNeighborLinkCount = src.NonNeighborLinkCount;
    clone.RandomSeed = src.RandomSeed;
    clone.ExitCount = src.ExitCount;
    clone.MinExitRoomGraphDistance = src.MinExitRoomGraphDistance;
    clone.MaxAttempts = src.MaxAttempts;
    clone.FillToleranceCells = src.FillToleranceCells;
    clone.PreferConnectionsAtRoomSpanEndpoints = src.PreferConnectionsAtRoomSpanEndpoints;
    clone.ShortcutHopThreshold = src.ShortcutHopThreshold;
    clone.MaxShortcutLinks = src.MaxShortcutLinks;
    return clone;
}

} // namespace marlow
