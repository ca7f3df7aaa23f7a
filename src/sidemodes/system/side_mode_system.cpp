/*
 * Runs the side modes' progress, tickets and rewards on top of the catalogue and the profile's
 * saved record. A start checks the unlock, the stages and the ticket, takes the ticket and marks a
 * stage as playing; CompleteStage clears that mark and moves the progress, while a quick raid pays
 * at once without one. Progress is reached through data_, which Initialize points into the player
 * model; before that, lookups find nothing and starts answer NotFound. CompleteStage,
 * CountStagePlayed and GiveBackStage do nothing unless a stage is marked. Where a change raises
 * progress events, it is saved first.
 */
#include "sidemodes/system/side_mode_system.h"
#include "dailylibs/adapters/daily_mission_manager.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/reward_data_factory.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "sidemodes/run/side_mode_analytics.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "telemetry/economy/economy_tracker.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

constexpr std::string_view Tag = "[SideMode]";

// Reached from a counted start, from CountStagePlayed and from a quick raid. A stage paid through
// PayForStage gets here only by way of CountStagePlayed, so it counts once.
void TriggerPlayed(std::string_view code) {
    DailyMissionManager::TriggerSideModePlayed(code, 1);
    SevenDayChallengeGameManager::TriggerSideModePlayed(code, 1);
}

void TriggerWon(std::string_view code) {
    DailyMissionManager::TriggerSideModeWon(code, 1);
    SevenDayChallengeGameManager::TriggerSideModeWon(code, 1);
}

} // namespace

// Without a loaded player model data_ stays unset, so a later call can still succeed.
void SideModeSystem::Initialize() {
    // Once: a profile that goes takes its record with it (Reset), and the next one is taken by the next call.
    if (IsInitialized()) return;
    GameManager* manager = GameManager::Instance();
    PlayerModel* model = manager ? manager->PlayerModel() : nullptr;
    if (!model) {
        engine::Log::Warning("{} Initialize skipped: PlayerModel is not loaded", Tag);
        return;
    }
    // The pointer is borrowed from the player model; the save data's destructor reports to
    // OnSaveDataGone. Restoring here also moves legacy mode codes to their current keys before any
    // lookup by code; once they are moved, a repeat finds nothing to rename.
    data_ = &model->SideModeSaveData;
    data_->RestoreState();
    DropUnfinishedPlays();
}

void SideModeSystem::Save() {
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
}

// Falls back to one shared empty dictionary while no catalogue is loaded, so callers can search
// and iterate without a null check.
const ConfigDict<SideModeConfig>& SideModeSystem::Configs() {
    static const ConfigDict<SideModeConfig> none;
    const auto& configs = ConfigManager::SideModeConfigs();
    return configs ? *configs : none;
}

// The out pointer is cleared first, so a false answer never leaves an earlier caller's value in
// it. A key whose entry is null counts as missing. The catalogue keeps ownership of what the
// pointer refers to.
bool SideModeSystem::TryGetConfig(std::string_view code, const SideModeConfig*& config) {
    config = nullptr;
    if (code.empty()) return false;
    const auto& configs = Configs();
    auto found = configs.find(std::string(code));
    if (found == configs.end() || !found->second) return false;
    config = found->second.get();
    return true;
}

std::vector<std::string> SideModeSystem::GetOrderedCodes() {
    std::vector<std::pair<int, std::string>> entries;
    for (const auto& [code, config] : Configs())
        if (config) entries.emplace_back(config->Order, code);
    // The stable sort keeps codes with the same Order in the sequence the catalogue yields them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> codes;
    for (auto& entry : entries)
        codes.push_back(std::move(entry.second));
    return codes;
}

bool SideModeSystem::IsUnlocked(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config)) return false;
    if (!FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::SideMode)) return false;
    return config->UnlockKey.empty() || FeatureUnlockSystem::IsFeatureUnlocked(config->UnlockKey);
}

std::string SideModeSystem::GetUnlockRequirementMessage(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config) || IsUnlocked(code)) return {};
    // The shared SideMode feature is reported first. If it is already open and the mode is still
    // locked, IsUnlocked can only have failed on the mode's own UnlockKey, so that key is not
    // empty here.
    if (FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::SideMode))
        return FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage(config->UnlockKey);
    return FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage(GameFeatureIds::SideMode);
}

