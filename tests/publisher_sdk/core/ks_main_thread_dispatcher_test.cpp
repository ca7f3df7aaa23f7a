/*
 * Exercises the main-thread dispatcher and the singleton helpers inside a small simulated world.
 * Work given to Post, or handed over from another thread, waits in a queue until the test pumps a
 * frame with sdk.Frames, and the order vector records what ran and in which sequence. An assertion
 * placed before Frames therefore sees the state before the drain. The later tests tie queued work
 * and coroutines to the life of a dispatcher, and check where auto singletons hang in the node
 * tree.
 */
#include <gtest/gtest.h>

#include <thread>

#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;

class DispatcherTest : public testing::Test {
protected:
    SdkWorld sdk;
    std::vector<std::string> order;
};

TEST_F(DispatcherTest, TheMainThreadRunsCallbacksAtOnceAndPostsInALaterFrame) {
    KSMainThreadDispatcher::Post([this] {
        order.push_back("posted");
        KSMainThreadDispatcher::EnqueueCallback([this] { order.push_back("nested at once"); });
        // An action posted from inside a drain waits for the following one. The first frame gives
        // three new entries and the second gives the fourth, so an action that posts itself again
        // cannot keep one frame busy forever.
        KSMainThreadDispatcher::Post([this] { order.push_back("posted while draining"); });
        order.push_back("posted, end");
    });
    // Handed over second but run first: on the main thread EnqueueCallback calls straight through,
    // so its entry is there before any frame.
    KSMainThreadDispatcher::EnqueueCallback([this] { order.push_back("at once"); });
    EXPECT_EQ(order, (std::vector<std::string>{"at once"}));
    sdk.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"at once", "posted", "nested at once", "posted, end"}));
    sdk.Frames(1);
    EXPECT_EQ(order.back(), "posted while draining");
}

TEST_F(DispatcherTest, AFailingActionIsLoggedAndTheRestOfTheDrainRuns) {
    KSMainThreadDispatcher::Post([] { throw std::runtime_error("boom"); });
    KSMainThreadDispatcher::Post([this] { order.push_back("after"); });
    sdk.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "boom"));
}

TEST_F(DispatcherTest, OtherThreadsHandOverInOrderForTheNextFrame) {
    std::thread worker([this] {
        EXPECT_FALSE(KSMainThreadDispatcher::IsMainThread());
        // The index is captured by value because the callbacks run after this loop and its thread
        // have ended.
        for (int i = 0; i < 3; ++i)
            KSMainThreadDispatcher::EnqueueCallback([this, i] {
                EXPECT_TRUE(KSMainThreadDispatcher::IsMainThread());
                order.push_back(std::to_string(i));
            });
        Utils::KSLogHelper::Log("from a worker");
    });
    // Joining first means an empty order shows that the work was queued, not that the worker was
    // slow. It also makes reading the vector from this thread well defined.
    worker.join();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Info, "from a worker"));
    sdk.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "KestrelSDK | [KS SDK] [LOG] from a worker"));
}

TEST_F(DispatcherTest, ItLivesInOnePersistentObjectAndASecondOneGoes) {
    KSMainThreadDispatcher* live = KSMainThreadDispatcher::Live();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(&live->GetNode().GetScene(), &sdk.world.PersistentScene());
    EXPECT_EQ(live->GetNode().Name(), "KSMainThreadDispatcher");
    sdk.world.ActiveScene().CreateNode("copy").Add<KSMainThreadDispatcher>();
    EXPECT_EQ(KSMainThreadDispatcher::Live(), live);
    // Two frames give a second dispatcher every chance to drain too; a single entry shows the
    // action was taken once.
    KSMainThreadDispatcher::Post([this] { order.push_back("once"); });
    sdk.Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"once"})) << "only the live dispatcher drains";
}

