/*
 * Decides when each rival thinks, what happens when it enters a room and how long its fights last.
 * A registered rival makes its initial moves, then its agent waits and moves. An arrival goes
 * through HandleAIEnterNode, which defers it, starts combat or loots the room. Looting and the end
 * of combat both lead back to ScheduleThinkingAfterRoom, which closes the loop. The agents sit in
 * a map keyed by raw pointer, so code that needs the live rival takes it from the agent's Ref and
 * not from the key.
 */
#include "map/ai/realtime_map_ai_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "combat/units/unit_base.h"
#include "engine/scene/node.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/ai/realtime_map_log.h"
#include "map/room_map.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/view/hud_battle.h"
#include "telemetry/trackers/gameplay_event_tracker.h"

namespace marlow {

namespace {
// A null group counts as not a boss. Bosses get their own thinking time, collect no room loot and
// cause no enemy spawns.
bool IsBoss(const GroupUnit* group) { return dynamic_cast<const BossController*>(group) != nullptr; }
} // namespace

void RealtimeMapAIManager::Awake() {
    Singleton<RealtimeMapAIManager>::Awake();
    EnsureConfig();
}

// Leaves config non-null: a failed load falls back to a default-constructed configuration. After
// SetConfig(nullptr) the next call loads again.
void RealtimeMapAIManager::EnsureConfig() {
    if (config) return;
    config = RealtimeMapAIConfig::Load();
    if (!config) config = std::make_shared<const RealtimeMapAIConfig>();
}

const RealtimeMapAIConfig& RealtimeMapAIManager::Config() {
    EnsureConfig();
    return *config;
}

void RealtimeMapAIManager::SetConfig(std::shared_ptr<const RealtimeMapAIConfig> value) { config = std::move(value); }

bool RealtimeMapAIManager::UseRealtimeMapAI() {
    // An override wins over the configuration in both directions, and no configuration is loaded
    // while one is set.
    if (_useRealtimeOverride) return *_useRealtimeOverride;
    EnsureConfig();
    return config && config->UseRealtimeMapAI();
}

bool RealtimeMapAIManager::IsTimeAlwaysRunning() {
    return UseRealtimeMapAI() && config && config->IsTimeAlwaysRunning();
}

// ---- registration

void RealtimeMapAIManager::RegisterAI(AIController* rival) {
    if (!rival || !UseRealtimeMapAI()) return;
    EnsureConfig();
    // A second registration must not start the initial moves or the thinking again.
    if (_agents.contains(rival)) return;
    RealtimeMapAIAgent& agent = rival->GetNode().GetOrAdd<RealtimeMapAIAgent>();
    agent.Bind(rival, config, this);
    // Stored before any routine starts, because CoSpawnGraceMoves finds the agent through _agents
    // when it is done.
    _agents[rival] = engine::Ref<RealtimeMapAIAgent>(agent);
    if (rival->TurnInitMove < 1)
        agent.ScheduleThinkingAfterRoom(std::nullopt);
    else
        StartRoutine(CoSpawnGraceMoves(engine::Ref<AIController>(*rival)));
}

// Makes the initial moves in two phases, then starts normal thinking. With SpawnGraceMoves() at 2
// and five moves due, at most two are made with the delay before each, and the others follow
// without it. A refused move ends its phase, and thinking starts all the same.
engine::Routine RealtimeMapAIManager::CoSpawnGraceMoves(engine::Ref<AIController> rival) {
    int grace = config ? config->SpawnGraceMoves() : 0;
    const float delay = config ? config->SpawnGraceMoveDelay() : 0.5f;
    while (rival && rival->TurnInitMove >= 1 && grace > 0) {
        if (delay > 0) co_await engine::GameSeconds(delay);
        // The rival may have been destroyed during the wait.
        if (!rival) co_return;
        if (!rival->CheckTurnInitMove()) break;
        --grace;
    }
    // The rest are used up one a frame; a step taken while the rival still walks is refused.
    while (rival && rival->TurnInitMove > 0 && rival->CheckTurnInitMove())
        co_await engine::NextFrame{};
    if (!rival) co_return;
    if (RealtimeMapAIAgent* agent = GetAgent(rival.Get())) agent->ScheduleThinkingAfterRoom(std::nullopt);
}

void RealtimeMapAIManager::UnregisterAI(AIController* rival) {
    if (!rival) return;
    // Done before the lookup, so a rival waiting at a room is dropped from the waiters even when
    // it has no agent.
    RealtimeMapAIRoomCombat::ClearWaiter(rival);
    auto it = _agents.find(rival);
    if (it == _agents.end()) return;
    if (RealtimeMapAIAgent* agent = it->second.Get()) agent->StopAll();
    _agents.erase(it);
}

RealtimeMapAIAgent* RealtimeMapAIManager::EnsureAgent(AIController* rival) {
    if (!rival) return nullptr;
    // RegisterAI also starts the agent's first routine, so a caller that schedules thinking
    // afterwards replaces a wait begun here.
    if (RealtimeMapAIAgent* agent = GetAgent(rival)) return agent;
    RegisterAI(rival);
    return GetAgent(rival);
}

RealtimeMapAIAgent* RealtimeMapAIManager::GetAgent(AIController* rival) const {
    auto it = _agents.find(rival);
    // An agent whose component has been destroyed reads as null, the same as no entry.
    return it == _agents.end() ? nullptr : it->second.Get();
}

void RealtimeMapAIManager::ClearAll() {
    for (auto& [rival, agent] : _agents)
        if (agent) agent->StopAll();
    _agents.clear();
}

void RealtimeMapAIManager::PauseAllAgents() {
    for (auto& [rival, agent] : _agents)
        if (agent) agent->StopAll();
}

void RealtimeMapAIManager::ResumeAllAgentsAfterPause() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!UseRealtimeMapAI() || !gpm || !gpm->IsPlaying() || gpm->RunEnded()) return;
    // Iterates over a copy, since scheduling can run a routine's first step at once and a rival
    // unregistered there would erase its entry from _agents.
    for (auto& [rival, agent] : std::vector(_agents.begin(), _agents.end())) {
        // The owner comes from the agent's Ref, which turns null when the rival is destroyed; the
        // raw key would not show that.
        AIController* live = agent ? agent->Owner() : nullptr;
        if (!live || live->CurrentStateCharacter == StateGroupUnit::Dead) continue;
        if (!gpm->ShouldBlockAIMapMove(live)) agent->ScheduleThinkingAfterRoom(std::nullopt);
    }
}

