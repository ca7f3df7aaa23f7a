// Every chapter's own missions: at most three of them active at a time, each in a slot, each counting one of the
// chapter's statistics from the moment it took its slot. A finished mission is claimed for its rewards, its slot is
// freed and the next mission of the chapter's order takes it. The state is saved per chapter in the player record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace marlow {

struct CampaignChapter;
struct ChapterProgressData;
struct MissionData;
struct MissionInfo;
struct RewardData;
struct ZoneMissionDef;

class ChapterMissionManager {
public:
    static constexpr int DefaultMaxActiveSlots = 3;

    static ChapterMissionManager& Instance();

    // Raised after a claim and when a statistic that an active mission counts changes.
    engine::Event<> OnUpdate;

    void EnsureCurrentChapterMissionsInitialized(int maxActiveSlots);
    void EnsureChapterMissionInitialized(std::string_view chapterId, int maxActiveSlots);

    // ---- slots
    static void NormalizeActiveSlots(ChapterProgressData& progress, int max);
    // The codes of the first `max` slots packed to the front, then empty slots: exactly `max` entries.
    static void CompactActiveSlots(ChapterProgressData& progress, int max);
    void FillActiveSlots(std::string_view chapterId, int max);
    static void RemoveFromActiveSlots(ChapterProgressData& progress, std::string_view code, int max);
    static bool HasEmptyActiveSlot(const ChapterProgressData& progress, int max);
    static int FindFirstEmptySlot(const ChapterProgressData& progress, int max);
    static bool IsMissionInActiveSlots(const ChapterProgressData& progress, std::string_view code, int max);
    static bool IsMissionCompleted(const ChapterProgressData& progress, std::string_view code);
    static MissionData CreateMissionData(const CampaignChapter& chapter, const ZoneMissionDef& definition);

    // ---- display
    std::string GetActiveMissionCodeName(std::string_view chapterId, int slotIndex, int max);
    const ZoneMissionDef* GetMissionDef(std::string_view chapterId, std::string_view code) const;
    // The definition's target, rarity and rewards; target 0 without rarity or rewards for an unknown code.
    MissionInfo GetMissionInfoForCode(std::string_view chapterId, std::string_view code) const;
    // The mission's name (a text key or the text itself) with its target as {0}; the code without a definition.
    std::string GetMissionDisplayName(std::string_view chapterId, std::string_view code) const;

    // ---- progress
    int GetProgressMission(std::string_view chapterId, std::string_view code) const;
    float GetProgressNormalized(std::string_view chapterId, std::string_view code) const;
    bool CheckDoneMission(std::string_view chapterId, std::string_view code) const;
    bool HasClaimableMission(std::string_view chapterId, int max);
    bool HasAnyClaimableMission(int max);

    // Grants the mission's rewards and frees its slot for the next one. Refused (false) unless the code sits in one
    // of the chapter's slots and is done; nothing is granted twice.
    bool ClaimMission(std::string_view chapterId, std::string_view code, int max);
    // Grants at once and then presents what was granted, so that leaving the game mid-popup loses nothing.
    void GrantRewards(const std::vector<RewardData>& rewards);

    // Called by the chapter statistics whenever a value is added.
    void OnChapterStatisticChanged(std::string_view zoneOrChapterId, std::string_view triggerId);

    // The chapter's counter of a mission's statistic: the trigger, narrowed to the rarity for item goals.
    static int ReadChapterStatistic(std::string_view chapterId, const ZoneMissionDef& definition);

private:
    ChapterMissionManager() = default;
};

} // namespace marlow
