// The side modes' analytics: "sidemode_start" when a run begins, exactly one "sidemode_end" per run (its result, or
// a loss when the run is left early), "sidemode_quick_raid", and the placements of the ticket refill ads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/game_resource_type.h"
#include "items/reward_data.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/run/side_mode_run_types.h"

namespace marlow {

class PlayerInstance;
struct EconomyTotals;

class SideModeAnalytics {
public:
    static constexpr std::string_view ResultWin = "win";
    static constexpr std::string_view ResultLose = "lose";
    static constexpr std::string_view RefillPlacementPrefix = "sidemode_refill_";
    static constexpr std::string_view RefillPlacementFallback = "sidemode_refill";

    // 0 when the mode has no ticket.
    static int GetTicketCount(std::string_view code);
    static void CaptureTicketBefore(std::string_view code) { ticketBefore_ = GetTicketCount(code); }
    // Empty for a code without a run.
    static std::string GetModeName(std::string_view code);
    static std::string GetCode(SideModeType mode);
    static void OnRunStarted();
    static void SendRunEnd(bool won, const std::vector<FarmBPFragment>* fragments);
    static void OnRunAbandoned(const PlayerInstance* mainPlayer);
    static void SendQuickRaid(std::string_view code, int stage, int ticketBefore, const EconomyTotals* totals,
                              const std::vector<RewardData>& rewards);
    static std::string GetRefillPlacement(std::string_view resourceCode);
    // Seven counts, one per fragment type in value order.
    static std::string FormatFragmentCounts(const std::vector<FarmBPFragment>* fragments);
    static int SumBlueprints(const SideModeRunResult* result);
    static int CountResource(const std::vector<RewardData>* rewards, GameResourceType type);

    static bool IsRunOpen() { return runOpen_; }
    static int TicketBefore() { return ticketBefore_; }

private:
    static void Send(std::string_view result, const std::string& reward, const std::vector<FarmBPFragment>* fragments,
                     bool isNewRecord);

    inline static int ticketBefore_ = 0;
    inline static bool runOpen_ = false;
};

} // namespace marlow
