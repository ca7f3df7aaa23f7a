// Finding components by type (kept per type on each node) and which per-frame hooks the frame loop calls.
#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace {

struct Shape : engine::Component {};
struct Circle : Shape {};
struct Square : Shape {};
// Asked about on every node each frame, it keeps its mask in a slot of its own (the one a rect mask takes; no node
// here holds one); a type derived from it only inherits the slot's names.
struct HotShape : engine::Component {
    using HotMaskType = HotShape;
    static constexpr int HotMaskSlot = 4;
};
struct HotCircle : HotShape {};
struct Counter : engine::Component {
    int Updates = 0;
    int LateUpdates = 0;
    void Update() override { ++Updates; }
    void LateUpdate() override { ++LateUpdates; }
};
// Overrides only LateUpdate: it must keep getting it after the loop stops calling its (base) Update.
struct LateOnly : engine::Component {
    int LateUpdates = 0;
    void LateUpdate() override { ++LateUpdates; }
};
// Looks itself up while it is being destroyed.
struct SelfSeeker : engine::Component {
    bool* FoundWhileGoing = nullptr;
    ~SelfSeeker() override { *FoundWhileGoing = GetNode().Get<SelfSeeker>() != nullptr; }
};

class ComponentLookup : public testing::Test {
protected:
    void Frame() { world.Frame(1.0 / 60, false); }
    engine::World world;
    engine::Node& node = world.ActiveScene().CreateNode("Node");
};

} // namespace

TEST_F(ComponentLookup, FindsByTypeAndBaseInOrderAndFollowsAddsAndRemovals) {
    EXPECT_EQ(node.Get<Shape>(), nullptr); // asked before anything is there: the answer must not stick
    auto& square = node.Add<Square>();
    auto& circle = node.Add<Circle>();
    EXPECT_EQ(node.Get<Shape>(), &square);
    EXPECT_EQ(node.Get<Circle>(), &circle);
    std::vector<Shape*> shapes;
    node.GetAll(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{&square, &circle}));

    square.Destroy();
    Frame();
    EXPECT_EQ(node.Get<Shape>(), &circle);
    EXPECT_EQ(node.Get<Square>(), nullptr);
    auto& again = node.Add<Square>();
    EXPECT_EQ(node.Get<Square>(), &again);
}

TEST_F(ComponentLookup, ATypeWithASlotOfItsOwnFollowsAddsAndRemovalsAndItsDerivedTypesLookThemselvesUp) {
    EXPECT_EQ(node.Get<HotShape>(), nullptr);
    auto& circle = node.Add<HotCircle>();
    auto& plain = node.Add<HotShape>();
    node.Add<Square>();
    std::vector<HotShape*> shapes;
    node.GetAll(shapes);
    EXPECT_EQ(shapes, (std::vector<HotShape*>{&circle, &plain}));
    std::vector<HotCircle*> circles;
    node.GetAll(circles);
    EXPECT_EQ(circles, std::vector<HotCircle*>{&circle});
    circle.Destroy();
    Frame();
    EXPECT_EQ(node.Get<HotShape>(), &plain);
    EXPECT_EQ(node.Get<HotCircle>(), nullptr);
    auto& again = node.Add<HotCircle>();
    EXPECT_EQ(node.Get<HotCircle>(), &again);
    EXPECT_EQ(node.Get<HotShape>(), &plain);
}

TEST_F(ComponentLookup, NodesWithManyComponentsStillFindEveryOne) {
    std::vector<Circle*> added;
    for (int i = 0; i < 80; ++i) // past what one bit mask holds
        added.push_back(&node.Add<Circle>());
    auto& last = node.Add<Square>();
    EXPECT_EQ(node.Get<Square>(), &last);
    std::vector<Circle*> found;
    node.GetAll(found);
    EXPECT_EQ(found, added);
}

TEST_F(ComponentLookup, AComponentIsNoLongerFoundOnceItsDestructorRuns) {
    bool foundWhileGoing = true;
    node.Add<SelfSeeker>().FoundWhileGoing = &foundWhileGoing;
    node.Get<SelfSeeker>()->Destroy();
    Frame();
    EXPECT_FALSE(foundWhileGoing);
}

TEST_F(ComponentLookup, HooksRunEveryFrameForComponentsThatHaveThem) {
    auto& counter = node.Add<Counter>();
    auto& lateOnly = node.Add<LateOnly>();
    node.Add<Circle>(); // neither hook: skipped after the first frame
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(counter.Updates, 3);
    EXPECT_EQ(counter.LateUpdates, 3);
    EXPECT_EQ(lateOnly.LateUpdates, 3);
    // Disabled and enabled again, it is called again.
    counter.SetEnabled(false);
    Frame();
    counter.SetEnabled(true);
    Frame();
    EXPECT_EQ(counter.Updates, 4);
}

TEST_F(ComponentLookup, TheSceneRootStaysAtTheOrigin) {
    engine::Node& root = world.ActiveScene().Root();
    EXPECT_THROW(root.SetLocalPosition({1, 0, 0}), std::logic_error);
    EXPECT_THROW(root.SetLocalScale({2, 2, 2}), std::logic_error);
    node.SetLocalPosition({3, 4, 5});
    EXPECT_EQ(node.WorldPosition(), glm::vec3(3, 4, 5));
    engine::Node& child = node.AddChild("Child");
    child.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child.WorldPosition(), glm::vec3(4, 4, 5));
}
