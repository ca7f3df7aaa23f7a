// The building themes of the campaign, and the chapter ids and older zone ids built from them.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

enum class ThemeType : int32_t { Apartment = 0, Hospital = 1, Office = 2, PoliceStation = 3, School = 4 };
ENUM_NAMES(ThemeType, Apartment, Hospital, Office, PoliceStation, School)

struct CampaignThemeIds {
    // "Chapter_" + the theme's name.
    static std::string ToChapterId(ThemeType theme) { return "Chapter_" + engine::EnumName(theme); }
    // "Zone_" + the theme's name: how older saves named the same place.
    static std::string ToLegacyZoneId(ThemeType theme) { return "Zone_" + engine::EnumName(theme); }
};

} // namespace marlow
