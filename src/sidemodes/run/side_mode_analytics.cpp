/*
 * Reports side-mode activity to FirebaseManager. For a played run, CaptureTicketBefore stores the
 * ticket count, OnRunStarted opens the run, and SendRunEnd or OnRunAbandoned, whichever comes
 * first, closes it and sends the end event through Send. The open flag and ticket count are
 * static, so they describe one run at a time. Mode, stage and result come from SideModeRunState,
 * so an end has to be reported before that state is cleared. Quick raids and refill placements
 * work from codes and leave the open flag alone.
 */
#include "sidemodes/run/side_mode_analytics.h"

#include <array>
#include <cmath>

#include "items/rewards/blueprint_random_reward.h"
#include "run/player_instance.h"
#include "sidemodes/run/side_mode_play_flow.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/player_progression_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

int SideModeAnalytics::GetTicketCount(std::string_view code) {
    std::string resource;
    return SideModeTicketSystem::TryGetResourceCode(code, resource) ? SideModeTicketSystem::GetTicket(resource) : 0;
}

std::string SideModeAnalytics::GetModeName(std::string_view code) {
    SideModeType mode{};
    return SideModePlayFlow::TryGetMode(code, mode) ? TrackingParams::GetSideModeName(mode) : std::string();
}

std::string SideModeAnalytics::GetCode(SideModeType mode) {
    // Reverses TryGetMode for the two modes with a run; a value other than FarmGold gets the
    // FarmBP code.
    return std::string(mode == SideModeType::FarmGold ? SideModePlayFlow::FarmGoldCode : SideModePlayFlow::FarmBPCode);
}

void SideModeAnalytics::OnRunStarted() {
    if (!SideModeRunState::IsActive()) return;
    runOpen_ = true;
    // The ticket count sent is the one CaptureTicketBefore stored last, not the present one, so
    // the capture has to come before the ticket is spent.
    FirebaseManager::SideModeStartEvent(TrackingParams::GetSideModeName(SideModeRunState::Mode()),
                                        SideModeRunState::Stage(), ticketBefore_, TrackingParams::GetCurrentLevel(),
                                        FirebaseManager::GetTotalPlaytimeSeconds());
    PlayerProgressionTracker::TrackPlay();
}

void SideModeAnalytics::SendRunEnd(bool won, const std::vector<FarmBPFragment>* fragments) {
    if (!SideModeRunState::IsActive() || !runOpen_) return;
    // Closed before sending, so a later SendRunEnd or OnRunAbandoned for the same run returns
    // early.
    runOpen_ = false;
    const SideModeRunResult* result = SideModeRunState::Result().get();
    const int coin = result ? result->Coin : 0;
    const int blueprints = SumBlueprints(result);
    const int hammer = result ? result->Hammer : 0;
    const int gem = result ? result->Gem : 0;
    // Best values are looked up by code. The callback set in SideModePlayFlow::TryStart submits
    // this run's values when MarkRunCompleted fires it, so the comparison sees earlier bests only
    // if it happens first. A tie is no record: with a best of 500 coins, 500 gives false and 501
    // gives true.
    const std::string code = GetCode(SideModeRunState::Mode());
    // The run's own records are submitted on the way home, so these are the previous bests.
    const bool isNewRecord = SideModeRunState::Mode() == SideModeType::FarmGold
                                 ? coin > SideModeSystem::GetBestCoin(code)
                                 : blueprints > SideModeSystem::GetBestBlueprint(code, SideModeRunState::Stage());
    Send(won ? ResultWin : ResultLose, TrackingParams::FormatArray({coin, blueprints, hammer, gem}), fragments,
         isNewRecord);
}

void SideModeAnalytics::OnRunAbandoned(const PlayerInstance* mainPlayer) {
    if (!SideModeRunState::IsActive() || SideModeRunState::RunCompleted() || !runOpen_) return;
    runOpen_ = false;
    // An abandoned run reports four zero rewards, but in FarmBP the fragments in the bag are still
    // listed, so the bag must not have been emptied yet.
    std::vector<FarmBPFragment> fragments;
    if (SideModeRunState::IsFarmBP()) fragments = FarmBPRun::CollectBagFragments(mainPlayer);
    Send(ResultLose, TrackingParams::FormatArray({0, 0, 0, 0}), SideModeRunState::IsFarmBP() ? &fragments : nullptr,
         false);
}

