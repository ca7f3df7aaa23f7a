/*
 * Starts a side-mode run from its code and settles it when it ends. TryStart checks, builds the
 * run through SideModeRunLauncher, pays, launches and then counts the play, and a failure along
 * the way undoes the steps already taken. The callback given to the launcher is kept in
 * SideModeRunState and leads to OnRunFinished, which writes the outcome to SideModeSystem.
 */
#include "sidemodes/run/side_mode_play_flow.h"

#include <string>

#include "campaign/run/campaign_run_context.h"
#include "engine/core/log.h"
#include "foundation/localization/localization_manager.h"
#include "run/game_play_manager.h"
#include "sidemodes/run/side_mode_run_launcher.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/view/popup_start_side_mode.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

// Leaves mode untouched when it returns false, so callers initialise it themselves.
bool SideModePlayFlow::TryGetMode(std::string_view code, SideModeType& mode) {
    if (code == FarmBPCode) {
        mode = SideModeType::FarmBP;
        return true;
    }
    if (code == FarmGoldCode) {
        mode = SideModeType::FarmGold;
        return true;
    }
    return false;
}

SideModeStartResult SideModePlayFlow::TryStart(std::string_view code) {
    SideModeType mode{};
    if (!TryGetMode(code, mode)) {
        engine::Log::Error("[SideModePlayFlow] '{}' has no gameplay.", code);
        return SideModeStartResult::NotFound;
    }
    GamePlayManager* gpm = GamePlayManager::Instance();
    // An active run state blocks a start even when nothing is playing, because Prepare would clear
    // that state and drop its callback uncalled.
    if (!gpm || gpm->IsPlaying() || SideModeRunState::IsActive()) {
        engine::Log::Warning("[SideModePlayFlow] Start '{}' skipped: a run is already playing.", code);
        return SideModeStartResult::NotFound;
    }
    // The ticket pays for a run that begins: the run is built first, and a stage whose run cannot be built, or
    // whose run does not begin, costs nothing and counts for nothing.
    if (const SideModeStartResult check = SideModeSystem::CanStart(code); check != SideModeStartResult::Success) {
        engine::Log::Info("[SideMode] Start '{}' failed: {}", code, engine::EnumName(check));
        return check;
    }
    const int stage = SideModeSystem::GetStartStage(code);
    const SideModeRunRequest request{mode, stage};
    // The callback runs after this call has returned, so it keeps its own copy of the code instead
    // of the view.
    const std::string key(code);
    std::string error;
    // A run that ends inside its own start never began: the way home that it takes settles nothing.
    const auto began = std::make_shared<bool>(false);
    std::shared_ptr<CampaignRunContext> context = SideModeRunLauncher::Prepare(
        request,
        [key, stage, began](std::shared_ptr<SideModeRunResult> result) {
            // The flag is shared, not copied by value, so setting it after the launch is seen
            // here. While it is false, TryStart itself gives the ticket back and a loss must not
            // be recorded too.
            if (*began) OnRunFinished(key, stage, result);
        },
        error);
    if (!context) {
        engine::Log::Error("[SideMode] Start {}: {}", engine::EnumName(mode), error);
        MWModuleBridge::ShowMessage(Loc::Get("msg_cannot_start_mode"));
        return SideModeStartResult::NotFound;
    }
    int paidStage = 0;
    const SideModeStartResult started = SideModeSystem::PayForStage(code, paidStage);
    if (started != SideModeStartResult::Success) {
        // Prepare has already made the run state active; left that way, it would block later
        // starts.
        SideModeRunLauncher::Discard();
        return started;
    }
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        if (popups->GetHUD(std::string(PopupStartSideMode::HudName)))
            popups->HideHUD(std::string(PopupStartSideMode::HudName), true);
    SideModeRunLauncher::Launch(std::move(context));
    if (!gpm->IsPlaying()) {
        // Its map or its squad could not be set up: the run went home at once, and the ticket goes back.
        if (SideModeRunState::IsActive()) SideModeRunLauncher::Discard();
        SideModeSystem::GiveBackStage(code);
        MWModuleBridge::ShowMessage(Loc::Get("msg_cannot_start_mode"));
        return SideModeStartResult::NotFound;
    }
    *began = true;
    SideModeSystem::CountStagePlayed(code);
    return SideModeStartResult::Success;
}

void SideModePlayFlow::OnRunFinished(std::string_view code, int stage,
                                     const std::shared_ptr<SideModeRunResult>& result) {
    // An aborted run, or one without a result, counts as a loss and submits no record.
    if (!result || result->IsAborted) {
        engine::Log::Info("[SideModePlayFlow] '{}' stage {} aborted, counted as lose.", code, stage);
        SideModeSystem::CompleteStage(code, false, false);
        return;
    }
    SideModeType mode{};
    TryGetMode(code, mode);
    // The blueprint record belongs to a stage, the coin record to the mode as a whole. Both are
    // submitted for lost runs as well; only CompleteStage depends on IsWin.
    if (mode == SideModeType::FarmBP)
        SideModeSystem::SubmitRunBlueprints(code, stage, CountBlueprints(result.get()));
    else
        SideModeSystem::SubmitRunCoin(code, result->Coin);
    SideModeSystem::CompleteStage(code, result->IsWin, false);
}

int SideModePlayFlow::CountBlueprints(const SideModeRunResult* result) {
    int sum = 0;
    if (result)
        for (const auto& [type, amount] : result->Blueprints)
            sum += amount;
    return sum;
}

} // namespace marlow
