// The draws and checks of a building size preset: size ranges, weighted bag and boss draws, and whether a stored
// draw still fits the preset.
#include <algorithm>

#include "campaign/model/building_size_preset.h"
#include "campaign/model/rolled_map_settings.h"
#include "engine/core/random.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/generator/building_shape.h"

namespace marlow {
namespace {

// r in [0, total): from the seeded generator when there is one, else from the engine's random source.
int DrawBelow(int total, SeededRandom* rng) { return rng ? rng->Next(0, total) : engine::Random::Range(0, total); }

} // namespace

// Makes the ranges usable for a draw: on each axis 1 <= min <= max holds afterwards. A stored 0 to
// 0 becomes 1 to 1, and 12 to 9 becomes 12 to 12, because the minimum wins over a smaller maximum.
void BuildingSizePreset::GetSizeMapRange(int& minWidth, int& maxWidth, int& minHeight, int& maxHeight) const {
    minWidth = std::max(1, MinSizeMapWidth);
    maxWidth = std::max(minWidth, MaxSizeMapWidth);
    minHeight = std::max(1, MinSizeMapHeight);
    maxHeight = std::max(minHeight, MaxSizeMapHeight);
}

// Fewer than two buildings counts as no joined building, so callers need only test for null. The
// pointer refers to the preset's own data and must not outlive it.
const CompoundBuildingConfig* BuildingSizePreset::GetCompoundBuildingConfig() const {
    if (!CompoundBuildingConfig || CompoundBuildingConfig->BuildingCount < 2) return nullptr;
    return &*CompoundBuildingConfig;
}

// Looks at the dimensions only, whereas the weighted draw filters with IsValid(). The pointer
// refers into BagSizeOptions and goes stale when that list changes.
const BagSizeOption* BuildingSizePreset::GetFirstValidBagSizeOption() const {
    for (const BagSizeOption& option : BagSizeOptions)
        if (option.Width > 0 && option.Height > 0) return &option;
    return nullptr;
}

// The preset's default fields apply only when no option has a positive width and height; otherwise
// the first such option replaces both values together.
void BuildingSizePreset::GetDefaultBagSize(int& width, int& height) const {
    width = DefaultBagWidth;
    height = DefaultBagHeight;
    if (const BagSizeOption* option = GetFirstValidBagSizeOption()) {
        width = option->Width;
        height = option->Height;
    }
}

void BuildingSizePreset::RollBagSize(int& width, int& height, SeededRandom* rng) const {
    // Filled in before the draw, so the early returns below still leave a size in the outputs.
    GetDefaultBagSize(width, height);
    if (BagSizeOptions.empty()) return;
    int total = 0;
    for (const BagSizeOption& option : BagSizeOptions)
        if (option.IsValid()) total += option.Weight;
    // With nothing to draw from, the generator is not called, so a seeded sequence does not
    // advance.
    if (total < 1) return;
    // Weights 2, 3 and 5 give a total of 10. For r = 4 the running sum goes 2, then 5, which is
    // the first above 4, so the second option wins; it owns r from 2 to 4.
    const int r = DrawBelow(total, rng);
    int running = 0;
    for (const BagSizeOption& option : BagSizeOptions) {
        // Must skip the same options as the sum above, or the running total and the drawn range no
        // longer match.
        if (!option.IsValid()) continue;
        running += option.Weight;
        if (running > r) {
            width = option.Width;
            height = option.Height;
            return;
        }
    }
}

bool BuildingSizePreset::ContainsBagSize(int width, int height) const {
    if (width <= 0 || height <= 0) return false;
    // Without a list the default size is the only one a draw can yield, so it is the only one that
    // fits.
    if (BagSizeOptions.empty()) return width == DefaultBagWidth && height == DefaultBagHeight;
    return std::ranges::any_of(BagSizeOptions, [&](const BagSizeOption& option) {
        return option.IsValid() && option.Width == width && option.Height == height;
    });
}

std::vector<BagSizeOption> BuildingSizePreset::CreateBagSizeOptions(int width, int height, int weight) {
    return {BagSizeOption{width, height, weight}};
}

bool BuildingSizePreset::IsValidBossConfigOption(const BossConfigOption* option) {
    // Accepts a null pointer and answers false. A distance of 0 is valid; a weight of 0 is not, so
    // options that pass add at least 1 to the draw's total.
    return option && option->Weight >= 1 && !option->BossUnitId.empty() && option->BossSpawnMinGraphDistance >= 0;
}

const BossConfigOption* BuildingSizePreset::GetFirstValidBossConfigOption() const {
    for (const BossConfigOption& option : BossConfigs)
        if (IsValidBossConfigOption(&option)) return &option;
    return nullptr;
}

// Later sources override earlier ones: the built-in boss and distance, then the zone's fallback,
// then the preset's first valid option.
void BuildingSizePreset::GetDefaultBossConfig(std::string& bossUnitId, int& bossFirstAppearTurn,
                                              int& bossSpawnMinGraphDistance,
                                              const BossConfigOption* zoneFallback) const {
    bossUnitId = "Enemy_Boss";
    bossSpawnMinGraphDistance = 3;
    if (zoneFallback) {
        if (!zoneFallback->BossUnitId.empty()) bossUnitId = zoneFallback->BossUnitId;
        // The id and the distance are taken separately: a fallback with an id but a distance of -1
        // gives its own id with the built-in 3.
        if (zoneFallback->BossSpawnMinGraphDistance >= 0)
            bossSpawnMinGraphDistance = zoneFallback->BossSpawnMinGraphDistance;
    }
    // The real first turn comes from the building's room count; a draw only reports 1.
    bossFirstAppearTurn = 1;
    if (const BossConfigOption* option = GetFirstValidBossConfigOption()) {
        bossUnitId = option->BossUnitId;
        bossSpawnMinGraphDistance = option->BossSpawnMinGraphDistance;
    }
}

void BuildingSizePreset::RollBossConfig(std::string& bossUnitId, int& bossFirstAppearTurn,
                                        int& bossSpawnMinGraphDistance, const BossConfigOption* zoneFallback,
                                        SeededRandom* rng) const {
    GetDefaultBossConfig(bossUnitId, bossFirstAppearTurn, bossSpawnMinGraphDistance, zoneFallback);
    if (BossConfigs.empty()) return;
    int total = 0;
    for (const BossConfigOption& option : BossConfigs)
        if (IsValidBossConfigOption(&option)) total += option.Weight;
    if (total < 1) return;
    // Same running-sum draw as RollBagSize: an option wins for as many values of r as its weight.
    const int r = DrawBelow(total, rng);
    int running = 0;
    for (const BossConfigOption& option : BossConfigs) {
        if (!IsValidBossConfigOption(&option)) continue;
        running += option.Weight;
        if (running > r) {
            bossUnitId = option.BossUnitId;
            bossSpawnMinGraphDistance = option.BossSpawnMinGraphDistance;
            bossFirstAppearTurn = 1;
            return;
        }
    }
}

bool BuildingSizePreset::ContainsBossConfig(const RolledBossConfig* rolled) const {
    if (!rolled || !rolled->IsValid()) return false;
    // With no list the boss may have come from the zone fallback, which is not known here, so a
    // valid stored boss is accepted. ContainsBagSize is stricter and compares with the default.
    if (BossConfigs.empty()) return true;
    // The first turn is left out of the comparison, since the draws report 1 whatever the option
    // holds.
    return std::ranges::any_of(BossConfigs, [&](const BossConfigOption& option) {
        return IsValidBossConfigOption(&option) && option.BossUnitId == rolled->BossUnitId &&
               option.BossSpawnMinGraphDistance == rolled->BossSpawnMinGraphDistance;
    });
}

// The turn is stored in the entry, but GetDefaultBossConfig and RollBossConfig do not read it
// back.
std::vector<BossConfigOption> BuildingSizePreset::CreateBossConfigs(const std::string& bossUnitId,
                                                                    int bossFirstAppearTurn,
                                                                    int bossSpawnMinGraphDistance, int weight) {
    return {BossConfigOption{bossUnitId, bossFirstAppearTurn, bossSpawnMinGraphDistance, weight}};
}

std::vector<BagSizeOption> BuildingSizePreset::CopyBagSizeOptions() const { return BagSizeOptions; }
std::vector<BossConfigOption> BuildingSizePreset::CopyBossConfigs() const { return BossConfigs; }

} // namespace marlow
