/*
 * Keeps one shared handler per kind of event room in a static map and answers lookups with
 * borrowed pointers. RegisterHandlers has to run before the first lookup, since a kind that is not
 * registered is simply not found.
 */
#include "rooms/eventrooms/event_room_kind_handler.h"

#include "rooms/eventrooms/freeskill/free_skill_room_event_handler.h"
#include "rooms/eventrooms/gift/gift_room_event_handler.h"
#include "rooms/eventrooms/merchant/merchant_room_event_handler.h"
#include "rooms/eventrooms/tradeoff/trade_off_room_event_handler.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_event_handler.h"

namespace marlow {

void EventRoomRegistry::Register(std::shared_ptr<IEventRoomKindHandler> handler) {
    if (!handler || handler->Type() == TypeEventRoom::None) return;
    // std::move is only a cast here, so handler is still set when Type() is read for the key; the
    // assignment does the move.
    handlers_[handler->Type()] = std::move(handler);
}

bool EventRoomRegistry::TryGet(TypeEventRoom type, IEventRoomKindHandler*& handler) {
    // Nulled before any check, so a false answer cannot leave the caller with an older pointer.
    handler = nullptr;
    if (type == TypeEventRoom::None) return false;
    auto it = handlers_.find(type);
    if (it == handlers_.end() || !it->second) return false;
    handler = it->second.get();
    return true;
}

IEventRoomKindHandler* EventRoomRegistry::Get(TypeEventRoom type) {
    IEventRoomKindHandler* handler = nullptr;
    TryGet(type, handler);
    return handler;
}

void EventRoomBootstrap::RegisterHandlers() {
    EventRoomRegistry::Register(std::make_shared<MerchantRoomEventHandler>());
    EventRoomRegistry::Register(std::make_shared<FreeSkillRoomEventHandler>());
    EventRoomRegistry::Register(std::make_shared<TradeOffRoomEventHandler>());
    EventRoomRegistry::Register(std::make_shared<WeaponStoreRoomEventHandler>());
    EventRoomRegistry::Register(std::make_shared<GiftRoomEventHandler>());
}

} // namespace marlow
