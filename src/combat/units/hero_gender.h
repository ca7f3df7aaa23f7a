// The look of the player's hero: which skin the hero skeleton wears.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class HeroGender : int32_t { Male = 0, Female = 1 };
ENUM_NAMES(HeroGender, Male, Female)

} // namespace marlow
