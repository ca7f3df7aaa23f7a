// Where the run's key is: lying in a room as loot, carried by a player, or used up once the locked room has opened.
// At most one of the holder room and the carrier is set; the holder room carries the map's key-loot flag. A rival's
// key is also an item in its bag; the main player's key is carried here, not in its bag.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace marlow {

class BattleBagItemData;
class PlayerInstance;
class RoomMap;
struct MapInfo;

class LockKeyRunState {
public:
    static constexpr const char* DefaultKeyItemCode = "RoomKey";

    static bool IsActive() { return KeyRoom() && LockRoom(); }
    static void Init(RoomMap* keyRoom, RoomMap* lockRoom, const MapInfo* mapInfo);
    // Every room, the carrier and the flags; the key's item code stays.
    static void Clear();

    static RoomMap* KeyRoom() { return keyRoom_.Get(); }
    static RoomMap* LockRoom() { return lockRoom_.Get(); }
    static RoomMap* KeyHolderRoom() { return keyHolderRoom_.Get(); }
    static PlayerInstance* KeyCarrier() { return keyCarrier_.Get(); }
    static bool KeyRoomDiscoveredEmpty() { return keyRoomDiscoveredEmpty_; }
    static bool IsLockRoomUnlocked() { return isLockRoomUnlocked_; }
    static bool MainPlayerHasEnteredLockRoom() { return mainPlayerHasEnteredLockRoom_; }
    static const std::string& KeyItemCode() { return keyItemCode_; }

    static bool IsLockedRoom(const RoomMap* room);
    // The carrier, or a player whose bag holds a room key.
    static bool PlayerHasKey(const PlayerInstance* player);
    static bool ShouldShowKeyMarkerOnRoom(const RoomMap* room);
    static bool ShouldShowLockMarkerOnRoom(const RoomMap* room);
    static bool CanShowKeyIcon() { return ShouldShowKeyMarkerOnRoom(KeyRoom()); }
    static bool CanShowLockIcon() { return ShouldShowLockMarkerOnRoom(LockRoom()); }

    static void OnKeyCollectedBy(PlayerInstance* player);
    static void ReturnKeyToRoom(RoomMap* room);
    static void OnKeyDroppedToRoom(RoomMap* room);
    static void ClearKeyCarrier(const PlayerInstance* player);
    static void UnlockLockRoom();
    static void MarkMainPlayerEnteredLockRoom() { mainPlayerHasEnteredLockRoom_ = true; }
    static void MarkKeyRoomDiscoveredEmpty() { keyRoomDiscoveredEmpty_ = true; }
    // The main player comes back to the key room after the key has gone, and learns that it is empty.
    static bool ShouldDiscoverEmptyKeyRoom(const PlayerInstance* player, const RoomMap* room);
    // The key as a bag item: the code, split into item and level at a trailing "_N", else "RoomKey" at level 1.
    static std::shared_ptr<BattleBagItemData> CreateKeyOffer();
    static void RestoreProgressFlags(bool keyRoomDiscoveredEmpty, bool isLockUnlocked, bool mainEnteredLock);

private:
    static void SetHolderRoom(RoomMap* room);

    static inline engine::Ref<RoomMap> keyRoom_;
    static inline engine::Ref<RoomMap> lockRoom_;
    static inline engine::Ref<RoomMap> keyHolderRoom_;
    static inline engine::Ref<PlayerInstance> keyCarrier_;
    static inline bool keyRoomDiscoveredEmpty_ = false;
    static inline bool isLockRoomUnlocked_ = false;
    static inline bool mainPlayerHasEnteredLockRoom_ = false;
    static inline std::string keyItemCode_ = DefaultKeyItemCode;
};

} // namespace marlow
