/*
 * Exercises change notification between an observable value and its observers: the order of calls,
 * changes to the observer list during a pass, exceptions, and observers that cease to exist.
 * Observers journal their names, and an optional callback lets a test add, remove or notify from
 * inside a pass. The value records each count reported to it, so the tests can tell a real change
 * of the list from a mere reordering.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "foundation/core/observable.h"

namespace {

// Set by the fixture constructor to its own list, so observers may only be notified while a
// fixture exists.
std::vector<std::string>* journal = nullptr;

struct Value : marlow::Observable {
    int Amount = 0;
    std::vector<int> Counts; // every count reported to OnObserversChanged
    void OnObserversChanged(int count) override { Counts.push_back(count); }
};

// The name is journaled before the callback runs, so an observer that throws or starts another
// pass still shows up first.
struct Watcher : marlow::IObserver {
    std::string Name;
    std::function<void(marlow::Observable&)> Then;
    explicit Watcher(std::string name) : Name(std::move(name)) {}
    void OnObjectChanged(marlow::Observable& observable) override {
        journal->push_back(Name);
        if (Then) Then(observable);
    }
};

// An observer whose lifetime is ended by the world, not by the test's scope.
struct WatchingComponent : engine::Component, marlow::IObserver {
    void OnObjectChanged(marlow::Observable&) override { journal->push_back("component"); }
};

class ObservableTest : public testing::Test {
protected:
    ObservableTest() { journal = &told; }
    // Runs one pass and returns only the names told in it.
    std::vector<std::string> Notify() {
        told.clear();
        value.SetChanged();
        return told;
    }
    std::vector<std::string> told;
    Value value;
    Watcher a{"A"}, b{"B"}, c{"C"};
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(ObservableTest, AddingAgainMovesToTheEndAndTheOnlyObserverStaysPut) {
    value.AddObserver(a);
    value.AddObserver(a);
    EXPECT_EQ(Notify(), Names{"A"});
    // Adding the sole observer again reports no count, since the list did not change.
    EXPECT_EQ(value.Counts, (std::vector<int>{1}));

    value.AddObserver(b);
    // A moves behind B while the size stays 2, so again no count is reported.
    value.AddObserver(a);
    EXPECT_EQ(Notify(), (Names{"B", "A"}));
    EXPECT_EQ(value.Counts, (std::vector<int>{1, 2}));

    value.RemoveObserver(b);
    value.AddObserver(b);
    EXPECT_EQ(value.Counts, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(Notify(), (Names{"A", "B"}));
}

// C is removed before the walk reaches it and is not told. The newcomer is added beyond the end of
// the current pass.
TEST_F(ObservableTest, ChangesDuringAPassFollowTheWalk) {
    // A removes itself and C; B adds a newcomer, who first hears the next pass.
    Watcher late{"late"};
    a.Then = [&](marlow::Observable& o) {
        o.RemoveObserver(a);
        o.RemoveObserver(c);
    };
    b.Then = [&](marlow::Observable& o) { o.AddObserver(late); };
    value.AddObserver(a);
    value.AddObserver(b);
    value.AddObserver(c);
    EXPECT_EQ(Notify(), (Names{"A", "B"}));
    // Without this, B would add the newcomer again during the second pass.
    a.Then = b.Then = nullptr;
    EXPECT_EQ(Notify(), (Names{"B", "late"}));
    EXPECT_EQ(value.Counts.back(), 2);
}

// A removes itself and starts an inner pass that tells B and C; the outer pass then goes on to B
// and C itself. The removed slot has to stay in place until the outer pass is done.
TEST_F(ObservableTest, ANestedPassDoesNotMakeTheOuterPassSkipAnyone) {
    int depth = 0;
    a.Then = [&](marlow::Observable& o) {
        o.RemoveObserver(a);
        if (depth++ == 0) o.SetChanged(); // squeezing here would shift B under the outer walk
    };
    value.AddObserver(a);
    value.AddObserver(b);
    value.AddObserver(c);
    EXPECT_EQ(Notify(), (Names{"A", "B", "C", "B", "C"}));
}

TEST_F(ObservableTest, AnObserversExceptionEndsThePassAndReachesTheCaller) {
    a.Then = [&](marlow::Observable& o) {
        o.RemoveObserver(a);
        throw std::runtime_error("broken");
    };
    value.AddObserver(a);
    value.AddObserver(b);
    told.clear();
    // Called directly because Notify would throw before returning the journal.
    EXPECT_THROW(value.SetChanged(), std::runtime_error);
    EXPECT_EQ(told, Names{"A"}) << "B is not told in that pass";
    // The aborted pass leaves the list usable, with A's removal in effect.
    EXPECT_EQ(Notify(), Names{"B"});
}

// The flag works without observers: SetChanged raises it and Commit lowers it. Clear reports a
// count of 0, after which a change tells nobody.
TEST_F(ObservableTest, NoObserversOnlyRaisesTheFlagAndCommitLowersIt) {
    value.SetChanged();
    EXPECT_TRUE(value.IsChanged());
    value.Commit();
    EXPECT_FALSE(value.IsChanged());
    value.AddObserver(a);
    told.clear();
    value.SetChangedAndCommit();
    EXPECT_EQ(told, Names{"A"});
    EXPECT_FALSE(value.IsChanged());
    value.Clear();
    EXPECT_EQ(value.Counts.back(), 0);
    EXPECT_TRUE(Notify().empty());
}

TEST_F(ObservableTest, ADestroyedComponentLapsesInsteadOfBeingCalled) {
    engine::World world;
    auto& watching = world.ActiveScene().CreateNode().Add<WatchingComponent>();
    value.AddObserver(watching);
    value.AddObserver(a);
    EXPECT_EQ(Notify(), (Names{"component", "A"}));
    watching.GetNode().Destroy();
    // The frame frees the component, so watching must not be used afterwards. The value drops the
    // entry itself and reports the new count of 1.
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(Notify(), Names{"A"});
    EXPECT_EQ(value.Counts.back(), 1);
}

// Observers belong to the object and not to its value. A copy starts with none, and assignment
// replaces the amount while A stays registered with the target.
TEST_F(ObservableTest, CopyingValuesKeepsEachSideItsOwnObservers) {
    value.AddObserver(a);
    value.Amount = 5;
    Value copy = value;
    EXPECT_EQ(copy.Amount, 5);
    told.clear();
    copy.SetChanged();
    EXPECT_TRUE(told.empty());
    Value other;
    other.Amount = 9;
    value = other;
    EXPECT_EQ(value.Amount, 9);
    EXPECT_EQ(Notify(), Names{"A"});
}
