/*
 * Starts coroutines on a host component, steps the world in frames of a tenth of a second and
 * reads their progress from a log they write to through a pointer. A started routine runs at once
 * to its first wait; after that, frames resume it until it returns, throws or is stopped.
 */
#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

namespace {

struct Host : engine::Component {};

// Lives inside a coroutine, so its entry marks the moment the coroutine's locals are destroyed,
// whether it ended or was stopped.
struct Tracker {
    std::vector<std::string>* Log;
    std::string Name;
    ~Tracker() { Log->push_back("~" + Name); }
};

engine::Task<int> Twice(int value) {
    co_await engine::NextFrame();
    co_return value * 2;
}

engine::Routine Sequence(std::vector<std::string>* log) {
    log->push_back("first step");
    int doubled = co_await Twice(21);
    log->push_back("got " + std::to_string(doubled));
    co_await engine::GameSeconds(1);
    log->push_back("after a game second");
    co_await engine::RealSeconds(1);
    log->push_back("after a real second");
}

engine::Routine StopsItself(std::vector<std::string>* log, Host* host) {
    Tracker tracker{log, "tracker"};
    co_await engine::NextFrame();
    // Stopping does not cut the running step short: the line below still runs, and the routine
    // ends at its next wait.
    host->StopAllRoutines();
    log->push_back("ran on to its next wait");
    co_await engine::NextFrame();
    log->push_back("never");
}

engine::Routine Forever(std::vector<std::string>* log) {
    Tracker tracker{log, "forever"};
    while (true)
        co_await engine::NextFrame();
}

engine::Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("routine broke");
}

class Routines : public testing::Test {
protected:
    void Frame(double seconds = 0.1) { world.Frame(seconds, false); }
    engine::World world;
    engine::Node& node = world.ActiveScene().CreateNode();
    Host& host = node.Add<Host>();
    std::vector<std::string> log;
};

} // namespace

TEST_F(Routines, FirstStepRunsInsideStartThenNestsAndWaits) {
    host.StartRoutine(Sequence(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"first step"}));
    Frame();
    EXPECT_EQ(log.back(), "got 42");
    world.GetClock().SetTimeScale(0); // game time frozen: only real time moves
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(log.back(), "got 42");
    world.GetClock().SetTimeScale(2);
    // 5 frames * 0.1 s * speed 2 = 1 game second, just what the wait needs.
    for (int i = 0; i < 5; ++i)
        Frame(); // 0.5 real seconds at double speed
    EXPECT_EQ(log.back(), "after a game second");
    // Real time ignores the doubled speed, so a second takes ten frames; the eleventh leaves room
    // for rounding in the sum of 0.1 steps.
    for (int i = 0; i < 11; ++i)
        Frame();
    EXPECT_EQ(log.back(), "after a real second");
}

TEST_F(Routines, StoppedFromInsideItselfItRunsItsDestructors) {
    host.StartRoutine(StopsItself(&log, &host));
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ran on to its next wait", "~tracker"}));
}

TEST_F(Routines, EndWithTheHostsDeactivationAndDestruction) {
    host.StartRoutine(Forever(&log));
    node.SetActive(false);
    // Deactivation ends the routine at once, with no frame in between.
    EXPECT_EQ(log, (std::vector<std::string>{"~forever"}));
    node.SetActive(true);
    auto handle = host.StartRoutine(Forever(&log));
    node.Destroy();
    Frame();
    EXPECT_TRUE(handle.Done());
    // One entry per routine: reactivating the node did not bring the first one back.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Routines, AnErrorEndsThatRoutineAndIsLogged) {
    auto handle = host.StartRoutine(Throws());
    Frame();
    EXPECT_TRUE(handle.Done());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "routine broke"));
}

TEST_F(Routines, RunToEndDrainsEveryWaitInOneCall) {
    auto task = Twice(5);
    EXPECT_EQ(engine::RunToEnd(task), 10);
    auto sequence = Sequence(&log);
    // No frame is stepped here, yet both one-second waits get passed.
    engine::RunToEnd(sequence);
    EXPECT_EQ(log.back(), "after a real second");
}

TEST_F(Routines, AwaitingAConditionOrAnotherRoutine) {
    bool open = false;
    // Takes pointers as parameters, not captures: parameters are copied into the coroutine, while
    // captures would stay in the lambda object.
    auto waiter = [](bool* flag, std::vector<std::string>* out) -> engine::Routine {
        co_await engine::Until([flag] { return *flag; });
        out->push_back("opened");
    };
    host.StartRoutine(waiter(&open, &log));
    Frame();
    EXPECT_TRUE(log.empty());
    open = true;
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"opened"}));
}
