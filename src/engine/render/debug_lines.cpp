/*
 * Keeps one process-wide list of debug lines, stamped with expiry time and frame on Add and pruned
 * when Active is called.
 */
#include "engine/render/debug_lines.h"

#include "engine/core/clock.h"

namespace engine {

namespace {
std::vector<DebugLine>& Lines() {
    static std::vector<DebugLine> lines;
    return lines;
}
} // namespace

void DebugLines::Add(glm::vec3 from, glm::vec3 to, glm::vec4 color, float duration, bool depthTest) {
    const Clock& clock = Clock::Main();
    Lines().push_back({from, to, color, depthTest, clock.Time() + duration, clock.FrameCount()});
}

const std::vector<DebugLine>& DebugLines::Active() {
    const Clock& clock = Clock::Main();
    // Both tests must hold: a line of duration 0 added in frame 7 has its time reached at once,
    // yet stays until frame 8.
    std::erase_if(
        Lines(), [&](const DebugLine& line) { return line.Frame != clock.FrameCount() && clock.Time() >= line.Until; });
    return Lines();
}

void DebugLines::Clear() { Lines().clear(); }

} // namespace engine
