// Item pictures by icon id for screens that name an icon rather than an item: a registered override first, then
// the picture folders of the inventory. A picture is a resource path; empty is none.
#pragma once

#include <string>
#include <string_view>

namespace marlow {

class ItemIconResolver {
public:
    // Ignored for an empty id or picture.
    static void Register(std::string_view iconId, std::string_view sprite);
    static void ClearOverrides();
    // The override, else the first picture found under "Inventory/Icons/", "Inventory/Item/", "Inventory/Equipment/"
    // and "Inventory/Weapon/"; empty when none has it.
    static std::string GetSprite(std::string_view iconId);
};

} // namespace marlow
