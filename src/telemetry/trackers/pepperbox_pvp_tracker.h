// A persistent count of finished matches, with diagnostic log lines; nothing is sent to analytics.
#pragma once

#include <string_view>

namespace marlow {

class PlayerModel;

class PepperboxPvpPrefs {
public:
    static constexpr std::string_view PvpMatchCountKey = "Pepperbox_PvpMatchCount";
    static constexpr std::string_view LogTag = "[PepperboxPvpPrefs]";

    static int Get();
    static void Increment();
    static void MigrateFromLegacy(int legacyValue);
};

class PepperboxPvpTracker {
public:
    static constexpr std::string_view LogTag = "[PepperboxPvp]";

    static bool RunActive() { return _runActive; }
    static void OnRunStarted();
    // When the result popup shows a win, a loss or a retreat.
    static void OnRunFinished(bool isWin, int score);
    static int GetCurrentArenaIndex(PlayerModel* playerModel);

private:
    static inline bool _runActive = false;
    static inline int _sessionArena = 0;
    static inline int _sessionMatchCount = 0;
};

} // namespace marlow
