/*
 * Turns the gauge snapshots of a round's pick into one block of text and logs it in a single call.
 * The rows go through CollectAlive and RankParticipants before AppendParticipantTable formats
 * them, so dead units and empty references do not reach the table. Apart from the shared Enabled
 * switch, nothing is kept between rounds.
 */
#include "combat/battle/battle_turn_debug_log.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace marlow {

void BattleTurnDebugLog::LogRound(const BattleInstance* battle, const ActionGaugeTurnPick& pick, float threshold) {
    if (!battle || !Enabled) return;
    std::string text =
        fmt::format("{} Battle#{} Lượt {} | threshold={:.1f}\n", Key, battle->BattleID, battle->TurnCount, threshold);
    if (pick.RequiredGaugeFill) text += fmt::format("  Gauge fill Δt={:.2f}\n", pick.SimulatedFillTime);
    // The battle loop logs before it charges the actor, so the table shows the acting unit's gauge
    // with the threshold still in it.
    AppendParticipantTable(text, pick.Phase2AfterFill, pick.Actor.Get(), threshold);
    engine::Log::Info("{}", text);
}

void BattleTurnDebugLog::AppendParticipantTable(std::string& text, const GaugeSnapshots& rows, const UnitBase* actor,
                                                float threshold) {
    const std::vector<RankedRow> ranked = RankParticipants(rows, threshold);
    if (ranked.empty()) {
        text += "  (no active participants)\n";
        return;
    }
    for (const RankedRow& ranked_row : ranked) {
        const ActionGaugeParticipantSnapshot& row = ranked_row.Row;
        text += fmt::format("  #{} ", ranked_row.Order);
        text += FormatUnit(row.Unit.Get());
        text += fmt::format(" | gauge={:.1f}/{:.1f} ({})", row.GaugeAfterFill, threshold,
                            FormatReadiness(row.GaugeAfterFill, threshold));
        text += fmt::format(" | atkSpd={:.2f}", row.SpeedAttack);
        text += row.IsReady ? std::string(" | READY") : fmt::format(" | NOT READY | ETA={:.2f}", row.TimeToReady);
        // The mark follows the pick, while the order is worked out here on its own, so it need not
        // stand on row 1.
        if (actor && row.Unit.Get() == actor) text += " → ACT first";
        text += "\n";
    }
}

std::vector<BattleTurnDebugLog::RankedRow> BattleTurnDebugLog::CollectAlive(const GaugeSnapshots& rows) {
    std::vector<RankedRow> alive;
    for (const auto& row : rows) {
        UnitBase* unit = row.Unit.Get();
        // The order 0 is a placeholder until RankParticipants numbers the sorted rows from 1.
        if (unit && unit->Stats && !unit->Stats->isDead) alive.push_back({0, row});
    }
    return alive;
}

std::vector<BattleTurnDebugLog::RankedRow> BattleTurnDebugLog::RankParticipants(const GaugeSnapshots& rows,
                                                                                float threshold) {
    std::vector<RankedRow> ranked = CollectAlive(rows);
    // Ready units come first, the fullest gauge leading; the others follow by shortest time to
    // ready, then by gauge. With threshold 100, gauges 120, 105, 90 (ready in 2) and 60 (ready in
    // 1) rank as 120, 105, 60, 90. Rows equal in both values have no fixed order.
    std::sort(ranked.begin(), ranked.end(), [threshold](const RankedRow& a, const RankedRow& b) {
        const bool readyA = a.Row.GaugeAfterFill >= threshold;
        const bool readyB = b.Row.GaugeAfterFill >= threshold;
        if (readyA != readyB) return readyA;
        if (readyA && a.Row.GaugeAfterFill != b.Row.GaugeAfterFill) return a.Row.GaugeAfterFill > b.Row.GaugeAfterFill;
        if (a.Row.TimeToReady != b.Row.TimeToReady) return a.Row.TimeToReady < b.Row.TimeToReady;
        return a.Row.GaugeAfterFill > b.Row.GaugeAfterFill;
    });
    for (size_t i = 0; i < ranked.size(); ++i)
        ranked[i].Order = static_cast<int>(i) + 1;
    return ranked;
}

std::string BattleTurnDebugLog::FormatUnit(const UnitBase* unit) {
    if (!unit) return "(null)";
    return fmt::format("{} [{}/{}]", unit->GetNode().Name(), engine::EnumName(unit->TeamID),
                       dynamic_cast<const Weapon*>(unit) ? "Weapon" : "Unit");
}

std::string BattleTurnDebugLog::FormatReadiness(float gauge, float threshold) {
    // Answered early to avoid dividing by zero. Otherwise 150 of 100 reads 150.0%, a negative
    // gauge reads 0.0%, and the figure stops at 999.
    if (threshold <= 0) return "0%";
    return fmt::format("{:.1f}%", std::clamp(gauge / threshold * 100.0f, 0.0f, 999.0f));
}

} // namespace marlow
