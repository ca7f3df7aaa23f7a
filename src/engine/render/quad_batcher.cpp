#include "engine/render/quad_batcher.h"

#include "engine/render/lit.h"

namespace engine::render {

void QuadBatcher::Prepare(const Pass& pass) {
    BuildBatches(pass, order_, batches_);
    const auto quads = pass.Quads();
    vertices_.resize(order_.size() * 4);
    static constexpr uint16_t LocalCorners[4][2] = {{0, 0}, {65535, 0}, {65535, 65535}, {0, 65535}};
    QuadVertex* out = vertices_.data();
    for (const uint32_t index : order_) {
        const Quad& quad = quads[index].Shape;
        for (int corner = 0; corner < 4; ++corner, ++out) {
            out->Position = quad.Corners[corner];
            out->Uv = quad.Uvs[corner];
            out->Color = PackColor(quad.Colors[corner]);
            out->Local[0] = LocalCorners[corner][0];
            out->Local[1] = LocalCorners[corner][1];
        }
    }
}

} // namespace engine::render
