#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/render/picture_workers.h"

using engine::render::PictureJob;
using engine::render::PictureWorkers;

namespace {

// A picture that takes the rasteriser a while: overlapping outlined discs.
std::string Busy(int size, int discs) {
    std::string svg =
        fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 100 100">)", size);
    for (int i = 0; i < discs; ++i)
        svg += fmt::format(R"(<circle cx="{}" cy="{}" r="{}" fill="#{:06x}" stroke="#1b1733" stroke-width="1.5"/>)",
                           (i * 37) % 100, (i * 53) % 100, 20 + i % 30, 0x4a4685 + i * 97);
    return svg + "</svg>";
}

std::shared_ptr<PictureJob> Job(int size, int discs = 200) {
    auto job = std::make_shared<PictureJob>();
    job->Svg = Busy(size, discs);
    job->Width = job->Height = size;
    return job;
}

// What the threads drew at once, sampled until every job is done.
struct Most {
    int Later = 0;
    size_t LaterPixels = 0;
};

Most WatchUntilDone(PictureWorkers& workers, const std::vector<std::shared_ptr<PictureJob>>& jobs) {
    Most most;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::ranges::all_of(jobs, [&](const auto& job) { return workers.Done(*job); }) &&
           std::chrono::steady_clock::now() < deadline) {
        const PictureWorkers::Drawing now = workers.Now();
        most.Later = std::max(most.Later, now.Later);
        most.LaterPixels = std::max(most.LaterPixels, now.LaterPixels);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return most;
}

} // namespace

TEST(PictureWorkers, PicturesForLaterShareEveryThreadButOneWhichStaysFreeForAScreen) {
    PictureWorkers workers(3);
    std::vector<std::shared_ptr<PictureJob>> later;
    for (int i = 0; i < 6; ++i) {
        later.push_back(Job(400));
        workers.Push(later.back(), true);
    }
    // Two are drawn side by side; the third thread waits for a screen's picture and draws it at once.
    const auto twoAtOnce = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int drawing = 0;
    while ((drawing = workers.Now().Later) < 2 && std::chrono::steady_clock::now() < twoAtOnce)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_EQ(drawing, 2);
    const auto screen = Job(32, 1);
    workers.Push(screen);
    while (!workers.Done(*screen))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_FALSE(std::ranges::all_of(later, [&](const auto& job) { return workers.Done(*job); }));
    EXPECT_LE(WatchUntilDone(workers, later).Later, 2);
    for (const auto& job : later) {
        EXPECT_TRUE(job->Error.empty()) << job->Error;
        EXPECT_EQ(job->Rgba.size(), 400u * 400 * 4);
    }
}

TEST(PictureWorkers, LargePicturesForLaterAreDrawnOneAtATimeWithSmallOnesBeside) {
    PictureWorkers workers(4);
    // Each takes more than half of what may be drawn at once; the small ones fit beside either.
    const int large = 1100, small = 300;
    ASSERT_GT(size_t(large) * large * 2, PictureWorkers::LaterPixels);
    ASSERT_LE(size_t(large) * large + size_t(small) * small * 2, PictureWorkers::LaterPixels);
    std::vector<std::shared_ptr<PictureJob>> jobs;
    for (int size : {large, large, small, small}) {
        jobs.push_back(Job(size, size == large ? 20 : 200));
        workers.Push(jobs.back(), true);
    }
    const Most most = WatchUntilDone(workers, jobs);
    EXPECT_LE(most.LaterPixels, PictureWorkers::LaterPixels);
    EXPECT_GE(most.Later, 2);
    for (const auto& job : jobs)
        EXPECT_TRUE(workers.Done(*job));
}

