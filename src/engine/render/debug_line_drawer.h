// Draws the debug lines (debug_lines.h) into a camera's view: the lines that ask for it are hidden by nearer
// geometry, the others show over everything. Its GL objects are made on the first draw, in the current context.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/debug_lines.h"

namespace engine::render {

class DebugLineDrawer {
public:
    DebugLineDrawer() = default;
    ~DebugLineDrawer();
    DebugLineDrawer(const DebugLineDrawer&) = delete;
    DebugLineDrawer& operator=(const DebugLineDrawer&) = delete;

    // Draws into the current framebuffer over what is there; gives the number of draw calls made. When the shaders
    // do not build, it logs why once and draws nothing from then on.
    int Draw(std::span<const DebugLine> lines, const glm::mat4& viewProjection);

private:
    struct Vertex {
        glm::vec3 Position;
        glm::vec4 Color;
    };
    bool EnsureObjects();

    bool failed_ = false;
    uint32_t program_ = 0, array_ = 0, buffer_ = 0;
    int viewProjection_ = -1;
    size_t bufferBytes_ = 0;
    std::vector<Vertex> vertices_; // this draw's lines: the depth-tested ones first
};

} // namespace engine::render
