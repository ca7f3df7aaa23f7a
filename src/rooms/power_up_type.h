// What a roguelike power-up changes when it is picked.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class PowerUpType : int32_t {
    None = 0,
    Buff_Player = 1,
    Buff_Weapon = 2,
    Buff_WeaponTarget = 3,
    Buff_PlayerAndWeapon = 4,
    Buff_Enemy = 5,
    Buff_Other = 6,
    Buff_BagCellGold = 7,
    Buff_BagCellAttack = 8,
};
ENUM_NAMES(PowerUpType, None, Buff_Player, Buff_Weapon, Buff_WeaponTarget, Buff_PlayerAndWeapon, Buff_Enemy, Buff_Other,
           Buff_BagCellGold, Buff_BagCellAttack)

} // namespace marlow
