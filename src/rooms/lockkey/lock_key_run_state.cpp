/*
 * Keeps the key's whereabouts and the lock's progress in static state shared by the whole run. The
 * key moves between a holder room and a carrier, and each move clears one side as it sets the
 * other, until unlocking clears both. The marker and discovery queries derive their answers from
 * that state rather than storing them. Init must run before the queries mean anything, since
 * without both rooms the mechanic counts as inactive.
 */
#include "rooms/lockkey/lock_key_run_state.h"

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/map_info.h"
#include "items/reward_data.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

std::shared_ptr<BattleBagItemData> KeyItemFor(const std::string& code) {
    std::string itemId;
    // Level 1 stands unless the split finds one in the code.
    int32_t level = 1;
    BattleBagItemData::TrySplitConfigKey(code, itemId, level);
    RewardData reward;
    reward.RewardType = RewardType::Pickable;
    reward.CodeReward = itemId;
    reward.RewardValue = 1;
    reward.Level = level;
    return BattleBagItemData::ConvertBattleBagItem(&reward);
}

} // namespace

void LockKeyRunState::Init(RoomMap* keyRoom, RoomMap* lockRoom, const MapInfo* mapInfo) {
    keyRoom_ = keyRoom ? engine::Ref<RoomMap>(*keyRoom) : engine::Ref<RoomMap>();
    lockRoom_ = lockRoom ? engine::Ref<RoomMap>(*lockRoom) : engine::Ref<RoomMap>();
    keyCarrier_ = {};
    keyRoomDiscoveredEmpty_ = false;
    isLockRoomUnlocked_ = false;
    mainPlayerHasEnteredLockRoom_ = false;
    const std::string code = mapInfo ? mapInfo->KeyLockRoom.KeyItemCode : std::string();
    // A map that names no key item uses the default code.
    keyItemCode_ = code.empty() ? std::string(DefaultKeyItemCode) : code;
    keyHolderRoom_ = {};
    SetHolderRoom(keyRoom);
}

void LockKeyRunState::Clear() {
    // The flag must be lowered while the holder is still known; once the reference is gone, the
    // room would keep announcing a key.
    if (RoomMap* holder = KeyHolderRoom()) holder->SetHasKeyLootPending(false);
    keyRoom_ = {};
    lockRoom_ = {};
    keyHolderRoom_ = {};
    keyCarrier_ = {};
    keyRoomDiscoveredEmpty_ = false;
    isLockRoomUnlocked_ = false;
    mainPlayerHasEnteredLockRoom_ = false;
}

void LockKeyRunState::SetHolderRoom(RoomMap* room) {
    keyHolderRoom_ = room ? engine::Ref<RoomMap>(*room) : engine::Ref<RoomMap>();
    if (room) room->SetHasKeyLootPending(true);
}

bool LockKeyRunState::IsLockedRoom(const RoomMap* room) {
    return room && LockRoom() && room == LockRoom() && !isLockRoomUnlocked_;
}

// The carrier test comes first, so a recorded carrier needs no bag; other players count only
// through a key in their bag.
bool LockKeyRunState::PlayerHasKey(const PlayerInstance* player) {
    if (!player) return false;
    if (player == KeyCarrier()) return true;
    const BattleBagManager* bag = BattleBagManager::ExistingInstance();
    return bag && bag->HasRoomKeyInBag(player);
}

// Shown only while the key lies in its own key room. A key dropped in another room gets no key
// marker from this.
bool LockKeyRunState::ShouldShowKeyMarkerOnRoom(const RoomMap* room) {
    return IsActive() && room && !isLockRoomUnlocked_ && room == KeyRoom() && !KeyCarrier() &&
           KeyHolderRoom() == KeyRoom();
}

bool LockKeyRunState::ShouldShowLockMarkerOnRoom(const RoomMap* room) {
    if (!IsActive() || !room || room != LockRoom() || isLockRoomUnlocked_ || mainPlayerHasEnteredLockRoom_)
        return false;
    const GamePlayManager* gpm = GamePlayManager::Instance();
    const PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    // The marker is hidden while the main player stands in the locked room, and shown if there is
    // no main player yet.
    return !main || main->CurrRoom() != room;
}

void LockKeyRunState::OnKeyCollectedBy(PlayerInstance* player) {
    if (!player) return;
    keyCarrier_ = engine::Ref<PlayerInstance>(*player);
    // Lower the old room's loot flag before forgetting the room, or the key would still seem to
    // lie there.
    if (RoomMap* holder = KeyHolderRoom()) holder->SetHasKeyLootPending(false);
    keyHolderRoom_ = {};
}

void LockKeyRunState::ReturnKeyToRoom(RoomMap* room) {
    if (!room) return;
    // The carrier is cleared as the room takes the key, so the two are never set together.
    keyCarrier_ = {};
    SetHolderRoom(room);
}

void LockKeyRunState::OnKeyDroppedToRoom(RoomMap* room) {
    if (!room) return;
    ReturnKeyToRoom(room);
    // After a drop the key room may be found empty afresh. ReturnKeyToRoom leaves this flag alone,
    // which lets a restore set the saved flags first and place the key afterwards.
    keyRoomDiscoveredEmpty_ = false;
}

void LockKeyRunState::ClearKeyCarrier(const PlayerInstance* player) {
    // Ignores players other than the current carrier, so a late call can't take the key from
    // someone else.
    if (player && player == KeyCarrier()) keyCarrier_ = {};
}

void LockKeyRunState::UnlockLockRoom() {
    isLockRoomUnlocked_ = true;
    keyCarrier_ = {};
    keyHolderRoom_ = {};
}

bool LockKeyRunState::ShouldDiscoverEmptyKeyRoom(const PlayerInstance* player, const RoomMap* room) {
    if (!IsActive() || !player || !room || room != KeyRoom() || keyRoomDiscoveredEmpty_) return false;
    const GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || gpm->MainPlayer() != player) return false;
    if (room->HasKeyLootPending) return false;
    // Empty means the key is carried or used up. If it lies in some other room, a holder exists
    // without a carrier and this is false.
    return KeyCarrier() || !KeyHolderRoom();
}

std::shared_ptr<BattleBagItemData> LockKeyRunState::CreateKeyOffer() {
    std::shared_ptr<BattleBagItemData> offer = KeyItemFor(keyItemCode_);
    // The default is tried only when the configured code yields no item; the result can still be
    // null, so callers must check it.
    if (!offer && !keyItemCode_.empty()) offer = KeyItemFor(DefaultKeyItemCode);
    return offer;
}

void LockKeyRunState::RestoreProgressFlags(bool keyRoomDiscoveredEmpty, bool isLockUnlocked, bool mainEnteredLock) {
    keyRoomDiscoveredEmpty_ = keyRoomDiscoveredEmpty;
    // A false value doesn't lock the room again, so this expects the fresh state left by Init.
    if (isLockUnlocked) UnlockLockRoom();
    mainPlayerHasEnteredLockRoom_ = mainEnteredLock;
}

} // namespace marlow
