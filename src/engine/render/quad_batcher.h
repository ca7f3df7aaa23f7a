// Turns a pass into vertex data and draw calls on the CPU: sort, cut into batches, write the vertices in draw
// order. Kept apart from GL so that the cost of batching can be measured and tested without a context.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/batch.h"

namespace engine::render {

struct QuadVertex {
    glm::vec3 Position;
    glm::vec2 Uv;
    uint32_t Color;    // RGBA8, red in the lowest byte
    uint16_t Local[2]; // the corner within its quad, 0 or 65535 on each axis (effects sweep across it)
};
static_assert(sizeof(QuadVertex) == 28);

class QuadBatcher {
public:
    // Four vertices for each quad, in draw order; batch i covers quads FirstQuad .. FirstQuad + QuadCount.
    void Prepare(const Pass& pass);
    std::span<const QuadVertex> Vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const Batch> Batches() const { return batches_; }
    // Lets the storage of the busiest frame so far go; the next Prepare makes what its pass needs.
    void GiveBackStorage();

private:
    BatchScratch scratch_;
    std::vector<uint32_t> order_;
    std::vector<Batch> batches_;
    std::vector<QuadVertex> vertices_; // at least vertexCount_ long
    size_t vertexCount_ = 0;
};

} // namespace engine::render
