// The name of a weapon wherever a screen names one: power-up cards and their groups, the chapter screens' weapon
// slots, the new-weapon popup.
#pragma once

#include <string>
#include <string_view>

namespace marlow {

// The first that is not empty: the localized item name of the weapon id, the weapon inventory entry's name, the name
// of the weapon's first-tier bag item (the id followed by "_1"), the id itself.
std::string WeaponDisplayName(std::string_view weaponId);

} // namespace marlow
