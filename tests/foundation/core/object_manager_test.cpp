/*
 * Exercises the registry that ticks spawned objects, covering the order of its walk, when finished
 * or destroyed objects leave it, and how it spreads delayed ticks. Test components write each hook
 * they hear into a shared journal, and the tests compare that journal with an exact sequence.
 * Objects come from pool templates through Spawn, so the tests also cover a copy that is returned
 * and handed out again while the registry still lists it. The registry is a singleton that
 * outlives each test, so the fixture empties it first and tests must restore the settings they
 * change.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/scene.h"
#include "foundation/core/object_manager.h"
#include "foundation/core/object_on_tick.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/spawn.h"

namespace {

// Points at the running fixture's list, because hooks have no other way to reach it. The fixture
// constructor must set it before a hook runs.
std::vector<std::string>* journal = nullptr;
constexpr const char* TickerPath = "Test/Tick/Ticker";

// Journals its hooks and can be told to finish, throw or respawn from inside them, which is how
// the tests change the registry in the middle of a walk.
struct Ticker : marlow::ObjectOnTick {
    std::string Label;
    bool FinishOnTick = false;
    bool FailOnTick = false;
    bool SpawnAgainOnRemove = false;
    void OnTick(float) override {
        journal->push_back(Label + ".tick");
        if (FinishOnTick) SetIsRemove(true);
        if (FailOnTick) throw std::runtime_error("broken");
    }
    // The delay is written as a whole number, so a tick of 3 spread over two steps reads as
    // delay6.
    void OnDelayTick(float delay) override { journal->push_back(Label + ".delay" + std::to_string(int(delay))); }
    void OnRemove() override {
        journal->push_back(Label + ".remove");
        // Read before the base hook runs, to show that the object is still listed at this point.
        listedOnRemove = marlow::ObjectManager::Instance().Count();
        ObjectOnTick::OnRemove();
        // Must follow the base OnRemove, which returns the object to its pool; only then can this
        // spawn hand out the same copy again.
        if (SpawnAgainOnRemove) marlow::Spawn(TickerPath, {});
    }
    size_t listedOnRemove = 0;
};

// Also hears its object go back to the pool.
struct Part : marlow::ObjectComponent, marlow::IPoolObject {
    std::string Label;
    void OnCreated() override {}
    void OnSpawn() override {}
    void OnDespawn() override { journal->push_back(Label + ".despawn"); }
    void OnAwake() override { journal->push_back(Label + ".awake"); }
    void Init() override { journal->push_back(Label + ".init"); }
    void OnTick(float tickTime) override {
        // The base call stores the tick length in TickTime, which the owner test reads back.
        ObjectComponent::OnTick(tickTime);
        journal->push_back(Label + ".tick");
    }
    void OnRemove() override { journal->push_back(Label + ".remove"); }
};

constexpr const char* OwnerPath = "Test/Tick/Owner";

// Each test gets a fresh world, pool manager and journal, but shares the registry with the tests
// before it.
class ObjectManagerTest : public testing::Test {
protected:
    ObjectManagerTest() {
        journal = &told;
        engine::World::RegisterTemplate(TickerPath, [](engine::Node& root) { root.Add<Ticker>(); });
        engine::World::RegisterTemplate(OwnerPath, [](engine::Node& root) {
            auto& owner = root.Add<marlow::OwnerComponent>();
            root.Add<Part>().Label = "p0";
            root.Add<Part>().Label = "p1";
            // Comes after both parts are added, so that the owner collects the two of them.
            owner.CollectComponents();
        });
        // Gives the spawns a manager in this test's own world.
        world.ActiveScene().CreateNode("Pools").Add<marlow::PoolManager>();
        registry.OnTick(0); // forgets what earlier tests left behind
        told.clear();
    }
    Ticker& SpawnTicker(std::string label) {
        auto& ticker = *marlow::Spawn(TickerPath, {})->Get<Ticker>();
        ticker.Label = std::move(label);
        return ticker;
    }
    // Runs one tick of length 3 and returns only what that tick journaled.
    std::vector<std::string> Tick() {
        told.clear();
        registry.OnTick(3);
        return told;
    }

    // Declared before the world so that it is destroyed after it, and a hook that runs during the
    // world's teardown still has a list to write to.
    std::vector<std::string> told;
    engine::World world;
    marlow::ObjectManager& registry = marlow::ObjectManager::Instance();
};

using Calls = std::vector<std::string>;

} // namespace

// With [A, B] the walk starts at B, then removes A from slot 0 and moves B there. B was already
// visited, so the move costs it no tick and gives it no second one.
TEST_F(ObjectManagerTest, WalksFromTheLastAndSwapsTheLastIntoARemovedSlot) {
    auto& a = SpawnTicker("A");
    auto& b = SpawnTicker("B");
    a.SetIsRemove(true);
    EXPECT_EQ(Tick(), (Calls{"B.delay3", "B.tick", "A.remove"}));
    ASSERT_EQ(registry.Count(), 1u);
    EXPECT_EQ(registry.At(0), &b);
    EXPECT_FALSE(a.GetNode().ActiveSelf()) << "back in its pool";

    auto& c = SpawnTicker("C"); // the same copy as A, handed out again: [B, C]
    EXPECT_EQ(&c, &a);
    // C is the copy that was marked for removal above, and it has to be unmarked to be ticked.
    c.SetIsRemove(false);
    b.SetIsRemove(true);
    EXPECT_EQ(Tick(), (Calls{"C.delay3", "C.tick", "B.remove"}));
    EXPECT_EQ(registry.Count(), 1u);
}

// The mark is looked at before an object's hooks are called, so raising it inside OnTick takes
// effect one walk later. That walk calls OnRemove instead of ticking, and the one after finds
// nothing.
TEST_F(ObjectManagerTest, FinishingInsideItsOwnTickLeavesOnTheNextTick) {
    auto& a = SpawnTicker("A");
    a.FinishOnTick = true;
    EXPECT_EQ(Tick(), (Calls{"A.delay3", "A.tick"}));
    EXPECT_EQ(Tick(), (Calls{"A.remove"}));
    EXPECT_EQ(registry.Count(), 0u);
    EXPECT_TRUE(Tick().empty());
}

TEST_F(ObjectManagerTest, AnObjectReturnedByAnotherPathAndHandedOutAgainTicksOnce) {
    auto& a = SpawnTicker("A");
    marlow::Despawn(a.GetNode()); // not through IsRemove: it stays listed
    // The returned copy still has its slot, so listing it again without a check would tick it
    // twice per walk.
    auto& again = SpawnTicker("A");
    ASSERT_EQ(&again, &a);
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_EQ(Tick(), (Calls{"A.delay3", "A.tick"}));
}

TEST_F(ObjectManagerTest, AFinishedObjectIsStillListedInItsOnRemoveAndAHandOutThereListsItOnce) {
    auto& a = SpawnTicker("A");
    SpawnTicker("B");
    a.SetIsRemove(true);
    a.SpawnAgainOnRemove = true;
    EXPECT_EQ(Tick(), (Calls{"B.delay3", "B.tick", "A.remove"}));
    EXPECT_EQ(a.listedOnRemove, 2u) << "removed from the list after its hook";
    ASSERT_EQ(registry.Count(), 2u) << "handed out again in the hook: listed once, in its old slot";
    EXPECT_EQ(registry.At(0), &a);
    a.SpawnAgainOnRemove = false;
    // Both kept their slots, A at 0 and B at 1, so B still comes first.
    EXPECT_EQ(Tick(), (Calls{"B.delay3", "B.tick", "A.delay3", "A.tick"}));
}

// B stands last and is visited first, so its exception stops the walk before A. B stays listed,
// and the next tick starts from the end again.
TEST_F(ObjectManagerTest, AHookThatThrowsEndsThatTicksWalk) {
    SpawnTicker("A");
    auto& b = SpawnTicker("B");
    b.FailOnTick = true;
    told.clear();
    EXPECT_THROW(registry.OnTick(3), std::runtime_error);
    EXPECT_EQ(told, (Calls{"B.delay3", "B.tick"})) << "A waits for the next tick";
    b.FailOnTick = false;
    EXPECT_EQ(Tick(), (Calls{"B.delay3", "B.tick", "A.delay3", "A.tick"}));
}

TEST_F(ObjectManagerTest, DestroyedObjectsLeaveWithoutBeingTicked) {
    auto& a = SpawnTicker("A");
    SpawnTicker("B");
    a.GetNode().Destroy();
    // Destroy takes effect at the frame. After this call the reference a must no longer be used.
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(Tick(), (Calls{"B.delay3", "B.tick"})) << "freed: dropped without OnRemove";
    EXPECT_EQ(registry.Count(), 1u);
}

// No frame runs between the destruction and the tick, so the object still exists and can hear
// OnRemove. The loop covers destroying the whole node and destroying only the component.
TEST_F(ObjectManagerTest, ObjectsDestroyedThisFrameLeaveThroughOnRemove) {
    for (bool wholeNode : {true, false}) {
        // The world is shared by both rounds, so this drops what the first one left listed.
        registry.OnTick(0);
        auto& a = SpawnTicker("A");
        auto& b = SpawnTicker("B");
        if (wholeNode)
            a.GetNode().Destroy();
        else
            a.Destroy();
        EXPECT_EQ(Tick(), (Calls{"B.delay3", "B.tick", "A.remove"})) << wholeNode;
        ASSERT_EQ(registry.Count(), 1u);
        EXPECT_EQ(registry.At(0), &b);
        if (wholeNode) EXPECT_TRUE(a.GetNode().ActiveSelf()) << "its pool does not take a destroyed object back";
        // Destroys whatever is left of this round, so the next one starts with new copies. In the
        // first round A's node is already on its way out and is skipped.
        for (engine::Node* node : {&a.GetNode(), &b.GetNode()})
            if (!node->IsDestroying()) node->Destroy();
        world.Frame(1.0 / 60, false);
    }
}

// A, B and C have indexes 0, 1 and 2. At step 1 only B matches and gets 2 * 3 = 6; at step 0 it is
// C and A.
TEST_F(ObjectManagerTest, DelayedTicksAreSpreadOverNTicks) {
    registry.CountDelayUpdateObjectOnTick = 2;
    SpawnTicker("A");
    SpawnTicker("B");
    SpawnTicker("C");
    // Steps 1, 0, 1: each tick delays the entries whose index matches the step, N times the tick's length.
    EXPECT_EQ(Tick(), (Calls{"C.tick", "B.delay6", "B.tick", "A.tick"}));
    EXPECT_EQ(Tick(), (Calls{"C.delay6", "C.tick", "B.tick", "A.delay6", "A.tick"}));
    EXPECT_EQ(Tick(), (Calls{"C.tick", "B.delay6", "B.tick", "A.tick"}));
    // The setting lives in the singleton, and other tests expect a delay on every tick.
    registry.CountDelayUpdateObjectOnTick = 1;
}

TEST_F(ObjectManagerTest, AnOwnerForwardsToItsPartsAndReturnsItselfFirst) {
    engine::Node* owner = marlow::Spawn(OwnerPath, {});
    // The fixture cleared the journal, so these entries come from the spawn alone.
    EXPECT_EQ(told, (Calls{"p0.awake", "p1.awake"}));
    auto& forwarding = *owner->Get<marlow::OwnerComponent>();
    EXPECT_EQ(forwarding.countComponents, 2);
    told.clear();
    forwarding.Init();
    EXPECT_EQ(told, (Calls{"p0.init", "p1.init"}));
    EXPECT_EQ(Tick(), (Calls{"p0.tick", "p1.tick"}));
    EXPECT_EQ(owner->Get<Part>()->TickTime, 3);
    forwarding.SetIsRemove(true);
    EXPECT_EQ(Tick(), (Calls{"p0.despawn", "p1.despawn", "p0.remove", "p1.remove"}))
        << "the object is back in its pool before its parts hear OnRemove";
    EXPECT_FALSE(owner->ActiveSelf());
}