std::string SideModeSystem::GetDisplayName(std::string_view code, std::string_view fallback) {
    if (code.empty()) return std::string(fallback);
    std::string key = "side_mode_";
    // The code is lowered letter by letter, so "DivuRavi" looks up "side_mode_divuravi_name". The
    // cast to unsigned char is needed because std::tolower is undefined for negative values, which
    // a plain char can hold.
    for (char c : code)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += "_name";
    std::string text;
    return Loc::TryGet(key, text) ? text : std::string(fallback);
}

std::string SideModeSystem::FormatStageLabel(int stage) { return Loc::F("common_stage", stage); }

std::string SideModeSystem::GetDescription(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config) || config->Description.empty()) return {};
    return Loc::Get(config->Description);
}

std::string SideModeSystem::GetStartDescription(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config)) return {};
    if (config->StartDescription.empty()) return GetDescription(code);
    return Loc::Get(config->StartDescription);
}

std::vector<RewardData> SideModeSystem::GetRewardPreviews(std::string_view code) {
    const SideModeConfig* config = nullptr;
    return TryGetConfig(code, config) ? config->RewardPreviews : std::vector<RewardData>{};
}

// An unknown code answers true, the same as the config's own default.
bool SideModeSystem::ShowsStage(std::string_view code) {
    const SideModeConfig* config = nullptr;
    return !TryGetConfig(code, config) || config->ShowStage;
}

int SideModeSystem::GetTicketCost(std::string_view code) {
    const SideModeConfig* config = nullptr;
    return TryGetConfig(code, config) ? config->TicketCost : 0;
}

// Even with create set, a code without a catalogue entry gets no record, so a mistyped code cannot
// add one to the save. A saved record whose mode has left the catalogue stays stored but is not
// returned. Null therefore means not initialized, unknown code, or no record yet.
SideModeProgressData* SideModeSystem::GetProgress(std::string_view code, bool create) {
    const SideModeConfig* config = nullptr;
    if (!IsInitialized() || !TryGetConfig(code, config)) return nullptr;
    auto found = data_->Progress.find(std::string(code));
    if (found != data_->Progress.end()) return &found.value();
    if (!create) return nullptr;
    return &data_->Progress[std::string(code)];
}

int SideModeSystem::GetHighestStageCleared(std::string_view code) {
    const SideModeProgressData* progress = GetProgress(code, false);
    return progress ? progress->HighestStageCleared : 0;
}

int SideModeSystem::GetPlayingStage(std::string_view code) {
    const SideModeProgressData* progress = GetProgress(code, false);
    return progress ? progress->PlayingStage : 0;
}

int SideModeSystem::GetPlayCount(std::string_view code) {
    const SideModeProgressData* progress = GetProgress(code, false);
    return progress ? progress->PlayCount : 0;
}

int SideModeSystem::GetWinCount(std::string_view code) {
    const SideModeProgressData* progress = GetProgress(code, false);
    return progress ? progress->WinCount : 0;
}

int SideModeSystem::GetBestCoin(std::string_view code) {
    const SideModeProgressData* progress = GetProgress(code, false);
    return progress ? progress->BestCoin : 0;
}

int SideModeSystem::GetBestBlueprint(std::string_view code, int stage) {
    const SideModeProgressData* progress = GetProgress(code, false);
    if (!progress) return 0;
    auto found = progress->BestBlueprintByStage.find(std::to_string(stage));
    return found == progress->BestBlueprintByStage.end() ? 0 : found->second;
}

// The stage the next start would play. With 5 stages and 3 cleared this is 4; with all 5 cleared
// it stays 5, or becomes 6 when the mode loops. A mode without stages gives 0.
int SideModeSystem::GetCurrentStage(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config)) return 0;
    return SideModeStageCalculator::GetStartStage(GetHighestStageCleared(code), config->StageCount(),
                                                  config->LoopStages);
}

// The current stage of a looping mode may lie past the last configured one; GetStage wraps it, so
// stage 6 of 5 uses the tuning of stage 1.
const SideModeStageConfig* SideModeSystem::GetCurrentStageConfig(std::string_view code) {
    const SideModeConfig* config = nullptr;
    return TryGetConfig(code, config) ? config->GetStage(GetCurrentStage(code)) : nullptr;
}

