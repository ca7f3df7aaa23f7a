// The talent sums of the three meta values, which never reach a unit: the energy cap, the idle reward cap and the
// quick idle uses a day. 0 while no player model or talent state exists.
#pragma once

#include "combat/stats/stat.h"

namespace marlow {

class TalentMetaStatReader {
public:
    static float GetSum(StatType type);
    // Rounded half to even.
    static int GetEnergyMaxCapBonus();
    // Seconds, unrounded.
    static float GetMaxAfkAccumulateSecondsBonus();
    // Rounded half to even.
    static int GetQuickAfkDailyUseLimitBonus();
};

} // namespace marlow
