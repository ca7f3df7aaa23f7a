// Snapshots of the player's progression: the power score, and the "player_progression" event sent when a play
// starts; and the level-achieved report to the attribution provider.
#pragma once

#include <cstdint>

namespace marlow {

class PlayerModel;

class PlayerProgressionTracker {
public:
    // When a play is requested from the lobby's matchmaking.
    static void TrackMainMenuPlay();
    // Also when a side-mode run starts.
    static void TrackPlay();
    // Attack times health of the effective stats, each rounded half to even; 0 without a player model.
    static int64_t GetPowerScore(const PlayerModel* playerModel);
    static int64_t GetPowerScore(float atk, float hp);
};

class LevelAchievedTracker {
public:
    // When the player wins a campaign level and advances.
    static void Send(int finishedLevel);
};

} // namespace marlow
