// What a frame draws with, counted on the CPU: the batches its passes are cut into, as the GL device draws them.
#pragma once

namespace engine::render {
class SceneRenderer;
class QuadBatcher;
} // namespace engine::render

namespace bench {

// One lit draw for each camera whose view holds boxes, then each pass's quad batches.
struct DrawFigures {
    int LitCalls = 0;
    int WorldBatches = 0;
    int UiBatches = 0;
    int Quads = 0;
    int LitTriangles = 0;
    int Total() const { return LitCalls + WorldBatches + UiBatches; }
};

// Sorts and batches every pass that the renderer's last Collect gathered.
DrawFigures Batch(const engine::render::SceneRenderer& renderer, engine::render::QuadBatcher& batcher);

} // namespace bench