void RealtimeMapAIManager::SanitizeAgents() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!UseRealtimeMapAI() || !gpm) return;
    for (auto& [rival, agent] : _agents)
        if (AIController* live = agent ? agent->Owner() : nullptr) gpm->CleanupStaleSquadPathState(live);
}

// ---- arrivals and encounters

bool RealtimeMapAIManager::HandleAIEnterNode(AIController* rival, RoomMap* room) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!UseRealtimeMapAI() || !rival || !room || !gpm) return false;
    // While the room is contested the arrival is parked and this method runs again on release. It
    // then repeats every test, so the rival can be deferred a second time. If rival or room is
    // gone by then, the arrival is dropped.
    if (RealtimeMapAIRoomCombat::ShouldDeferEnter(rival, room)) {
        engine::Ref<AIController> rivalRef(*rival);
        engine::Ref<RoomMap> roomRef(*room);
        RealtimeMapAIRoomCombat::BeginWait(rival, room, [rivalRef, roomRef] {
            RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
            if (manager && rivalRef && roomRef) manager->HandleAIEnterNode(rivalRef.Get(), roomRef.Get());
        });
        return true;
    }
    // Enemies must be spawned before the search for an opponent, or a room about to be filled
    // would be looted as peaceful.
    EnsureRoomEnemiesSpawned(rival, room, gpm);
    GroupUnit* opponent = nullptr;
    if (!room->TryGetOpponent(rival, opponent) || !opponent) {
        GameplayEventTracker::TrackRoomAction(rival, room, "PeacefulRoom",
                                              room->IsVisited ? "already visited" : "collect loot");
        ProcessPeacefulRoom(rival, room);
        return true;
    }
    GameplayEventTracker::TrackRoomAction(rival, room, "OpponentFound", RealtimeMapLog::FormatActor(opponent));
    // Both squads stop walking before combat starts; an opponent that is not a player has no squad
    // path to stop here.
    gpm->StopSquadPathMovement(rival);
    if (auto* opponentPlayer = dynamic_cast<PlayerInstance*>(opponent)) gpm->StopSquadPathMovement(opponentPlayer);
    gpm->StartRoomEncounterCombat(rival, opponent);
    return true;
}

