/*
 * Steps each game frame, then gathers and batches its passes, and reduces the recorded samples to
 * percentiles and speeds. A frame is recorded only if a run is still under way after its update.
 * The first frame to find the run over freezes the figures and frees the samples; from then on
 * frames are stepped but not measured until the meter is cleared.
 */
#include "frame_meter.h"

#include <algorithm>

#include "app/app.h"
#include "bench_common.h"
#include "draw_figures.h"
#include "engine/render/scene_renderer.h"
#include "run/game_play_manager.h"

namespace bench {
namespace {

bool RunUnderWay() {
    const marlow::GamePlayManager* run = marlow::GamePlayManager::Instance();
    return run && run->IsPlaying() && !run->RunEnded();
}

// Takes the value a share of the way through: 0.5 of 200 samples is index 100. The cap keeps a
// share of 1 on the last element.
template <class T>
T At(const std::pmr::vector<T>& sorted, double share) {
    if (sorted.empty()) return T{};
    return sorted[std::min(sorted.size() - 1, size_t(share * double(sorted.size())))];
}

} // namespace

// The stepper holds this meter's address, so the meter must outlive it and must not move.
playtest::Session::FrameStepper FrameMeter::Stepper() {
    return [this](marlow::App& game, double seconds) { Step(game, seconds); };
}

void FrameMeter::Step(marlow::App& game, double seconds) {
    const double start = ThreadMilliseconds();
    game.Frame(seconds, false);
    const double updated = ThreadMilliseconds();
    // Measured only while a run goes on, from its first frame to the one that ends it.
    if (finished_ || !RunUnderWay()) {
        if (runFrames_ > 0) Finish();
        return;
    }
    engine::render::SceneRenderer& renderer = game.Renderer();
    renderer.Collect(game.DrawableSize());
    const DrawFigures figures = Batch(renderer, batcher_);
    const double batched = ThreadMilliseconds();
    updateMs_ += updated - start;
    updateAndBatch_.push_back(batched - start);
    batches_.push_back(figures.Total());
    gameSeconds_ += seconds;
    // Drawn after the last clock reading, so real drawing stays out of this frame's times; with
    // DrawEvery at 30 it happens on frames 30, 60 and so on.
    if (++runFrames_ % DrawEvery == 0 && renderer.Render()) {
        mostGlDrawCalls_ = std::max(mostGlDrawCalls_, renderer.Stats().DrawCalls);
        ++glFramesDrawn_;
    }
}

void FrameMeter::Finish() {
    if (finished_) return;
    // Must come before the clearing below, because Measure reads the samples.
    finished_ = Measure();
    batcher_.GiveBackStorage();
    updateAndBatch_.clear();
    updateAndBatch_.shrink_to_fit();
    batches_.clear();
    batches_.shrink_to_fit();
}

FrameMeter::Figures FrameMeter::Summary() const { return finished_ ? *finished_ : Measure(); }

FrameMeter::Figures FrameMeter::Measure() const {
    Figures figures;
    // Sorting copies leaves the samples in frame order, and Summary can be called in the middle of
    // a run.
    std::pmr::vector<double> times(updateAndBatch_, &Records());
    std::pmr::vector<int> batches(batches_, &Records());
    std::sort(times.begin(), times.end());
    std::sort(batches.begin(), batches.end());
    figures.Frames = int(times.size());
    figures.MedianMs = At(times, 0.5);
    figures.P99Ms = At(times, 0.99);
    figures.WorstMs = times.empty() ? 0 : times.back();
    double total = 0;
    for (double t : times)
        total += t;
    // The 1000 turns milliseconds into seconds: 60 game seconds updated in 3000 ms give a speed of
    // 20.
    if (updateMs_ > 0) figures.SpeedWithoutDrawing = gameSeconds_ * 1000 / updateMs_;
    if (total > 0) figures.SpeedWithBatching = gameSeconds_ * 1000 / total;
    figures.MedianBatches = At(batches, 0.5);
    figures.MostBatches = batches.empty() ? 0 : batches.back();
    figures.MostGlDrawCalls = mostGlDrawCalls_;
    figures.GlFramesDrawn = glFramesDrawn_;
    return figures;
}

} // namespace bench
