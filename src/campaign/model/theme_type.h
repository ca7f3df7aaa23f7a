// The building themes of the campaign, and the chapter ids and older zone ids built from them.
#pragma once

#include <string>
#include <string_view>

#include "engine/json/record.h"

namespace marlow {

enum class ThemeType : int32_t { Apartment = 0, Hospital = 1, Office = 2, PoliceStation = 3, School = 4 };
ENUM_NAMES(ThemeType, Apartment, Hospital, Office, PoliceStation, School)

// A chapter is addressed as "Chapter_<theme>"; older saves name the same place "Zone_<theme>" or by the bare theme.
struct CampaignThemeIds {
    // "Chapter_" + the theme's name.
    static std::string ToChapterId(ThemeType theme) { return "Chapter_" + engine::EnumName(theme); }
    // "Zone_" + the theme's name: how older saves named the same place.
    static std::string ToLegacyZoneId(ThemeType theme) { return "Zone_" + engine::EnumName(theme); }
    // A theme name (exact case) or number, alone or after "Zone_" or "Chapter_"; false with Apartment otherwise.
    static bool TryParseTheme(std::string_view text, ThemeType& theme);
    // The id itself when it starts with "Chapter_", "Chapter_" + the theme it names, else empty.
    static std::string ZoneIdToChapterId(std::string_view id);
};

} // namespace marlow
