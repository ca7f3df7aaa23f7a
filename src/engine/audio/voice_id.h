// Names one voice of the mix; a stale id (its voice was released) is ignored by every call.
#pragma once

#include <cstdint>

namespace engine {

struct VoiceId {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0; // 0: no voice

    explicit operator bool() const { return Generation != 0; }
};

} // namespace engine
