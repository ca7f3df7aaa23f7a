// A few threads that rasterise SVG pictures while the main thread goes on building what shows them, so that a
// screen's pictures are drawn side by side rather than one after another. What they make is collected on the thread
// that asked for it. Pictures made ahead of need wait behind every other one and take every thread but one (or the only
// one), so that a screen being built always finds a thread free; beside one another they hold at most LaterPixels
// while drawn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/batch.h"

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
    // pictures are flat colours between their edges. Whoever reads them reads them through Rows.
    bool Packs = false;
    // The same, but kept beside the pixels laid out whole too: a picture in a texture of its own keeps them, to be
    // drawn again from them once its texture let its pixels go.
    bool KeepsRuns = false;
    std::vector<uint32_t> Runs; // pairs of a run's length and its pixel
    // Its pixels a row at a time from the top, read straight from the runs while they wait packed: each Next fills
    // the next row.
    class Rows {
    public:
        explicit Rows(const PictureJob& job) : job_(job) {}
        void Next(std::span<uint8_t> row);

    private:
        const PictureJob& job_;
        size_t at_ = 0;     // pixels read so far, when unpacked; else the run being read
        uint32_t used_ = 0; // pixels of that run read already
    };
    // The pixels laid out as a whole texture, with transparent padding around them, once PictureWorkers::LayWhole
    // asked for it: the texture takes them as they are.
    PixelBuffer Whole;
    // What the pixels take while they wait.
    size_t HeldBytes() const { return Rgba.size() + Runs.size() * sizeof(uint32_t) + Whole.size(); }

private:
    friend class PictureWorkers;
    // Under the workers' lock.
    bool done_ = false;
    bool running_ = false;
    bool drawn_ = false;
    int wholePadding_ = -1; // asked for whole with this padding
};

// The pixels (straight RGBA) as pairs of a run's length and its pixel, or nothing when the runs would take more than
// half their room.
std::vector<uint32_t> PackPixels(std::span<const uint8_t> rgba);

class PictureWorkers {
public:
    explicit PictureWorkers(int threads);
    // Finishes the jobs in hand, then stops the threads.
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    int Threads() const { return int(threads_.size()); }
    // The allocator keeps blocks freed on a thread for that thread to take again, counted as in use, and gives them
    // back only as the thread ends; a thread that drew pictures on the way through a run ends up holding some of every
    // size it met. So the threads that have nothing to do end now (those drawing end once they are done), and the
    // next job starts them again. Waiting, this returns once the idle ones are gone.
    void LetIdleThreadsGo(bool wait = false);
    // The threads that have not ended.
    int ThreadsRunning();
    // The pixels that jobs for later may draw at once beside one another (8 MB of them, about as many as the largest
    // backdrop's): one larger than that is drawn alone.
    static constexpr size_t LaterPixels = size_t(2048) * 1024;
    // A job pushed for later is taken only when no other is queued, by every thread but one at most, and beside
    // other jobs for later only within LaterPixels; the first in the queue that fits goes first.
    void Push(std::shared_ptr<PictureJob> job, bool later = false);
    // Returns once every job pushed so far is done; the calling thread takes queued jobs itself meanwhile, so
    // waiting is never slower than drawing them here.
    void Wait();
    // The same for these jobs alone: those still queued go ahead of every other, and the calling thread draws them
    // beside the threads.
    void WaitFor(const std::vector<std::shared_ptr<PictureJob>>& jobs);
    bool Done(const PictureJob& job);
    // Has a worker lay the job's pixels out as a whole texture (PictureJob::Whole) with this much padding around
    // them: once drawn, at once if it is drawn already. A job not pushed yet is pushed, and one queued for later is
    // wanted now. The thread that shows a large picture then only hands its texture the pixels.
    void LayWhole(const std::shared_ptr<PictureJob>& job, int padding);
    // Whether the job waits in a queue, taken by no thread yet: its pixels take no room so far.
    bool Waiting(const PictureJob& job);
    // Takes a job that no thread has started out of the queues: it is done, never drawn, and says so. False for one
    // being drawn or done already, which is left as it is.
    bool Cancel(const std::shared_ptr<PictureJob>& job);
    // What is being drawn now, by the threads or by a caller waiting for it.
    struct Drawing {
        int Jobs = 0;
        int Later = 0;          // of them, jobs for later
        size_t LaterPixels = 0; // and their pixels
    };
    Drawing Now();

private:
    // Draws the job unless it is drawn, and lays it out whole with this padding (when not negative).
    static void Run(PictureJob& job, int wholePadding);
    static void Lay(PictureJob& job, int padding);
    // Runs a job taken from the queue, with the lock let go.
    void RunTaken(std::shared_ptr<PictureJob> job, std::unique_lock<std::mutex>& lock);
    // Takes the next queued job and runs it; false when there is none that this thread may take. A caller that
    // waits for every job takes any for later.
    bool RunNext(std::unique_lock<std::mutex>& lock, bool anyLater = false);
    bool Queued() const { return !queue_.empty() || !later_.empty(); }
    // The first job for later that a worker thread may start now, or the queue's end.
    std::deque<std::shared_ptr<PictureJob>>::const_iterator LaterToStart() const;
    // Whether a worker thread may take a job now.
    bool WorkWaiting() const { return !queue_.empty() || LaterToStart() != later_.end(); }
    void Loop(size_t slot);
    // Under the lock: the threads that ended start again, as work comes.
    void WakeEnded();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    std::deque<std::shared_ptr<PictureJob>> later_;
    int running_ = 0;
    int runningLater_ = 0;
    size_t laterPixels_ = 0; // of the jobs for later being drawn
    const int laterThreads_; // the most threads that jobs for later take
    bool stopping_ = false;
    bool resting_ = false; // the idle threads end, until work comes
    std::vector<std::thread> threads_;
    std::vector<char> ended_; // of each thread, under the lock
};

} // namespace engine::render
