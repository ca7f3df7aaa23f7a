// The merchant room: the player picks one item kind and every bag item of that kind is worth more coins for the
// rest of the run.
#pragma once

#include "rooms/eventrooms/event_room_kind_handler.h"

namespace marlow {

class MerchantRoomEventHandler : public IEventRoomKindHandler {
public:
    static constexpr int DefaultCoinBoostPercent = 20;

    TypeEventRoom Type() const override { return TypeEventRoom::MerchantRoom; }
    std::string GetNpcPrefab(const MapInfo* mapInfo) const override;
    float GetNpcOffsetFromCenter(const MapInfo* mapInfo) const override;
    bool ShowRoomIcons(const MapInfo* mapInfo) const override;
    bool CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                      const EventRoomInstanceState* state) const override;
    void RunInteraction(PlayerInstance* main, RoomMap* room, const MapInfo* mapInfo, EventRoomInstanceState* state,
                        std::function<void()> onComplete) override;
    bool IsBlockingUiOpen(const GamePlayManager* gpm) const override;
    void OnRunTearDown() override;

    // The level's merchant percent, else the campaign's global one, else 20.
    static int ResolveBoostPercent(const MapInfo* mapInfo);
};

} // namespace marlow
