// Lines drawn for a while to help see what the code thinks (cones, boxes, paths): a development aid only.
// A line lasts its duration in game seconds, and at least the frame in which it was added. The scene renderer draws
// them in every camera's view after its world.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct DebugLine {
    glm::vec3 From{0};
    glm::vec3 To{0};
    glm::vec4 Color{1};
    bool DepthTest = true; // nearer geometry hides the line
    double Until = 0;      // game time at which it goes (after its first frame)
    uint64_t Frame = 0;    // the frame it was added in
};

class DebugLines {
public:
    static void Add(glm::vec3 from, glm::vec3 to, glm::vec4 color, float duration = 0, bool depthTest = true);
    // The lines still showing now, oldest first; expired ones are dropped.
    static const std::vector<DebugLine>& Active();
    static void Clear();
};

} // namespace engine
