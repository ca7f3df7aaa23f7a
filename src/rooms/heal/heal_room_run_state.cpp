/*
 * Keeps the heal-room store as static sets of layout room ids plus one flag, and moves the used
 * set to and from the save. RegisterLayoutRooms clears the used set along with the rest, so a
 * restore from a save has to come after it.
 */
#include "rooms/heal/heal_room_run_state.h"

#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "map/room_map.h"
#include "run/save/in_progress_run_save_data.h"

namespace marlow {

void HealRoomRunState::Clear() {
    layoutRoomIds_.clear();
    usedByMainRoomIds_.clear();
    blockingMainPlayerRoomSelection_ = false;
}

void HealRoomRunState::RegisterRoom(int32_t layoutRoomId) {
    if (layoutRoomId >= 0) layoutRoomIds_.insert(layoutRoomId);
}

bool HealRoomRunState::IsHealLayoutRoom(int32_t layoutRoomId) {
    return layoutRoomId >= 0 && layoutRoomIds_.contains(layoutRoomId);
}

// Rooms are matched by layout id, not by pointer. A null room or a negative id counts as unused.
bool HealRoomRunState::IsUsedByMain(const RoomMap* room) {
    return room && room->LayoutRoomId >= 0 && usedByMainRoomIds_.contains(room->LayoutRoomId);
}

// The id is not checked against the registered rooms; the two sets are independent.
void HealRoomRunState::MarkUsedByMain(const RoomMap* room) {
    if (room && room->LayoutRoomId >= 0) usedByMainRoomIds_.insert(room->LayoutRoomId);
}

void HealRoomRunState::RestoreUsedByMain(int32_t layoutRoomId, bool used) {
    if (layoutRoomId < 0) return;
    if (used)
        usedByMainRoomIds_.insert(layoutRoomId);
    else
        usedByMainRoomIds_.erase(layoutRoomId);
}

void HealRoomRunState::CaptureForSave(std::vector<HealRoomRunSaveEntry>* entries) {
    if (!entries) return;
    entries->clear();
    for (int32_t id : usedByMainRoomIds_)
        entries->push_back({.LayoutRoomId = id, .UsedByMain = true});
}

void HealRoomRunState::RestoreFromSave(const std::vector<HealRoomRunSaveEntry>* entries) {
    // Emptied before the null test, so a save without a list leaves no room used.
    usedByMainRoomIds_.clear();
    if (!entries) return;
    for (const HealRoomRunSaveEntry& entry : *entries)
        if (entry.UsedByMain && entry.LayoutRoomId >= 0) usedByMainRoomIds_.insert(entry.LayoutRoomId);
}

void HealRoomSetup::RegisterLayoutRooms(const BuildingLayoutRoomGameplayConfig* roomGameplay) {
    // Clearing comes before the null test, so a layout without a config still drops the previous
    // layout's rooms.
    HealRoomRunState::Clear();
    if (!roomGameplay) return;
    for (const LayoutRoomHealConfig& entry : roomGameplay->HealRooms)
        HealRoomRunState::RegisterRoom(entry.RoomId);
}

} // namespace marlow
