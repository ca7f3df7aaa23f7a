// The bag's part in every fight, for the battle runner: the shield gauges and battle-start heals at the start,
// the gauges at each round, the gauges and battle shield cleared at the end. The runner knows squads only as
// groups of units, so it calls these rather than the run-player rules themselves.
#pragma once

namespace marlow {

class BattleInstance;

struct BattleBagBattleHooks {
    // Shield gauges first, then the battle-start heals.
    static void OnBattleStarted(BattleInstance* battle);
    static void OnBattleTimeAdvanced(BattleInstance* battle, float simulatedSeconds, float actionGaugeThreshold);
    static void OnBattleEnded(BattleInstance* battle);
};

} // namespace marlow
