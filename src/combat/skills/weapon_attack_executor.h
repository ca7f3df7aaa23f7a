// Runs one attack of a weapon with its skill: at once, or as a routine that spaces a burst's shots in game time for
// the attack animation.
#pragma once

#include <functional>

#include "combat/skills/skill_execution_context.h"
#include "engine/core/routine.h"

namespace marlow {

class WeaponAttackExecutor {
public:
    static void Execute(Weapon* weapon, BattleInstance* battle, bool suppressCrit, bool suppressMiss,
                        SeededRandom* rng);
    // onShotFired runs before each shot. The routine holds the weapon by handle: a weapon gone mid-burst ends it.
    static engine::Routine CoExecute(engine::Ref<Weapon> weapon, BattleInstance* battle, bool suppressCrit,
                                     bool suppressMiss, std::function<void()> onShotFired, SeededRandom* rng);
    static SkillExecutionContext CreateContext(Weapon* weapon, BattleInstance* battle, bool suppressCrit,
                                               bool suppressMiss, SeededRandom* rng);
    // The battle's attacks draw from the engine's random source.
    static SeededRandom* CreateRng() { return nullptr; }
};

} // namespace marlow
