// Where the shared elevator ride of the map stands. Its numbers are part of the map's run state.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace marlow {

enum class ElevatorRidePhase : int32_t { Idle = 0, Riding = 1, DestinationOpen = 2, Closing = 3 };
ENUM_NAMES(ElevatorRidePhase, Idle, Riding, DestinationOpen, Closing)

} // namespace marlow