void RealtimeMapAIManager::EnsureRoomEnemiesSpawned(AIController* rival, RoomMap* room, GamePlayManager* gpm) {
    // A boss entering wakes no enemies. Nor does any rival in a room that holds the boss or has
    // its encounter suppressed.
    if (!rival || !room || !gpm || IsBoss(rival)) return;
    BossController* boss = nullptr;
    if (room->TryGetBossControllerInNode(boss) || room->RoomEnemiesEncounterSuppressed) return;
    // Stays null when no last gate is known, and CheckSpawnEnemy is called all the same.
    RoomMap* previous = nullptr;
    gpm->TryGetLastGateFromRoom(rival, previous);
    room->CheckSpawnEnemy(previous, rival);
}

bool RealtimeMapAIManager::TryStartRoomEncounterIfOpponentPresent(AIController* rival) {
    if (!UseRealtimeMapAI() || !rival) return false;
    RoomMap* room = rival->CurrRoom();
    if (!room) return false;
    if (GamePlayManager* gpm = GamePlayManager::Instance()) EnsureRoomEnemiesSpawned(rival, room, gpm);
    GroupUnit* opponent = nullptr;
    if (!room->TryGetOpponent(rival, opponent) || !opponent) return false;
    // A fight already running returns false, so the thinking agent goes on to choose another room
    // and does not queue at this one.
    if (RealtimeMapAIRoomCombat::HasOngoingCombat(room)) return false;
    return HandleAIEnterNode(rival, room);
}

bool RealtimeMapAIManager::TryDeferMainEnterNode(PlayerInstance* player, RoomMap* room, std::function<void()> release) {
    if (!UseRealtimeMapAI() || !player || !room) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    // Only rivals and the main player can be held back; another player instance enters at once.
    const bool mover = dynamic_cast<AIController*>(player) || (gpm && gpm->IsMainPlayer(player));
    if (!mover || !RealtimeMapAIRoomCombat::ShouldDeferEnter(player, room)) return false;
    // The release callback is taken over only here. On a false result it has not been run, and the
    // caller carries on with the arrival itself.
    RealtimeMapAIRoomCombat::BeginWait(player, room, std::move(release));
    return true;
}

bool RealtimeMapAIManager::TryBlockRoomTap(RoomMap* target) {
    if (!UseRealtimeMapAI() || !target || !RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(target)) return false;
    // The tap counts as blocked even without a HUD; only the message is skipped.
    if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey(RealtimeMapAIRoomCombat::BattleInProgressMessageKey);
    return true;
}

// Holds the rival back for the computed battle time, then frees the room and lets it think. A
// negative power snapshot means the power is read now.
void RealtimeMapAIManager::NotifyAICombatEnded(PlayerInstance* player, RoomMap* room, GroupUnit* opponent,
                                               int aiCombatPowerSnapshot, int opponentCombatPowerSnapshot) {
    auto* rival = dynamic_cast<AIController*>(player);
    if (!UseRealtimeMapAI() || !rival || rival->CurrentStateCharacter == StateGroupUnit::Dead) return;
    GameplayEventTracker::TrackRoomAction(rival, room, "CombatEnded",
                                          opponent ? "vs " + RealtimeMapLog::FormatActor(opponent) : std::string());
    RealtimeMapAIAgent* agent = EnsureAgent(rival);
    if (!agent) return;
    const float seconds = GetBattleTimeSeconds(rival, opponent, aiCombatPowerSnapshot, opponentCombatPowerSnapshot);
    engine::Ref<RoomMap> roomRef = room ? engine::Ref<RoomMap>(*room) : engine::Ref<RoomMap>();
    engine::Ref<RealtimeMapAIAgent> agentRef(*agent);
    // This may run after a delay, so it holds Refs. The room is told first that the combat is
    // over, before the rival's next thinking is scheduled.
    auto resume = [roomRef, agentRef] {
        RealtimeMapAIRoomCombat::OnRoomCombatEnded(roomRef.Get());
        if (RealtimeMapAIAgent* live = agentRef.Get()) live->ScheduleThinkingAfterRoom(std::nullopt);
    };
    if (seconds > 0)
        agent->StartBattleTimeDelay(seconds, opponent, resume);
    else
        resume();
}

