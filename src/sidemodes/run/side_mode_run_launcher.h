// Turns a started side-mode stage into a special run of the run controller on the mode's fixed layout (theme,
// layout, bag, reward pool, weapons, seed; no rival, no boss, no campaign room events), and on the way home reopens
// the side-mode list and hands back the result.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {

class CampaignRunContext;
struct MapInfo;

class SideModeRunLauncher {
public:
    // False when the run cannot start; the callback has then already received an aborted result.
    static bool Start(const SideModeRunRequest* request, SideModeRunState::FinishedCallback onFinished);
    // Start in two steps, so that a stage is paid for only once its run is built: the run, or none when it cannot be
    // built (the error says why, and nothing of it is left)...
    static std::shared_ptr<CampaignRunContext>
    Prepare(const SideModeRunRequest& request, SideModeRunState::FinishedCallback onFinished, std::string& error);
    // ...then playing it, or dropping it unplayed (its callback is never called).
    static void Launch(std::shared_ptr<CampaignRunContext> context);
    static void Discard();
    static bool IsRunning() { return SideModeRunState::IsActive(); }
    static std::shared_ptr<CampaignRunContext> BuildFarmBPContext(int stage, int32_t mapSeed, std::string& error);
    static std::shared_ptr<CampaignRunContext> BuildFarmGoldContext(int32_t mapSeed, std::string& error);
    static std::shared_ptr<CampaignRunContext> BuildContext(std::string_view themeChapterId, int themeLevelInChapter,
                                                            std::string_view layoutId, int bagWidth, int bagHeight,
                                                            std::string_view rewardPoolId,
                                                            const std::vector<std::string>* levelWeaponIds,
                                                            int32_t mapSeed, std::string& error);
    static void ApplySideModeMapInfo(MapInfo& mapInfo, int bagWidth, int bagHeight, std::string_view rewardPoolId,
                                     const std::vector<std::string>* levelWeaponIds);
    // The result screen's back and home buttons in a side-mode run.
    static void FinishAndReturnHome();
    // Called by the run controller once the home screen is back.
    static void OnReturnedToMainMenu();
};

} // namespace marlow
