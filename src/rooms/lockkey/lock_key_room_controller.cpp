/*
 * Connects the key and lock rules held in LockKeyRunState to the map, the bag, the battle screen
 * and the run save. Handlers change that shared static state first, then refresh the markers and
 * the key icon, which are computed from it. A key offer is built by one method, used both for
 * settled loot and for loot about to be picked. The main player's pick is recorded by a later
 * collection call, while a rival's is recorded as soon as the bag accepts it. Restoring a save
 * relies on setup having already placed the key in its room.
 */
#include "rooms/lockkey/lock_key_room_controller.h"

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "foundation/sound/sound_manager.h"
#include "map/ai/boss_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/lockkey/lock_key_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_data.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/hud_battle.h"

namespace marlow {

namespace {

GamePlayManager* Run() { return GamePlayManager::Instance(); }

PlayerInstance* MainPlayer() {
    GamePlayManager* gpm = Run();
    return gpm ? gpm->MainPlayer() : nullptr;
}

bool IsMain(const PlayerInstance* player) { return player && player == MainPlayer(); }

// Bosses never take the key.
bool IsBoss(const PlayerInstance* player) { return dynamic_cast<const BossController*>(player) != nullptr; }

// Does nothing until a main player exists, so refreshes requested while the map is still being
// built have no effect on the highlight.
void RefreshHighlightAround(RoomMap* room) {
    MapManager* map = MapManager::Instance();
    if (map && room && MainPlayer()) map->RefreshNeighborSelectHighlight(room);
}

// A missing room is saved as -1, which the restore tells apart from a real id by testing for zero
// or more.
int32_t LayoutIdOf(const RoomMap* room) { return room ? room->LayoutRoomId : -1; }

} // namespace

void LockKeyRoomController::SetupAfterMapBuilt(RoomMap* keyRoom, RoomMap* lockRoom, const MapInfo* mapInfo) {
    // Clearing comes before the early return, so a building without the mechanic doesn't inherit
    // rooms, flags or a pending key from the run before. It must also precede Init, which
    // overwrites the holder room without lowering that room's loot flag.
    LockKeyRunState::Clear();
    if (!keyRoom || !lockRoom || !mapInfo || !mapInfo->IsLockKeyMechanicEnabled()) return;
    LockKeyRunState::Init(keyRoom, lockRoom, mapInfo);
    RefreshMapKeyLockMarkers();
    SyncHudKeyIcon();
}

// Repeats the refreshes from setup, because the highlight and the icon both depend on a main
// player who may not have existed then.
void LockKeyRoomController::ApplyPostMainPlayerSpawn() {
    RefreshMapKeyLockMarkers();
    SyncHudKeyIcon();
}

void LockKeyRoomController::TearDown() {
    LockKeyRunState::Clear();
    if (HUDBattle* hud = HUDBattle::Instance()) hud->SetRoomKeyHudVisible(false);
}

void LockKeyRoomController::OnMainPlayerRoomChanged(RoomMap* /*fromRoom*/, RoomMap* toRoom) {
    RefreshMapKeyLockMarkers();
    // The new room is refreshed by itself as well, so the result doesn't depend on whether the
    // player's current room has been updated yet.
    RefreshHighlightAround(toRoom);
}

bool LockKeyRoomController::TryUnlockWithKey(PlayerInstance* player, RoomMap* room) {
    if (!LockKeyRunState::IsActive() || !room || !player || room != LockKeyRunState::LockRoom()) return false;
    // Entering an already opened room isn't an unlock, so the answer is false, but the main
    // player's first visit still has to be noted.
    if (LockKeyRunState::IsLockRoomUnlocked()) {
        if (IsMain(player)) LockKeyRunState::MarkMainPlayerEnteredLockRoom();
        RefreshMapKeyLockMarkers();
        return false;
    }
    // The key must be tested before UnlockLockRoom, which forgets the carrier.
    if (!LockKeyRunState::PlayerHasKey(player)) return false;
    LockKeyRunState::UnlockLockRoom();
    if (IsMain(player)) {
        LockKeyRunState::MarkMainPlayerEnteredLockRoom();
        if (HUDBattle* hud = HUDBattle::Instance()) {
            hud->SetRoomKeyHudVisible(false);
            hud->AddLogKey("log_lock_room_opened");
        }
    }
    RefreshMapKeyLockMarkers();
    // The highlight is redone around whoever opened the room, which may be a rival standing far
    // from the main player.
    RefreshHighlightAround(player->CurrRoom());
    return true;
}

// Returns true only with an offer whose item config exists. Both outputs are reset first, so a
// caller never sees values from an earlier call. Finding the key room empty is reported through
// discoveredEmpty together with a false result.
bool LockKeyRoomController::TryBuildKeyOffer(PlayerInstance* player, RoomMap* room,
                                             std::shared_ptr<BattleBagItemData>& offer, bool& discoveredEmpty) {
    offer = nullptr;
    discoveredEmpty = false;
    if (!LockKeyRunState::IsActive() || !player || !room || IsBoss(player)) return false;
    // This test has to come before the pending-loot test below, since an empty key room has no
    // pending key and would leave there unnoticed.
    if (IsMain(player) && LockKeyRunState::ShouldDiscoverEmptyKeyRoom(player, room)) {
        LockKeyRunState::MarkKeyRoomDiscoveredEmpty();
        RefreshMapKeyLockMarkers();
        discoveredEmpty = true;
        return false;
    }
    // Both conditions are needed: the room's flag says key loot is waiting, and the run state says
    // this is the room that holds it.
    if (!room->HasKeyLootPending || room != LockKeyRunState::KeyHolderRoom()) return false;
    offer = LockKeyRunState::CreateKeyOffer();
    if (offer && offer->Config()) return true;
    engine::Log::Warning("{}", MissingKeyItemWarning);
    offer = nullptr;
    return false;
}

void LockKeyRoomController::TryOfferKeyLoot(PlayerInstance* player, RoomMap* room) {
    std::shared_ptr<BattleBagItemData> offer;
    bool discoveredEmpty = false;
    if (!TryBuildKeyOffer(player, room, offer, discoveredEmpty) || discoveredEmpty) return;
    std::vector<BattleBagItemRef> offers{offer};
    BattleBagManager* bag = BattleBagManager::ExistingInstance();
    if (!bag) return;
    // For the main player the key is only shown here. It keeps lying in the room until
    // OnMainPlayerKeyCollectedFromLoot records the pick.
    if (IsMain(player)) {
        bag->ShowOrAppendPickPopup(offers, player);
        return;
    }
    // A count of zero means the bag took nothing; the holder room and its flag then stay as they
    // were, and the key can be offered again.
    if (bag->TryCollectPickableOffersIntoBag(player, offers) > 0) OnKeyCollectedBy(player);
}

bool LockKeyRoomController::TryAppendPendingKeyOffer(PlayerInstance* player,
                                                     std::vector<std::shared_ptr<BattleBagItemData>>* destination) {
    if (!destination || !player) return false;
    std::shared_ptr<BattleBagItemData> offer;
    bool discoveredEmpty = false;
    if (!TryBuildKeyOffer(player, player->CurrRoom(), offer, discoveredEmpty) || !offer) return false;
    // Loot that already contains a room key gets no second one, so calling this repeatedly on the
    // same list adds the key once.
    for (const auto& item : *destination)
        if (item && item->Config() && item->Config()->IsRoomKey()) return false;
    destination->push_back(std::move(offer));
    return true;
}

void LockKeyRoomController::OnMainPlayerKeyCollectedFromLoot(PlayerInstance* player) {
    if (!player) return;
    OnKeyCollectedBy(player);
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Map_KeyPickup);
    // The icon follows the one rule: a key picked up after the room has opened (dropped by a beaten rival)
    // opens nothing more and shows nothing.
    SyncHudKeyIcon();
    RefreshMapKeyLockMarkers();
}

