// What each chapter's next run will be like before its building is rolled: the building size shown on the chapter
// screens, the player's bag size and the boss. The current chapter's entry always follows the current level; another
// chapter gets its entries on demand from the preset of its first level. Entries that no longer fit their chapter's
// preset are purged at load. All of it lives in the saved player record; draws use the engine's random source.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/model/ranking_type.h"
#include "campaign/model/rolled_map_settings.h"
#include "campaign/sizes/building_size_catalog.h"

namespace marlow {

struct BuildingSizePreset;
struct CampaignChapter;
struct CampaignMapPoolSaveData;

struct UnlockedBuildingSizeDebugEntry {
    std::string SizeId;
    std::string DisplayName;
    int UnlockLevel = 0;
    RankingType UnlockRank() const;
    void SetUnlockRank(RankingType rank);
};

struct UnlockedBuildingSizesDebugSnapshot {
    bool HasPlayerData = false;
    bool HasConfig = false;
    int UnlockLevel = 0;
    int CampaignLevel = 0;
    std::vector<UnlockedBuildingSizeDebugEntry> UnlockedSizes;
    RankingType UnlockRank() const;
    void SetUnlockRank(RankingType rank);
    int RankPoint() const { return CampaignLevel; }
    void SetRankPoint(int value) { CampaignLevel = value; }
};

class CampaignMapPoolSystem {
public:
    static CampaignMapPoolSystem& Instance();

    // ---- events (each does nothing without a player record)
    void MigrateSaveData();
    void OnRunEnd() { ApplyCurrentChapterAssignment(); }
    void OnChapterUnlockChanged();
    void OnCampaignLevelIncreased(int levelBefore, int levelAfter);
    void OnRankTierIncreased(RankingType tierBefore, RankingType tierAfter);
    void RerollAllChapterBuildingSizes() { ApplyCurrentChapterAssignment(); }
    void EnsureRollMatchesCurrentState();
    // Writes the current chapter's size label, bag size and a boss drawn from the current level's preset.
    void ApplyCurrentChapterAssignment();

    // ---- queries
    std::string GetChapterNextRunBuildingSizeId(std::string_view zoneOrChapterId);
    // Small when the size id is not a tier name.
    BuildingSizeTier GetChapterNextRunBuildingSizeTier(std::string_view zoneId);
    bool TryGetChapterNextRunBagSize(std::string_view zoneOrChapterId, int& width, int& height);
    bool TryGetChapterNextRunBossConfig(std::string_view zoneOrChapterId, std::optional<RolledBossConfig>& config);
    static std::string NormalizePoolKey(std::string_view zoneOrChapterId);
    bool IsRollFreshForCurrentState();
    UnlockedBuildingSizesDebugSnapshot GetUnlockedBuildingSizesDebugSnapshot();

    static bool HasPlayerSaveData();
    // The player record's pool data, null without a player record.
    static CampaignMapPoolSaveData* GetSaveData();

    // ---- helpers
    static std::optional<BuildingSizePreset> ResolvePresetForZone(std::string_view zoneId);
    static RolledBagSize RollBagSizeForZone(const CampaignChapter* chapter);
    static RolledBossConfig RollBossConfigForZone(const CampaignChapter* chapter);
    static bool IsRolledBagSizeValidForZone(std::string_view zoneId, const RolledBagSize* rolled);
    static bool IsRolledBossConfigValidForZone(std::string_view zoneId, const RolledBossConfig* rolled);
    static std::string GetFallbackSizeId();
    static bool IsValidAssignedSizeId(std::string_view sizeId) { return !sizeId.empty(); }
    // The record holds a non-empty size id for the chapter.
    static bool HasValidChapterBuildingSizeId(std::string_view zoneId);

    // ---- the older assignment that spread several size ids over all visible chapters (the rule above replaced it)
    std::vector<std::string> GetUnlockedBuildingSizeIds() const;
    std::vector<const CampaignChapter*> GetVisibleZones() const;
    std::vector<const CampaignChapter*> GetUnlockedVisibleZones() const;
    std::vector<const CampaignChapter*> GetNextLockedVisibleZones() const;
    static bool HasRequiredDistinctSizesAmongZones(const std::vector<const CampaignChapter*>& zones,
                                                   const std::vector<std::string>& unlockedSizeIds, int required);
    bool AllUnlockedSizesRepresentedAmongVisibleZones() const;
    bool AllVisibleZonesHaveValidSizeId() const;
    bool AllVisibleZonesHaveValidBagSize() const;
    bool AllVisibleZonesHaveValidBossConfig() const;
    // The ids shuffled, each used once while the count allows, the rest drawn uniformly; shuffled again.
    static std::vector<std::string> BuildSizeAssignments(const std::vector<std::string>& unlockedSizeIds,
                                                         int visibleZoneCount);
    // Prefers, in order, the ids the unlocked chapters did not get; the rest drawn uniformly; shuffled.
    static std::vector<std::string>
    BuildNextLockedSizeAssignments(const std::vector<std::string>& unlockedSizeIds, int nextLockedZoneCount,
                                   const std::vector<std::string>& unlockedZoneAssignments);
    // The i-th chapter gets the i-th size id and fresh bag and boss draws.
    static void ApplyChapterBuildingSizeAssignments(CampaignMapPoolSaveData& data,
                                                    const std::vector<const CampaignChapter*>& zones,
                                                    const std::vector<std::string>& sizeAssignments);
    static void Shuffle(std::vector<std::string>& list);

private:
    CampaignMapPoolSystem() = default;
    bool TryRollAndCacheBagSize(const std::string& zoneId, CampaignMapPoolSaveData& data);
    bool TryRollAndCacheBossConfig(const std::string& zoneId, CampaignMapPoolSaveData& data);
    static void MigrateLegacyZoneKeysToChapterIds(CampaignMapPoolSaveData& data);
    static void MigrateLegacyRollMetadata(CampaignMapPoolSaveData& data);
    static void PurgeInvalidChapterBuildingSizeEntries(CampaignMapPoolSaveData& data);
    static void PurgeInvalidZoneBagSizeEntries(CampaignMapPoolSaveData& data);
    static void PurgeInvalidZoneBossConfigEntries(CampaignMapPoolSaveData& data);
};

} // namespace marlow
