/*
 * Runs event rooms from setup to teardown. Setup registers a state per room and spawns its NPC; a
 * visit then passes the checks in CanStartMainFlow and runs as a routine that walks the leader
 * over and hands control to the handler of the room's kind. The handler reports back through a
 * callback, which marks the room used. The states live in EventRoomRunState and are looked up
 * again after each wait, while the single handle flow_ holds the current visit.
 */
#include "rooms/eventrooms/event_room_controller.h"

#include <algorithm>
#include <memory>

#include "combat/battle/group_unit.h"
#include "combat/units/unit_base.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_kind_handler.h"
#include "rooms/eventrooms/event_room_npc_setup.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/lockkey/lock_key_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/trackers/run_analytics_tracker.h"

namespace marlow {

namespace {

// Floor for the walk speed, so that a formation speed of 0 still brings the leader to the NPC.
constexpr float MinLeaderMoveSpeed = 0.05f;

IEventRoomKindHandler* HandlerFor(const EventRoomInstanceState* state) {
    return state ? EventRoomRegistry::Get(state->Type) : nullptr;
}

} // namespace

void EventRoomController::SetupAfterMapBuilt(const std::vector<SetupEntry>& entries, const MapInfo* mapInfo) {
    // Old states go before the early return, so a building without event rooms does not inherit
    // those of the last one.
    EventRoomRunState::Clear();
    if (entries.empty() || !mapInfo) return;
    for (const SetupEntry& entry : entries) {
        if (!entry.Room || entry.Type == TypeEventRoom::None) continue;
        IEventRoomKindHandler* handler = EventRoomRegistry::Get(entry.Type);
        if (!handler) {
            engine::Log::Warning("[EventRoom] No handler registered for {} (room id={}).", engine::EnumName(entry.Type),
                                 entry.Room->LayoutRoomId);
            continue;
        }
        auto state = std::make_shared<EventRoomInstanceState>();
        state->Init(entry.Room, entry.Type, handler->ShowRoomIcons(mapInfo));
        // Registered before the prefab is looked up: a room whose NPC is missing keeps its state
        // and can still be visited.
        EventRoomRunState::Register(state);
        const std::string npc = handler->GetNpcPrefab(mapInfo);
        if (npc.empty())
            engine::Log::Warning("[EventRoom] NPC prefab missing for {}.", engine::EnumName(entry.Type));
        else
            EventRoomNpcSetup::SpawnNpc(entry.Room, npc, handler->GetNpcOffsetFromCenter(mapInfo), state.get());
    }
    RefreshMapMarkers();
}

// The rooms passed in are not needed, because the refresh reads the main player's current room;
// that room must already be the new one when this is called.
void EventRoomController::OnMainPlayerRoomChanged(RoomMap* /*fromRoom*/, RoomMap* /*toRoom*/) { RefreshMapMarkers(); }

void EventRoomController::RefreshMapMarkers() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    MapManager* map = MapManager::Instance();
    if (main && map) map->RefreshNeighborSelectHighlight(main->CurrRoom());
}

bool EventRoomController::IsUsedByMain(const RoomMap* room) { return EventRoomRunState::IsUsedByMain(room); }

bool EventRoomController::IsLockEventRoom(const RoomMap* room) {
    return room && LockKeyRunState::IsActive() && room == LockKeyRunState::LockRoom();
}

bool EventRoomController::CanStartMainFlow(PlayerInstance* player, RoomMap* room) {
    if (!room || !player || !room->IsEventRoom()) return false;
    EventRoomInstanceState* state = EventRoomRunState::Get(room);
    if (!state || state->UsedByMain) return false;
    // A lock room that is also an event room waits until it has been opened.
    if (IsLockEventRoom(room) && !LockKeyRunState::IsLockRoomUnlocked()) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->IsMainPlayer(player) || gpm->IsMainPlayerInCombatFlow()) return false;
    // A refusal here is not queued. TryResumeDeferredMainFlow has to be called later to ask again.
    if (UI_NotifyLoot::IsRunning() || gpm->IsBattleBagHudOpen() || IsAnyBlockingPopupOpen()) return false;
    IEventRoomKindHandler* handler = EventRoomRegistry::Get(room->EventRoomType);
    return handler && handler->CanStartFlow(player, room, gpm->CurrMapInfor().get(), state);
}

