// The side a unit fights on and the kind of unit it is; every combat unit carries both.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace marlow {

// Bit flags: during a battle each unit carries TeamA or TeamB, and targeting compares these values.
enum class TeamID : int32_t { None = 0, Enemy = 1, Player = 2, All = 3, TeamA = 4, TeamB = 8 };
ENUM_NAMES(TeamID, None, Enemy, Player, All, TeamA, TeamB)

// Set per unit template.
enum class UnitType : int32_t { MainPlayer = 0, Enemy = 1, Weapon = 2, Boss = 3, PlayerOther = 4, RescueNpc = 5 };
ENUM_NAMES(UnitType, MainPlayer, Enemy, Weapon, Boss, PlayerOther, RescueNpc)

} // namespace marlow
