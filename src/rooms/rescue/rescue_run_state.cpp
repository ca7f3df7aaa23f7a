/*
 * Keeps the run's survivor bookkeeping in one static store, as short lists searched from the front
 * by room or player. Objects are held through engine::Ref, so a lookup compares what a reference
 * resolves to at that moment and a stored entry can outlive its object. For the counts, Add merges
 * into an existing entry and Take reads and removes it. The order of the rooftop list is the slot
 * order that RescueRooftopLayout uses.
 */
#include "rooms/rescue/rescue_run_state.h"

#include <algorithm>
#include <utility>

#include "map/room_map.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_data.h"
#include "run/view/hud_battle.h"

namespace marlow {

namespace {

struct RoomNpc {
    engine::Ref<RoomMap> Room;
    engine::Ref<RescueNpcController> Npc;
};

struct OwnerCount {
    engine::Ref<PlayerInstance> Owner;
    int Count = 0;
};

struct RoomCount {
    engine::Ref<RoomMap> Room;
    int Count = 0;
};

struct Store {
    std::vector<engine::Ref<RoomMap>> RescueRooms;
    // An entry stays when its survivor moves to the rooftop; nothing but Clear removes it.
    std::vector<RoomNpc> NpcByRoom;
    std::vector<engine::Ref<RescueNpcController>> MainRooftopNpcs;
    std::vector<OwnerCount> HiddenByOwner;
    std::vector<RoomCount> PendingByRoom;
    // An empty function means that no loot is held.
    std::function<void()> PendingMainPlayerLoot;
    bool BlockingMainPlayerRoomSelection = false;
    // Kept apart from the size of the rooftop list: registering a survivor there does not raise
    // it, RecordMainPlayerRescue does.
    int MainPlayerRescuedCount = 0;
};

Store& S() {
    static Store store;
    return store;
}

// `member` points to the Ref to compare, such as &RoomNpc::Room. A null key matches nothing;
// without that test it would match an entry whose object is gone, since that Ref gives null too.
template <class List, class Key>
auto FindBy(List& list, Key* key, auto member) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& entry) { return key && (entry.*member).Get() == key; });
}

// Without a battle HUD nothing is shown, but the total is kept in the store.
void RefreshHudCounter() {
    if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateRescuedSurvivorCount(S().MainPlayerRescuedCount);
}

} // namespace

void RescueRunState::RegisterRescueRoom(RoomMap* room) {
    if (!room) return;
    auto& rooms = S().RescueRooms;
    if (std::none_of(rooms.begin(), rooms.end(), [room](const auto& ref) { return ref.Get() == room; }))
        rooms.emplace_back(*room);
}

// A room has one entry: registering again points it at the new controller, and the earlier one is
// not torn down here.
void RescueRunState::RegisterNpc(RoomMap* room, RescueNpcController* controller) {
    if (!room || !controller) return;
    auto& list = S().NpcByRoom;
    if (auto it = FindBy(list, room, &RoomNpc::Room); it != list.end())
        it->Npc = engine::Ref<RescueNpcController>(*controller);
    else
        list.push_back({engine::Ref<RoomMap>(*room), engine::Ref<RescueNpcController>(*controller)});
    RegisterRescueRoom(room);
}

// Null both for a room without an entry and for one whose survivor is gone.
RescueNpcController* RescueRunState::GetNpcForRoom(const RoomMap* room) {
    auto& list = S().NpcByRoom;
    auto it = FindBy(list, room, &RoomNpc::Room);
    return it != list.end() ? it->Npc.Get() : nullptr;
}

// A new list of the rooms that still exist, so a caller may register rooms while walking it.
std::vector<RoomMap*> RescueRunState::RescueRooms() {
    std::vector<RoomMap*> rooms;
    for (const auto& ref : S().RescueRooms)
        if (ref) rooms.push_back(ref.Get());
    return rooms;
}

// Goes by entries, not by living survivors: once true, it stays true until Clear.
bool RescueRunState::IsActive() { return !S().NpcByRoom.empty(); }

int RescueRunState::MainPlayerRescuedCount() { return S().MainPlayerRescuedCount; }

// Entries whose survivor is gone are included, so the count matches the index range of
// GetMainRooftopNpcAt, which may give null within it.
int RescueRunState::MainPlayerRooftopNpcCount() { return static_cast<int>(S().MainRooftopNpcs.size()); }

