// The home screen's bottom tabs. A tab's label key is "main_tab_" + its name in lower case.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class TabButtonEnum : int32_t { Shop = 0, Equipment = 1, Main = 2, Talent = 3, LeaderBoard = 4 };
ENUM_NAMES(TabButtonEnum, Shop, Equipment, Main, Talent, LeaderBoard)

} // namespace marlow
