// Steps the game's frames for a session and measures those of a run under way: each frame's update (the world's
// frame without drawing) and batching (the renderer gathers its passes, each sorted and cut into batches), in CPU
// time; the batches each frame would draw; and, every so often, the frame drawn for real to read GL's own count.
#pragma once

#include <memory_resource>
#include <optional>
#include <vector>

#include "engine/render/quad_batcher.h"
#include "playtest/session.h"
#include "record_region.h"

namespace bench {

class FrameMeter {
public:
    // Every this many frames of a run the frame is drawn, untimed: GL counts its draw calls and holds its textures.
    static constexpr int DrawEvery = 30;

    // The stepper the session runs its frames through.
    playtest::Session::FrameStepper Stepper();

    struct Figures {
        int Frames = 0;
        double MedianMs = 0;
        double P99Ms = 0;
        double WorstMs = 0;
        // Game seconds played for each CPU second of update alone, and of update and batching.
        double SpeedWithoutDrawing = 0;
        double SpeedWithBatching = 0;
        int MedianBatches = 0;
        int MostBatches = 0;
        // GL's count on the frames drawn; 0 without GL.
        int MostGlDrawCalls = 0;
        int GlFramesDrawn = 0;
    };
    // The figures of the run measured, or those kept when it finished.
    Figures Summary() const;
    // Keeps the figures and lets the meter's storage go (the batcher's for the busiest frame, every frame's times),
    // so that what the bench reads of the memory after the run is the game's. The stepper calls it itself on the
    // first frame after the run, before the game gives the heap's empty pages back; later calls change nothing.
    void Finish();
    void Clear() { *this = FrameMeter(); }

private:
    void Step(marlow::App& game, double seconds);
    Figures Measure() const;

    engine::render::QuadBatcher batcher_;
    // In the bench's records, apart from the game's heap.
    std::pmr::vector<double> updateAndBatch_{&Records()};
    std::pmr::vector<int> batches_{&Records()};
    double updateMs_ = 0;
    double gameSeconds_ = 0;
    int mostGlDrawCalls_ = 0;
    int glFramesDrawn_ = 0;
    int runFrames_ = 0;
    std::optional<Figures> finished_;
};

} // namespace bench
