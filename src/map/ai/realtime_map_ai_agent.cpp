/*
 * Runs one rival's loop of waiting, then fighting or moving, then waiting again.
 * ScheduleThinkingAfterRoom asks the manager for a duration and hands CoThinkingThenMove to
 * Restart, which replaces the tracked routine, so a thinking wait and a battle delay never run
 * side by side as tracked routines. A token counts replacements so that a finishing routine cannot
 * clear its successor's handle. When the rival cannot act, CoRetryThinkingWhenReady polls each
 * frame until a new wait can be scheduled.
 */
#include "map/ai/ai_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "run/game_play_manager.h"
#include "telemetry/trackers/gameplay_event_tracker.h"

namespace marlow {

void RealtimeMapAIAgent::Bind(AIController* owner, std::shared_ptr<const RealtimeMapAIConfig> config,
                              RealtimeMapAIManager* manager) {
    _owner = owner ? engine::Ref<AIController>(*owner) : engine::Ref<AIController>();
    _manager = manager ? engine::Ref<RealtimeMapAIManager>(*manager) : engine::Ref<RealtimeMapAIManager>();
    // The passed configuration is used only when there is no manager or the manager has none
    // loaded.
    _config = manager && manager->config ? manager->config : std::move(config);
}

AIController* RealtimeMapAIAgent::Owner() const { return _owner.Get(); }

bool RealtimeMapAIAgent::IsDelaying() const { return _routine && !_routine->Done(); }

void RealtimeMapAIAgent::ScheduleThinkingAfterRoom(std::optional<bool> peacefulRoomHadLoot) {
    AIController* rival = _owner.Get();
    RealtimeMapAIManager* manager = _manager.Get();
    if (!rival || !manager) return;
    manager->EnsureConfig();
    // Copied again on each call, so a configuration set on the manager since Bind takes effect
    // from the next wait.
    _config = manager->config;
    if (!_config) return;
    _peacefulRoomHadLoot = peacefulRoomHadLoot;
    // The hint is taken as the thinking starts.
    const std::optional<bool> hint = std::exchange(_peacefulRoomHadLoot, std::nullopt);
    const float seconds = manager->GetThinkingTimeSeconds(rival, hint);
    GameplayEventTracker::TrackThinkingScheduled(
        rival, seconds, hint == false ? "After empty room / no legal move" : "After room / battle / loot");
    Restart(CoThinkingThenMove(seconds));
}

void RealtimeMapAIAgent::StartBattleTimeDelay(float seconds, GroupUnit* opponent, std::function<void()> onComplete) {
    if (!_owner) return;
    // The opponent may be destroyed during the delay; the Ref then yields null and onComplete
    // still runs.
    engine::Ref<GroupUnit> opponentRef = opponent ? engine::Ref<GroupUnit>(*opponent) : engine::Ref<GroupUnit>();
    Restart(CoBattleTimeDelay(seconds, opponentRef, std::move(onComplete)));
}

void RealtimeMapAIAgent::Restart(engine::Routine routine) {
    StopAll();
    // From token 4, StopAll makes 5 and this makes 6. If the routine's first step itself calls
    // Restart, the token reaches 8, so the outer call sees 6 differ from 8 and keeps the newer
    // handle.
    const int token = ++_routineToken;
    engine::RoutineHandle handle = StartRoutine(WrapRoutine(std::move(routine)));
    // A routine that ended inside its first step leaves nothing tracked.
    if (token == _routineToken && !handle.Done()) _routine = handle;
}

void RealtimeMapAIAgent::StopAll() {
    // Raised before the stop, so a wrapper that still finishes no longer matches and leaves
    // _routine alone.
    ++_routineToken;
    if (_routine) _routine->Stop();
    _routine.reset();
}

bool RealtimeMapAIAgent::CanAct() const {
    AIController* rival = _owner.Get();
    RealtimeMapAIManager* manager = _manager.Get();
    if (!rival || !manager || !manager->UseRealtimeMapAI()) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->IsPlaying() || !rival->CurrRoom()) return false;
    // Stale path state is cleared before the movement test, which could otherwise go on reporting
    // a walk that is over.
    gpm->CleanupStaleSquadPathState(rival);
    if (gpm->IsPlayerInMapMovement(rival) || rival->CurrentStateCharacter == StateGroupUnit::Moving) return false;
    return !gpm->ShouldBlockAIMapMove(rival) && !RealtimeMapAIRoomCombat::IsWaiting(rival);
}

engine::Routine RealtimeMapAIAgent::WrapRoutine(engine::Routine inner) {
    // Restart has already counted this routine.
    const int token = _routineToken;
    co_await inner;
    // Resets only its own handle; a higher token means a newer routine owns _routine.
    if (token == _routineToken) _routine.reset();
}

engine::Routine RealtimeMapAIAgent::CoThinkingThenMove(float seconds) {
    if (seconds > 0) co_await engine::GameSeconds(seconds);
    AIController* rival = _owner.Get();
    RealtimeMapAIManager* manager = _manager.Get();
    if (rival && manager && CanAct()) {
        GameplayEventTracker::TrackThinkingComplete(rival);
        // A fight in the current room comes before leaving it. When either call succeeds the
        // routine ends without scheduling, since the room handling or the end of the combat
        // schedules the next wait.
        if (manager->TryStartRoomEncounterIfOpponentPresent(rival) || rival->TryChooseNextNodeMap()) co_return;
        const std::optional<bool> hint =
            rival->IsCurrentRoomDepletedForLoot() ? std::optional<bool>(false) : std::nullopt;
        // Tested again because the failed attempts above may have changed the rival's state. A
        // depleted room passes false, which gives the minimum thinking time.
        if (CanAct()) {
            GameplayEventTracker::TrackNoLegalMoveRetry(rival, rival->CurrRoom());
            ScheduleThinkingAfterRoom(hint);
            co_return;
        }
    }
    StartRoutine(CoRetryThinkingWhenReady());
}

engine::Routine RealtimeMapAIAgent::CoRetryThinkingWhenReady() {
    while (true) {
        AIController* rival = _owner.Get();
        RealtimeMapAIManager* manager = _manager.Get();
        if (!rival || !manager || !manager->UseRealtimeMapAI()) co_return;
        // Waiting before the test keeps the loop to one check a frame, and the owner is fetched
        // again because it may vanish meanwhile.
        co_await engine::NextFrame{};
        rival = _owner.Get();
        if (rival && CanAct()) {
            ScheduleThinkingAfterRoom(rival->IsCurrentRoomDepletedForLoot() ? std::optional<bool>(false)
                                                                            : std::nullopt);
            co_return;
        }
    }
}

engine::Routine RealtimeMapAIAgent::CoBattleTimeDelay(float seconds, engine::Ref<GroupUnit> opponent,
                                                      std::function<void()> onComplete) {
    GameplayEventTracker::TrackBattleTimeScheduled(_owner.Get(), opponent.Get(), seconds);
    if (seconds > 0) co_await engine::GameSeconds(seconds);
    GameplayEventTracker::TrackBattleTimeComplete(_owner.Get(), opponent.Get());
    if (onComplete) onComplete();
}

} // namespace marlow
