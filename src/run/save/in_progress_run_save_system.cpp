// Storing, clearing and offering the run checkpoint. The record lives in the profile and reaches the disk only
// through the game's save, which replaces the file atomically: a failed write leaves the previous profile whole.
#include "run/save/in_progress_run_save_system.h"

#include <algorithm>
#include <exception>

#include "campaign/home/main_tabs_bottom.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/scene.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "run/game_play_manager.h"
#include "run/view/popup_resume_run.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

PlayerData* Profile() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    return model ? &model->playerData : nullptr;
}

// The profile is written at once; a write that fails keeps the old file and is reported, never thrown into the run.
void SaveProfileNow(std::string_view why) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    try {
        game->SaveGameNow();
    } catch (const std::exception& failure) {
        engine::Log::Error("[InProgressRun] The profile could not be saved after {}: {}", why, failure.what());
    }
}

bool IsSideModeRunActive() { return SideModeRunState::IsActive(); }

bool IsPersistenceBlockedByTutorial() {
    TutManager* tutorial = TutManager::Instance();
    return tutorial && tutorial->IsBlockingGameplayPersistence();
}

// The file the run's last checkpoint wrote, for the game that wrote it: another game (a new scene, a test) never
// writes it.
struct HeldProfile {
    engine::Ref<GameManager> Game;
    engine::json::Value File;
    // Kept past the run's end, until the result's save.
    bool UntilResult = false;
};
std::optional<HeldProfile>& Held() {
    static std::optional<HeldProfile> held;
    return held;
}
// Set while a checkpoint writes the profile: that write is the one the hold keeps.
bool& WritingCheckpoint() {
    static bool writing = false;
    return writing;
}

bool IsRunOnForTheHold(const HeldProfile& held) {
    GameManager* game = GameManager::Instance();
    if (!held.Game || held.Game.Get() != game) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) return false;
    if (gpm->RunEnded()) return held.UntilResult;
    return gpm->IsPlaying() && !IsSideModeRunActive();
}

} // namespace

std::optional<InProgressRunSaveData> InProgressRunSaveSystem::GetSave() {
    const PlayerData* profile = Profile();
    if (!profile) return std::nullopt;
    const engine::json::View stored = profile->InProgressRun.Read();
    if (!stored.Present() || stored.IsNull()) return std::nullopt;
    InProgressRunSaveData save;
    if (!stored.IsObject()) {
        engine::Log::Error("[InProgressRun] The saved run is not a record; it is not offered.");
        return std::nullopt;
    }
    if (engine::json::Status status = engine::json::Populate(save, stored, "InProgressRun"); !status) {
        engine::Log::Error("[InProgressRun] The saved run could not be read; it is not offered: " + status.Message());
        return std::nullopt;
    }
    return save;
}

bool InProgressRunSaveSystem::HasUnfinishedRun() {
    const std::optional<InProgressRunSaveData> save = GetSave();
    return save && save->HasUnfinishedRun && save->MainPlayer && save->Layout;
}

void InProgressRunSaveSystem::CaptureRunEntryCheckpoint() { CaptureCheckpointCore(); }

void InProgressRunSaveSystem::TryCaptureStableRunCheckpoint() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->CanPersistStableRunCheckpoint()) return;
    CaptureCheckpointCore();
}

void InProgressRunSaveSystem::CaptureCheckpointCore() {
    if (IsPersistenceBlockedByTutorial() || IsSideModeRunActive()) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->IsPlaying() || gpm->RunEnded()) return;
    std::shared_ptr<InProgressRunSaveData> record = gpm->CaptureInProgressRun();
    if (!record) return;
    PlayerData* profile = Profile();
    // Without a profile the record has nowhere to go: it is dropped, nothing is saved.
    if (!profile) return;
    profile->InProgressRun = engine::json::ToValue(*record);
    WritingCheckpoint() = true;
    SaveProfileNow("a checkpoint");
    WritingCheckpoint() = false;
}

void InProgressRunSaveSystem::SyncAnalyticsPlaySeconds() {
    PlayerData* profile = Profile();
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!profile || !gpm || !gpm->IsPlaying() || gpm->RunEnded() || IsSideModeRunActive()) return;
    engine::json::View stored = profile->InProgressRun.Read();
    if (!stored.IsObject() || !stored.Find("HasUnfinishedRun").Bool()) return;
    const auto kept = static_cast<float>(stored.Find("AnalyticsPlaySeconds").Number());
    if (!(RunAnalyticsTracker::PlaySeconds > kept)) return;
    profile->InProgressRun.Write().Member("AnalyticsPlaySeconds").SetFloat(RunAnalyticsTracker::PlaySeconds);
}

