// A few threads that rasterise SVG pictures while the main thread goes on building what shows them, so that a
// screen's pictures are drawn side by side rather than one after another. What they make is collected on the thread
// that asked for it. Pictures made ahead of need wait behind every other one and take one thread at most, so that a
// screen being built keeps the rest.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::render {

// One picture to rasterise. Its inputs are set before it is queued; its outputs are read once it is done.
struct PictureJob {
    std::string Svg;
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
    std::string Error;    // empty when drawn
    bool Started = false; // pushed to the workers already (set by whoever pushes it)
    // Pixels made ahead of need wait packed as runs of equal pixels, when that takes at most half the room: most
    // pictures are flat colours between their edges. Whoever reads Rgba unpacks them first.
    bool Packs = false;
    std::vector<uint32_t> Runs; // pairs of a run's length and its pixel
    void Unpack();
    // What the pixels take while they wait.
    size_t HeldBytes() const { return Rgba.size() + Runs.size() * sizeof(uint32_t); }

private:
    friend class PictureWorkers;
    bool done_ = false; // under the workers' lock
};

class PictureWorkers {
public:
    explicit PictureWorkers(int threads);
    // Finishes the jobs in hand, then stops the threads.
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    int Threads() const { return int(threads_.size()); }
    // A job pushed for later is taken only when no other is queued, and by one thread at a time.
    void Push(std::shared_ptr<PictureJob> job, bool later = false);
    // Returns once every job pushed so far is done; the calling thread takes queued jobs itself meanwhile, so
    // waiting is never slower than drawing them here.
    void Wait();
    // The same for these jobs alone: those still queued are drawn on the calling thread, before any other.
    void WaitFor(const std::vector<std::shared_ptr<PictureJob>>& jobs);
    bool Done(const PictureJob& job);
    // Whether the job waits in a queue, taken by no thread yet: its pixels take no room so far.
    bool Waiting(const PictureJob& job);

private:
    static void Run(PictureJob& job);
    // Runs a job taken from the queue, with the lock let go.
    void RunTaken(std::shared_ptr<PictureJob> job, std::unique_lock<std::mutex>& lock);
    // Takes the next queued job and runs it; false when the queue is empty.
    bool RunNext(std::unique_lock<std::mutex>& lock);
    bool Queued() const { return !queue_.empty() || !later_.empty(); }
    // Whether a worker thread may take a job now: a job for later only while no other thread runs one.
    bool WorkWaiting() const { return !queue_.empty() || (!later_.empty() && runningLater_ == 0); }
    void Loop();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    std::deque<std::shared_ptr<PictureJob>> later_;
    int running_ = 0;
    int runningLater_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine::render