// Threads with nothing to draw end, one still drawing ends once done, and the next picture starts them all again.
TEST(PictureWorkers, IdleThreadsEndAndTheNextPictureStartsThemAgain) {
    PictureWorkers workers(3);
    const auto busy = Job(600, 400);
    workers.Push(busy);
    while (workers.Now().Jobs == 0 && !workers.Done(*busy))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    workers.LetIdleThreadsGo(true);
    EXPECT_LE(workers.ThreadsRunning(), 1) << "only the one drawing is left";
    WatchUntilDone(workers, {busy});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (workers.ThreadsRunning() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_EQ(workers.ThreadsRunning(), 0);
    EXPECT_EQ(busy->Rgba.size(), 600u * 600 * 4);

    // Drawn on the threads again, not left for a caller that waits.
    std::vector<std::shared_ptr<PictureJob>> next;
    for (int i = 0; i < 3; ++i) {
        next.push_back(Job(64, 20));
        workers.Push(next.back());
    }
    EXPECT_EQ(workers.ThreadsRunning(), 3);
    WatchUntilDone(workers, next);
    for (const auto& job : next)
        EXPECT_TRUE(workers.Done(*job));
    // Told to end while nothing was drawing, and at once again: nothing is left running, nothing waits.
    workers.LetIdleThreadsGo(true);
    EXPECT_EQ(workers.ThreadsRunning(), 0);
    workers.LetIdleThreadsGo(true);
    EXPECT_EQ(workers.ThreadsRunning(), 0);
    // Not waited for, they end all the same.
    workers.Push(Job(8, 1));
    workers.LetIdleThreadsGo();
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (workers.ThreadsRunning() > 0 && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_EQ(workers.ThreadsRunning(), 0);
}

// Jobs for later held back by the budget while the idle threads end: when a frame wants them, those threads start
// again to share them.
TEST(PictureWorkers, ThreadsThatEndedBesideJobsForLaterStartAgainWhenAFrameWantsThem) {
    PictureWorkers workers(3);
    const int large = 1100;
    ASSERT_GT(size_t(large) * large * 2, PictureWorkers::LaterPixels) << "one at a time";
    std::vector<std::shared_ptr<PictureJob>> later{Job(large, 20), Job(large, 20), Job(large, 20)};
    for (const auto& job : later)
        workers.Push(job, true);
    const auto drawing = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (workers.Now().Later == 0 && std::chrono::steady_clock::now() < drawing)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    workers.LetIdleThreadsGo(true);
    ASSERT_EQ(workers.ThreadsRunning(), 1) << "the one drawing the first";
    workers.WaitFor({later[1], later[2]});
    EXPECT_TRUE(workers.Done(*later[1]) && workers.Done(*later[2]));
    EXPECT_EQ(workers.ThreadsRunning(), 3);
    WatchUntilDone(workers, later);
}

#ifdef __GLIBC__
// The allocator keeps small blocks freed on a thread for that thread, counted as in use, until it ends: a picture's
// text, read on the main thread, is let go on the thread that draws it.
TEST(PictureWorkers, BlocksFreedOnAnIdleThreadGoBackToTheHeapAsItEnds) {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature) && __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitiser's allocator keeps no count of its own";
#endif
    PictureWorkers workers(1);
    std::vector<std::shared_ptr<PictureJob>> jobs;
    size_t texts = 0;
    for (size_t length = 128; length <= 1000; length += 16)
        for (int copy = 0; copy < 8; ++copy) {
            auto job = std::make_shared<PictureJob>();
            job->Svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"><rect width="1" height="1"/>)";
            job->Svg.resize(length - 6, ' ');
            job->Svg += "</svg>";
            job->Width = job->Height = 1;
            texts += job->Svg.capacity();
            jobs.push_back(job);
        }
    for (const auto& job : jobs)
        workers.Push(job);
    WatchUntilDone(workers, jobs);
    for (const auto& job : jobs)
        ASSERT_EQ(job->Error, "");
    const size_t drawn = mallinfo2().uordblks;
    workers.LetIdleThreadsGo(true);
    ASSERT_EQ(workers.ThreadsRunning(), 0);
    const size_t ended = mallinfo2().uordblks;

    EXPECT_GT(drawn, ended + texts / 8) << "of " << texts << " bytes of text freed on the thread";
}
#endif

TEST(PictureWorkers, AJobCancelledBeforeAnyThreadTookItIsNeverDrawn) {
    // No threads of its own: nothing runs until it is waited for.
    PictureWorkers workers(0);
    const auto drawn = Job(16, 1), later = Job(16, 1), queued = Job(16, 1), never = Job(16, 1);
    workers.Push(drawn);
    workers.Push(later, true);
    workers.Push(queued);
    workers.WaitFor({drawn});

    EXPECT_FALSE(workers.Cancel(drawn)) << "drawn already";
    EXPECT_FALSE(workers.Cancel(never)) << "never pushed";
    for (const auto& job : {later, queued}) {
        EXPECT_TRUE(workers.Cancel(job));
        EXPECT_TRUE(workers.Done(*job));
        EXPECT_FALSE(workers.Waiting(*job));
        EXPECT_FALSE(job->Error.empty()) << "it says it was not drawn";
        EXPECT_TRUE(job->Svg.empty()) << "its text goes at once";
    }
    workers.WaitFor({queued});
    workers.Wait();
    for (const auto& job : {later, queued})
        EXPECT_TRUE(job->Rgba.empty());
    EXPECT_EQ(drawn->Rgba.size(), 16u * 16 * 4);
    EXPECT_TRUE(drawn->Error.empty());
}