// The state changes first because the markers and the icon are worked out from it; the other way
// round they would show the previous carrier.
void LockKeyRoomController::OnKeyCollectedBy(PlayerInstance* player) {
    LockKeyRunState::OnKeyCollectedBy(player);
    RefreshMapKeyLockMarkers();
    SyncHudKeyIcon();
}

void LockKeyRoomController::OnKeyDroppedToRoom(RoomMap* room) {
    LockKeyRunState::OnKeyDroppedToRoom(room);
    RefreshMapKeyLockMarkers();
    SyncHudKeyIcon();
}

// Unlike a drop, this keeps the note that the key room was found empty.
void LockKeyRoomController::ReturnKeyToRoom(RoomMap* room) {
    LockKeyRunState::ReturnKeyToRoom(room);
    RefreshMapKeyLockMarkers();
    SyncHudKeyIcon();
}

// Reports a block only while the room is locked and the player has no key. A null target is never
// blocked, whereas a null player is blocked from the locked room.
bool LockKeyRoomController::IsLockRoomBlockedForPlayer(const PlayerInstance* player, const RoomMap* target) {
    return LockKeyRunState::IsLockedRoom(target) && !LockKeyRunState::PlayerHasKey(player);
}

void LockKeyRoomController::RefreshMapKeyLockMarkers() {
    // The key room's marker shows only on a highlighted room, which the highlight refresh below recomposes.
    if (RoomMap* lock = LockKeyRunState::LockRoom()) lock->RefreshKeyLockEmoticonDisplay();
    PlayerInstance* main = MainPlayer();
    if (main) RefreshHighlightAround(main->CurrRoom());
}

