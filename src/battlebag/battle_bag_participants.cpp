/*
 * Resolves battle units to the player instances behind them and gathers those into a list without
 * repeats; a null battle gives an empty list.
 */
#include "battlebag/battle_bag_participants.h"

#include <algorithm>

#include "combat/battle/battle_instance.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "run/player_instance.h"

namespace marlow {

PlayerInstance* BattleBagParticipants::TryGetPlayer(UnitBase* participant) {
    auto* agent = dynamic_cast<Agent*>(participant);
    // A null participant fails both casts and ends as nullptr, as does a weapon whose owner is not
    // an agent.
    if (!agent)
        if (auto* weapon = dynamic_cast<Weapon*>(participant)) agent = dynamic_cast<Agent*>(weapon->Owner());
    return agent ? dynamic_cast<PlayerInstance*>(agent->PlayerInstanceOwner()) : nullptr;
}

std::vector<PlayerInstance*> BattleBagParticipants::DistinctPlayers(BattleInstance* battle) {
    std::vector<PlayerInstance*> players;
    if (!battle) return players;
    for (const engine::Ref<UnitBase>& participant : battle->Participants) {
        PlayerInstance* player = TryGetPlayer(participant.Get());
        // Units without a player are skipped here, so callers get no null entries.
        if (player && std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
    }
    return players;
}

} // namespace marlow