TEST(DispatcherLifetime, WorkLeftWhenAWorldEndsIsNotRunByTheNextWorld) {
    // Declared outside both worlds because the callbacks hold it by reference and the second world
    // outlives the inner block.
    std::vector<std::string> ran;
    {
        SdkWorld first;
        KSMainThreadDispatcher::Post([&] { ran.push_back("first world's"); });
    }
    SdkWorld next;
    KSMainThreadDispatcher::Post([&] { ran.push_back("next world's"); });
    next.Frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"next world's"}));
}

// Calling this only creates the routine; the body runs once a dispatcher starts it. That is why
// the later call with no live dispatcher adds no second entry.
engine::Routine Note(std::vector<std::string>* ran) {
    ran->push_back("started");
    co_return;
}

TEST_F(DispatcherTest, ARoutineFromTheMainThreadStartsOnlyOnALiveDispatcher) {
    std::vector<std::string> ran;
    KSMainThreadDispatcher::EnqueueCoroutine(Note(&ran));
    EXPECT_EQ(ran, std::vector<std::string>{"started"});
    KSMainThreadDispatcher::Live()->GetNode().Destroy();
    // The destroyed node gets a frame to go before Live is expected to be null.
    sdk.Frames(1);
    ASSERT_EQ(KSMainThreadDispatcher::Live(), nullptr);
    KSMainThreadDispatcher::EnqueueCoroutine(Note(&ran));
    sdk.Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"started"}) << "nothing is made to run it";
    EXPECT_EQ(KSMainThreadDispatcher::Live(), nullptr);
}

class Watcher : public Utils::KSMonoAutoSingleton<Watcher> {};
class Keeper : public Utils::KSMonoAutoSingleton<Keeper> {};

TEST_F(DispatcherTest, AutoSingletonsShareOneRootAndTakeAnInstanceMadeElsewhere) {
    Keeper& placed = sdk.world.ActiveScene().CreateNode("Placed by hand").Add<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &placed) << "no second object is made";
    Watcher* watcher = Watcher::Instance();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->GetNode().Name(), "Watcher");
    EXPECT_EQ(Watcher::Instance(), watcher);
    engine::Node* root = sdk.world.FindNode("DDOL");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(watcher->GetNode().IsChildOf(*root));
    EXPECT_EQ(&root->GetScene(), &sdk.world.PersistentScene());
}

class Listener : public Utils::KSMonoAutoSingleton<Listener> {};
class Speaker : public Utils::KSMonoAutoSingleton<Speaker> {};

TEST_F(DispatcherTest, AutoSingletonsGoUnderAnActiveDdolObjectWhereverItStands) {
    engine::Node& sleeping = sdk.world.ActiveScene().CreateNode("DDOL");
    sleeping.SetActive(false);
    engine::Node& nested = sdk.world.ActiveScene().CreateNode("Holder").AddChild("DDOL");
    Listener* listener = Listener::Instance();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->GetNode().Parent(), &nested) << "the inactive one is passed over";
    // Only the parent is switched off. The nested node counts as inactive through it, so Speaker
    // gets a third DDOL node as its root.
    nested.Parent()->SetActive(false);
    Speaker* speaker = Speaker::Instance();
    ASSERT_NE(speaker, nullptr);
    engine::Node* root = speaker->GetNode().Parent();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, &nested);
    EXPECT_NE(root, &sleeping);
    EXPECT_EQ(root->Name(), "DDOL");
}

struct Counted {
    // The counter is atomic because a broken singleton could run this constructor on several
    // threads at once.
    Counted() { ++made; }
    inline static std::atomic<int> made{0};
};

TEST(SdkSingleton, OneInstanceWhicheverThreadAsksFirst) {
    std::vector<std::thread> threads;
    // Sized up front so that each thread writes its own slot and no lock is needed; the slots are
    // read after the joins.
    std::vector<Counted*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = &Utils::KSSingleton<Counted>::sharedInstance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Counted::made.load(), 1);
    for (Counted* s : seen)
        EXPECT_EQ(s, seen[0]);
}

} // namespace