void SideModeAnalytics::Send(std::string_view result, const std::string& reward,
                             const std::vector<FarmBPFragment>* fragments, bool isNewRecord) {
    // Other modes send an empty text here, while FarmBP without fragments sends seven zeros.
    const std::string fragmentText =
        SideModeRunState::Mode() == SideModeType::FarmBP ? FormatFragmentCounts(fragments) : std::string();
    FirebaseManager::SideModeEndEvent(TrackingParams::GetSideModeName(SideModeRunState::Mode()),
                                      SideModeRunState::Stage(), result,
                                      RoundHalfEven(RunAnalyticsTracker::PlaySeconds), reward, fragmentText,
                                      isNewRecord, TrackingParams::GetCurrentLevel());
}

void SideModeAnalytics::SendQuickRaid(std::string_view code, int stage, int ticketBefore, const EconomyTotals* totals,
                                      const std::vector<RewardData>& rewards) {
    const std::string mode = GetModeName(code);
    if (mode.empty()) return;
    // The order is coin, blueprints, hammer, gem, as in SendRunEnd. Hammers are counted from the
    // reward list, so they are reported even when totals is null.
    const std::string reward = TrackingParams::FormatArray({
        totals ? RoundHalfEven(totals->CoinEarn) : 0,
        totals ? RoundHalfEven(totals->BlueprintEarn) : 0,
        CountResource(&rewards, GameResourceType::Hammer),
        totals ? RoundHalfEven(totals->GemEarn) : 0,
    });
    FirebaseManager::SideModeQuickRaidEvent(mode, stage, ticketBefore, reward, TrackingParams::GetCurrentLevel());
}

std::string SideModeAnalytics::GetRefillPlacement(std::string_view resourceCode) {
    if (!SideModeSystem::IsInitialized()) return std::string(RefillPlacementFallback);
    // Searches backwards from a ticket resource to a mode. The first code in order that uses the
    // resource and has a run names the placement; a code without a run is passed over even if its
    // ticket matches.
    for (const std::string& code : SideModeSystem::GetOrderedCodes()) {
        std::string resource;
        if (!SideModeTicketSystem::TryGetResourceCode(code, resource) || resource != resourceCode) continue;
        const std::string mode = GetModeName(code);
        if (!mode.empty()) return std::string(RefillPlacementPrefix) + mode;
    }
    return std::string(RefillPlacementFallback);
}

std::string SideModeAnalytics::FormatFragmentCounts(const std::vector<FarmBPFragment>* fragments) {
    std::array<int64_t, 7> counts{};
    if (fragments)
        for (const auto& [type, tier] : *fragments) {
            const int index = static_cast<int>(type);
            // A type outside 0 to 6 is dropped and the tier plays no part. Fragments of types 0, 0
            // and 3 give the counts 2, 0, 0, 1, 0, 0, 0.
            if (index >= 0 && index < 7) ++counts[static_cast<size_t>(index)];
        }
    return TrackingParams::FormatArray(counts);
}

// Adds up the same amounts as SideModePlayFlow::CountBlueprints, which feeds the stored record;
// the two must stay in step for the record flag to match.
int SideModeAnalytics::SumBlueprints(const SideModeRunResult* result) {
    int sum = 0;
    if (result)
        for (const auto& [type, amount] : result->Blueprints)
            sum += amount;
    return sum;
}

int SideModeAnalytics::CountResource(const std::vector<RewardData>* rewards, GameResourceType type) {
    if (!rewards) return 0;
    // Rewards carry their resource as text, so CodeReward has to be spelled exactly like the enum
    // name to be counted.
    const std::string name = engine::EnumName(type);
    int sum = 0;
    for (const RewardData& reward : *rewards)
        if (reward.RewardType == RewardType::Resource && reward.CodeReward == name)
            sum += RoundHalfEven(reward.RewardValue);
    return sum;
}

} // namespace marlow