// With nothing cleared the stage is 0, for which GetStage returns null.
const SideModeStageConfig* SideModeSystem::GetLastClearedStageConfig(std::string_view code) {
    const SideModeConfig* config = nullptr;
    return TryGetConfig(code, config) ? config->GetStage(GetHighestStageCleared(code)) : nullptr;
}

bool SideModeSystem::IsAllCleared(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config)) return false;
    return SideModeStageCalculator::IsAllCleared(GetHighestStageCleared(code), config->StageCount(),
                                                 config->LoopStages);
}

SideModeQuickRaidReward SideModeSystem::GetQuickRaidReward(std::string_view code) {
    const SideModeConfig* config = nullptr;
    return TryGetConfig(code, config) ? config->QuickRaidReward : SideModeQuickRaidReward::StageRewards;
}

// Looks only at stages below the current one and returns 0 with bestStage 0 when none has a
// record. Records of 4, 6 and 6 for stages 1 to 3, with stage 4 current, give 6 and bestStage 2,
// since the strict comparison keeps the earliest stage on a tie. In a non-looping mode of 3 stages
// that is fully cleared, the current stage is still 3, so stages 1 and 2 are searched.
int SideModeSystem::GetQuickRaidBestBlueprint(std::string_view code, int& bestStage) {
    bestStage = 0;
    int best = 0;
    const int current = GetCurrentStage(code);
    for (int stage = 1; stage <= current - 1; ++stage) {
        const int record = GetBestBlueprint(code, stage);
        if (record > best) {
            best = record;
            bestStage = stage;
        }
    }
    return best;
}

// Each kind asks for the record that its payout is built from: an earlier stage's blueprints, a
// coin record, or a cleared stage. A true answer does not yet promise a reward; TryQuickRaid still
// checks the list it builds.
bool SideModeSystem::HasQuickRaid(std::string_view code) {
    const SideModeProgressData* progress = GetProgress(code, false);
    switch (GetQuickRaidReward(code)) {
    case SideModeQuickRaidReward::PreviousStageBestBlueprint:
        return GetQuickRaidBlueprintStage(code) > 0;
    case SideModeQuickRaidReward::BestCoin:
        return progress && progress->BestCoin > 0;
    default:
        return progress && progress->HighestStageCleared > 0;
    }
}

// Only checks and takes nothing. The first failing test decides the answer, so a locked mode
// reports Locked even when its ticket is missing too.
SideModeStartResult SideModeSystem::CanStart(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!IsInitialized() || !TryGetConfig(code, config)) return SideModeStartResult::NotFound;
    if (!IsUnlocked(code)) return SideModeStartResult::Locked;
    if (config->StageCount() < 1) return SideModeStartResult::NoStage;
    // A free mode succeeds here without needing any ticket resource to be configured.
    if (config->TicketCost < 1) return SideModeStartResult::Success;
    std::string resource;
    if (SideModeTicketSystem::TryGetResourceCode(code, resource) &&
        SideModeTicketSystem::HasTicket(resource, config->TicketCost))
        return SideModeStartResult::Success;
    return SideModeStartResult::NotEnoughTicket;
}

bool SideModeSystem::HasPlayableSideMode() {
    if (!IsInitialized()) return false;
    for (const std::string& code : GetOrderedCodes())
        if (CanStart(code) == SideModeStartResult::Success) return true;
    return false;
}

int SideModeSystem::GetStartStage(std::string_view code) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config)) return 0;
    const SideModeProgressData* progress = GetProgress(code, false);
    return SideModeStageCalculator::GetStartStage(progress ? progress->HighestStageCleared : 0, config->StageCount(),
                                                  config->LoopStages);
}

SideModeStartResult SideModeSystem::TryStartStage(std::string_view code, int& stage) {
    return StartStage(code, stage, true);
}

// Takes the ticket, marks the stage and raises PlayCount, but holds back the mission triggers and
// OnStageStarted. CountStagePlayed supplies those once the stage really begins; GiveBackStage
// undoes the payment if it does not.
SideModeStartResult SideModeSystem::PayForStage(std::string_view code, int& stage) {
    return StartStage(code, stage, false);
}

