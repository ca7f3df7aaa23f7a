#include <gtest/gtest.h>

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
