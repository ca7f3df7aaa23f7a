/*
 * Drives a computer-controlled squad on the map: it picks the next room, starts the move, and runs
 * the notice icon and the camera focus. A move starts in TryChooseNextNodeMap, which chases the
 * main player or explores, falls back through wider searches until it has a path, and hands that
 * path to GamePlayManager. Turn-based and realtime play share this code, and RealtimeOn selects
 * the branches that differ. CurrentTurnCount and TurnInitMove link the two halves, as the icon
 * rules read counters that the turn and camera code changes.
 */
#include "map/ai/ai_controller.h"

#include <algorithm>
#include <climits>

#include "combat/units/agent.h"
#include "combat/units/notify_ai.h"
#include "engine/anim/tween.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "foundation/core/pool_manager.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/lockkey/lock_key_run_state.h"
#include "run/game_play_manager.h"
#include "run/view/hud_battle.h"
#include "telemetry/trackers/gameplay_event_tracker.h"

namespace marlow {

namespace {
// These labels only tell the event tracker why a destination was chosen; no branch here depends on
// them.
constexpr const char* StrategyExplore = "Explore";
constexpr const char* StrategyChasePlayer = "ChasePlayer";
constexpr const char* StrategyStuckEscape = "StuckEscapeViaPlayer";
// The notice icon spawns just in front of the squads.
constexpr glm::vec3 NotifySpawnPosition{0, 0, -0.5f};
constexpr float FocusScaleSeconds = 1.5f;
constexpr float FirstAppearHoldSeconds = 1.5f;

// Without a manager the game counts as turn-based.
bool RealtimeOn() {
    RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
    return manager && manager->UseRealtimeMapAI();
}

bool IsBoss(const GroupUnit* group) { return dynamic_cast<const BossController*>(group) != nullptr; }

bool Contains(const std::vector<RoomMap*>& rooms, const RoomMap* room) {
    return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}
} // namespace

void AIController::Init() { PlayerInstance::Init(); }

void AIController::SetLeader(GroupUnit* owner, UnitBase* unit) {
    PlayerInstance::SetLeader(owner, unit);
    // The icon is spawned once and follows the controller, not the unit, so a later change of
    // leader keeps the same icon. With neither a prefab nor a template set there is no icon, and
    // the notify methods below do nothing.
    if (notifyAI) return;
    NotifyAI* icon = nullptr;
    if (notifyPrefabs)
        icon = PoolManager::Instance().Spawn(*notifyPrefabs, NotifySpawnPosition);
    else if (!notifyTemplate.empty())
        icon = PoolManager::Instance().Spawn<NotifyAI>(notifyTemplate, NotifySpawnPosition);
    if (!icon) return;
    notifyAI = engine::Ref<NotifyAI>(*icon);
    icon->SetFollowTarget(this);
    UpdateVisualNotify();
}

void AIController::SetGroupUnitState(StateGroupUnit next) {
    if (next == CurrentStateCharacter) return;
    // ExitState runs while CurrentStateCharacter still holds the old state, and EnterState runs
    // once it holds the new one.
    ExitState(next);
    CurrentStateCharacter = next;
    EnterState(next);
}

void AIController::EnterState(StateGroupUnit next) {
    if (next != StateGroupUnit::Moving) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    // In realtime play a moving bot neither blocks the player's room interaction nor writes the
    // log line.
    if (gpm && RealtimeOn()) return;
    if (gpm) gpm->SetCanInteractRoom(false);
    if (CanShowIconNotify())
        if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey("log_something_nearby");
}

void AIController::ExitState(StateGroupUnit /*next*/) {}

void AIController::RemoveGroupUnit() {
    // The icon belongs to the pool, so it is handed back there and the reference cleared before
    // the base class removes the squad.
    if (NotifyAI* icon = notifyAI.Get()) PoolManager::Instance().Kill(&icon->GetNode());
    notifyAI.Reset();
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->RemovePlayerInstanceRef(this);
    PlayerInstance::RemoveGroupUnit();
}

// ---- choosing the next room

bool AIController::TryChooseNextNodeMap() {
    // Returns true only when a move was handed to GamePlayManager. Each search below runs only if
    // the ones before it found no path.
    RoomMap* current = CurrRoom();
    MapManager* map = MapManager::Instance();
    if (!current || !map) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    std::string strategy = StrategyExplore;
    RoomMap* target = nullptr;
    std::vector<RoomMap*> path;
    if (CheckCanChasePlayer()) {
        strategy = StrategyChasePlayer;
        PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
        target = main ? main->CurrRoom() : nullptr;
        path = TryFindChasePlayerOneStepPath(current, target, map);
    } else {
        const std::vector<RoomMap*> forbidden =
            gpm ? gpm->GetForbiddenNeighborRoomsForBotStep(this) : std::vector<RoomMap*>{};
        // The room's own pick comes first; the random legal neighbour is used only if that gives
        // nothing.
        target = current->GetRandomNeighborToVisitExcluding(this, forbidden);
        if (!target) target = PickRandomLegalAdjacentRoom(current);
        if (target) path = map->FindPath(this, current, target, 1, true, false);
    }
    // The target stays the preferred room, but the path may now lead to another neighbour. The
    // strategy label is kept too; only the stuck escape replaces it.
    if (path.empty()) path = TryFindOneStepPathAmongLegalNeighbors(current, map, target);
    if (path.empty()) path = TryFindPathWhenStuckDepletedRoom(current, map, strategy);
    if (path.empty() || !gpm) return false;
    if (gpm->IsPlayerInMapMovement(this)) {
        GameplayEventTracker::TrackMoveBlocked(this, "Already moving");
        return false;
    }
    const bool realtime = RealtimeOn();
    if (realtime) {
        if (gpm->ShouldBlockAIMapMove(this)) {
            GameplayEventTracker::TrackMoveBlocked(this, "AIMapMove blocked (combat/wait)");
            return false;
        }
        RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
        // An opponent in the current room starts an encounter instead of a move, so this has to
        // run before the destination is tracked and the move begins.
        if (manager && manager->TryStartRoomEncounterIfOpponentPresent(this)) return false;
    }
    GameplayEventTracker::TrackChooseDestination(this, current, target, strategy, path);
    bool instant = false;
    if (!realtime) {
        SetHasMoved(true);
        // A turn-based bot that does not qualify for the notice icon moves instantly. The test is
        // made before the move, while the bot is still in its old room.
        instant = !CanShowIconNotify();
    }
    gpm->MovePlayerInPath(this, path, nullptr, instant);
    return true;
}

bool AIController::CheckCanChasePlayer() {
    // Only an Agent leader without SmartAgent is ruled out here; a leader of another type goes on
    // to the power comparison.
    if (const auto* agent = dynamic_cast<const Agent*>(Leader()); agent && !agent->SmartAgent) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    return main && CompareComPower(*main) == 1;
}

std::vector<RoomMap*> AIController::TryFindChasePlayerOneStepPath(RoomMap* current, RoomMap* playerRoom,
                                                                  MapManager* map) {
    if (!current || !playerRoom || !map) return {};
    const std::vector<RoomMap*> candidates = CollectLegalAdjacentRooms(current, true);
    if (candidates.empty()) return {};
    RoomMap* previous = nullptr;
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->TryGetLastGateFromRoom(this, previous);
    // Finds the candidate with the fewest rooms between it and the player; on a tie the earlier
    // neighbour wins, and rooms with no route to the player are passed over.
    auto nearest = [&](bool skipPrevious) {
        RoomMap* best = nullptr;
        int bestDistance = INT_MAX;
        for (RoomMap* candidate : candidates) {
            int distance = 0;
            if (!map->TryGetShortestRoomGraphDistance(candidate, playerRoom, distance)) continue;
            if (skipPrevious && candidate == previous) continue;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
        return best;
    };
    // The room the bot last came from is left out when there is a choice, which keeps it from
    // stepping back and forth. With distances of 2 for the previous room and 3 for two others, the
    // first of those two is taken. The second pass allows the previous room again if nothing else
    // leads to the player.
    RoomMap* chosen = nearest(candidates.size() > 1);
    if (!chosen && previous) chosen = nearest(false);
    if (!chosen) return {};
    std::vector<RoomMap*> path = map->FindPath(this, current, chosen, -1, true, false);
    // Only the first step is kept, so the chase is worked out anew on the next move, when the
    // player may be elsewhere. A path of fewer than two rooms contains no step.
    if (path.size() < 2) return {};
    return {path[0], path[1]};
}

// Returns the neighbours the bot may enter, in the order the room lists them. The flag makes an
// exception for the main player's room alone.
std::vector<RoomMap*> AIController::CollectLegalAdjacentRooms(RoomMap* current, bool allowMainPlayerOccupiedRoom) {
    std::vector<RoomMap*> legal;
    MapManager* map = MapManager::Instance();
    if (!current || !map) return legal;
    GamePlayManager* gpm = GamePlayManager::Instance();
    std::vector<RoomMap*> forbidden;
    if (gpm) forbidden = gpm->GetForbiddenNeighborRoomsForBotStep(this);
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    RoomMap* mainRoom = main ? main->CurrRoom() : nullptr;
    // The flag acts twice: here it takes the player's room off the forbidden list, and below it
    // waives the availability check for that room. The entry, lock and neighbour checks still
    // apply to it.
    if (allowMainPlayerOccupiedRoom && mainRoom) std::erase(forbidden, mainRoom);
    for (const auto& ref : current->NeightBors()) {
        RoomMap* room = ref.Get();
        if (!room || RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(room)) continue;
        if (LockKeyRoomController::IsLockRoomBlockedForPlayer(this, room)) continue;
        if (Contains(forbidden, room)) continue;
        if (!map->IsNeighborRoomCanMove(this, current, room)) continue;
        if (!room->IsNodeMapAvailable() && !(allowMainPlayerOccupiedRoom && room == mainRoom)) continue;
        legal.push_back(room);
    }
    return legal;
}

RoomMap* AIController::PickRandomLegalAdjacentRoom(RoomMap* current) {
    const std::vector<RoomMap*> legal = CollectLegalAdjacentRooms(current, false);
    // An empty list has no valid index, so it must be caught before the draw.
    if (legal.empty()) return nullptr;
    return legal[engine::Random::Range(0, static_cast<int>(legal.size()))];
}

std::vector<RoomMap*> AIController::TryFindOneStepPathAmongLegalNeighbors(RoomMap* current, MapManager* map,
                                                                          RoomMap* preferredTarget) {
    std::vector<RoomMap*> candidates = CollectLegalAdjacentRooms(current, false);
    if (candidates.empty() || !map) return {};
    // A legal preferred room is moved to the front and the shuffle starts at index 1, so it is
    // tried first and the rest follow in random order. With four candidates, slot 1 swaps with one
    // of 1 to 3, then slot 2 with 2 or 3.
    if (auto it = std::find(candidates.begin(), candidates.end(), preferredTarget); it != candidates.end())
        std::iter_swap(candidates.begin(), it);
    const int count = static_cast<int>(candidates.size());
    for (int i = 1; i < count; ++i) {
        const int j = engine::Random::Range(i, count);
        std::swap(candidates[i], candidates[j]);
    }
    for (RoomMap* candidate : candidates) {
        std::vector<RoomMap*> path = map->FindPath(this, current, candidate, 1, true, false);
        if (!path.empty()) return path;
    }
    return {};
}

// The last resort, for a bot whose room has no loot left and whose legal neighbours are all used
// up. The second collection lifts the limits on the main player's room, so the bot can leave
// through it.
std::vector<RoomMap*> AIController::TryFindPathWhenStuckDepletedRoom(RoomMap* current, MapManager* map,
                                                                     std::string& strategy) {
    if (!current || !map || HasLootRemainingInRoom(current)) return {};
    if (!CollectLegalAdjacentRooms(current, false).empty()) return {};
    const std::vector<RoomMap*> escapes = CollectLegalAdjacentRooms(current, true);
    if (escapes.empty()) return {};
    GameplayEventTracker::TrackStuckEscapeViaPlayerRoom(this, current, escapes);
    // Written through the reference, so the caller tracks the move under this label instead of the
    // one it began with.
    strategy = StrategyStuckEscape;
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    RoomMap* mainRoom = main ? main->CurrRoom() : nullptr;
    if (mainRoom && Contains(escapes, mainRoom)) {
        std::vector<RoomMap*> path = map->FindPath(this, current, mainRoom, 1, true, false);
        if (!path.empty()) return path;
    }
    for (RoomMap* room : escapes) {
        std::vector<RoomMap*> path = map->FindPath(this, current, room, 1, true, false);
        if (!path.empty()) return path;
    }
    return {};
}

// ---- loot

bool AIController::HasLootRemainingInRoom(RoomMap* room) {
    // A boss never counts as having loot to wait for, so loot does not hold it back from the stuck
    // escape.
    if (!room || IsBoss(this)) return false;
    // A pending key counts even in a visited room, so this test must come before the IsVisited
    // check, which treats visited rooms as emptied.
    if (LockKeyRunState::IsActive() && room->HasKeyLootPending && room == LockKeyRunState::KeyHolderRoom()) return true;
    if (room->IsVisited) return false;
    return room->rewardExpCache > 0 || !room->RoomRunRewards().empty();
}

// Also true when the bot is in no room, because a null room has no loot.
bool AIController::IsCurrentRoomDepletedForLoot() { return !HasLootRemainingInRoom(CurrRoom()); }

// Uses up one initial move per call and returns true even if no room could be chosen. With
// TurnInitMove at 2, two calls return true and the third returns false.
bool AIController::CheckTurnInitMove() {
    if (TurnInitMove <= 0) return false;
    // Lowered before the move because CanShowIconNotify reads it during the choice: on the last
    // initial move it already sees 0, which lets the distance rule apply.
    --TurnInitMove;
    TryChooseNextNodeMap();
    return true;
}

// ---- notice icon and camera

bool AIController::CanShowIconNotify() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    if (!main || !main->CurrRoom() || !MapManager::Instance()) return false;
    UnitBase* leader = Leader();
    UnitBase* mainLeader = main->Leader();
    if (!leader || !mainLeader) return false;
    const bool differentRooms = main->CurrRoom() != CurrRoom();
    // Until the first turn is counted, being in another room is enough, whatever the distance.
    if (CurrentTurnCount == 0 && differentRooms) return true;
    // The limit is compared with the straight distance between the two leaders' centres, not with
    // a number of rooms, and a distance equal to it still counts as near. gpm cannot be null here,
    // since main was read from it.
    const bool near = glm::distance(leader->PosCenter(), mainLeader->PosCenter()) <= gpm->BotRoomNotifyMaxSteps();
    return near && differentRooms && TurnInitMove < 1;
}

void AIController::UpdateVisualNotify() {
    NotifyAI* icon = notifyAI.Get();
    if (!icon) return;
    // The run's switch turns every bot's icon off; the rules below decide it only while it is on.
    GamePlayManager* gpm = GamePlayManager::Instance();
    const bool show = (!gpm || gpm->ShowBotRoomNotify()) && CanShowIconNotify();
    icon->ShowNotify(show);
    if (show) icon->UpdateNotiPower();
}

// Sets the icon directly, past the run's switch and the rules above; the next UpdateVisualNotify
// decides it afresh.
void AIController::SetActiveNotify(bool shown) {
    if (NotifyAI* icon = notifyAI.Get()) icon->ShowNotify(shown);
}

void AIController::ForcusCamera() {
    if (RealtimeOn() || !dynamic_cast<Agent*>(Leader())) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    CameraPanZoomController* camera = gpm ? gpm->GetCameraPanZoomController() : nullptr;
    if (camera) camera->MoveCamToMainPlayer(this);
    engine::Ref<AIController> self(*this);
    // The end of the tween drives the rest, so the camera stays on the bot for that time. The
    // lambda holds a Ref rather than this, because the squad may be removed before the tween ends.
    engine::tween::Scale(GetNode(), 1.0f, FocusScaleSeconds).OnComplete([self] {
        AIController* rival = self.Get();
        if (!rival) return;
        // Counted before the icon is refreshed, so the first-turn rule no longer applies and the
        // distance rule takes over.
        ++rival->CurrentTurnCount;
        rival->UpdateVisualNotify();
        GamePlayManager* run = GamePlayManager::Instance();
        if (CameraPanZoomController* cam = run ? run->GetCameraPanZoomController() : nullptr)
            cam->MoveCamToMainPlayer(run->MainPlayer());
    });
}

void AIController::FocusCameraFirstAppearRealtime() {
    if (!RealtimeOn() || !Leader()) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    CameraPanZoomController* camera = gpm ? gpm->GetCameraPanZoomController() : nullptr;
    if (!camera) return;
    engine::Ref<AIController> self(*this);
    // The camera call handles both the hold and the return, so the callback only refreshes the
    // icon. Unlike ForcusCamera, it leaves CurrentTurnCount alone.
    camera->HighlightExploreTargetThenReturnToMain(this, FirstAppearHoldSeconds, [self] {
        if (AIController* rival = self.Get()) rival->UpdateVisualNotify();
    });
}

} // namespace marlow