SideModeStartResult SideModeSystem::StartStage(std::string_view code, int& stage, bool countPlay) {
    stage = 0;
    const SideModeStartResult check = CanStart(code);
    if (check != SideModeStartResult::Success) {
        engine::Log::Info("{} Start '{}' failed: {}", Tag, code, engine::EnumName(check));
        return check;
    }
    const SideModeConfig* config = nullptr;
    // The result needs no check, because CanStart has just found this entry. For the same reason
    // GetProgress below, asked to create, returns a record.
    TryGetConfig(code, config);
    // Has to come before TryUseTicket, or the captured count would already lack the ticket being
    // spent.
    SideModeAnalytics::CaptureTicketBefore(code);
    if (config->TicketCost > 0) {
        std::string resource;
        SideModeTicketSystem::TryGetResourceCode(code, resource);
        // Payment comes before any progress change, so a refusal here leaves the record untouched
        // and stage at 0.
        if (!SideModeTicketSystem::TryUseTicket(resource, config->TicketCost))
            return SideModeStartResult::NotEnoughTicket;
    }
    SideModeProgressData* progress = GetProgress(code, true);
    stage = GetStartStage(code);
    progress->PlayingStage = stage;
    ++progress->PlayCount;
    if (countPlay) TriggerPlayed(code);
    Save();
    engine::Log::Info("{} Start '{}' stage {}/{}", Tag, code, stage, config->StageCount());
    const std::string key(code);
    // PayForStage raises this event as well, since PlayingStage and PlayCount have changed; only
    // OnStageStarted waits for a counted play.
    OnProgressChanged.Raise(key);
    if (countPlay) OnStageStarted.Raise(key, stage);
    return SideModeStartResult::Success;
}

// The second half of a PayForStage start. PlayCount is left alone because StartStage already
// raised it. Nothing here remembers that the play was counted, so calling it twice for one stage
// triggers the missions twice.
void SideModeSystem::CountStagePlayed(std::string_view code) {
    const SideModeProgressData* progress = GetProgress(code, false);
    if (!progress || progress->PlayingStage <= 0) return;
    TriggerPlayed(code);
    Save();
    OnStageStarted.Raise(std::string(code), progress->PlayingStage);
}

// Reverses what PayForStage did: the ticket, the mark and the play count. It does not take back
// mission triggers or OnStageStarted, so it belongs before CountStagePlayed. The refund uses the
// catalogue's present TicketCost, as the paid amount is not stored.
void SideModeSystem::GiveBackStage(std::string_view code) {
    SideModeProgressData* progress = GetProgress(code, false);
    const SideModeConfig* config = nullptr;
    if (!progress || progress->PlayingStage <= 0 || !TryGetConfig(code, config)) return;
    std::string resource;
    if (config->TicketCost > 0 && SideModeTicketSystem::TryGetResourceCode(code, resource))
        SideModeTicketSystem::AddTicket(resource, config->TicketCost);
    const int stage = progress->PlayingStage;
    // Clearing the mark makes a second call return early, so one payment is refunded at most once.
    progress->PlayingStage = 0;
    progress->PlayCount = std::max(progress->PlayCount - 1, 0);
    Save();
    engine::Log::Info("{} '{}' stage {} did not begin: its ticket is given back", Tag, code, stage);
    OnProgressChanged.Raise(std::string(code));
}

