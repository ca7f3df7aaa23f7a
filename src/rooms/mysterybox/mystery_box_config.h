// The tuning of the mystery boxes: how often a regular box shows, how far apart, how many items it holds and when
// each of its situations counts. The document "Configs/MysteryBoxConfig" (remote key "config_mystery_box").
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace marlow {

class SeededRandom;

struct MysteryBoxConfig {
    // Chance that an eligible regular box is shown, 0..1.
    float AppearChance = 0.5f;
    // Qualifying loot openings between two boxes.
    int32_t GapMin = 2;
    int32_t GapMax = 4;
    // Free bag cells that make the space situation count.
    int32_t FreeCellThreshold = 3;
    int32_t ItemCountMin = 1;
    int32_t ItemCountMax = 3;
    // Added to the room's depth for the item rolls.
    int32_t DepthBonus = 1;
    // The weapon situation needs more attack turns of the main hero than this in the last fixed battle.
    int32_t WeaponTurnThreshold = 6;
    RECORD(AppearChance, GapMin, GapMax, FreeCellThreshold, ItemCountMin, ItemCountMax, DepthBonus, WeaponTurnThreshold)

    void NormalizeAfterLoad();
    // Uniform in the range, both ends included.
    int RollGap(SeededRandom& rng) const;
    int RollItemCount(SeededRandom& rng) const;
    static int RollInclusive(SeededRandom& rng, int min, int max);

    // The loaded document, else a shared object with the defaults.
    static const MysteryBoxConfig& Current();
};

} // namespace marlow
