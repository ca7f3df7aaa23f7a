// What a premium card grants while it is active.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class PremiumBenefitType : int32_t {
    None = 0,
    FreeRoguelikeReroll = 1,
    FreeRoguelikeGetAll = 2,
    FreeExpandBag = 3,
    AfkMaxHours = 4,
    QuickAfkDaily = 5,
    SideModeTicketDaily = 6,
};
ENUM_NAMES(PremiumBenefitType, None, FreeRoguelikeReroll, FreeRoguelikeGetAll, FreeExpandBag, AfkMaxHours,
           QuickAfkDaily, SideModeTicketDaily)

} // namespace marlow
