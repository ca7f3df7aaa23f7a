// What a weapon's attack shows besides its own motion: the spark burst where a strike lands, the flash and the
// flying tracer of a shot; every one goes back to its pool by itself when it is done. And the set-up that gives a
// weapon template its turn action, asset, trail and effects.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/pool_object.h"

namespace engine {
class Node;
}

namespace marlow {

class Action_Weapon;

namespace WeaponAttackEffects {
inline constexpr const char* HitPath = "Effects/Weapon/Hit";
inline constexpr const char* MuzzlePath = "Effects/Weapon/Muzzle";
inline constexpr const char* TracerPath = "Effects/Weapon/Tracer";
// World units a second.
inline constexpr float TracerSpeed = 14;
// Seconds a tracer flies before it goes back to its pool.
inline constexpr float TracerLife = 0.12f;

void RegisterTemplates();

// Gives the weapon template its turn action with the named asset (under "Configs/WeaponActionAnimation/"), its hit
// or shot effect, and for overhead kinds a hidden trail under the pivot. firePoint may be null.
Action_Weapon& AddWeaponAttack(engine::Node& root, std::string_view assetName, engine::Node* firePoint,
                               float delayAttack);
} // namespace WeaponAttackEffects

// Starts a pooled tracer along the way it faces once it has been placed and turned (the frame after its spawn).
class ShotTracer : public engine::Component, public IPoolObject {
public:
    void OnSpawn() override { launched_ = false; }
    void OnDespawn() override {}
    void OnCreated() override {}

protected:
    void Update() override;

private:
    bool launched_ = false;
};

} // namespace marlow