// Ends the marked stage and returns what was granted. The list is empty after a loss, and also
// after a win with grantStageRewards false, which still moves the progress and counts the win.
std::vector<RewardData> SideModeSystem::CompleteStage(std::string_view code, bool isWin, bool grantStageRewards) {
    std::vector<RewardData> granted;
    const SideModeConfig* config = nullptr;
    SideModeProgressData* progress = GetProgress(code, false);
    if (!progress || progress->PlayingStage <= 0 || !TryGetConfig(code, config)) {
        engine::Log::Warning("[SideMode] Complete '{}' skipped: no stage is playing", code);
        return granted;
    }
    const int stage = progress->PlayingStage;
    // Cleared before anything is granted, so a repeated call finds no playing stage and cannot pay
    // the rewards twice.
    progress->PlayingStage = 0;
    if (isWin) {
        // ApplyWin never lowers the progress: winning stage 2 with 5 already cleared keeps 5.
        progress->HighestStageCleared = SideModeStageCalculator::ApplyWin(progress->HighestStageCleared, stage,
                                                                          config->StageCount(), config->LoopStages);
        ++progress->WinCount;
        if (grantStageRewards) {
            std::string source = SideModeAnalytics::GetModeName(code);
            // Modes without an analytics name still get a readable source for their earnings,
            // built from the code and the stage.
            if (source.empty()) source = engine::Format("side mode {0} stage {1}", code, stage);
            const SideModeStageConfig* stageConfig = config->GetStage(stage);
            // The grant runs inside RunEarn so that the earnings are booked under this source. The
            // lambda fills granted by reference, so the list outlives the call and can be
            // returned.
            EconomyTracker::RunEarn(source, [&] { granted = GrantRewards(stageConfig); });
        }
        TriggerWon(code);
    }
    // A loss is saved too; otherwise the cleared mark would exist only in memory.
    Save();
    engine::Log::Info("{} Complete '{}' stage {}: {}, highest cleared {}/{}", Tag, code, stage, isWin ? "win" : "lose",
                      progress->HighestStageCleared, config->StageCount());
    const std::string key(code);
    OnProgressChanged.Raise(key);
    OnStageCompleted.Raise(key, stage, isWin);
    return granted;
}

SideModeStartResult SideModeSystem::TryQuickRaid(std::string_view code, std::vector<RewardData>& rewards) {
    rewards.clear();
    SideModeStartResult check = CanStart(code);
    // Asked only after CanStart succeeds, so a player short of both a ticket and a cleared stage
    // is told about the ticket.
    if (check == SideModeStartResult::Success && !HasQuickRaid(code)) check = SideModeStartResult::NotCleared;
    if (check != SideModeStartResult::Success) {
        engine::Log::Info("{} Quick Raid '{}' failed: {}", Tag, code, engine::EnumName(check));
        return check;
    }
    const SideModeConfig* config = nullptr;
    TryGetConfig(code, config);
    SideModeProgressData* progress = GetProgress(code, true);
    // The stage reported to analytics and the log. The blueprint case overwrites it, through the
    // out parameter, with the stage that holds the best record; the other kinds keep the highest
    // stage cleared.
    int stage = progress->HighestStageCleared;
    // What the raid pays is settled before its ticket is taken: a raid that would pay nothing costs nothing.
    std::vector<RewardData> planned;
    switch (config->QuickRaidReward) {
    case SideModeQuickRaidReward::PreviousStageBestBlueprint:
        planned = BuildRandomBlueprintRewards(GetQuickRaidBestBlueprint(code, stage));
        break;
    case SideModeQuickRaidReward::BestCoin:
        planned = BuildBestCoinRewards(progress->BestCoin);
        break;
    default:
        planned = BuildDisplayRewards(config->GetStage(progress->HighestStageCleared));
        break;
    }
    // Random blueprints are expanded before the emptiness test, so the decision to charge rests on
    // concrete rewards and not on a placeholder that might expand to nothing.
    planned = BlueprintRandomReward::ExpandToConcreteRewards(&planned);
    if (planned.empty()) {
        engine::Log::Info("{} Quick Raid '{}' failed: nothing to pay", Tag, code);
        return SideModeStartResult::NotCleared;
    }
    // Read before the ticket is used, because SendQuickRaid reports the count from before the
    // raid.
    const int ticketBefore = SideModeAnalytics::GetTicketCount(code);
    if (config->TicketCost > 0) {
        std::string resource;
        SideModeTicketSystem::TryGetResourceCode(code, resource);
        if (!SideModeTicketSystem::TryUseTicket(resource, config->TicketCost))
            return SideModeStartResult::NotEnoughTicket;
    }
    // A raid counts as both a play and a win, yet it leaves HighestStageCleared and PlayingStage
    // as they were.
    ++progress->PlayCount;
    ++progress->WinCount;
    // The totals gathered while granting go to analytics together with the rewards actually handed
    // out, so sending has to follow the grant.
    const EconomyTotals totals = EconomyTracker::RunEarn("quick_raid", [&] { rewards = GrantRewards(planned); });
    SideModeAnalytics::SendQuickRaid(code, stage, ticketBefore, &totals, rewards);
    TriggerPlayed(code);
    TriggerWon(code);
    Save();
    engine::Log::Info("{} Quick Raid '{}' stage {}: {} reward(s)", Tag, code, stage, rewards.size());
    OnProgressChanged.Raise(std::string(code));
    return SideModeStartResult::Success;
}

