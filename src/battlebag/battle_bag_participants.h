// The run players taking part in a battle, as the bag's battle hooks see them: each player once, in the order of
// its first unit in the battle's participant list.
#pragma once

#include <vector>

namespace marlow {

class BattleInstance;
class PlayerInstance;
class UnitBase;

class BattleBagParticipants {
public:
    // An agent's owning player; a weapon's, through its agent owner; else none.
    static PlayerInstance* TryGetPlayer(UnitBase* participant);
    static std::vector<PlayerInstance*> DistinctPlayers(BattleInstance* battle);
};

} // namespace marlow