void LockKeyRoomController::OnMainPlayerEnteredLockRoom() {
    LockKeyRunState::MarkMainPlayerEnteredLockRoom();
    RefreshMapKeyLockMarkers();
}

// The unlocked test is needed besides the key test, because a player can still have a room key
// after the room was opened.
bool LockKeyRoomController::ShouldShowHudKeyIcon() {
    PlayerInstance* main = MainPlayer();
    return LockKeyRunState::IsActive() && main && LockKeyRunState::PlayerHasKey(main) &&
           !LockKeyRunState::IsLockRoomUnlocked();
}

void LockKeyRoomController::SyncHudKeyIcon() {
    if (HUDBattle* hud = HUDBattle::Instance()) hud->SyncRoomKeyHudFromRunState();
}

// ---- the run checkpoint

void LockKeyRoomController::CaptureForSave(InProgressRunSaveData& data) {
    // The old record is dropped first, so saving with the mechanic inactive leaves no stale entry
    // behind.
    data.LockKey.reset();
    if (!LockKeyRunState::IsActive()) return;
    LockKeyRunSaveData record;
    record.IsActive = true;
    record.KeyRoomId = LayoutIdOf(LockKeyRunState::KeyRoom());
    record.LockRoomId = LayoutIdOf(LockKeyRunState::LockRoom());
    record.KeyHolderRoomId = LayoutIdOf(LockKeyRunState::KeyHolderRoom());
    GamePlayManager* gpm = Run();
    record.KeyCarrierKind = InProgressRunSaveSystem::ResolveKeyCarrierKind(LockKeyRunState::KeyCarrier(), gpm);
    // With no carrier resolved, a room key found in the main player's bag still counts as carried
    // by the main player.
    if (record.KeyCarrierKind.empty()) {
        const BattleBagManager* bag = BattleBagManager::ExistingInstance();
        if (PlayerInstance* main = MainPlayer(); main && bag && bag->HasRoomKeyInBag(main))
            record.KeyCarrierKind = "Main";
    }
    record.KeyRoomDiscoveredEmpty = LockKeyRunState::KeyRoomDiscoveredEmpty();
    record.IsLockRoomUnlocked = LockKeyRunState::IsLockRoomUnlocked();
    record.MainPlayerHasEnteredLockRoom = LockKeyRunState::MainPlayerHasEnteredLockRoom();
    data.LockKey = record;
}

// Expects the rooms to be set up already, since the record's key and lock room ids are not read
// here. Flags come first, then the key's place: a carrier wins over a holder room. If neither can
// be resolved, the key stays where setup put it.
void LockKeyRoomController::RestoreFromSave(const LockKeyRunSaveData* record) {
    if (!record || !record->IsActive) return;
    LockKeyRunState::RestoreProgressFlags(record->KeyRoomDiscoveredEmpty, record->IsLockRoomUnlocked,
                                          record->MainPlayerHasEnteredLockRoom);
    // Once the room is open the key is used up, so there is no carrier or holder to restore.
    if (record->IsLockRoomUnlocked) return;
    GamePlayManager* gpm = Run();
    if (auto* carrier =
            dynamic_cast<PlayerInstance*>(InProgressRunSaveSystem::ResolveKeyCarrier(record->KeyCarrierKind, gpm))) {
        LockKeyRunState::OnKeyCollectedBy(carrier);
        return;
    }
    MapManager* map = MapManager::Instance();
    if (RoomMap* holder =
            map && record->KeyHolderRoomId >= 0 ? map->FindRoomByLayoutId(record->KeyHolderRoomId) : nullptr)
        LockKeyRunState::ReturnKeyToRoom(holder);
}

} // namespace marlow
