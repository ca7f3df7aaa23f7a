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

class SeededRandom;
struct RolledBossConfig;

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

    // The width range from max(1, MinSizeMapWidth) up, and the height range alike.
    void GetSizeMapRange(int& minWidth, int& maxWidth, int& minHeight, int& maxHeight) const;
    // The joined-building settings when they join at least two buildings, else null.
    const marlow::CompoundBuildingConfig* GetCompoundBuildingConfig() const;
    // The first option with a positive size, whatever its weight.
    const BagSizeOption* GetFirstValidBagSizeOption() const;
    // That option's size, else 5 x 4.
    void GetDefaultBagSize(int& width, int& height) const;
    // A draw weighted over the valid options; the default size when none can be drawn. Without a generator the
    // engine's random source draws.
    void RollBagSize(int& width, int& height, SeededRandom* rng) const;
    // Whether a valid option has this size; with no options, only 5 x 4.
    bool ContainsBagSize(int width, int height) const;
    static std::vector<BagSizeOption> CreateBagSizeOptions(int width, int height, int weight);
    const BossConfigOption* GetFirstValidBossConfigOption() const;
    static bool IsValidBossConfigOption(const BossConfigOption* option);
    // The fallback's unit and distance ("Enemy_Boss", 3 without one), replaced by the first valid option's; turn 1.
    void GetDefaultBossConfig(std::string& bossUnitId, int& bossFirstAppearTurn, int& bossSpawnMinGraphDistance,
                              const BossConfigOption* zoneFallback) const;
    // A draw weighted over the valid options, else the default boss; the turn is always 1.
    void RollBossConfig(std::string& bossUnitId, int& bossFirstAppearTurn, int& bossSpawnMinGraphDistance,
                        const BossConfigOption* zoneFallback, SeededRandom* rng) const;
    // Whether a valid option has the drawn unit and distance; any valid draw fits a preset without options.
    bool ContainsBossConfig(const RolledBossConfig* rolled) const;
    static std::vector<BossConfigOption> CreateBossConfigs(const std::string& bossUnitId, int bossFirstAppearTurn,
                                                           int bossSpawnMinGraphDistance, int weight);
    std::vector<BagSizeOption> CopyBagSizeOptions() const;
    std::vector<BossConfigOption> CopyBossConfigs() const;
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
