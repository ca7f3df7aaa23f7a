// A renderer's surface where GL cannot start: frames are gathered, and their pictures made, but never drawn.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/render/scene_renderer.h"

namespace testsupport {

struct NoSurface : engine::render::Surface {
    bool EnsureContext(std::string& error) override {
        error = "no GL here";
        return false;
    }
    glm::ivec2 DrawableSize() const override { return {1080, 1920}; }
    void Present() override {}
};

} // namespace testsupport
