/*
 * Runs the weapon store room, from the check that it can open to the player's answer. CanStartFlow
 * tests the room's state and the weapon pool without drawing an offer. RunInteraction then builds
 * the offer, gives it to the popup and applies the swing in the popup's callback. The swings stay
 * on the player until OnRunTearDown clears them.
 */
#include "rooms/eventrooms/weaponstore/weapon_store_room_event_handler.h"

#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_run_context.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/eventrooms/event_room_visual_config.h"
#include "rooms/eventrooms/weaponstore/view/popup_custom_weapon.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_offer_builder.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {
// Without a room the id is -1, which the layout lookup rejects, so the level's percents and a
// random pair apply.
int LayoutIdOf(const RoomMap* room) { return room ? room->LayoutRoomId : -1; }
} // namespace

std::string WeaponStoreRoomEventHandler::GetNpcPrefab(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcPrefabOf(Type());
}

float WeaponStoreRoomEventHandler::GetNpcOffsetFromCenter(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcOffsetOf(Type());
}

bool WeaponStoreRoomEventHandler::ShowRoomIcons(const MapInfo* mapInfo) const {
    return mapInfo && mapInfo->WeaponStoreRoom.ShowRoomIcons;
}

const BuildingLayoutRoomGameplayConfig* WeaponStoreRoomEventHandler::ResolveLayoutGameplay() {
    return EventRoomRunContext::LayoutGameplay();
}

// The pool check follows the same pick mode and manual keys as TryBuildOffer, so a room with
// unusable manual keys doesn't start. The null tests come first because the later terms read
// through mapInfo and state.
bool WeaponStoreRoomEventHandler::CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                                               const EventRoomInstanceState* state) const {
    return mapInfo && mapInfo->IsWeaponStoreRoomMechanicEnabled() && state && !state->UsedByMain && player &&
           WeaponStoreRoomOfferBuilder::HasEligiblePool(mapInfo, player, ResolveLayoutGameplay(), LayoutIdOf(room));
}

void WeaponStoreRoomEventHandler::RunInteraction(PlayerInstance* main, RoomMap* room, const MapInfo* mapInfo,
                                                 EventRoomInstanceState* /*state*/, std::function<void()> onComplete) {
    if (!mapInfo || !main) return;
    WeaponStoreRoomOffer offer;
    // The weapons are drawn here, once for each interaction; the popup and the callback both get
    // this same offer.
    if (!WeaponStoreRoomOfferBuilder::TryBuildOffer(mapInfo, main, ResolveLayoutGameplay(), LayoutIdOf(room), offer)) {
        engine::Log::Warning("[EventRoom:WeaponStoreRoom] No eligible weapon pair for custom weapon popup.");
        return;
    }
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    // The callback can run after this method has returned, so it holds the player through a Ref
    // and the offer by value. A reference to the local offer would dangle by then.
    engine::Ref<PlayerInstance> buyer(*main);
    auto onClosed = [buyer, offer, done = std::move(onComplete)](bool accepted) {
        // The swing is applied before done runs, so whatever follows the interaction sees the new
        // damage. A decline skips the swing but still calls done.
        if (accepted && buyer)
            buyer->ApplyWeaponStoreSwing(offer.BuffWeaponId, offer.DebuffWeaponId, offer.BuffMagnitudePercent,
                                         offer.DebuffMagnitudePercent);
        if (done) done();
    };
    // An existing popup gets its new data before it is shown, and one already showing isn't shown
    // again.
    if (auto* popup = popups->GetHUD<PopupCustomWeapon>()) {
        popup->SetData(main, offer, std::move(onClosed));
        if (!popup->IsShowing()) popups->ShowHUD<PopupCustomWeapon>();
        return;
    }
    // With no popup to reuse, ShowHUD has to supply it first, so here the data is set after
    // showing. onClosed is still intact, as the branch that moves it returns.
    auto* popup = popups->ShowHUD<PopupCustomWeapon>();
    if (!popup) {
        engine::Log::Warning("[EventRoom:WeaponStoreRoom] PopupCustomWeapon prefab missing under Resources/HUD.");
        return;
    }
    popup->SetData(main, offer, std::move(onClosed));
}

bool WeaponStoreRoomEventHandler::IsBlockingUiOpen(const GamePlayManager* gpm) const {
    return gpm && gpm->IsPopupCustomWeaponOpen();
}

// Both the manager and its main player may be gone at teardown, and then there is nothing to
// clear.
void WeaponStoreRoomEventHandler::OnRunTearDown() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr) main->ClearWeaponStoreDamageModifiers();
}

} // namespace marlow
