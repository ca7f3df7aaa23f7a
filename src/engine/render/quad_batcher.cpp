#include "engine/render/quad_batcher.h"

#include "engine/render/lit.h"

namespace engine::render {

void QuadBatcher::Prepare(const Pass& pass) {
    SortForDrawing(pass, order_, scratch_);
    const auto quads = pass.Quads();
    batches_.clear();
    static constexpr uint16_t LocalCorners[4][2] = {{0, 0}, {65535, 0}, {65535, 65535}, {0, 65535}};
    // The storage only grows: every vertex below is written, so none is cleared first.
    vertexCount_ = order_.size() * 4;
    if (vertices_.size() < vertexCount_) vertices_.resize(vertexCount_);
    QuadVertex* out = vertices_.data();
    // Cut into batches in the same pass over the quads that writes their vertices.
    for (uint32_t drawn = 0; drawn < order_.size(); ++drawn) {
        const QueuedQuad& queued = quads[order_[drawn]];
        ExtendBatches(batches_, queued, drawn);
        const Quad& quad = queued.Shape;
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

void QuadBatcher::GiveBackStorage() {
    LetStorageGo(scratch_);
    LetStorageGo(order_);
    LetStorageGo(batches_);
    LetStorageGo(vertices_);
    vertexCount_ = 0;
}

} // namespace engine::render
