#include "rooms/eventrooms/weaponstore/weapon_store_combat_damage.h"

#include <algorithm>
#include <string>

#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

PlayerInstance* WeaponStoreCombatDamage::ResolveOwnerPlayer(const Weapon* weapon) {
    if (!weapon) return nullptr;
    if (auto* agent = dynamic_cast<Agent*>(weapon->Owner()))
        return dynamic_cast<PlayerInstance*>(agent->PlayerInstanceOwner());
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

float WeaponStoreCombatDamage::GetDamageMultiplier(const Weapon* weapon) {
    if (!weapon || weapon->IsEquipmentProxy()) return 1;
    PlayerInstance* owner = ResolveOwnerPlayer(weapon);
    const std::string id = weapon->GetWeaponInventoryId();
    if (!owner || id.empty()) return 1;
    // Debuffs that add up to the whole damage or more leave the weapon harmless, not healing its target.
    return std::max(0.0f, 1 + owner->GetWeaponStoreDamagePercentFraction(id));
}

} // namespace marlow
