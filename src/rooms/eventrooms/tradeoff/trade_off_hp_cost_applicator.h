// The trade-off's price: every agent of a squad loses the same share of its maximum HP for the rest of the run,
// through its health-percent stat; current HP stays as it is unless it no longer fits.
#pragma once

namespace marlow {

class PlayerInstance;

class TradeOffHpCostApplicator {
public:
    // The cost is kept to 0..1; agents with no maximum HP pay nothing.
    static void ApplyToSquad(PlayerInstance* player, float costPercent);
};

} // namespace marlow