void EventRoomController::TryStartMainFlow(PlayerInstance* player, RoomMap* room) {
    if (!CanStartMainFlow(player, room)) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) return;
    RunAnalyticsTracker::OnMainRoomActionStarted(room);
    // CanStartMainFlow does not look at flow_, so a second accepted call during the walk ends the
    // first visit here, and two never run side by side.
    StopFlowRoutine();
    flow_ = gpm->StartRoutine(CoEventMainFlow(player, room));
}

engine::Routine EventRoomController::CoEventMainFlow(PlayerInstance* mainArg, RoomMap* roomArg) {
    // The squad and the room may go while the leader walks.
    engine::Ref<PlayerInstance> main(mainArg);
    engine::Ref<RoomMap> room(roomArg);
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) co_return;
    if (!EventRoomRunState::Get(room.Get())) {
        flow_ = {};
        co_return;
    }
    if (UnitBase* leader = main ? main->Leader() : nullptr) {
        // Copied by value before the wait, because the state may be gone by the time the walk
        // ends.
        const glm::vec3 stand = EventRoomRunState::Get(room.Get())->MainStandPosition;
        co_await gpm->CoTweenUnitToWorld(engine::Ref<UnitBase>(*leader), stand,
                                         std::max(gpm->SquadFormationMoveSpeed(), MinLeaderMoveSpeed));
        // Fetched anew after the wait, as is the leader below; a pointer taken before the walk
        // could be stale.
        EventRoomInstanceState* state = EventRoomRunState::Get(room.Get());
        if (main && state)
            if (UnitBase* still = main->Leader()) still->SetFacing(state->ResolvePlayerFacingOppositeNpc());
    }
    if (!main || !room) {
        flow_ = {};
        co_return;
    }
    main->SetGroupUnitState(StateGroupUnit::Idle);
    EventRoomInstanceState* state = EventRoomRunState::Get(room.Get());
    IEventRoomKindHandler* handler = HandlerFor(state);
    // The walk takes time, so use and combat are checked again. A visit dropped here leaves the
    // room unused, and it can be started later.
    if (state && !state->UsedByMain && !gpm->IsMainPlayerInCombatFlow() && handler) {
        // The room counts as used only once the handler calls back. The callback holds its own
        // reference to the room, since it may run after this routine has ended.
        handler->RunInteraction(main.Get(), room.Get(), gpm->CurrMapInfor().get(), state, [room] {
            EventRoomRunState::MarkUsedByMain(room.Get());
            RefreshMapMarkers();
        });
    }
    // The interaction is not awaited, so IsFlowRunning turns false here even while a popup is up;
    // from then on IsAnyBlockingPopupOpen is what holds back another visit.
    flow_ = {};
}

void EventRoomController::TryResumeDeferredMainFlow() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    RoomMap* room = main ? main->CurrRoom() : nullptr;
    if (room && room->IsEventRoom()) TryStartMainFlow(main, room);
}

bool EventRoomController::IsAnyBlockingPopupOpen() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) return false;
    // Handlers are reached through the registered states, so a kind with no room in this run is
    // not asked.
    for (EventRoomInstanceState* state : EventRoomRunState::AllStates())
        if (IEventRoomKindHandler* handler = HandlerFor(state); handler && handler->IsBlockingUiOpen(gpm)) return true;
    return false;
}

bool EventRoomController::HasUnusedEventRoomPending() {
    const auto states = EventRoomRunState::AllStates();
    // Counts a room that is still locked too; with no states the answer is false.
    return std::any_of(states.begin(), states.end(), [](const EventRoomInstanceState* s) { return !s->UsedByMain; });
}

void EventRoomController::StopFlowRoutine() {
    flow_.Stop();
    flow_ = {};
}

void EventRoomController::TearDown() {
    // The routine stops first so that it cannot resume among cleared states. The handlers are
    // found through the states, so their teardown must come before Clear.
    StopFlowRoutine();
    for (EventRoomInstanceState* state : EventRoomRunState::AllStates())
        if (IEventRoomKindHandler* handler = HandlerFor(state)) handler->OnRunTearDown();
    EventRoomRunState::DestroyAllNpcs();
    EventRoomRunState::Clear();
}

} // namespace marlow
