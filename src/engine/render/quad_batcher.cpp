#include "engine/render/quad_batcher.h"

#include "engine/render/lit.h"

namespace engine::render {

void QuadBatcher::Prepare(const Pass& pass) {
    BuildBatches(pass, order_, batches_, scratch_);
    const auto quads = pass.Quads();
    static constexpr uint16_t LocalCorners[4][2] = {{0, 0}, {65535, 0}, {65535, 65535}, {0, 65535}};
    // The storage only grows: every vertex below is written, so none is cleared first.
    vertexCount_ = order_.size() * 4;
    if (vertices_.size() < vertexCount_) vertices_.resize(vertexCount_);
    QuadVertex* out = vertices_.data();
    for (const uint32_t index : order_) {
        const Quad& quad = quads[index].Shape;
        const std::array<uint32_t, 4> colors = PackColors(quad.Colors);
        for (size_t corner = 0; corner < 4; ++corner, ++out) {
            out->Position = quad.Corners[corner];
            out->Uv = quad.Uvs[corner];
            out->Color = colors[corner];
            out->Local[0] = LocalCorners[corner][0];
            out->Local[1] = LocalCorners[corner][1];
        }
    }
}

} // namespace engine::render
