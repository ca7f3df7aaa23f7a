// The campaign level that level-bearing analytics events carry: its id text ("2-5": the chapter's ordinal number and
// the level in the chapter) and its global index over all chapters.
#pragma once

#include <cstdint>
#include <string>

namespace marlow {

struct TrackingLevel {
    // Never absent: empty when no id was given.
    std::string Id;
    int32_t Index = 0;

    // The text form of a level is its id.
    const std::string& ToString() const { return Id; }
    bool operator==(const TrackingLevel&) const = default;
};

} // namespace marlow
