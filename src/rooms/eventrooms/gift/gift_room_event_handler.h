// The gift room: the player picks one of up to three items, which then goes to the bag's pick at its rolled level.
// One gift per room and run.
#pragma once

#include "rooms/eventrooms/event_room_kind_handler.h"
#include "rooms/eventrooms/gift/gift_room_layout_rules.h"

namespace marlow {

class GiftRoomEventHandler : public IEventRoomKindHandler {
public:
    TypeEventRoom Type() const override { return TypeEventRoom::GiftRoom; }
    std::string GetNpcPrefab(const MapInfo* mapInfo) const override;
    float GetNpcOffsetFromCenter(const MapInfo* mapInfo) const override;
    bool ShowRoomIcons(const MapInfo* mapInfo) const override;
    bool CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                      const EventRoomInstanceState* state) const override;
    void RunInteraction(PlayerInstance* main, RoomMap* room, const MapInfo* mapInfo, EventRoomInstanceState* state,
                        std::function<void()> onComplete) override;
    bool IsBlockingUiOpen(const GamePlayManager* gpm) const override;
    void OnRunTearDown() override {}

    static GiftRoomOfferPoolFilter ResolvePoolFilter(const RoomMap* room);
    static GiftRoomItemLevelRollSettings ResolveLevelRollSettings(const RoomMap* room, const MapInfo* mapInfo);
};

} // namespace marlow
