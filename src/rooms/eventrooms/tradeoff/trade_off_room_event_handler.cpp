/*
 * Runs the trade-off room's visit: it builds a deal for the player and room, puts it into the
 * popup and reports completion once the popup is answered. CanStartFlow tells whether a visit may
 * start, and IsBlockingUiOpen whether the deal is still on screen. The NPC's look and place come
 * from the visual config by room type, not from the map.
 */
#include "rooms/eventrooms/tradeoff/trade_off_room_event_handler.h"

#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "rooms/eventrooms/event_room_run_context.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/eventrooms/event_room_visual_config.h"
#include "rooms/eventrooms/tradeoff/trade_off_room_offer_builder.h"
#include "rooms/eventrooms/tradeoff/view/popup_trade_off_deal.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

std::string TradeOffRoomEventHandler::GetNpcPrefab(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcPrefabOf(Type());
}

float TradeOffRoomEventHandler::GetNpcOffsetFromCenter(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcOffsetOf(Type());
}

bool TradeOffRoomEventHandler::ShowRoomIcons(const MapInfo* mapInfo) const {
    return mapInfo && mapInfo->TradeOffRoom.ShowRoomIcons;
}

// Needs the mechanic enabled on the map, a room the main player has not used yet, and a player
// with roguelike data.
bool TradeOffRoomEventHandler::CanStartFlow(PlayerInstance* player, RoomMap* /*room*/, const MapInfo* mapInfo,
                                            const EventRoomInstanceState* state) const {
    return mapInfo && mapInfo->IsTradeOffRoomMechanicEnabled() && state && !state->UsedByMain && player &&
           player->Roguelike();
}

// onComplete is called only from the popup's answer; when there is no deal or no popup to show,
// the method returns without calling it.
void TradeOffRoomEventHandler::RunInteraction(PlayerInstance* owner, RoomMap* room, const MapInfo* mapInfo,
                                              EventRoomInstanceState* /*state*/, std::function<void()> onComplete) {
    if (!mapInfo || !owner || !room) return;
    TradeOffRoomDeal deal;
    if (!TradeOffRoomOfferBuilder::TryBuildDeal(owner, room, mapInfo, EventRoomRunContext::LayoutGameplay(), deal)) {
        engine::Log::Warning("[EventRoom:TradeOffRoom] No eligible trade-off deal (check legendary pool for random, "
                             "epic pool for manual id, or layout config).");
        return;
    }
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    // Either answer uses the room.
    auto onClosed = [done = std::move(onComplete)](bool /*accepted*/) {
        if (done) done();
    };
    // A popup the manager already has is filled before it is shown, and one already on screen just
    // gets the new deal. Otherwise ShowHUD has to create it first, and the data follows.
    if (auto* popup = popups->GetHUD<PopupTradeOffDeal>()) {
        popup->SetData(owner, deal, std::move(onClosed));
        if (!popup->IsShowing()) popups->ShowHUD<PopupTradeOffDeal>();
        return;
    }
    auto* popup = popups->ShowHUD<PopupTradeOffDeal>();
    if (!popup) {
        engine::Log::Warning("[EventRoom:TradeOffRoom] PopupTradeOffDeal prefab missing under Resources/HUD.");
        return;
    }
    popup->SetData(owner, deal, std::move(onClosed));
}

bool TradeOffRoomEventHandler::IsBlockingUiOpen(const GamePlayManager* gpm) const {
    // Without a game manager nothing counts as open.
    return gpm && gpm->IsPopupTradeOffDealOpen();
}

} // namespace marlow
