/*
 * Checks who gets called, in what order and for how long, when an Event is raised, and how a Ref
 * behaves once its object is destroyed. Listeners write into a shared vector or bump counters, so
 * the order of calls can be compared directly. Both types follow the life of an engine::Object,
 * which is why Counter derives from it.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "support/expect_log.h"

namespace {

struct Counter : engine::Object {
    // Not owned, and used without a null check: set it before an event can reach this object.
    std::vector<int>* Calls = nullptr;
    int Id = 0;
    // Encodes listener and value in one number: Id 1 with value 5 gives 105.
    void OnValue(int value) { Calls->push_back(Id * 100 + value); }
    void Other(int value) { Calls->push_back(-value); }
};

} // namespace

TEST(Event, CallsInOrderAndRemovesByOwnerAndMethod) {
    std::vector<int> calls;
    Counter a, b;
    a.Calls = b.Calls = &calls;
    a.Id = 1;
    b.Id = 2;
    engine::Event<int> event;
    event.Add(a, &Counter::OnValue);
    event.Add(b, &Counter::OnValue);
    event.Add(a, &Counter::Other);
    event.Raise(5);
    EXPECT_EQ(calls, (std::vector<int>{105, 205, -5}));

    calls.clear();
    event.Remove(a, &Counter::OnValue); // only that pair: a's other method stays
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<int>{207, -7}));
}

TEST(Event, ListenerLapsesWithItsOwnerEvenDuringARaise) {
    std::vector<int> calls;
    auto doomed = std::make_unique<Counter>();
    doomed->Calls = &calls;
    doomed->Id = 2;
    Counter killer;
    killer.Calls = &calls;
    engine::Event<int> event;
    // The killer owns this lambda and was added first, so the doomed listener is gone before its
    // turn comes.
    event.Add(killer, [&](int) { doomed.reset(); }); // kills the next listener's owner mid-raise
    event.Add(*doomed, &Counter::OnValue);
    event.Raise(1);
    EXPECT_TRUE(calls.empty());
    // What remains is the killer's own listener; the lapsed one no longer counts.
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, SnapshotKeepsListenersAddedDuringRaiseForNextTimeAndAFailingListenerIsLogged) {
    engine::Event<> event;
    int added = 0, after = 0;
    // Each raise adds one more inner listener, which first runs on the raise after that.
    event.Add([&] { event.Add([&] { ++added; }); });
    event.Add([&]() -> void { throw std::runtime_error("boom"); });
    event.Add([&] { ++after; });
    event.Raise();
    EXPECT_EQ(added, 0);
    // The throw from the second listener must not keep the third from running.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "boom"));
    event.Raise();
    EXPECT_EQ(added, 1);
}

TEST(Ref, TestsFalseAndThrowsOnceItsObjectIsGone) {
    auto counter = std::make_unique<Counter>();
    engine::Ref<Counter> ref(*counter);
    engine::Ref<engine::Object> base = ref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref.Get(), counter.get());
    counter.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW(ref->Id = 3, engine::DeadRefError);
    // A Ref that was never bound throws just like one whose object has died.
    EXPECT_THROW(*engine::Ref<Counter>(), engine::DeadRefError);
}
