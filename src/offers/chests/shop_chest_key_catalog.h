// Which shop chests are opened with keys, and which chest a key's resource code belongs to.
#pragma once

#include <string>
#include <string_view>

namespace marlow {

class ShopChestKeyCatalog {
public:
    static constexpr std::string_view GearGreatChestId = "Gear_Great";
    static constexpr std::string_view GearEpicChestId = "Gear_Epic";
    static constexpr std::string_view GearLegendaryChestId = "Gear_Legendary";

    // The key resource code of a chest; empty for an empty id, without the table, or for a chest without keys.
    static std::string GetKeyResourceCode(std::string_view chestId);
    // The inline sprite name of the chest's key ("ChestKey" when its key item names none).
    static std::string GetKeyTmpSpriteName(std::string_view chestId);
    // The chest has a key resource code.
    static bool IsShopGearChest(std::string_view chestId);
    // True, with the chest id, when some chest's non-empty KeyResourceCode equals the code (ordinal comparison);
    // false for an empty code, without the chest table, or when no chest uses that key.
    static bool TryParseChestIdFromResourceCode(std::string_view codeReward, std::string& chestId);
};

} // namespace marlow
