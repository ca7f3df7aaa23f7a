// Every campaign run starts here: the home screen's play turns into a lobby session and a pending chapter, and
// either the opponent search shows first or the run controller starts the run at once. There is no network: the
// opponent is a generated profile whose name the rival squad later wears. Also builds the decoys that scroll past
// during the search and the player's own card, and owns the matching document whose avatar list the player's
// profile uses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "campaign/model/ranking_type.h"

namespace marlow {

struct MatchingPlayerConfig;

// A generated opponent.
struct MatchedOpponentProfile {
    std::string DisplayName;
    RankingType Rank = RankingType::Rank_0;
    std::string Avatar; // a picture path; empty: none
    int StarPoint = 0;  // never negative
};

// What one player card shows.
struct PlayerInfoDisplayData {
    std::string DisplayName;
    std::string Avatar;
    int StarPoint = 0;
    RankingType Rank = RankingType::Rank_0;

    static PlayerInfoDisplayData FromProfile(const MatchedOpponentProfile* profile);
};

class MatchingPlayerModule {
public:
    static constexpr const char* ConfigResourcePath = "Configs/MatchingPlayerConfig";

    // Starts the current campaign level's run (the home screen's play button).
    static void RequestBattleFromMainMenu();
    // Records the pending chapter and shows the search, or starts the run at once. An empty id does nothing.
    static void RequestBattleForZone(const std::string& zoneId);
    // Whether the search shows now; consumes the replay flag. A replay that shows it makes the current chapter
    // the pending one, so the search's commit has a chapter to start.
    static bool ShouldShowMatching();
    static void MarkReplayRequest() { _replayRequested = true; }

    static const std::string& PendingZoneId() { return _pendingZoneId; }
    // The pending chapter, cleared (the run controller's commit).
    static std::string TakePendingZoneId();

    static const MatchedOpponentProfile* CurrentMatch() { return _currentMatch ? &*_currentMatch : nullptr; }
    static bool HasActiveMatch() { return _currentMatch.has_value(); }
    static void StoreMatch(const MatchedOpponentProfile& profile) { _currentMatch = profile; }
    static void ClearMatch() { _currentMatch.reset(); }

    static MatchedOpponentProfile GenerateOpponent(RankingType playerRank);
    static MatchedOpponentProfile GenerateDecoyProfile(RankingType playerRank);
    // A tier within maxOffset of the player's, inside the twelve tiers.
    static RankingType PickOpponentRank(RankingType playerRank, int maxOffset);
    static std::string PickRandomOpponentName();
    // The global level index of the current campaign level; 1 without a player.
    static int GetPlayerRankPoint();
    static int GenerateMatchedStarPoint(int rankPoint);
    static int GenerateDecoyStarPoint(int rankPoint);
    static PlayerInfoDisplayData GetLocalPlayerDisplayData();

    static int GetOpponentAvatarCount();
    // The avatar at the index clamped to the list; empty when the list is.
    static std::string GetOpponentAvatar(int index);
    static int GetInitialAvatarIndex();

    // Loaded on first use, defaults when the document is missing; kept for the app's life.
    static const MatchingPlayerConfig& Config();
    // The same, for routines that keep it across frames.
    static std::shared_ptr<const MatchingPlayerConfig> SharedConfig();
    // Tests: use this document (none: load again on next use), and forget every flag and match.
    static void SetConfig(std::shared_ptr<const MatchingPlayerConfig> config);
    static void ResetState();

private:
    static const MatchingPlayerConfig* EnsureConfig();
    static MatchedOpponentProfile Generate(RankingType playerRank, int starSpread);
    static std::string PickRandomName(const MatchingPlayerConfig* cfg);
    static std::string PickAvatar(const MatchingPlayerConfig* cfg, RankingType rank);
    static int StarPointNear(int rankPoint, int spread);

    inline static std::shared_ptr<const MatchingPlayerConfig> _config;
    inline static std::optional<MatchedOpponentProfile> _currentMatch;
    inline static bool _replayRequested = false;
    inline static std::string _pendingZoneId;
};

} // namespace marlow
