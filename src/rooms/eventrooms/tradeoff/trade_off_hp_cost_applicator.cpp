/*
 * Adds the cost as a negative modifier to each agent's health-percent stat and then restores the
 * current HP it had before. A cost of zero or less changes nothing, and one above 1 counts as 1.
 */
#include "rooms/eventrooms/tradeoff/trade_off_hp_cost_applicator.h"

#include <algorithm>

#include "combat/log/player_stat_talent_log.h"
#include "combat/stats/combat_stats.h"
#include "combat/stats/stat.h"
#include "combat/units/agent.h"
#include "run/player_instance.h"

namespace marlow {

void TradeOffHpCostApplicator::ApplyToSquad(PlayerInstance* player, float costPercent) {
    const float cost = std::clamp(costPercent, 0.0f, 1.0f);
    if (!player || cost <= 0) return;
    for (const engine::Ref<UnitBase>& unit : player->ListUnits()) {
        auto* agent = dynamic_cast<Agent*>(unit.Get());
        Stat* health = agent ? agent->GetStat(StatType::Health) : nullptr;
        // The percentage child is made on first asking: an agent that never had a percent change has one too.
        Stat* percent = health ? agent->GetStat(StatType::HealthPercent) : nullptr;
        // The percent stat is null whenever health is, so this one test covers both.
        if (!percent || health->GetMaxValue() <= 0) continue;
        // Read before the modifier, which may move current HP along with the maximum.
        const float hp = health->CurrentValue();
        percent->AddModifier(-cost);
        PlayerStatTalentLog::LogPlayerStatsSnapshot(agent, "StatChanged", StatType::HealthPercent, -cost);
        health->SetCurrentValue(hp);
    }
}

} // namespace marlow