void RealtimeMapAIManager::OnCombatEngaged(GroupUnit* player, GroupUnit* opponent) {
    if (!UseRealtimeMapAI()) return;
    // A pending wait would otherwise end in mid-fight and try to move the squad. Groups that are
    // not rivals are ignored.
    StopAgentRoutine(player);
    StopAgentRoutine(opponent);
}

void RealtimeMapAIManager::StopAgentRoutine(GroupUnit* group) {
    auto* rival = dynamic_cast<AIController*>(group);
    if (!rival) return;
    GameplayEventTracker::TrackAgentRoutineStopped(rival, "Combat engaged");
    if (RealtimeMapAIAgent* agent = GetAgent(rival)) agent->StopAll();
}

// ---- timings and powers

float RealtimeMapAIManager::GetThinkingTimeSeconds(AIController* rival, std::optional<bool> peacefulRoomHadLoot) {
    if (!rival) return 0;
    EnsureConfig();
    if (!config) return 0;
    if (IsBoss(rival)) {
        const float seconds = config->GetBossThinkingTime();
        GameplayEventTracker::TrackThinkingComputed(rival, seconds, true, -1, -1, false);
        return seconds;
    }
    // Without a bag grid both counts stay 0 and are passed on like that.
    int total = 0;
    int occupied = 0;
    BattleBagGridRef grid;
    if (BattleBagManager* bags = BattleBagManager::ExistingInstance(); bags && bags->TryGetGrid(rival, grid) && grid) {
        total = grid->TotalCellCount();
        occupied = grid->CountOccupiedCells();
    }
    // Only an explicit false shortens the wait to the minimum. An unset hint compares unequal to
    // false, so it takes the bag-based time just as true does.
    const bool noLoot = peacefulRoomHadLoot == false;
    const float seconds = noLoot ? config->PlayerThinkingTimeMin() : config->GetPlayerThinkingTime(occupied, total);
    GameplayEventTracker::TrackThinkingComputed(rival, seconds, false, occupied, total, noLoot);
    return seconds;
}

float RealtimeMapAIManager::GetBattleTimeSeconds(AIController* rival, GroupUnit* opponent, int rivalPowerSnapshot,
                                                 int opponentPowerSnapshot) {
    if (!rival || !opponent) return 0;
    EnsureConfig();
    if (!config) return 0;
    GamePlayManager* gpm = GamePlayManager::Instance();
    // Fights involving the main player add no simulated battle time.
    if (gpm && (gpm->IsMainPlayer(rival) || gpm->IsMainPlayer(opponent))) return 0;
    const bool rivalIsBoss = IsBoss(rival);
    if (dynamic_cast<PlayerInstance*>(opponent)) {
        const bool opponentIsBoss = IsBoss(opponent);
        // Between two player squads there is a delay only when exactly one is the boss: boss
        // against rival gets the random boss time, rival against rival gets 0.
        return rivalIsBoss != opponentIsBoss ? config->GetRandomBossBattleTime() : 0.0f;
    }
    // From here the opponent is an ordinary group. A boss spends no time on it, while a rival's
    // time comes from the two powers.
    if (rivalIsBoss) return 0;
    // Negative marks a snapshot that was not taken. A power of 0 is a real value and is kept.
    if (rivalPowerSnapshot < 0) rivalPowerSnapshot = GetGroupCombatPower(rival);
    if (opponentPowerSnapshot < 0) opponentPowerSnapshot = GetGroupCombatPower(opponent);
    const float seconds = config->GetBattleTimeFromCombatPower(rivalPowerSnapshot, opponentPowerSnapshot);
    GameplayEventTracker::TrackBattleTimeFromCombatPower(rival, opponent, rivalPowerSnapshot, opponentPowerSnapshot,
                                                         seconds);
    return seconds;
}

