// How the analytics of every feature name things: a campaign level, the play mode, a side mode, a gear rarity,
// economy sources, and the level of the run in progress (kept from the run's start until the main menu).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "items/rarity.h"
#include "sidemodes/side_mode_type.h"
#include "telemetry/trackers/tracking_level.h"

namespace marlow {

struct DataShopItem;

class TrackingParams {
public:
    static constexpr std::string_view PlayModeCampaign = "campaign";
    static constexpr std::string_view PlayModeFarmBP = "farm_bp";
    static constexpr std::string_view PlayModeFarmGold = "farm_gold";

    // A side-mode run is active.
    static bool IsSideModeRun();
    // The side mode's name during a side-mode run, else "campaign".
    static std::string GetPlayMode();
    // "farm_gold" for the gold farm, "farm_bp" for any other mode.
    static std::string GetSideModeName(SideModeType mode);

    // The campaign's current chapter and level in the chapter.
    static TrackingLevel GetCurrentLevel();
    static std::string GetCurrentLevelId();

    // Keeps the current level as the run's level (a run starts or a saved run resumes); ClearRunLevel forgets it
    // (back at the main menu).
    static void MarkRunLevel();
    static void ClearRunLevel();
    // The run's level, else the current level.
    static TrackingLevel GetRunLevel();
    static std::string GetRunLevelId();

    // Id = FormatLevelId; Index = the campaign's global index of that level, or levelInChapter without a campaign.
    static TrackingLevel FormatLevel(std::string_view chapterId, int levelInChapter);
    // "{0}-{1}": the chapter's ordinal number (1-based in campaign order) and the level in the chapter.
    static std::string FormatLevelId(std::string_view chapterId, int levelInChapter);
    // "3,0,12": the numbers joined by commas, no spaces.
    static std::string FormatArray(std::span<const int64_t> values);
    static std::string FormatArray(std::initializer_list<int64_t> values);
    // The building clock in hours, noon at minute 0: ((minutes / 60 + 12) mod 24) rounded to hundredths.
    static float ToClockTimerHours(float minutesOfDay);

    // "Level_2_5" for the level "2-5".
    static std::string GetCampaignEconomySource(const TrackingLevel& level);
    // "Chapterreward2_5" for the milestone "2-5".
    static std::string GetChapterRewardEconomySource(std::string_view milestoneLevelId);
    // The chest id of the entry's first reward when it is a chest, else the entry's name without blanks and
    // underscores, else empty (also for no entry).
    static std::string GetShopPackId(const DataShopItem* shopItem);
    // The pack id, or nothing when it is empty.
    static std::optional<std::string> GetShopGemSpentSource(const DataShopItem* shopItem);

    // "common", "epic+1", "legendary+3"...; empty for None.
    static std::string GetGearRarityName(Rarity rarity);

private:
    inline static std::optional<TrackingLevel> _runLevel;
};

} // namespace marlow