RescueNpcController* RescueRunState::GetMainRooftopNpcAt(int index) {
    const auto& list = S().MainRooftopNpcs;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

void RescueRunState::RegisterMainRooftopNpc(RescueNpcController* npc) {
    if (!npc) return;
    auto& list = S().MainRooftopNpcs;
    if (std::none_of(list.begin(), list.end(), [npc](const auto& ref) { return ref.Get() == npc; }))
        list.emplace_back(*npc);
}

void RescueRunState::RecordMainPlayerRescue(int count) {
    if (count < 1) return;
    S().MainPlayerRescuedCount += count;
    RefreshHudCounter();
}

// Adds one per call. The const_cast is there because the Ref is built from a non-const player; the
// player is not changed here.
void RescueRunState::AddHiddenSurvivor(const PlayerInstance* owner) {
    if (!owner) return;
    auto& list = S().HiddenByOwner;
    if (auto it = FindBy(list, owner, &OwnerCount::Owner); it != list.end())
        ++it->Count;
    else
        list.push_back({engine::Ref<PlayerInstance>(const_cast<PlayerInstance&>(*owner)), 1});
}

// After two adds this gives 2 and then 0 on the next call, so the same survivors are not handed
// out twice.
int RescueRunState::TakeHiddenSurvivors(const PlayerInstance* owner) {
    auto& list = S().HiddenByOwner;
    auto it = FindBy(list, owner, &OwnerCount::Owner);
    if (it == list.end()) return 0;
    const int count = it->Count;
    list.erase(it);
    return count;
}

int RescueRunState::PeekHiddenSurvivors(const PlayerInstance* owner) {
    auto& list = S().HiddenByOwner;
    auto it = FindBy(list, owner, &OwnerCount::Owner);
    return it != list.end() ? it->Count : 0;
}

void RescueRunState::AddPendingSurvivorTransfer(RoomMap* room, int count) {
    if (!room || count < 1) return;
    auto& list = S().PendingByRoom;
    if (auto it = FindBy(list, room, &RoomCount::Room); it != list.end())
        it->Count += count;
    else
        list.push_back({engine::Ref<RoomMap>(*room), count});
}

int RescueRunState::TakePendingSurvivorsForRoom(const RoomMap* room) {
    auto& list = S().PendingByRoom;
    auto it = FindBy(list, room, &RoomCount::Room);
    if (it == list.end()) return 0;
    const int count = it->Count;
    list.erase(it);
    return count;
}

// Rooms are written by layout id, which RestorePendingTransfers can look up in the new map. An
// entry whose room is gone is left out.
void RescueRunState::CapturePendingTransfers(std::vector<RescuePendingTransferSaveData>* dest) {
    if (!dest) return;
    dest->clear();
    for (const RoomCount& entry : S().PendingByRoom)
        if (RoomMap* room = entry.Room.Get(); room && entry.Count >= 1)
            dest->push_back({room->LayoutRoomId, entry.Count});
}

// The old counts go even without a manager, which leaves nothing pending. Entries pass through
// AddPendingSurvivorTransfer, so saved counts of 2 and 1 for one room become 3.
void RescueRunState::RestorePendingTransfers(const std::vector<RescuePendingTransferSaveData>& saved,
                                             const GamePlayManager* gpm) {
    auto& list = S().PendingByRoom;
    list.clear();
    if (!gpm) return;
    for (const RescuePendingTransferSaveData& entry : saved) {
        if (entry.Count <= 0) continue;
        if (RoomMap* room = gpm->FindRoomByLayoutId(entry.RoomId)) AddPendingSurvivorTransfer(room, entry.Count);
    }
}

// Replaces a callback already held without running it.
void RescueRunState::SetPendingMainPlayerLootAfterEscape(std::function<void()> callback) {
    S().PendingMainPlayerLoot = std::move(callback);
}

bool RescueRunState::HasPendingMainPlayerLoot() { return static_cast<bool>(S().PendingMainPlayerLoot); }

// The store is emptied before the caller runs the callback, so it cannot be taken twice, and new
// loot that it sets while running is kept.
bool RescueRunState::TryTakePendingMainPlayerLoot(std::function<void()>& callback) {
    callback = std::exchange(S().PendingMainPlayerLoot, {});
    return static_cast<bool>(callback);
}

void RescueRunState::SetMainPlayerRoomSelectionBlocked(bool blocked) { S().BlockingMainPlayerRoomSelection = blocked; }

bool RescueRunState::IsBlockingMainPlayerRoomSelection() { return S().BlockingMainPlayerRoomSelection; }

void RescueRunState::Clear() {
    Store& s = S();
    // Tearing down may call back into the store: work on copies.
    const std::vector<RoomNpc> inRooms = std::exchange(s.NpcByRoom, {});
    for (const RoomNpc& entry : inRooms)
        if (RescueNpcController* npc = entry.Npc.Get()) npc->Teardown();
    // A survivor freed from a room can be in both lists, so Teardown may be called on a controller
    // that has already been through it.
    const auto rooftop = std::exchange(s.MainRooftopNpcs, {});
    for (auto it = rooftop.rbegin(); it != rooftop.rend(); ++it)
        if (RescueNpcController* npc = it->Get()) npc->Teardown();
    // Reset after the teardowns, so whatever those write to these fields is wiped as well.
    s.RescueRooms.clear();
    s.HiddenByOwner.clear();
    s.PendingByRoom.clear();
    s.PendingMainPlayerLoot = {};
    s.BlockingMainPlayerRoomSelection = false;
    s.MainPlayerRescuedCount = 0;
}

} // namespace marlow