int RealtimeMapAIManager::GetGroupCombatPower(GroupUnit* group) {
    if (!group) return 0;
    // Player squads report their own total; for other groups the living references are summed as
    // floats and rounded once, so 12.5 gives 12 and 13.5 gives 14.
    if (auto* player = dynamic_cast<PlayerInstance*>(group)) return player->GetCombatPower();
    float sum = 0;
    for (const auto& unit : group->ListUnits())
        if (UnitBase* live = unit.Get()) sum += live->GetCombatPower();
    // The default rounding mode rounds half to even.
    return static_cast<int>(std::nearbyint(sum));
}

// ---- peaceful rooms

bool RealtimeMapAIManager::RoomHasLootForAiPlayer(AIController* rival, RoomMap* room) {
    // A visited room counts as looted whatever it still holds, and a boss never finds loot.
    if (!room || IsBoss(rival) || room->IsVisited) return false;
    return room->rewardExpCache > 0 || !room->RoomRunRewards().empty();
}

void RealtimeMapAIManager::ProcessPeacefulRoom(AIController* rival, RoomMap* room) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !rival) return;
    // Taken before the rewards are handed out, because it describes the room as found and later
    // sets the thinking time.
    const bool hadLoot = RoomHasLootForAiPlayer(rival, room);
    if (hadLoot) {
        // Copied before GiveRewardForPlayerInstance, so the experience added below does not depend
        // on what that call does to the room.
        const int exp = room->rewardExpCache;
        GameplayEventTracker::TrackRoomAction(rival, room, "CollectLoot", "exp=" + std::to_string(exp));
        room->GiveRewardForPlayerInstance(rival);
        if (exp > 0)
            if (RoguelikeSystem* roguelike = rival->Roguelike())
                if (LevelInBattle* level = roguelike->levelInBattle()) level->AddExperience(exp);
    }
    LockKeyRoomController::TryOfferKeyLoot(rival, room);
    // An agent whose rival is still walking must wait, since thinking that ends during the walk
    // would fail CanAct. A rival without an agent goes straight to EnsureAgent.
    if (GetAgent(rival) && (gpm->IsPlayerInMapMovement(rival) || gpm->IsInstantSquadPathApplying(rival))) {
        StartRoutine(CoScheduleThinkingWhenMovementSettled(engine::Ref<AIController>(*rival), hadLoot));
        return;
    }
    if (RealtimeMapAIAgent* agent = EnsureAgent(rival)) agent->ScheduleThinkingAfterRoom(hadLoot);
}

// Polls once a frame until the rival has stopped, then schedules thinking with the loot result
// from its arrival.
engine::Routine RealtimeMapAIManager::CoScheduleThinkingWhenMovementSettled(engine::Ref<AIController> rival,
                                                                            bool hadLoot) {
    while (rival && GamePlayManager::Instance()) {
        GamePlayManager* gpm = GamePlayManager::Instance();
        // Cleaned on every pass, so leftover path state cannot keep the loop waiting after the
        // walk is over.
        gpm->CleanupStaleSquadPathState(rival.Get());
        if (!gpm->IsPlayerInMapMovement(rival.Get()) && !gpm->IsInstantSquadPathApplying(rival.Get())) break;
        co_await engine::NextFrame{};
    }
    // The loop also ends when the rival or the run's manager disappears, so both are tested again.
    if (!rival || !GamePlayManager::Instance()) co_return;
    if (RealtimeMapAIAgent* agent = EnsureAgent(rival.Get())) agent->ScheduleThinkingAfterRoom(hadLoot);
}

bool RealtimeMapAIManager::ShouldHideUnit(GroupUnit* group) {
    auto* player = dynamic_cast<PlayerInstance*>(group);
    return UseRealtimeMapAI() && player && RealtimeMapAIRoomCombat::IsWaiting(player);
}

} // namespace marlow
