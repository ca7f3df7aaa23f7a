#include "engine/render/picture_workers.h"

#include <SDL2/SDL_thread.h>

#include <algorithm>
#include <exception>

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

void PictureWorkers::Run(PictureJob& job) {
    try {
        if (!RasteriseSvg(job.Svg, job.Width, job.Height, job.Rgba, job.Error) && job.Error.empty())
            job.Error = "the rasteriser gave no reason";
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
