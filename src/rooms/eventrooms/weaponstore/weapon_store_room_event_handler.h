// The weapon store: two of the level's weapons, one gains damage and the other loses it for the rest of the run if
// the player accepts; either answer uses the room.
#pragma once

#include "rooms/eventrooms/event_room_kind_handler.h"

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;

class WeaponStoreRoomEventHandler : public IEventRoomKindHandler {
public:
    TypeEventRoom Type() const override { return TypeEventRoom::WeaponStoreRoom; }
    std::string GetNpcPrefab(const MapInfo* mapInfo) const override;
    float GetNpcOffsetFromCenter(const MapInfo* mapInfo) const override;
    bool ShowRoomIcons(const MapInfo* mapInfo) const override;
    bool CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                      const EventRoomInstanceState* state) const override;
    void RunInteraction(PlayerInstance* main, RoomMap* room, const MapInfo* mapInfo, EventRoomInstanceState* state,
                        std::function<void()> onComplete) override;
    bool IsBlockingUiOpen(const GamePlayManager* gpm) const override;
    void OnRunTearDown() override;

    static const BuildingLayoutRoomGameplayConfig* ResolveLayoutGameplay();
};

} // namespace marlow
