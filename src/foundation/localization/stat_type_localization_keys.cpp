/*
 * Builds the name and description keys of a stat by turning its enum name into snake case and
 * putting a fixed prefix before it.
 */
#include "foundation/localization/stat_type_localization_keys.h"

namespace marlow {
namespace {

bool IsLowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

} // namespace

std::string StatTypeLocalizationKeys::SnakeCase(std::string_view name) {
    std::string out;
    // Each underscore adds one character, so up to eight fit without another allocation.
    out.reserve(name.size() + 8);
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        out.push_back(IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c);
        // Pairs are taken without overlap: the capital of one pair cannot start the next.
        if (IsLowerOrDigit(c) && i + 1 < name.size() && IsUpper(name[i + 1])) {
            out.push_back('_');
            out.push_back(static_cast<char>(name[i + 1] - 'A' + 'a'));
            // The capital is already written, so the index steps past it: "aBC" gives "a_bc", with
            // C added by the push at the top of the loop.
            ++i;
        }
    }
    return out;
}

std::string StatTypeLocalizationKeys::NameKey(StatType statType) {
    return "stat_name_" + SnakeCase(engine::EnumName(statType));
}

std::string StatTypeLocalizationKeys::DescKey(StatType statType) {
    return "stat_desc_" + SnakeCase(engine::EnumName(statType));
}

} // namespace marlow
