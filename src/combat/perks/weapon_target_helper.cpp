/*
 * Narrows a battle's participants to the living opponents of an actor and chooses among them. The
 * random pick and the splash list both build on GetLivingEnemyAgents, so they share one rule for
 * who can be hit, while the nearest pick leaves the choice to the battle. Nothing is stored
 * between calls, and the returned raw pointers carry no ownership.
 */
#include "combat/perks/weapon_target_helper.h"

#include <algorithm>

#include "combat/battle/battle_instance.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/core/random.h"
#include "foundation/core/seeded_random.h"

namespace marlow {

std::vector<UnitBase*> WeaponTargetHelper::GetLivingEnemyAgents(BattleInstance* battle, UnitBase* actor) {
    std::vector<UnitBase*> enemies;
    if (!battle || !actor) return enemies;
    for (const auto& participant : battle->Participants) {
        UnitBase* unit = participant.Get();
        // A unit without Stats cannot be judged alive, so it is skipped before isDead is read.
        if (!unit || unit == actor || !unit->Stats || unit->Stats->isDead) continue;
        if (unit->TeamID == actor->TeamID || dynamic_cast<Weapon*>(unit)) continue;
        enemies.push_back(unit);
    }
    return enemies;
}

UnitBase* WeaponTargetHelper::PickNearestEnemy(BattleInstance* battle, UnitBase* actor) {
    return battle ? battle->ResolveAttackTarget(actor) : nullptr;
}

UnitBase* WeaponTargetHelper::PickRandomEnemy(BattleInstance* battle, UnitBase* actor, SeededRandom* rng,
                                              UnitBase* exclude) {
    std::vector<UnitBase*> enemies = GetLivingEnemyAgents(battle, actor);
    // The list holds no null, so a null exclude removes nothing.
    std::erase(enemies, exclude);
    if (enemies.empty()) return nullptr;
    const int count = static_cast<int>(enemies.size());
    const int index = rng ? rng->Next(count) : engine::Random::Range(0, count);
    // The clamp keeps the index inside the list whatever the generator returns: with 3 enemies, 3
    // becomes 2.
    return enemies[static_cast<size_t>(std::clamp(index, 0, count - 1))];
}

int WeaponTargetHelper::CompareFormationOrder(UnitBase* a, UnitBase* b) {
    if (!a && !b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    const float ax = a->PosCenter().x, bx = b->PosCenter().x;
    // Equal x gives 0, so the stable sort in GetSplashTargets keeps such units in battle order.
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

std::vector<UnitBase*> WeaponTargetHelper::GetSplashTargets(BattleInstance* battle, UnitBase* actor, UnitBase* primary,
                                                            int neighborCount) {
    std::vector<UnitBase*> targets;
    if (!primary) return targets;
    targets.push_back(primary);
    if (neighborCount <= 0) return targets;
    std::vector<UnitBase*> line = GetLivingEnemyAgents(battle, actor);
    std::stable_sort(line.begin(), line.end(),
                     [](UnitBase* a, UnitBase* b) { return CompareFormationOrder(a, b) < 0; });
    auto at = std::find(line.begin(), line.end(), primary);
    // A primary that is dead or not an enemy is missing from the line and is returned alone.
    if (at == line.end()) return targets;
    const int position = static_cast<int>(at - line.begin());
    const int size = static_cast<int>(line.size());
    auto listed = [&](UnitBase* unit) { return std::find(targets.begin(), targets.end(), unit) != targets.end(); };
    int added = 0;
    // With the line A B C D E, primary B and 3 neighbours, the first round adds A and C, the
    // second finds no left side and adds D.
    for (int left = position - 1, right = position + 1; added < neighborCount; --left, ++right) {
        if (left >= 0) {
            if (!listed(line[static_cast<size_t>(left)])) {
                targets.push_back(line[static_cast<size_t>(left)]);
                if (++added >= neighborCount) break;
            }
        } else if (right >= size) {
            break;
        }
        if (right < size && !listed(line[static_cast<size_t>(right)])) {
            targets.push_back(line[static_cast<size_t>(right)]);
            ++added;
        }
    }
    return targets;
}

} // namespace marlow
