// Target choice for random and splash hits: the living enemies of an actor in a battle, in the battle's order or
// in formation order along the battle line.
#pragma once

#include <vector>

namespace marlow {

class BattleInstance;
class UnitBase;
class SeededRandom;

class WeaponTargetHelper {
public:
    // The battle's participants, in order, that are alive, on the other side and not weapons.
    static std::vector<UnitBase*> GetLivingEnemyAgents(BattleInstance* battle, UnitBase* actor);
    static UnitBase* PickNearestEnemy(BattleInstance* battle, UnitBase* actor);
    // A uniform pick among the living enemies other than exclude; from rng when given.
    static UnitBase* PickRandomEnemy(BattleInstance* battle, UnitBase* actor, SeededRandom* rng, UnitBase* exclude);
    // The primary first, then its neighbours in the line, left and right alternately, filling up from the open side.
    static std::vector<UnitBase*> GetSplashTargets(BattleInstance* battle, UnitBase* actor, UnitBase* primary,
                                                   int neighborCount);
    // By the x of the centre positions; a missing unit sorts first.
    static int CompareFormationOrder(UnitBase* a, UnitBase* b);
};

} // namespace marlow
