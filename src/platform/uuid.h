// Random version-4 UUIDs from the operating system's own randomness, safe to ask for on any thread. A test may seed
// them so that what they order comes out the same again.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Uuid {
public:
    // In lower case: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    static std::string Random();
    // From now on the UUIDs follow the seed (tests only).
    static void Seed(uint64_t seed);
};

} // namespace platform
