/*
 * Keeps a match count in the platform preferences and logs each run around it. OnRunStarted notes
 * the arena and match number in static fields and raises the run flag. OnRunFinished needs that
 * flag, hands the finished match to the player model and lowers the flag again. The noted numbers
 * serve only the log lines.
 */
#include "telemetry/trackers/pepperbox_pvp_tracker.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "platform/preferences.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

} // namespace

int PepperboxPvpPrefs::Get() { return platform::Preferences::GetInt(PvpMatchCountKey, 0); }

void PepperboxPvpPrefs::Increment() {
    const int next = Get() + 1;
    platform::Preferences::SetInt(PvpMatchCountKey, next);
    platform::Preferences::Save();
    engine::Log::Info(fmt::format("{0} PvpMatchCount saved -> {1}", LogTag, next));
}

void PepperboxPvpPrefs::MigrateFromLegacy(int legacyValue) {
    // An existing key wins even when it holds 0, so repeated migration cannot overwrite newer
    // counts; legacy values of 0 or less create no key.
    if (legacyValue < 1 || platform::Preferences::HasKey(PvpMatchCountKey)) return;
    platform::Preferences::SetInt(PvpMatchCountKey, legacyValue);
    platform::Preferences::Save();
    engine::Log::Info(fmt::format("{0} Migrated legacy PvpMatchCount -> {1}", LogTag, legacyValue));
}

void PepperboxPvpTracker::OnRunStarted() {
    PlayerModel* model = Model();
    if (!model) {
        engine::Log::Warning(fmt::format("{0} OnGameStarted skipped — PlayerModel missing.", LogTag));
        return;
    }
    // Arena and match number are fixed here because the finish line must show what the run began
    // with, even if the model has moved on by then.
    _sessionArena = GetCurrentArenaIndex(model);
    _sessionMatchCount = model->GetNextPvpMatchCount();
    _runActive = true;
    engine::Log::Info(fmt::format("{0} OnGameStarted arena={1} match={2} stored={3}", LogTag, _sessionArena,
                                  _sessionMatchCount, PepperboxPvpPrefs::Get()));
}

void PepperboxPvpTracker::OnRunFinished(bool isWin, int score) {
    if (!_runActive) {
        engine::Log::Warning(fmt::format("{0} OnGameFinished without active session — isWin={1} score={2}", LogTag,
                                         isWin ? "True" : "False", score));
        return;
    }
    PlayerModel* model = Model();
    if (!model) {
        engine::Log::Warning(fmt::format("{0} OnGameFinished skipped — PlayerModel missing.", LogTag));
        // Lowered on this path too, or the run would still count as active after its end.
        _runActive = false;
        return;
    }
    // Logged before the match is registered, so "stored" is the old count; the line after
    // registration reads the preference again.
    engine::Log::Info(fmt::format("{0} OnGameFinished isWin={1} score={2} arena={3} match={4} stored={5}", LogTag,
                                  isWin ? "True" : "False", score, _sessionArena, _sessionMatchCount,
                                  PepperboxPvpPrefs::Get()));
    model->RegisterPvpMatchFinished();
    _runActive = false;
    engine::Log::Info(fmt::format("{0} PvpMatchCount now {1}", LogTag, PepperboxPvpPrefs::Get()));
}

int PepperboxPvpTracker::GetCurrentArenaIndex(PlayerModel* playerModel) {
    // The model serves only as a presence check; the index comes from the campaign, raised to at
    // least 1.
    if (!playerModel) return 1;
    return std::max(1, TrackingParams::GetCurrentLevel().Index);
}

} // namespace marlow
