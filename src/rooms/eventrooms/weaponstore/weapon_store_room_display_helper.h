// How the weapon store names and shows a weapon, and the coloured "+20% Damage" line of each slot.
#pragma once

#include <string>
#include <string_view>

namespace marlow {

class BattleBagItemSO;

class WeaponStoreRoomDisplayHelper {
public:
    static constexpr const char* BuffColorHex = "57FF3E";
    static constexpr const char* DebuffColorHex = "FF304D";

    // The bag item's name, else the weapon table's, else the icon item's, else the key.
    static std::string GetWeaponDisplayName(std::string_view key);
    // The icon item's picture; empty when there is none.
    static std::string GetWeaponIcon(std::string_view key);
    static std::string FormatDamageDelta(int magnitudePercent, bool isBuff);
    // The first-tier bag item of the weapon, else its mission item.
    static const BattleBagItemSO* ResolveBagIconItem(std::string_view key);
};

} // namespace marlow
