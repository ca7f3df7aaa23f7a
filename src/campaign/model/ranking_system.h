// The player's standing as one of twelve rank tiers, derived from campaign progress alone: a rank point is a global
// level index and its tier is the index minus one, capped at 11. It also answers the older rank-based questions
// (enemy multipliers, rival settings, milestone rewards, map settings) by mapping a tier back to a campaign level.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/model/map_info.h"
#include "campaign/model/ranking_type.h"

namespace marlow {

struct OtherPlayerRankConfig;
struct RankingZoneStatEntry;
struct RewardData;

class RankingSystem {
public:
    static constexpr int HighestTier = 11;
    // The level count that rank points are measured against when no campaign is loaded.
    static constexpr int LevelCountWithoutCampaign = 50;
    static constexpr std::array<std::string_view, 11> RankRomanNumerals = {"I",   "II",   "III", "IV", "V", "VI",
                                                                           "VII", "VIII", "IX",  "X",  "XI"};

    static RankingSystem& Instance();

    // min(p − 1, 11) for every point from 1; below 1 the lowest tier.
    RankingType GetRankingType(int rankPoint) const;
    RankingType GetMaxRankingReached() const;
    int GetRankLevel(RankingType tier) const { return static_cast<int>(tier); }
    // "I".."XI" for tiers 1 to 11, else the tier's number.
    std::string GetRankRomanNumeral(RankingType tier) const;
    std::string GetRankLevelLabel(RankingType tier) const { return "Rank " + GetRankRomanNumeral(tier); }
    // The sprite store's name for the tier (a text key), else "Rank_<n>".
    std::string GetRankName(RankingType tier) const;
    // "<chapter name><separator>Lv <level>" of the campaign level of the tier.
    std::string GetRankTierDisplayText(RankingType tier, std::string_view separator) const;
    std::string GetRankDisplayText(RankingType tier, std::string_view lineBreak) const {
        return GetRankTierDisplayText(tier, lineBreak);
    }

    void GetRunEnemyStatMultipliers(bool isTutorialRun, std::string_view zoneId, float& enemy, float& boss) const;
    RankingZoneStatEntry ResolveEnemyStatMultipliers(std::string_view zoneId, RankingType tier) const;
    const OtherPlayerRankConfig* GetOtherPlayerConfig(RankingType tier) const;

    // The chapter milestone of the tier: the chapter just completed, else the tier's chapter, else the current one.
    const std::vector<RewardData>* GetRankMilestoneRewards(RankingType tier) const;
    bool HasClaimedRankMilestoneReward(RankingType tier) const;
    void MarkRankMilestoneRewardClaimed(RankingType tier) const;
    std::string ResolveMilestoneChapterId(RankingType tier) const;

    // The map settings of the current campaign level; none when its chapter or level is missing.
    std::optional<MapInfo> GetMapInfo() const;
    std::optional<MapInfo> GetMapInfoFromCurrentLevel() const { return GetMapInfo(); }
    // The same; the tier is not used.
    std::optional<MapInfo> GetMapInfo(RankingType) const { return GetMapInfo(); }
    // "Rank_Tut" gives the tutorial's settings, any other text the current level's.
    std::optional<MapInfo> GetMapInfo(std::string_view rankingType) const;

private:
    RankingSystem() = default;
};

} // namespace marlow
