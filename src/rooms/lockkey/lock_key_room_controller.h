// The run's entry points for the key and the locked room: set up with the building, the key offered as loot to
// whoever settles the room it lies in, collected, dropped by a beaten rival, the locked room opened by any key
// holder who enters it, the block on walking into it, the map markers and the battle screen's key icon.
#pragma once

#include <memory>
#include <vector>

namespace marlow {

class BattleBagItemData;
class PlayerInstance;
class RoomMap;
struct InProgressRunSaveData;
struct LockKeyRunSaveData;
struct MapInfo;

class LockKeyRoomController {
public:
    static constexpr const char* MissingKeyItemWarning =
        "[LockKeyRoom] Key item SO not found. Assign RoomKey in BattleBag/Resources.";

    static void SetupAfterMapBuilt(RoomMap* keyRoom, RoomMap* lockRoom, const MapInfo* mapInfo);
    static void ApplyPostMainPlayerSpawn();
    static void TearDown();
    static void OnMainPlayerRoomChanged(RoomMap* fromRoom, RoomMap* toRoom);
    // True when this entry opened the locked room.
    static bool TryUnlockWithKey(PlayerInstance* player, RoomMap* room);
    static void UpdateVisualLockKeyNotify() { RefreshMapKeyLockMarkers(); }

    // The key for the player who settled the room's loot: the main player's pick popup gets it, a rival's bag takes
    // it at once (a full bag leaves it lying); a boss never takes it.
    static void TryOfferKeyLoot(PlayerInstance* player, RoomMap* room);
    // Adds the key to loot the main player is about to pick from; false when there is none or it is there already.
    static bool TryAppendPendingKeyOffer(PlayerInstance* player,
                                         std::vector<std::shared_ptr<BattleBagItemData>>* destination);
    static bool TryBuildKeyOffer(PlayerInstance* player, RoomMap* room, std::shared_ptr<BattleBagItemData>& offer,
                                 bool& discoveredEmpty);
    static void OnMainPlayerKeyCollectedFromLoot(PlayerInstance* player);
    static void OnKeyCollectedBy(PlayerInstance* player);
    static void OnKeyDroppedToRoom(RoomMap* room);
    static void ReturnKeyToRoom(RoomMap* room);
    static bool IsLockRoomBlockedForPlayer(const PlayerInstance* player, const RoomMap* target);
    static void RefreshMapKeyLockMarkers();
    static void OnMainPlayerEnteredLockRoom();
    // The battle screen's key icon, by the one rule: active, the main player holds the key, the room still locked.
    static void SyncHudKeyIcon();
    static bool ShouldShowHudKeyIcon();

    // ---- the run checkpoint
    // Null while the feature is inactive.
    static void CaptureForSave(InProgressRunSaveData& data);
    static void RestoreFromSave(const LockKeyRunSaveData* record);
};

} // namespace marlow
