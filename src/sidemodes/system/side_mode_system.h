// The side modes' catalogue and the player's progress in each: whether a mode can start, which stage a start plays,
// how a finished stage moves the progress, the best records, and what a quick raid costs and grants. Stage starts
// and quick raids spend the mode's tickets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "foundation/config/config_helpers.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/system/side_mode_save_data.h"

namespace marlow {

class SideModeSystem {
public:
    // After the profile and the tickets: takes the profile's record once and drops plays an ended app left open.
    static void Initialize();
    static bool IsInitialized() { return data_ != nullptr; }
    // Forgets the profile (a new main scene, or a test).
    static void Reset() { data_ = nullptr; }

    static const ConfigDict<SideModeConfig>& Configs();
    static bool TryGetConfig(std::string_view code, const SideModeConfig*& config);
    // Codes with an entry, by Order.
    static std::vector<std::string> GetOrderedCodes();
    static bool IsUnlocked(std::string_view code);
    // Empty for an unknown or unlocked mode.
    static std::string GetUnlockRequirementMessage(std::string_view code);
    static std::string GetDisplayName(std::string_view code, std::string_view fallback);
    static std::string FormatStageLabel(int stage);
    static std::string GetDescription(std::string_view code);
    static std::string GetStartDescription(std::string_view code);
    static std::vector<RewardData> GetRewardPreviews(std::string_view code);
    static bool ShowsStage(std::string_view code);
    static int GetTicketCost(std::string_view code);

    // Null before initialisation or without an entry; created on request.
    static SideModeProgressData* GetProgress(std::string_view code, bool create);
    static int GetHighestStageCleared(std::string_view code);
    static int GetPlayingStage(std::string_view code);
    static int GetPlayCount(std::string_view code);
    static int GetWinCount(std::string_view code);
    static int GetBestCoin(std::string_view code);
    static int GetBestBlueprint(std::string_view code, int stage);
    // The stage a start would play; 0 without an entry or stages.
    static int GetCurrentStage(std::string_view code);
    static const SideModeStageConfig* GetCurrentStageConfig(std::string_view code);
    static const SideModeStageConfig* GetLastClearedStageConfig(std::string_view code);
    static bool IsAllCleared(std::string_view code);

    static SideModeQuickRaidReward GetQuickRaidReward(std::string_view code);
    static int GetQuickRaidBlueprintStage(std::string_view code) { return GetCurrentStage(code) - 1; }
    // The best blueprint record before the current stage (the earliest wins ties).
    static int GetQuickRaidBestBlueprint(std::string_view code, int& bestStage);
    static bool HasQuickRaid(std::string_view code);

    static SideModeStartResult CanStart(std::string_view code);
    static bool HasPlayableSideMode();
    // Spends the ticket, counts the play and saves before any run exists.
    static SideModeStartResult TryStartStage(std::string_view code, int& stage);
    // The same in two steps, for a stage played as a run that may still fail to begin: the ticket spent and the
    // stage playing, saved...
    static SideModeStartResult PayForStage(std::string_view code, int& stage);
    // ...then, once its run began, the play counted for the daily tasks and the seven-day quests; or, when it never
    // began, the ticket given back and the play undone, as if the stage had not been started. Each does nothing
    // without a stage playing.
    static void CountStagePlayed(std::string_view code);
    static void GiveBackStage(std::string_view code);
    // The stage the next start plays; 0 for a mode without a configuration.
    static int GetStartStage(std::string_view code);
    // Settles the playing stage once; gives the rewards granted.
    static std::vector<RewardData> CompleteStage(std::string_view code, bool isWin, bool grantStageRewards);
    static SideModeStartResult TryQuickRaid(std::string_view code, std::vector<RewardData>& rewards);
    static void SubmitRunCoin(std::string_view code, int coins);
    static void SubmitRunBlueprints(std::string_view code, int stage, int blueprints);
    static void SetHighestStageCleared(std::string_view code, int value);

    static std::vector<RewardData> BuildDisplayRewards(const SideModeStageConfig* stageConfig);
    static std::vector<RewardData> GrantRewards(const SideModeStageConfig* stageConfig);
    static std::vector<RewardData> GrantRewards(const std::vector<RewardData>& rewards);
    static std::vector<RewardData> BuildBestCoinRewards(int bestCoin);
    static std::vector<RewardData> BuildRandomBlueprintRewards(int blueprints);
    static void DropUnfinishedPlays();
    // A check of the catalogue for its authors; nothing in the game runs it.
    static void ValidateConfig();

    inline static engine::Event<std::string> OnProgressChanged;
    inline static engine::Event<std::string, int> OnStageStarted;
    inline static engine::Event<std::string, int, bool> OnStageCompleted;

    // The profile's record is going: the system forgets it until the next Initialize.
    static void OnSaveDataGone(const SideModeSaveData* data) {
        if (data == data_) data_ = nullptr;
    }

private:
    static void Save();
    static SideModeStartResult StartStage(std::string_view code, int& stage, bool countPlay);
    inline static SideModeSaveData* data_ = nullptr;
};

} // namespace marlow
