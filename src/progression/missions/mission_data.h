// The saved state of one mission (a rank mission or a chapter mission): which mission, its tier, the statistic's
// value when it became active, and whether it is active or completed.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

enum class MissionState : int32_t { Disabled = 0, Active = 1, Completed = 2 };
ENUM_NAMES(MissionState, Disabled, Active, Completed)

struct MissionData {
    std::string MissionID;
    // The tier index counted from 0.
    int32_t CurrentLevel = 0;
    // The statistic's value when the mission was assigned.
    int32_t StartValue = 0;
    MissionState State = MissionState::Active;
    RECORD(MissionID, CurrentLevel, StartValue, State)
};

} // namespace marlow
