/*
 * Counts the draws and quads of a renderer's gathered passes, camera by camera and the interface
 * last, running one shared batcher over each quad pass.
 */
#include "draw_figures.h"

#include "engine/render/quad_batcher.h"
#include "engine/render/scene_renderer.h"

namespace bench {

DrawFigures Batch(const engine::render::SceneRenderer& renderer, engine::render::QuadBatcher& batcher) {
    DrawFigures figures;
    for (const auto& camera : renderer.Cameras()) {
        const size_t litVertices = camera.Lit.Vertices().size();
        if (litVertices > 0) ++figures.LitCalls;
        // Three vertices to a triangle: 36 lit vertices count as 12.
        figures.LitTriangles += int(litVertices / 3);
        batcher.Prepare(camera.World);
        // Read straight after Prepare, since the next pass goes through the same batcher.
        figures.WorldBatches += int(batcher.Batches().size());
        figures.Quads += int(camera.World.Quads().size());
    }
    batcher.Prepare(renderer.Ui());
    figures.UiBatches = int(batcher.Batches().size());
    figures.Quads += int(renderer.Ui().Quads().size());
    return figures;
}

} // namespace bench
