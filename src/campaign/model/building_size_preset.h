// The size options of a procedural building: its width and height ranges, the bag sizes and bosses a run draws from,
// and the turns on which rescues fall. A level's MapPreset, a size tier's Preset and a run's map settings hold one.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "campaign/model/ranking_type.h"
#include "engine/json/record.h"
#include "layoutgen/generator/building_shape.h"

namespace marlow {

struct BagSizeOption {
    int32_t Width = 5;
    int32_t Height = 4;
    int32_t Weight = 1;
    RECORD(Width, Height, Weight)

    bool IsValid() const { return Weight > 0 && Width > 0 && Height > 0; }
};

struct BossConfigOption {
    std::string BossUnitId = "Enemy_Boss";
    // Never taken by a draw: the real first turn comes from the building's room count.
    int32_t BossFirstAppearTurn = 19;
    // Least number of room links between the player and the boss's spawn room.
    int32_t BossSpawnMinGraphDistance = 3;
    int32_t Weight = 1;
    RECORD(BossUnitId, BossFirstAppearTurn, BossSpawnMinGraphDistance, Weight)

    bool IsValid() const { return Weight > 0 && !BossUnitId.empty() && BossSpawnMinGraphDistance >= 0; }
};

struct BuildingSizePreset {
    static constexpr int32_t DefaultBagWidth = 5;
    static constexpr int32_t DefaultBagHeight = 4;

    std::vector<BagSizeOption> BagSizeOptions;
    std::vector<BossConfigOption> BossConfigs;
    // Turn thresholds of the rescue milestones, copied into a run's map settings.
    std::vector<int32_t> RequiredTurnsBeforeRescue;
    // Building width in cells and height in floors.
    int32_t MinSizeMapWidth = 6;
    int32_t MaxSizeMapWidth = 6;
    int32_t MinSizeMapHeight = 6;
    int32_t MaxSizeMapHeight = 6;
    // Joined buildings; none for a single block.
    std::optional<marlow::CompoundBuildingConfig> CompoundBuildingConfig;
    RECORD(BagSizeOptions, BossConfigs, RequiredTurnsBeforeRescue, MinSizeMapWidth, MaxSizeMapWidth, MinSizeMapHeight,
           MaxSizeMapHeight, CompoundBuildingConfig)

    BuildingSizePreset Copy() const { return *this; }
};

// One size tier of the campaign document's BuildingSizeTypes. SizeId is a tier name ("Medium") or a size label
// ("7x7").
struct BuildingSizeTypeDef {
    std::string SizeId;
    std::string DisplayName;
    // A hexadecimal colour such as "#00FF00".
    std::string DisplayColor;
    // The global campaign level from which the size is open.
    int32_t UnlockLevel = 1;
    int32_t SortOrder = 0;
    BuildingSizePreset Preset;
    RECORD(SizeId, DisplayName, DisplayColor, UnlockLevel, SortOrder, Preset)

    RankingType UnlockRank() const { return static_cast<RankingType>(std::clamp(UnlockLevel - 1, 0, 11)); }
    void SetUnlockRank(RankingType rank) { UnlockLevel = std::max(1, static_cast<int32_t>(rank) + 1); }
};

// Nothing reads it; documents may carry it.
struct BuildingSizeEntry {
    std::string SizeId;
    BuildingSizePreset Preset;
    RECORD(SizeId, Preset)
};

} // namespace marlow
