#include "engine/render/picture_workers.h"

#include <SDL2/SDL_thread.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <span>
#include <system_error>

#include "engine/render/atlas.h"

namespace engine::render {

namespace {

std::thread Worker(std::function<void()> loop) {
    return std::thread([loop = std::move(loop)] {
        loop();
        // The rasteriser's library keeps an error buffer for each thread that reports one; threads it did not start
        // must let it go themselves.
        SDL_TLSCleanup();
    });
}

} // namespace

PictureWorkers::PictureWorkers(int threads)
    : laterThreads_(std::max(threads - 1, 1)), ended_(size_t(std::max(threads, 0)), false) {
    for (size_t slot = 0; slot < ended_.size(); ++slot)
        threads_.push_back(Worker([this, slot] { Loop(slot); }));
}

void PictureWorkers::LetIdleThreadsGo(bool wait) {
    std::unique_lock lock(mutex_);
    resting_ = true;
    queued_.notify_all();
    if (!wait) return;
    // Every thread is drawing or has ended once those idle have woken; joined, they are gone, and so are the blocks
    // the allocator kept for them.
    finished_.wait(lock, [this] { return std::ranges::count(ended_, true) + running_ >= int(threads_.size()); });
    for (size_t slot = 0; slot < threads_.size(); ++slot)
        if (ended_[slot] && threads_[slot].joinable()) threads_[slot].join();
}

int PictureWorkers::ThreadsRunning() {
    std::lock_guard lock(mutex_);
    return int(std::ranges::count(ended_, false));
}

void PictureWorkers::WakeEnded() {
    resting_ = false;
    for (size_t slot = 0; slot < threads_.size(); ++slot)
        if (ended_[slot]) {
            // It ended under this lock and takes it no more: the join waits only for the thread to be gone.
            if (threads_[slot].joinable()) threads_[slot].join();
            try {
                threads_[slot] = Worker([this, slot] { Loop(slot); });
                ended_[slot] = false;
            } catch (const std::system_error&) {
                // No thread to be had now: the slot stays ended, and whoever waits for its jobs draws them.
            }
        }
}

PictureWorkers::~PictureWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    // With no threads of its own, the jobs left run here.
    Wait();
}

void PictureWorkers::Push(std::shared_ptr<PictureJob> job, bool later) {
    {
        std::lock_guard lock(mutex_);
        (later ? later_ : queue_).push_back(std::move(job));
        WakeEnded();
    }
    queued_.notify_one();
}

void PictureWorkers::Wait() {
    std::unique_lock lock(mutex_);
    while (RunNext(lock, true) || running_ > 0)
        if (!Queued() && running_ > 0) finished_.wait(lock, [this] { return running_ == 0 || Queued(); });
}

