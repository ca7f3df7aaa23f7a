#include "engine/render/picture_workers.h"

#include <SDL2/SDL_thread.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>

#include "engine/render/atlas.h"

namespace engine::render {

PictureWorkers::PictureWorkers(int threads) {
    for (int i = 0; i < std::max(threads, 0); ++i)
        threads_.emplace_back([this] {
            Loop();
            // The rasteriser's library keeps an error buffer for each thread that reports one; threads it did not
            // start must let it go themselves.
            SDL_TLSCleanup();
        });
}

PictureWorkers::~PictureWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    // With no threads of its own, the jobs left run here.
    Wait();
}

void PictureWorkers::Push(std::shared_ptr<PictureJob> job, bool later) {
    {
        std::lock_guard lock(mutex_);
        (later ? later_ : queue_).push_back(std::move(job));
    }
    queued_.notify_one();
}

void PictureWorkers::Wait() {
    std::unique_lock lock(mutex_);
    while (RunNext(lock) || running_ > 0)
        if (!Queued() && running_ > 0) finished_.wait(lock, [this] { return running_ == 0 || Queued(); });
}

namespace {

// The pixels as runs, or nothing when the runs would take more than half their room.
std::vector<uint32_t> Pack(std::span<const uint8_t> rgba) {
    const size_t pixels = rgba.size() / 4, most = pixels / 2;
    std::vector<uint32_t> runs;
    for (size_t at = 0; at < pixels;) {
        uint32_t pixel;
        std::memcpy(&pixel, &rgba[at * 4], 4);
        size_t end = at + 1;
        for (uint32_t next; end < pixels; ++end) {
            std::memcpy(&next, &rgba[end * 4], 4);
            if (next != pixel) break;
        }
        if (runs.size() + 2 > most) return {};
        runs.push_back(uint32_t(end - at));
        runs.push_back(pixel);
        at = end;
    }
    runs.shrink_to_fit();
    return runs;
}

} // namespace

void PictureJob::Unpack() {
    if (Runs.empty()) return;
    size_t pixels = 0;
    for (size_t i = 0; i < Runs.size(); i += 2)
        pixels += Runs[i];
    Rgba.resize(pixels * 4);
    uint8_t* out = Rgba.data();
    for (size_t i = 0; i < Runs.size(); i += 2)
        for (uint32_t n = 0; n < Runs[i]; ++n, out += 4)
            std::memcpy(out, &Runs[i + 1], 4);
    std::vector<uint32_t>().swap(Runs);
}

void PictureWorkers::Run(PictureJob& job) {
    try {
        if (!RasteriseSvg(job.Svg, job.Width, job.Height, job.Rgba, job.Error) && job.Error.empty())
            job.Error = "the rasteriser gave no reason";
        if (job.Packs && job.Error.empty()) {
            job.Runs = Pack(job.Rgba);
            if (!job.Runs.empty()) std::vector<uint8_t>().swap(job.Rgba);
        }
    } catch (const std::exception& error) { job.Error = error.what(); }
    // The text is not needed again; it should not wait in memory for the job to be collected.
    std::string().swap(job.Svg);
}

void PictureWorkers::RunTaken(std::shared_ptr<PictureJob> job, std::unique_lock<std::mutex>& lock) {
    ++running_;
    lock.unlock();
    Run(*job);
    lock.lock();
    --running_;
    job->done_ = true;
    finished_.notify_all();
}

bool PictureWorkers::RunNext(std::unique_lock<std::mutex>& lock) {
    const bool later = queue_.empty();
    std::deque<std::shared_ptr<PictureJob>>& from = later ? later_ : queue_;
    if (from.empty()) return false;
    std::shared_ptr<PictureJob> job = std::move(from.front());
    from.pop_front();
    runningLater_ += later;
    RunTaken(std::move(job), lock);
    runningLater_ -= later;
    // Another job for later may go now.
    if (later && !later_.empty()) queued_.notify_one();
    return true;
}

void PictureWorkers::WaitFor(const std::vector<std::shared_ptr<PictureJob>>& jobs) {
    std::unique_lock lock(mutex_);
    for (const std::shared_ptr<PictureJob>& job : jobs) {
        // A picture made for later that is wanted now is wanted like any other.
        for (std::deque<std::shared_ptr<PictureJob>>* from : {&queue_, &later_})
            if (const auto queued = std::find(from->begin(), from->end(), job); queued != from->end()) {
                from->erase(queued);
                RunTaken(job, lock);
                break;
            }
    }
    // The rest are being drawn on the threads.
    for (const std::shared_ptr<PictureJob>& job : jobs)
        finished_.wait(lock, [&job] { return job->done_; });
}

bool PictureWorkers::Done(const PictureJob& job) {
    std::lock_guard lock(mutex_);
    return job.done_;
}

bool PictureWorkers::Waiting(const PictureJob& job) {
    std::lock_guard lock(mutex_);
    const auto holds = [&job](const std::deque<std::shared_ptr<PictureJob>>& from) {
        return std::ranges::any_of(from, [&job](const auto& queued) { return queued.get() == &job; });
    };
    return holds(queue_) || holds(later_);
}

void PictureWorkers::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || WorkWaiting(); });
        // Stopping: what another thread cannot take now is drawn by the one that stops them all.
        if (!WorkWaiting()) return;
        RunNext(lock);
    }
}

} // namespace engine::render
