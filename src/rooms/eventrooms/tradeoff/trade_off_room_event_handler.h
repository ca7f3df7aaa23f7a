// The trade-off room: a share of the squad's maximum HP for a strong power-up, taken or refused once per run.
#pragma once

#include "rooms/eventrooms/event_room_kind_handler.h"

namespace marlow {

class TradeOffRoomEventHandler : public IEventRoomKindHandler {
public:
    TypeEventRoom Type() const override { return TypeEventRoom::TradeOffRoom; }
    std::string GetNpcPrefab(const MapInfo* mapInfo) const override;
    float GetNpcOffsetFromCenter(const MapInfo* mapInfo) const override;
    bool ShowRoomIcons(const MapInfo* mapInfo) const override;
    bool CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                      const EventRoomInstanceState* state) const override;
    void RunInteraction(PlayerInstance* owner, RoomMap* room, const MapInfo* mapInfo, EventRoomInstanceState* state,
                        std::function<void()> onComplete) override;
    bool IsBlockingUiOpen(const GamePlayManager* gpm) const override;
    void OnRunTearDown() override {}
};

} // namespace marlow
