// The building budget: generating the largest building a level can ask for takes at most 5 ms of CPU.
#pragma once

namespace bench {

// Prints the figures; false when over the limit.
bool BuildingGeneration();

} // namespace bench
