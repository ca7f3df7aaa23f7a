#include "run/player_instance.h"

#include <algorithm>

#include "combat/stats/stat.h"
#include "foundation/player/game_resource.h"
#include "map/room_map.h"

namespace marlow {

PlayerInstance::PlayerInstance()
    : TotalGold(std::make_shared<GameResource>(GameResourceType::Gold)),
      TotalGem(std::make_shared<GameResource>(GameResourceType::Gem)),
      TotalShard(std::make_shared<GameResource>(GameResourceType::Shard)) {}
PlayerInstance::~PlayerInstance() = default;

void PlayerInstance::Init() {
    GroupUnit::Init();
    DisplayName_.clear();
    // TODO(rooms): a new RoguelikeSystem owned by this player replaces the old one.
    CurrentTurnCount = 0;
    RescueMilestoneIndex = 0;
    visitedNodeMaps.clear();
    for (GameResource* resource : {TotalGold.get(), TotalGem.get(), TotalShard.get()}) {
        resource->Value = 0;
        resource->SetChanged();
    }
    // TODO(rooms): RoguelikeSystem.Init on the new roguelike state.
    // The units are gone, so no modifier is taken off: the book-keeping only forgets them.
    _battleBagBuffByStat.clear();
    _runStartWeaponLogSent = false;
    // TODO(rooms): empty the merchant boost state and the weapon-store damage state.
}

void PlayerInstance::AssignVisitedRoomMap(RoomMap* room) {
    if (room && !IsVisitedNodeMap(room)) visitedNodeMaps.emplace_back(room);
}

void PlayerInstance::AddListVisitedNodeMaps(std::span<RoomMap* const> rooms) {
    for (RoomMap* room : rooms)
        AssignVisitedRoomMap(room);
}

bool PlayerInstance::IsVisitedNodeMap(const RoomMap* room) const {
    return room && std::any_of(visitedNodeMaps.begin(), visitedNodeMaps.end(),
                               [room](const engine::Ref<RoomMap>& ref) { return ref.Get() == room; });
}

void PlayerInstance::RestoreRunProgress(int turnCount, int rescueMilestoneIndex) {
    CurrentTurnCount = std::max(turnCount, 0);
    RescueMilestoneIndex = std::max(rescueMilestoneIndex, 0);
}

} // namespace marlow
