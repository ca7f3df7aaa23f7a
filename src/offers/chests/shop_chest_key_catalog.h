// Which shop chests are opened with keys, and which chest a key's resource code belongs to.
#pragma once

#include <string>
#include <string_view>

namespace marlow {

class ShopChestKeyCatalog {
public:
    // The chest has a key resource code.
    static bool IsShopGearChest(std::string_view chestId);
    // True, with the chest id, when some chest's non-empty KeyResourceCode equals the code (ordinal comparison);
    // false for an empty code, without the chest table, or when no chest uses that key.
    static bool TryParseChestIdFromResourceCode(std::string_view codeReward, std::string& chestId);
};

} // namespace marlow
