// What the run knows of its survivors: who waits in which rescue room, who stands on the main player's rooftop, how
// many the rivals carry unseen or left behind in a room, and the main player's win loot held back while its freshly
// freed survivor walks out. One store for the process, emptied with the map.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace marlow {

class GamePlayManager;
class PlayerInstance;
class RescueNpcController;
class RoomMap;
struct RescuePendingTransferSaveData;

class RescueRunState {
public:
    // Records the room's survivor and the room itself (once); nothing without either.
    static void RegisterNpc(RoomMap* room, RescueNpcController* controller);
    static void RegisterRescueRoom(RoomMap* room);
    static RescueNpcController* GetNpcForRoom(const RoomMap* room);
    // In spawn order.
    static std::vector<RoomMap*> RescueRooms();
    // A survivor has been spawned in at least one rescue room.
    static bool IsActive();

    static int MainPlayerRescuedCount();
    static int MainPlayerRooftopNpcCount();
    // None for an index out of range.
    static RescueNpcController* GetMainRooftopNpcAt(int index);
    // In arrival order, once each.
    static void RegisterMainRooftopNpc(RescueNpcController* npc);
    // A count of 1 or more joins the main player's total and the HUD's counter.
    static void RecordMainPlayerRescue(int count);

    // Survivors a rival freed and carries, unseen.
    static void AddHiddenSurvivor(const PlayerInstance* owner);
    static int TakeHiddenSurvivors(const PlayerInstance* owner);
    static int PeekHiddenSurvivors(const PlayerInstance* owner);
    // Survivors a rival dropped when the room's enemies beat it; a count below 1 is ignored.
    static void AddPendingSurvivorTransfer(RoomMap* room, int count);
    static int TakePendingSurvivorsForRoom(const RoomMap* room);
    // One entry {layout room id, count} per room with a count of 1 or more; the list is emptied first.
    static void CapturePendingTransfers(std::vector<RescuePendingTransferSaveData>* dest);
    // Replaces the pending counts with the saved ones whose rooms exist in the rebuilt map.
    static void RestorePendingTransfers(const std::vector<RescuePendingTransferSaveData>& saved,
                                        const GamePlayManager* gpm);

    static void SetPendingMainPlayerLootAfterEscape(std::function<void()> callback);
    static bool HasPendingMainPlayerLoot();
    // Hands the held loot over and forgets it; false when none was held.
    static bool TryTakePendingMainPlayerLoot(std::function<void()>& callback);
    static void SetMainPlayerRoomSelectionBlocked(bool blocked);
    static bool IsBlockingMainPlayerRoomSelection();

    // Tears every survivor down (those in rooms, then the rooftop's from last to first) and forgets everything.
    static void Clear();
};

} // namespace marlow
