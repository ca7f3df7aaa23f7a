/*
 * Looks up gear and slot names in the text table under lower-cased keys, and falls back to the
 * definition's or the enumeration's own text, so a missing translation still shows something
 * readable.
 */
#include "items/equipment_localization.h"

#include <algorithm>
#include <cctype>

#include "engine/json/record.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config.h"

namespace marlow {

namespace {

// Invariant lower case: only ASCII letters change, so a code reads the same in every language.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c < 0x80 ? std::tolower(c) : c); });
    return text;
}

} // namespace

std::string EquipmentLocalization::GetName(const ItemConfig* config) {
    if (!config) return {};
    // Without a code the key would be the bare prefix, so the lookup is skipped. A code
    // "Iron_Vest" asks for "equipment_name_iron_vest".
    if (!config->CodeItem.empty()) {
        std::string text;
        if (Loc::TryGet("equipment_name_" + Lower(config->CodeItem), text)) return text;
    }
    return config->DisplayName.empty() ? config->CodeItem : config->DisplayName;
}

std::string EquipmentLocalization::GetTypeName(EquipmentType type) {
    const std::string name = engine::EnumName(type);
    std::string text;
    if (Loc::TryGet("equipment_type_" + Lower(name), text)) return text;
    return name;
}

} // namespace marlow