// Keeps the highest coin count; with a best of 300, submitting 300 changes nothing. The new value
// is only set in memory, without a save or an event, so it reaches the profile with the next Save.
void SideModeSystem::SubmitRunCoin(std::string_view code, int coins) {
    SideModeProgressData* progress = GetProgress(code, true);
    if (!progress || coins <= progress->BestCoin) return;
    engine::Log::Info("{} '{}' new best coin {} (was {})", Tag, code, coins, progress->BestCoin);
    progress->BestCoin = coins;
}

// Keeps a separate record for each stage number exactly as passed, without wrapping: in a looping
// mode of 5 stages, stage 6 has its own entry and does not touch that of stage 1. Like
// SubmitRunCoin, it neither saves nor raises an event.
void SideModeSystem::SubmitRunBlueprints(std::string_view code, int stage, int blueprints) {
    SideModeProgressData* progress = GetProgress(code, true);
    if (!progress || stage <= 0) return;
    const std::string key = std::to_string(stage);
    auto found = progress->BestBlueprintByStage.find(key);
    const int current = found == progress->BestBlueprintByStage.end() ? 0 : found->second;
    if (blueprints <= current) return;
    engine::Log::Info("{} '{}' stage {} new best blueprint {} (was {})", Tag, code, stage, blueprints, current);
    progress->BestBlueprintByStage[key] = blueprints;
}

void SideModeSystem::SetHighestStageCleared(std::string_view code, int value) {
    const SideModeConfig* config = nullptr;
    if (!TryGetConfig(code, config)) return;
    SideModeProgressData* progress = GetProgress(code, true);
    if (!progress) return;
    // With 5 stages, 9 becomes 5 and -1 becomes 0. A looping mode has no upper limit, since its
    // stage numbers go on past the count.
    progress->HighestStageCleared =
        config->LoopStages ? std::max(value, 0) : std::clamp(value, 0, config->StageCount());
    // Drops a stage in progress as well, so a CompleteStage that follows is skipped and cannot
    // alter the value just set.
    progress->PlayingStage = 0;
    Save();
    OnProgressChanged.Raise(std::string(code));
}

// Turns a stage's configured rewards into the form that can be granted, leaving out entries that
// fail validation or conversion. A null stage gives an empty list. GrantRewards and the quick raid
// build on the same list, so what is shown and what is paid start from the same entries.
std::vector<RewardData> SideModeSystem::BuildDisplayRewards(const SideModeStageConfig* stageConfig) {
    std::vector<RewardData> rewards;
    if (!stageConfig) return rewards;
    for (const RewardData& reward : stageConfig->Rewards) {
        if (!RewardDataFactory::IsValidGrantConfig(&reward)) continue;
        if (auto grant = RewardDataFactory::ToGrantReward(&reward, RewardType::None, RewardDataFactory::DefaultItemId))
            rewards.push_back(*grant);
    }
    return rewards;
}

std::vector<RewardData> SideModeSystem::GrantRewards(const SideModeStageConfig* stageConfig) {
    return GrantRewards(BuildDisplayRewards(stageConfig));
}

// Adds the rewards to the player model and returns the expanded list, so callers see the concrete
// items received and not the random placeholder. Without a loaded player model nothing is added
// and the list is empty.
std::vector<RewardData> SideModeSystem::GrantRewards(const std::vector<RewardData>& rewards) {
    GameManager* manager = GameManager::Instance();
    PlayerModel* model = manager ? manager->PlayerModel() : nullptr;
    if (!model) return {};
    std::vector<RewardData> expanded = BlueprintRandomReward::ExpandToConcreteRewards(&rewards);
    for (const RewardData& reward : expanded)
        model->AddRewardItem(reward);
    return expanded;
}

