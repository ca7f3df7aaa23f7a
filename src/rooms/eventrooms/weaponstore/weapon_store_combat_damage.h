// What the weapon stores' swings do in a fight: a weapon's attack damage is its Damage times this multiplier, before
// a critical hit multiplies it.
#pragma once

namespace marlow {

class PlayerInstance;
class Weapon;

class WeaponStoreCombatDamage {
public:
    // 1 + the owner's stored fraction for the weapon, never below 0; 1 for no weapon, a gear proxy or no owner.
    static float GetDamageMultiplier(const Weapon* weapon);
    // The run player of the agent that carries the weapon, else the run's main player.
    static PlayerInstance* ResolveOwnerPlayer(const Weapon* weapon);
};

} // namespace marlow
