// The run's heal rooms: which layout rooms are rest stops, which of them the main player has rested in, and the
// selection block that holds room taps while a rest plays. The store lives as long as the map; only the rooms used
// are kept in the run checkpoint, the rest come back from the layout.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace marlow {

class RoomMap;
struct BuildingLayoutRoomGameplayConfig;
struct HealRoomRunSaveEntry;

class HealRoomRunState {
public:
    static void Clear();
    // Ids below 0 are never stored.
    static void RegisterRoom(int32_t layoutRoomId);
    static bool IsHealLayoutRoom(int32_t layoutRoomId);
    static bool IsUsedByMain(const RoomMap* room);
    static void MarkUsedByMain(const RoomMap* room);
    static void RestoreUsedByMain(int32_t layoutRoomId, bool used);
    static void SetMainPlayerRoomSelectionBlocked(bool blocked) { blockingMainPlayerRoomSelection_ = blocked; }
    static bool IsBlockingMainPlayerRoomSelection() { return blockingMainPlayerRoomSelection_; }

    // One entry per used room, in id order; the list is emptied first.
    static void CaptureForSave(std::vector<HealRoomRunSaveEntry>* entries);
    // The used set becomes exactly the saved rooms marked used.
    static void RestoreFromSave(const std::vector<HealRoomRunSaveEntry>* entries);

    static const std::set<int32_t>& RegisteredRoomIds() { return layoutRoomIds_; }

private:
    static inline std::set<int32_t> layoutRoomIds_;
    static inline std::set<int32_t> usedByMainRoomIds_;
    static inline bool blockingMainPlayerRoomSelection_ = false;
};

class HealRoomSetup {
public:
    // Clears the store, then registers every heal room of the layout with an id of 0 or more.
    static void RegisterLayoutRooms(const BuildingLayoutRoomGameplayConfig* roomGameplay);
};

} // namespace marlow
