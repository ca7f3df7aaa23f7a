// Who stands in the room and what it hands over: the boss or another player inside, the room's loot given to a
// squad, the neighbour a bot visits next, and the sprite a preview of the room shows.
#include <algorithm>
#include <deque>
#include <span>
#include <unordered_set>

#include "battlebag/battle_bag_manager.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "items/reward_data.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/mysterybox/mystery_box_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

// Clears the result first, so the caller holds null whenever this returns false. With several
// bosses inside, the first in list order wins.
bool RoomMap::TryGetBossControllerInNode(BossController*& boss) const {
    boss = nullptr;
    for (const auto& ref : playersInNode)
        if (auto* found = dynamic_cast<BossController*>(ref.Get())) {
            boss = found;
            return true;
        }
    return false;
}

// A null player gives false however full the room is. Occupants that are not a PlayerInstance fail
// the cast and do not count.
bool RoomMap::HasOtherPlayerInstanceThan(const PlayerInstance* mainPlayer) const {
    if (!mainPlayer) return false;
    for (const auto& ref : playersInNode) {
        auto* player = dynamic_cast<const PlayerInstance*>(ref.Get());
        if (player && player != mainPlayer) return true;
    }
    return false;
}

// Empties the room's loot into the player. During a milestone respawn encounter it returns early
// and leaves the loot in the room for a later call.
void RoomMap::GiveRewardForPlayerInstance(PlayerInstance* player) {
    if (!player || _milestoneTimeRespawnEncounterActive) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    const bool isMain = gpm && gpm->IsMainPlayer(player);
    // Registration has to come before the hand-over, because the list is cleared below.
    if (isMain) gpm->RegisterMainPlayerRoomLootPickup(roomRunRewards);
    BattleBagManager* bag = BattleBagManager::ExistingInstance();
    // GiveReward reports nothing about the popup, so the open count is compared around the call: 3
    // before and 4 after means this loot opened the bag.
    const int popupsBefore = bag ? bag->PickPopupOpenCount : 0;
    player->GiveReward(roomRunRewards);
    // Cleared for bots as well as the main player, so a second call has no loot to give twice.
    roomRunRewards.clear();
    if (!isMain) return;
    if (bag && bag->PickPopupOpenCount != popupsBefore) {
        MysteryBoxSystem::OnRoomLootBagOpened(this, player);
    } else {
        engine::Log::Info("<color=#C792EA>[MysteryBox]</color> no box (room={}): this loot did not open the bag",
                          GetNode().Name());
    }
}

void RoomMap::TrySetupDataForExistRoomAsigned() {
    roomRunRewards.clear();
    roomRunEnemies.clear();
    IsVisited = true;
    TryApplyExitRoomOutwardEntranceVisual();
}

// Breadth-first search that returns the nearest unvisited room in neighbour order, with no random
// draw. If neighbour B is visited and C is not, C is returned; if both are visited, the search
// goes on through B's neighbours and then C's, so the result may lie several steps away. Without a
// player the first unblocked neighbour is returned.
RoomMap* RoomMap::GetRandomNeighborToVisit(PlayerInstance* player) {
    MapManager* map = MapManager::Instance();
    std::deque<RoomMap*> queue{this};
    std::unordered_set<const RoomMap*> seen{this};
    while (!queue.empty()) {
        RoomMap* room = queue.front();
        queue.pop_front();
        // Only stops the search from passing through a room. If it refuses the starting room, the
        // result is null.
        if (map && player && !map->IsOutgoingMoveGraphAllowed(player, room, this)) continue;
        for (const auto& ref : room->neightBors) {
            RoomMap* next = ref.Get();
            if (!next || seen.contains(next)) continue;
            if (RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(next)) continue;
            if (!player || !player->IsVisitedNodeMap(next)) return next;
            // Marking on entry to the queue keeps a room reached by two paths from being queued
            // twice and ends the search on looped maps.
            seen.insert(next);
            queue.push_back(next);
        }
    }
    return nullptr;
}

// Same search as GetRandomNeighborToVisit, with two more filters on each candidate.
RoomMap* RoomMap::GetRandomNeighborToVisitExcluding(PlayerInstance* player, std::span<RoomMap* const> forbidden) {
    MapManager* map = MapManager::Instance();
    RoomMap* current = player ? player->CurrRoom() : nullptr;
    std::deque<RoomMap*> queue{this};
    std::unordered_set<const RoomMap*> seen{this};
    while (!queue.empty()) {
        RoomMap* room = queue.front();
        queue.pop_front();
        if (map && player && !map->IsOutgoingMoveGraphAllowed(player, room, this)) continue;
        for (const auto& ref : room->neightBors) {
            RoomMap* next = ref.Get();
            // A forbidden room is neither returned nor searched through, so rooms reachable only
            // by way of it are not found either.
            if (!next || seen.contains(next) || std::ranges::find(forbidden, next) != forbidden.end()) continue;
            if (RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(next)) continue;
            // The move test is made from where the player stands, not from the room being expanded.
            if (map && !map->IsNeighborRoomCanMove(player, current, next)) continue;
            if (!player || !player->IsVisitedNodeMap(next)) return next;
            seen.insert(next);
            queue.push_back(next);
        }
    }
    return nullptr;
}

engine::SpriteRenderer* RoomMap::SelectPreviewSprite() const {
    engine::Node* node = selectSpriteRenderer.Get();
    return node ? node->Get<engine::SpriteRenderer>() : nullptr;
}

} // namespace marlow
