// One information message per round of every battle: the battle and round numbers, the simulated gauge fill and a
// ranked table of the living participants with their gauges, speeds, readiness and who acts. For tuning the gauge.
#pragma once

#include <string>
#include <vector>

#include "combat/battle/battle_instance.h"

namespace marlow {

class BattleTurnDebugLog {
public:
    static constexpr const char* Key = "[BattleTurn]";
    // Copied from the battle manager's switch at every battle start.
    inline static bool Enabled = true;

    struct RankedRow {
        int Order = 0;
        ActionGaugeParticipantSnapshot Row;
    };

    static void LogRound(const BattleInstance* battle, const ActionGaugeTurnPick& pick, float threshold);
    static void AppendParticipantTable(std::string& text, const GaugeSnapshots& rows, const UnitBase* actor,
                                       float threshold);
    static std::vector<RankedRow> RankParticipants(const GaugeSnapshots& rows, float threshold);
    static std::vector<RankedRow> CollectAlive(const GaugeSnapshots& rows);
    static std::string FormatUnit(const UnitBase* unit);
    static std::string FormatReadiness(float gauge, float threshold);
};

} // namespace marlow
