/*
 * Turns an icon id into a picture path: registered overrides are asked first, then the resource
 * store, folder by folder, with no caching of what the search finds.
 */
#include "items/item_icon_resolver.h"

#include <map>

#include "platform/resource_store.h"

namespace marlow {

namespace {

// Built on first use, so a registration made during static initialisation finds it ready. The
// transparent comparator lets a string_view be looked up without a temporary string.
std::map<std::string, std::string, std::less<>>& Overrides() {
    static std::map<std::string, std::string, std::less<>> overrides;
    return overrides;
}

} // namespace

void ItemIconResolver::Register(std::string_view iconId, std::string_view sprite) {
    if (iconId.empty() || sprite.empty()) return;
    Overrides()[std::string(iconId)] = std::string(sprite);
}

void ItemIconResolver::ClearOverrides() { Overrides().clear(); }

std::string ItemIconResolver::GetSprite(std::string_view iconId) {
    if (iconId.empty()) return {};
    if (auto found = Overrides().find(iconId); found != Overrides().end()) return found->second;
    const auto& store = platform::ResourceStore::Main();
    for (std::string_view folder :
         {"Inventory/Icons/", "Inventory/Item/", "Inventory/Equipment/", "Inventory/Weapon/"}) {
        const std::string path = std::string(folder) + std::string(iconId);
        // The file's own name supplies the extension: "sword" found as a PNG gives
        // "Inventory/Icons/sword.png".
        if (auto file = store.Find(path, {".svg", ".png"})) return std::string(folder) + file->filename().string();
    }
    return {};
}

} // namespace marlow
