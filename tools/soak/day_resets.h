// The resets that a new day brings at a start: daily missions, the daily reward's calendar, side-mode tickets and the
// shop's free slots begin the day again once the game finds that the day they belong to is over. The start's day is
// the day of the start's own save stamp.
#pragma once

#include <string>

#include "engine/json/json.h"

namespace soak {

// True when the value at `path` (one system's whole day record) went from `before` to `after` exactly as that
// system's reset for the start's day makes it: the day it belongs to is earlier than the start's, and nothing else in
// the record moved. `saveBefore` and `saveAfter` are the two whole saves.
bool DayResetAtStart(const std::string& path, engine::json::View before, engine::json::View after,
                     engine::json::View saveBefore, engine::json::View saveAfter);

} // namespace soak
