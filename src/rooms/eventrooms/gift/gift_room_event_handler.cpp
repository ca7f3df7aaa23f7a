/*
 * Runs the gift room: layout rules and map settings decide which items may be offered and at what
 * level, the player chooses one in a popup, and the choice goes on to the battle bag's pick popup.
 * CanStartFlow and RunInteraction resolve the pool filter the same way, so the check and the
 * offers follow the same rules. The completion callback is wrapped in the popup's selection
 * callback and is dropped uncalled when the visit gives up earlier.
 */
#include "rooms/eventrooms/gift/gift_room_event_handler.h"

#include <algorithm>
#include <memory>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_run_context.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/eventrooms/event_room_visual_config.h"
#include "rooms/eventrooms/gift/gift_room_offer_builder.h"
#include "rooms/eventrooms/gift/view/popup_select_gift_item.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {
// -1 stands for no room; the run state likewise treats negative layout ids as not registered.
int LayoutIdOf(const RoomMap* room) { return room ? room->LayoutRoomId : -1; }
} // namespace

std::string GiftRoomEventHandler::GetNpcPrefab(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcPrefabOf(Type());
}

float GiftRoomEventHandler::GetNpcOffsetFromCenter(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcOffsetOf(Type());
}

bool GiftRoomEventHandler::ShowRoomIcons(const MapInfo* mapInfo) const {
    return mapInfo && mapInfo->GiftRoom.ShowRoomIcons;
}

// The layout config is null outside a campaign run, and the rules are asked all the same, with
// that null.
GiftRoomOfferPoolFilter GiftRoomEventHandler::ResolvePoolFilter(const RoomMap* room) {
    return GiftRoomLayoutRules::ResolvePoolFilter(EventRoomRunContext::LayoutGameplay(), LayoutIdOf(room));
}

GiftRoomItemLevelRollSettings GiftRoomEventHandler::ResolveLevelRollSettings(const RoomMap* room,
                                                                             const MapInfo* mapInfo) {
    // The map's gift settings go in beside the layout's; without a map the rules get null for
    // them.
    return GiftRoomLayoutRules::ResolveLevelRollSettings(EventRoomRunContext::LayoutGameplay(), LayoutIdOf(room),
                                                         mapInfo ? &mapInfo->GiftRoom : nullptr);
}

bool GiftRoomEventHandler::CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                                        const EventRoomInstanceState* state) const {
    // The pool check comes last, so the filter is resolved only when the cheaper conditions hold
    // and mapInfo is known to be set.
    return mapInfo && mapInfo->IsGiftRoomMechanicEnabled() && state && !state->UsedByMain && player &&
           GiftRoomOfferBuilder::HasEligiblePool(mapInfo, ResolvePoolFilter(room));
}

void GiftRoomEventHandler::RunInteraction(PlayerInstance* main, RoomMap* room, const MapInfo* mapInfo,
                                          EventRoomInstanceState* /*state*/, std::function<void()> onComplete) {
    if (!mapInfo || !main) return;
    const std::vector<MerchantItemBoostOffer> offers =
        GiftRoomOfferBuilder::BuildOffers(mapInfo, ResolvePoolFilter(room), ResolveLevelRollSettings(room, mapInfo));
    if (offers.empty()) {
        engine::Log::Warning("[EventRoom:GiftRoom] No eligible item offers for gift popup.");
        return;
    }
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    auto* popup = popups->GetHUD<PopupSelectGiftItem>();
    // The popup is shown before it gets its data, whether it is new or was hidden; one already
    // showing just gets new data.
    if (!popup || !popup->IsShowing()) popup = popups->ShowHUD<PopupSelectGiftItem>();
    if (!popup) {
        engine::Log::Warning("[EventRoom:GiftRoom] PopupSelectGiftItem prefab missing under Resources/HUD.");
        return;
    }
    // The choice comes later than this call, so the callback holds a reference to the player and
    // tests it before use.
    engine::Ref<PlayerInstance> receiver(*main);
    popup->SetData(main, offers, [receiver, done = std::move(onComplete)](const MerchantItemBoostOffer& offer) {
        // An offer without an item ends here, and the visit does not count as done.
        if (offer.ItemId.empty()) return;
        // Levels below 1 are raised to MinGiftLevel: a DisplayLevel of 0 gives MinGiftLevel, while
        // 3 stays 3.
        const int level = offer.DisplayLevel < 1 ? GiftRoomOfferBuilder::MinGiftLevel : offer.DisplayLevel;
        auto gift = std::make_shared<BattleBagItemData>(offer.ItemId, BagCell{0, 0}, 0, level);
        if (BattleBagManager* bags = BattleBagManager::ExistingInstance(); bags && receiver)
            bags->ShowPickPopup({gift}, receiver.Get());
        // Runs as soon as ShowPickPopup has returned, so the visit's completion does not depend on
        // a result from that second popup.
        if (done) done();
    });
}

bool GiftRoomEventHandler::IsBlockingUiOpen(const GamePlayManager* gpm) const {
    return gpm && gpm->IsPopupSelectGiftItemOpen();
}

} // namespace marlow
