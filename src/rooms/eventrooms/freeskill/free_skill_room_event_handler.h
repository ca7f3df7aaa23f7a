// The free-skill room: three power-up cards of one rarity (Common or Rare) and the player takes one for free, as a
// level-up pick but without spending one.
#pragma once

#include "rooms/eventrooms/event_room_kind_handler.h"

namespace marlow {

class FreeSkillRoomEventHandler : public IEventRoomKindHandler {
public:
    static constexpr int OfferCount = 3;

    TypeEventRoom Type() const override { return TypeEventRoom::FreeSkillRoom; }
    std::string GetNpcPrefab(const MapInfo* mapInfo) const override;
    float GetNpcOffsetFromCenter(const MapInfo* mapInfo) const override;
    bool ShowRoomIcons(const MapInfo* mapInfo) const override;
    bool CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                      const EventRoomInstanceState* state) const override;
    void RunInteraction(PlayerInstance* main, RoomMap* room, const MapInfo* mapInfo, EventRoomInstanceState* state,
                        std::function<void()> onComplete) override;
    bool IsBlockingUiOpen(const GamePlayManager* gpm) const override;
    void OnRunTearDown() override {}
};

} // namespace marlow
