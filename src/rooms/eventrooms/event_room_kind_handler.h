// What one kind of event room (merchant, free skill, ...) supplies to the event-room framework, and the registry
// that finds the handler of a kind. Handlers hold no state; one of each kind lives as long as the app.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "rooms/eventrooms/type_event_room.h"

namespace marlow {

class EventRoomInstanceState;
class GamePlayManager;
class PlayerInstance;
class RoomMap;
struct MapInfo;

class IEventRoomKindHandler {
public:
    virtual ~IEventRoomKindHandler() = default;

    virtual TypeEventRoom Type() const = 0;
    // The NPC's template path; empty for none.
    virtual std::string GetNpcPrefab(const MapInfo* mapInfo) const = 0;
    // How far from the room's centre the NPC stands, in world units.
    virtual float GetNpcOffsetFromCenter(const MapInfo* mapInfo) const = 0;
    virtual bool ShowRoomIcons(const MapInfo* mapInfo) const = 0;
    // The kind's own precondition for a visit.
    virtual bool CanStartFlow(PlayerInstance* player, RoomMap* room, const MapInfo* mapInfo,
                              const EventRoomInstanceState* state) const = 0;
    // Opens the kind's popup. Calls onComplete once when the visit counts as done; never when it gives up.
    virtual void RunInteraction(PlayerInstance* main, RoomMap* room, const MapInfo* mapInfo,
                                EventRoomInstanceState* state, std::function<void()> onComplete) = 0;
    // The kind's popup is showing.
    virtual bool IsBlockingUiOpen(const GamePlayManager* gpm) const = 0;
    // The kind's clean-up when the map is torn down.
    virtual void OnRunTearDown() = 0;
};

class EventRoomRegistry {
public:
    // Ignores a missing handler and one of kind None; a later one replaces an earlier one of its kind.
    static void Register(std::shared_ptr<IEventRoomKindHandler> handler);
    static bool TryGet(TypeEventRoom type, IEventRoomKindHandler*& handler);
    static IEventRoomKindHandler* Get(TypeEventRoom type);
    // Tests only.
    static void Clear() { handlers_.clear(); }

private:
    static inline std::map<TypeEventRoom, std::shared_ptr<IEventRoomKindHandler>> handlers_;
};

// Fills the registry with the kinds the game ships, once, before the first scene.
class EventRoomBootstrap {
public:
    static void RegisterHandlers();
};

} // namespace marlow
