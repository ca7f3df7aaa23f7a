// How many of the last log lines the process keeps for Log::History. The game reads none of them, so by default it
// keeps only a few; tests, which read what they logged, raise the limit.
#pragma once

#include <cstddef>

namespace engine::log_history {

inline constexpr size_t DefaultLimit = 1000;

// Once the limit is reached the older half goes: the history holds at most the limit, and at least half of it once
// that many lines were written. A lower limit drops the oldest lines at once and gives back their memory.
void SetLimit(size_t lines);
size_t Limit();

} // namespace engine::log_history
