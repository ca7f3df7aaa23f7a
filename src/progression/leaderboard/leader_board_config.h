// The offline leaderboard's tuning: how often and how far the virtual users' points drift, the colours of the
// position badges, and the cast of virtual users with their starting points.
#pragma once

#include <string>
#include <vector>

#include "campaign/model/ranking_type.h"
#include "engine/json/record.h"

namespace marlow {

struct LeaderBoardTopRankStyle {
    static constexpr int DefaultRank = 0;
    // The position the style colours; DefaultRank for every other position.
    int32_t Rank = DefaultRank;
    std::string PanelColorHex = "#FFFFFF";
    RECORD(Rank, PanelColorHex)

    bool IsDefaultStyle() const { return Rank == DefaultRank; }
};

struct LeaderBoardVirtualUserConfig {
    std::string Name;
    int32_t AvatarId = 0;
    // Not read: the tier shown is computed from the points.
    RankingType Rank = RankingType::Rank_0;
    int32_t RankPoint = 0;
    RECORD(Name, AvatarId, Rank, RankPoint)
};

struct LeaderBoardConfig {
    // Seconds of one drift period; 0 or less switches the drift off.
    float UpdateIntervalSeconds = 30;
    // The largest change of one user's points per period; negative counts as 0.
    int32_t RankPointRandomOffset = 25;
    // Appended after the built-in styles; for a position the last matching style wins.
    std::vector<LeaderBoardTopRankStyle> TopRankStyles;
    std::vector<LeaderBoardVirtualUserConfig> DefaultUsers;
    // A null user is no user (not a nameless one at 0 points).
    RECORD(UpdateIntervalSeconds, RankPointRandomOffset, TopRankStyles, (DefaultUsers, engine::json::SkipNullEntries))

    // The four built-in styles (gold, silver, bronze, the rest) followed by the document's.
    std::vector<LeaderBoardTopRankStyle> EffectiveStyles() const;
    // The style that colours a position: the last one for it, else the last default style; null when none.
    static const LeaderBoardTopRankStyle* FindStyle(const std::vector<LeaderBoardTopRankStyle>& styles, int position);
};

} // namespace marlow
