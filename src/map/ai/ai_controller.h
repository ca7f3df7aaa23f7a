// A rival squad that plays the building beside the player: it picks rooms, loots them, fights what it meets and,
// when much stronger, chases the player. The boss on the map is a kind of rival.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "run/player_instance.h"

namespace marlow {

class MapManager;
class NotifyAI;
class RoomMap;
class UnitBase;

class AIController : public PlayerInstance {
public:
    // The icon spawned over the leader; none means the rival shows no icon.
    engine::Ref<NotifyAI> notifyPrefabs;
    // The pooled icon template to spawn when no icon component is given; empty with neither means no icon.
    std::string notifyTemplate;
    engine::Ref<NotifyAI> notifyAI;
    // Initial moves still to make right after entering the building.
    int TurnInitMove = 0;

    void Init() override;
    void SetLeader(GroupUnit* owner, UnitBase* unit) override;
    void SetGroupUnitState(StateGroupUnit next) override;
    virtual void EnterState(StateGroupUnit next);
    virtual void ExitState(StateGroupUnit next);
    void RemoveGroupUnit() override;

    // A move was started.
    virtual bool TryChooseNextNodeMap();
    virtual bool CheckCanChasePlayer();
    std::vector<RoomMap*> TryFindChasePlayerOneStepPath(RoomMap* current, RoomMap* playerRoom, MapManager* map);
    RoomMap* PickRandomLegalAdjacentRoom(RoomMap* current);
    std::vector<RoomMap*> TryFindOneStepPathAmongLegalNeighbors(RoomMap* current, MapManager* map,
                                                                RoomMap* preferredTarget);
    std::vector<RoomMap*> TryFindPathWhenStuckDepletedRoom(RoomMap* current, MapManager* map, std::string& strategy);
    std::vector<RoomMap*> CollectLegalAdjacentRooms(RoomMap* current, bool allowMainPlayerOccupiedRoom);
    virtual bool HasLootRemainingInRoom(RoomMap* room);
    bool IsCurrentRoomDepletedForLoot();
    // An initial move was still due and was attempted.
    bool CheckTurnInitMove();

    virtual bool CanShowIconNotify();
    void UpdateVisualNotify();
    void SetActiveNotify(bool shown);
    void ForcusCamera();
    virtual void FocusCameraFirstAppearRealtime();

    void SetTurnInitMove(int value) { TurnInitMove = value; }
    bool HasMoved() const { return hasMoved_; }
    void SetHasMoved(bool value) { hasMoved_ = value; }

private:
    bool hasMoved_ = false;
};

} // namespace marlow