std::vector<uint32_t> PackPixels(std::span<const uint8_t> rgba) {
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

void PictureJob::Rows::Next(std::span<uint8_t> row) {
    if (job_.Runs.empty()) {
        std::memcpy(row.data(), job_.Rgba.data() + at_ * 4, row.size());
        at_ += row.size() / 4;
        return;
    }
    for (size_t out = 0; out < row.size() && at_ + 1 < job_.Runs.size();) {
        const uint32_t left = job_.Runs[at_] - used_;
        const size_t take = std::min<size_t>(left, (row.size() - out) / 4);
        if (take == 0) break;
        for (size_t i = 0; i < take; ++i, out += 4)
            std::memcpy(&row[out], &job_.Runs[at_ + 1], 4);
        used_ += uint32_t(take);
        if (used_ == job_.Runs[at_]) at_ += 2, used_ = 0;
    }
}

void PictureWorkers::Run(PictureJob& job, int wholePadding) {
    // A job that comes with its runs was drawn before: it is only laid out.
    if (!job.drawn_ && job.Runs.empty()) {
        try {
            if (!RasteriseSvg(job.Svg, job.Width, job.Height, job.Rgba, job.Error) && job.Error.empty())
                job.Error = "the rasteriser gave no reason";
            if (((job.Packs && wholePadding < 0) || job.KeepsRuns) && job.Error.empty()) {
                job.Runs = PackPixels(job.Rgba);
                if (!job.Runs.empty() && wholePadding < 0) std::vector<uint8_t>().swap(job.Rgba);
            }
        } catch (const std::exception& error) { job.Error = error.what(); }
        // The text is not needed again; it should not wait in memory for the job to be collected.
        std::string().swap(job.Svg);
    }
    if (wholePadding >= 0) Lay(job, wholePadding);
}

void PictureWorkers::Lay(PictureJob& job, int padding) {
    if (!job.Error.empty() || !job.Whole.empty()) return;
    try {
        const size_t outerWidth = size_t(job.Width + 2 * padding);
        PixelBuffer whole(outerWidth * size_t(job.Height + 2 * padding) * 4);
        PictureJob::Rows rows(job);
        for (int row = 0; row < job.Height; ++row)
            rows.Next(whole.Bytes().subspan((size_t(row + padding) * outerWidth + size_t(padding)) * 4,
                                            size_t(job.Width) * 4));
        job.Whole = std::move(whole);
        std::vector<uint8_t>().swap(job.Rgba);
        if (!job.KeepsRuns) std::vector<uint32_t>().swap(job.Runs);
    } catch (const std::exception& error) { job.Error = error.what(); }
}

void PictureWorkers::RunTaken(std::shared_ptr<PictureJob> job, std::unique_lock<std::mutex>& lock) {
    ++running_;
    job->running_ = true;
    int padding = job->wholePadding_;
    lock.unlock();
    Run(*job, padding);
    lock.lock();
    // Asked for whole while it was being drawn.
    if (job->wholePadding_ >= 0 && padding < 0) {
        padding = job->wholePadding_;
        lock.unlock();
        Lay(*job, padding);
        lock.lock();
    }
    job->drawn_ = true;
    job->running_ = false;
    --running_;
    job->done_ = true;
    finished_.notify_all();
}

void PictureWorkers::LayWhole(const std::shared_ptr<PictureJob>& job, int padding) {
    {
        std::lock_guard lock(mutex_);
        if (job->wholePadding_ >= 0) return;
        job->wholePadding_ = std::max(padding, 0);
        // Being drawn: the thread drawing it lays it out next.
        if (job->running_) return;
        const auto queued = [&job](std::deque<std::shared_ptr<PictureJob>>& from) {
            return std::find(from.begin(), from.end(), job);
        };
        if (job->done_) {
            if (!job->Error.empty()) return;
            job->done_ = false;
            queue_.push_front(job);
        } else if (const auto later = queued(later_); later != later_.end()) {
            later_.erase(later);
            queue_.push_back(job);
        } else if (queued(queue_) == queue_.end()) {
            job->Started = true;
            queue_.push_back(job);
        }
        WakeEnded();
    }
    queued_.notify_one();
}

namespace {

size_t PixelsOf(const PictureJob& job) { return size_t(std::max(job.Width, 0)) * size_t(std::max(job.Height, 0)); }

} // namespace

std::deque<std::shared_ptr<PictureJob>>::const_iterator PictureWorkers::LaterToStart() const {
    if (runningLater_ >= laterThreads_) return later_.end();
    if (runningLater_ == 0) return later_.begin();
    return std::find_if(later_.begin(), later_.end(), [this](const std::shared_ptr<PictureJob>& job) {
        return laterPixels_ + PixelsOf(*job) <= LaterPixels;
    });
}

bool PictureWorkers::RunNext(std::unique_lock<std::mutex>& lock, bool anyLater) {
    const bool later = queue_.empty();
    std::shared_ptr<PictureJob> job;
    if (!later) {
        job = std::move(queue_.front());
        queue_.pop_front();
    } else {
        const auto next = anyLater ? later_.cbegin() : LaterToStart();
        if (next == later_.cend()) return false;
        job = *next;
        later_.erase(next);
    }
    const size_t pixels = later ? PixelsOf(*job) : 0;
    runningLater_ += later;
    laterPixels_ += pixels;
    // Another thread may start the next job for later beside this one.
    if (later && WorkWaiting()) queued_.notify_one();
    RunTaken(std::move(job), lock);
    runningLater_ -= later;
    laterPixels_ -= pixels;
    // Or now that this one is done.
    if (later && WorkWaiting()) queued_.notify_one();
    return true;
}

void PictureWorkers::WaitFor(const std::vector<std::shared_ptr<PictureJob>>& jobs) {
    std::unique_lock lock(mutex_);
    // Those still queued go ahead of every other job (one made for later that is wanted now is wanted like any
    // other), for the threads and this one to share: behind pictures that no frame waits for yet, the threads would
    // leave them all to this one.
    std::vector<std::shared_ptr<PictureJob>> wanted;
    for (const std::shared_ptr<PictureJob>& job : jobs)
        for (std::deque<std::shared_ptr<PictureJob>>* from : {&queue_, &later_})
            if (const auto queued = std::find(from->begin(), from->end(), job); queued != from->end()) {
                from->erase(queued);
                wanted.push_back(job);
                break;
            }
    queue_.insert(queue_.begin(), wanted.begin(), wanted.end());
    if (!wanted.empty()) {
        // Threads that ended while these waited behind the budget for later start again to share them.
        WakeEnded();
        queued_.notify_all();
    }
    for (const std::shared_ptr<PictureJob>& job : wanted)
        if (const auto queued = std::find(queue_.begin(), queue_.end(), job); queued != queue_.end()) {
            queue_.erase(queued);
            RunTaken(job, lock);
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

bool PictureWorkers::Cancel(const std::shared_ptr<PictureJob>& job) {
    std::lock_guard lock(mutex_);
    // Queued again only to be laid out whole: its pixels are drawn already.
    if (job->drawn_) return false;
    for (std::deque<std::shared_ptr<PictureJob>>* from : {&queue_, &later_})
        if (const auto queued = std::find(from->begin(), from->end(), job); queued != from->end()) {
            from->erase(queued);
            job->Error = "not drawn: no longer wanted";
            std::string().swap(job->Svg);
            job->done_ = true;
            finished_.notify_all();
            return true;
        }
    return false;
}

PictureWorkers::Drawing PictureWorkers::Now() {
    std::lock_guard lock(mutex_);
    return {running_, runningLater_, laterPixels_};
}

void PictureWorkers::Loop(size_t slot) {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || resting_ || WorkWaiting(); });
        // Stopping: what another thread cannot take now is drawn by the one that stops them all. Resting: a thread
        // still drawing takes what the others leave.
        if (!WorkWaiting()) {
            ended_[slot] = true;
            finished_.notify_all();
            return;
        }
        RunNext(lock);
    }
}

} // namespace engine::render