bool InProgressRunSaveSystem::ClearUnfinishedRun(bool saveToDisk) {
    if (saveToDisk) Held().reset();
    PlayerData* profile = Profile();
    if (!profile || profile->InProgressRun.Read().IsNull()) return false;
    profile->InProgressRun = engine::json::Value();
    if (!saveToDisk) return false;
    SaveProfileNow("clearing the saved run");
    return true;
}

// ---- the run's hold on the file

std::optional<engine::json::Value> InProgressRunSaveSystem::HeldProfileFile() {
    std::optional<HeldProfile>& held = Held();
    if (!held || WritingCheckpoint() || !IsRunOnForTheHold(*held)) return std::nullopt;
    engine::json::Value file = held->File;
    // The clocks the save keeps for the player go on: the profile's play time, and the run's own while it plays.
    const PlayerData* profile = Profile();
    engine::json::Writer saved = file.Write().Member("PlayerData").Member("Obj");
    if (profile) {
        saved.Member("playedTime").SetFloat(profile->playedTime);
        // A lesson finished since the checkpoint stays finished: a run taken up again does not teach it twice.
        saved.Member("TutData").Copy(engine::json::ToValue(profile->TutData).Read());
    }
    GamePlayManager* gpm = GamePlayManager::Instance();
    const engine::json::View run = held->File.Read().Find("PlayerData").Find("Obj").Find("InProgressRun");
    if (gpm && !gpm->RunEnded() && run.IsObject() &&
        RunAnalyticsTracker::PlaySeconds > static_cast<float>(run.Find("AnalyticsPlaySeconds").Number()))
        saved.Member("InProgressRun").Member("AnalyticsPlaySeconds").SetFloat(RunAnalyticsTracker::PlaySeconds);
    return file;
}

void InProgressRunSaveSystem::OnProfileWritten(const engine::json::Value& written) {
    if (!WritingCheckpoint()) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    Held() = HeldProfile{engine::Ref<GameManager>(*game), written, false};
}

void InProgressRunSaveSystem::KeepCheckpointUntilResultSaved() {
    if (std::optional<HeldProfile>& held = Held()) held->UntilResult = true;
    ClearUnfinishedRun(false);
}

void InProgressRunSaveSystem::ReleaseForResult() { Held().reset(); }

void InProgressRunSaveSystem::HoldProfileAsResumed() {
    GameManager* game = GameManager::Instance();
    SavingSystem* saving = game ? game->SavingSystem() : nullptr;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!saving || !gpm || !gpm->IsPlaying() || gpm->RunEnded() || !HasUnfinishedRun()) return;
    Held() = HeldProfile{engine::Ref<GameManager>(*game), saving->Capture(), false};
}

// ---- the continue prompt

bool InProgressRunSaveSystem::CanPromptResumeOnMainScreen() {
    if (_mainScreenPromptShown || !HasUnfinishedRun()) return false;
    if (TutManager* tutorial = TutManager::Instance();
        tutorial && (tutorial->IsInTut() || tutorial->ShouldRunStartZoneTutorial()))
        return false;
    if (!MainMenuScreenState::IsMainGameTabActive()) return false;
    // A scene built without the dialog (a test bench, the developer's panel) has nothing to offer the run with.
    if (!engine::World::HasTemplate(std::string("HUD/") + PopupResumeRun::HudName)) return false;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return !(popups && popups->IsHUDShowing(PopupResumeRun::HudName));
}

void InProgressRunSaveSystem::TryPromptResumeOnMainScreen() {
    if (!CanPromptResumeOnMainScreen()) return;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    _mainScreenPromptShown = true;
    HudArgs args{HudCallback(&InProgressRunSaveSystem::ResumeSavedRun),
                 HudCallback(&InProgressRunSaveSystem::DeclineSavedRun)};
    popups->ShowHUD(PopupResumeRun::HudName, false, true, {}, args);
}

void InProgressRunSaveSystem::TryPromptResumeOnLaunch() { TryPromptResumeOnMainScreen(); }

void InProgressRunSaveSystem::ResumeSavedRun() {
    const std::optional<InProgressRunSaveData> save = GetSave();
    if (!save || !save->HasUnfinishedRun) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) {
        engine::Log::Error("[InProgressRun] GamePlayManager missing; cannot resume.");
        return;
    }
    gpm->ResumeInProgressRun(*save);
    HoldProfileAsResumed();
}

void InProgressRunSaveSystem::DeclineSavedRun() {
    if (const std::optional<InProgressRunSaveData> save = GetSave()) RunAnalyticsTracker::SendAbandonRunEnd(*save);
    ClearUnfinishedRun(true);
}

} // namespace marlow