// A record of 0 gives an empty list, which TryQuickRaid treats as nothing to pay before it charges
// a ticket.
std::vector<RewardData> SideModeSystem::BuildBestCoinRewards(int bestCoin) {
    if (bestCoin <= 0) return {};
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = "Coin";
    reward.RewardValue = static_cast<float>(bestCoin);
    return {reward};
}

// The whole amount goes into one random entry, for example 6 blueprints as a single reward of
// value 6. ExpandToConcreteRewards turns it into concrete rewards later.
std::vector<RewardData> SideModeSystem::BuildRandomBlueprintRewards(int blueprints) {
    if (blueprints <= 0) return {};
    RewardData reward;
    reward.RewardType = RewardType::BlueprintRandom;
    reward.CodeReward = std::string(RewardDataFactory::BlueprintRandomCode);
    reward.RewardValue = static_cast<float>(blueprints);
    return {reward};
}

// Run by Initialize, when a mark still set belongs to a stage that was never completed. Only the
// mark is removed: PlayCount keeps the play, WinCount stays and no ticket is returned. Nothing is
// saved here, so the change is written with the next Save.
void SideModeSystem::DropUnfinishedPlays() {
    if (!data_) return;
    for (auto it = data_->Progress.begin(); it != data_->Progress.end(); ++it) {
        if (it->second.PlayingStage < 1) continue;
        engine::Log::Info("{} '{}' stage {} was not finished, counted as lose", Tag, it->first,
                          it->second.PlayingStage);
        it.value().PlayingStage = 0;
    }
}

// Logs warnings about catalogue entries and changes nothing, so one run lists the problems of
// every mode and not just the first.
void SideModeSystem::ValidateConfig() {
    for (const auto& [code, config] : Configs()) {
        if (!config) continue;
        // The quote is left open on purpose: each message built on head begins with the closing
        // one, giving "[SideMode] Config 'DivuRavi': no stage".
        const std::string head = engine::Format("{0} Config '{1}", Tag, code);
        if (config->StageCount() == 0)
            engine::Log::Warning("{}': no stage; Stages needs the keys \"1\", \"2\", ...", head);
        std::string text;
        if (config->Description.empty())
            engine::Log::Warning("{}': empty Description key", head);
        else if (!Loc::TryGet(config->Description, text))
            engine::Log::Warning("{}': Description key '{}' has no text in Localization.csv", head,
                                 config->Description);
        if (config->StartDescription.empty())
            engine::Log::Warning("{}': empty StartDescription key, PopupStartSideMode uses Description", head);
        else if (!Loc::TryGet(config->StartDescription, text))
            engine::Log::Warning("{}': StartDescription key '{}' has no text in Localization.csv", head,
                                 config->StartDescription);
        if (const auto ignored = config->GetIgnoredStageKeys(); !ignored.empty()) {
            std::string joined;
            for (const auto& key : ignored)
                joined += (joined.empty() ? "" : ", ") + key;
            engine::Log::Warning("{}': stage key(s) [{}] ignored — keys must be numbers 1..N without gaps", head,
                                 joined);
        }
        if (SpriteStoreConfig::GetSideModeItemPrefab(code).empty())
            engine::Log::Warning("{}': no list card template in SpriteStoreConfig", head);
        std::string resource;
        // Such a mode can never be started: without a resource code CanStart falls through to
        // NotEnoughTicket. A cost of 0 needs no ticket, so it is not reported.
        if (config->TicketCost > 0 && !SideModeTicketSystem::TryGetResourceCode(code, resource))
            engine::Log::Warning("{} Config '{}': TicketCost {} but no ticket in SideModeTicketConfig.json", Tag, code,
                                 config->TicketCost);
        std::string chapter;
        int level = 0;
        // An empty UnlockKey is valid and means that the mode opens with the shared SideMode
        // feature alone.
        if (!config->UnlockKey.empty() &&
            !FeatureUnlockSystem::TryGetFeatureUnlockRequirement(config->UnlockKey, chapter, level))
            engine::Log::Warning("{}': UnlockKey '{}' is not in any UnlockFeatures of CampaignConfig.json, SideMode "
                                 "can never be unlocked",
                                 head, config->UnlockKey);
    }
}

} // namespace marlow
