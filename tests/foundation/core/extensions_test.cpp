/*
 * Covers small helpers for lists, vectors, guards, class registration and scene nodes. The first
 * tests are plain calls; those on the SceneExtensions fixture build little node trees in a World
 * of their own. Destroying a node only marks it, and it leaves its parent when World::Frame runs,
 * so the tests step a frame wherever they expect nodes to be gone. Several tests fix the order of
 * a walk or search, and these orders differ between helpers.
 */
#include <gtest/gtest.h>

#include <array>
#include <list>

#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "foundation/core/custom_extensions.h"
#include "foundation/core/list_extensions.h"
#include "foundation/core/list_utils.h"
#include "foundation/core/node_extensions.h"
#include "foundation/core/predicates.h"
#include "foundation/core/serializable_vector.h"
#include "foundation/core/transform_extensions.h"
#include "foundation/core/vector_extensions.h"

using marlow::ListUtils;
using marlow::TransformExtensions;
namespace VectorExtensions = marlow::VectorExtensions;

namespace {

// Carries no data; it gives the searches by component type something to find.
struct Marker : engine::Component {};

class SceneExtensions : public testing::Test {
protected:
    // Without a parent the node becomes a root of the active scene. The world owns it either way,
    // so the reference must not outlive the fixture.
    engine::Node& Make(const char* name, engine::Node* parent = nullptr) {
        return parent ? parent->AddChild(name) : world.ActiveScene().CreateNode(name);
    }
    engine::World world;
};

std::vector<std::string> Names(const std::vector<engine::Node*>& nodes) {
    std::vector<std::string> names;
    for (auto* node : nodes)
        names.push_back(node->Name());
    return names;
}

} // namespace

TEST(ListUtilsTest, ClampsIndexesToTheEnds) {
    const std::array<int, 3> three{10, 20, 30};
    const std::vector<int> empty;
    struct Case {
        int Index, SafeIndex, Value;
    };
    // An index below the range becomes 0 and one above it becomes the last, so with three elements
    // -5 gives 0 and 7 gives 2.
    for (Case c : {Case{-5, 0, 10}, Case{0, 0, 10}, Case{1, 1, 20}, Case{2, 2, 30}, Case{7, 2, 30}}) {
        EXPECT_EQ(ListUtils::GetSafeIndex(three, c.Index), c.SafeIndex) << c.Index;
        EXPECT_EQ(ListUtils::GetSafeValue(three, c.Index), c.Value) << c.Index;
    }
    // With an empty list no index is valid: 0 comes back as 0, and 2 is capped to the size less
    // one, which is -1. A caller must test for emptiness before indexing with the result, whereas
    // GetSafeValue returns a default value instead.
    EXPECT_EQ(ListUtils::GetSafeIndex(empty, 0), 0);
    EXPECT_EQ(ListUtils::GetSafeIndex(empty, 2), -1);
    EXPECT_EQ(ListUtils::GetSafeValue(empty, 2), 0);
    EXPECT_EQ(ListUtils::GetSafeValue(std::vector<std::string>{}, 0), "");
}

TEST(CustomExtensionsTest, ForEachRunsBackwardsAndInstancesAreMadeByName) {
    std::vector<char> visited;
    std::array<char, 3> letters{'a', 'b', 'c'};
    marlow::CustomExtensions::ForEach(letters, [&](char letter) { visited.push_back(letter); });
    EXPECT_EQ(visited, (std::vector<char>{'c', 'b', 'a'}));

    // The virtual destructor is needed because a Polygon may be destroyed through a pointer to
    // Shape.
    struct Shape {
        virtual ~Shape() = default;
        int Sides = 0;
    };
    struct Polygon : Shape {
        Polygon() { Sides = 3; }
        explicit Polygon(int sides) { Sides = sides; }
    };
    // Both registrations use one name and differ in their constructor arguments. The second adds
    // to the first and does not replace it, so a call without arguments makes 3 sides and a call
    // with an int of 6 makes 6.
    marlow::CustomExtensions::RegisterClass<Shape, Polygon>("Test.Polygon");
    marlow::CustomExtensions::RegisterClass<Shape, Polygon, int>("Test.Polygon");
    EXPECT_EQ(marlow::CustomExtensions::GetInstance<Shape>("Test.Polygon")->Sides, 3);
    EXPECT_EQ(marlow::CustomExtensions::GetInstance<Shape>("Test.Polygon", {std::any(6)})->Sides, 6);
    EXPECT_EQ(marlow::CustomExtensions::GetInstance<Shape>("Test.Missing"), nullptr);
    // An unknown name gives null, but a known name with arguments that fit no registered
    // constructor throws.
    EXPECT_THROW(marlow::CustomExtensions::GetInstance<Shape>("Test.Polygon", {std::any(std::string("x"))}),
                 std::invalid_argument);
}

TEST(PredicatesTest, GuardsThrowWithTheirMessages) {
    int value = 1;
    // The pointer comes back unchanged, so the check can wrap a value where it is used.
    EXPECT_EQ(marlow::Predicates::CheckNotNull(&value), &value);
    EXPECT_THROW(marlow::Predicates::CheckNotNull(static_cast<int*>(nullptr), "value"), marlow::ArgumentNullError);
    EXPECT_NO_THROW(marlow::Predicates::CheckState(true));
    try {
        // D2 pads the number to two digits, so 2 is written as 02.
        marlow::Predicates::CheckState(false, "{0:D2} of {1} left", 2, 5);
        // Reached only when the guard did not throw; without it the test would pass with nothing
        // checked.
        FAIL();
    } catch (const marlow::InvalidOperationError& error) { EXPECT_STREQ(error.what(), "02 of 5 left"); }
    // The message is always formatted, and a broken template never throws on its own.
    EXPECT_NO_THROW(marlow::Predicates::CheckState(true, "{0} of {", 2));
    try {
        // Placeholder 5 has no argument to match and stays in the text as written, while
        // placeholder 0 is still filled in.
        marlow::Predicates::CheckState(false, "{0} of {5}", 2);
        FAIL();
    } catch (const marlow::InvalidOperationError& error) { EXPECT_STREQ(error.what(), "2 of {5}"); }
    try {
        marlow::Predicates::CheckState(false);
        FAIL();
    } catch (const marlow::InvalidOperationError& error) {
        EXPECT_EQ(error.what(), marlow::Predicates::DefaultStateMessage);
    }
}

TEST(VectorExtensionsTest, ComponentsAnglesAndRanges) {
    // A zero divisor leaves its component as it was: 4 / 2 = 2, 6 stays 6, and 8 / 4 = 2.
    EXPECT_EQ(VectorExtensions::ComponentDivide({4, 6, 8}, {2, 0, 4}), glm::vec3(2, 6, 2));
    // An empty or omitted component keeps the old value, so only y changes here.
    EXPECT_EQ(VectorExtensions::Set(glm::vec3(1, 2, 3), {}, 9.0f), glm::vec3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::Add(glm::vec2(1, 2), 0, 3), glm::vec2(1, 5));
    // The second component moves to z and y becomes 0, which lays the point on the ground plane.
    EXPECT_EQ(VectorExtensions::ToVector3({1, 2}), glm::vec3(1, 0, 2));
    EXPECT_TRUE(VectorExtensions::InRangeOf({0, 0, 0}, {3, 4, 0}, 5)) << "the boundary counts";
    // The first point lies exactly 5 away; the added 0.1 makes the distance about 5.001.
    EXPECT_FALSE(VectorExtensions::InRangeOf({0, 0, 0}, {3, 4, 0.1f}, 5));
    // The two directions are 45 degrees apart, so 46 passes and 44 fails. The limit is the angle
    // to one side of the axis, unlike in TransformExtensions::InRangeOf, which takes the width of
    // the whole cone.
    EXPECT_TRUE(VectorExtensions::CheckInAngle({1, 0, 0}, glm::normalize(glm::vec3(1, 1, 0)), 46));
    EXPECT_FALSE(VectorExtensions::CheckInAngle({1, 0, 0}, glm::normalize(glm::vec3(1, 1, 0)), 44));
    glm::quat turn = engine::Node::EulerToQuat({10, 20, 30});
    glm::quat back = marlow::SerializableQuaternion(turn).ToQuaternion();
    // Compared exactly: the components must survive the round trip without any rounding.
    EXPECT_EQ(back, turn);
    EXPECT_EQ(marlow::SerializableVector3(glm::vec3(1, 2, 3)).ToVector3(), glm::vec3(1, 2, 3));
}

TEST_F(SceneExtensions, ChildWalksRunFromTheLastChildAndDestroyingSkipsNone) {
    auto& parent = Make("P");
    for (const char* name : {"a", "b", "c"})
        Make(name, &parent);
    std::vector<std::string> order;
    TransformExtensions::ForEveryChild(parent, [&](engine::Node& child) { order.push_back(child.Name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));

    std::vector<std::string> forwards;
    for (engine::Node& child : TransformExtensions::Children(parent))
        forwards.push_back(child.Name());
    EXPECT_EQ(forwards, (std::vector<std::string>{"a", "b", "c"}));

    // A walk that moves each child away as it goes still reaches all of them.
    auto& elsewhere = Make("Elsewhere");
    // Moving a child shortens the list during the walk. From the end, c, b and a leave from places
    // 2, 1 and 0, and the places still to come do not shift. From the front, b would slip into the
    // place just visited and be missed.
    TransformExtensions::ForEveryChild(parent, [&](engine::Node& child) { child.SetParent(&elsewhere); });
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(elsewhere.ChildCount(), 3u);

    marlow::DisableChildren(elsewhere);
    EXPECT_FALSE(elsewhere.Child(1).ActiveSelf());
    marlow::EnableChildren(elsewhere);
    EXPECT_TRUE(elsewhere.Child(1).ActiveSelf());
    marlow::DestroyChildren(elsewhere);
    // The children are still listed at this point, and each already carries the mark.
    for (engine::Node& child : TransformExtensions::Children(elsewhere))
        EXPECT_TRUE(child.IsDestroying()) << child.Name();
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(elsewhere.ChildCount(), 0u);

    // The immediate form too leaves its children listed and found until the frame ends.
    for (const char* name : {"x", "y"})
        Make(name, &parent);
    marlow::DestroyChildrenImmediate(parent);
    EXPECT_EQ(parent.ChildCount(), 2u);
    // Stops the test here on null, because the next line uses the result.
    ASSERT_NE(parent.Find("y"), nullptr);
    EXPECT_TRUE(parent.Find("y")->IsDestroying());
    EXPECT_TRUE(parent.Child(0).IsDestroying());
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(SceneExtensions, SearchesByTagAndName) {
    auto& root = Make("Root");
    auto& left = Make("Left", &root);
    auto& right = Make("Right", &root);
    auto& deepLeft = Make("Deep", &left);
    auto& deepRight = Make("Deep", &right);
    // Right itself stays untagged, so a search that enters it first must go on down to its child.
    for (engine::Node* node : {&left, &deepLeft, &deepRight})
        node->SetTag("Enemy");

    EXPECT_EQ(TransformExtensions::FindChildByTag(root, "Enemy"), &deepRight) << "the last child is searched first";
    EXPECT_EQ(marlow::FindChildByTag(left, "Enemy"), &left) << "a tagged parent finds itself";
    EXPECT_EQ(TransformExtensions::FindChildByTag(root, "Boss"), nullptr);
    // Branches are taken from the last child to the first and a node comes before its own
    // children: Right's Deep, then Left, then Left's Deep.
    EXPECT_EQ(TransformExtensions::FindChildrenByTag(root, "Enemy"),
              (std::vector<engine::Node*>{&deepRight, &left, &deepLeft}));

    // This search takes children from the first, the opposite of the tag search, so of the two
    // nodes named Deep it finds the one under Left.
    EXPECT_EQ(TransformExtensions::FindDeepChild(root, "Deep"), &deepLeft) << "children in order, depth first";
    // A slash makes the name a path, which picks out the other Deep.
    EXPECT_EQ(TransformExtensions::FindDeepChild(root, "Right/Deep"), &deepRight);
    EXPECT_EQ(TransformExtensions::FindDeepChild(root, "Nowhere"), nullptr);

    deepRight.Add<Marker>();
    EXPECT_EQ(marlow::FindComponentInHierarchy<Marker>(root), deepRight.Get<Marker>());
    EXPECT_EQ(marlow::FindComponentInHierarchy<Marker>(deepRight), deepRight.Get<Marker>());
    // Below has no Marker of its own, so the search has to climb to its parent.
    auto& below = Make("Below", &deepRight);
    below.SetActive(false);
    EXPECT_EQ(marlow::FindComponentInHierarchy<Marker>(below), deepRight.Get<Marker>()) << "ancestors, inactive too";
    // The search covers the node, its descendants and its ancestors but not its siblings'
    // branches, so the Marker under Right is not seen from Left.
    EXPECT_EQ(marlow::FindComponentInHierarchy<Marker>(left), nullptr);
    // The equal address shows that the existing component is returned and no second one is added.
    EXPECT_EQ(&marlow::GetOrAdd<Marker>(deepRight), deepRight.Get<Marker>());
    EXPECT_NE(&marlow::GetOrAdd<Marker>(left), nullptr);
    EXPECT_EQ(Names(TransformExtensions::FindChildrenByTag(root, "None")), std::vector<std::string>{});
}

TEST_F(SceneExtensions, PathsLeaveOutObjectsSwitchedOffThemselves) {
    auto& a = Make("A");
    auto& b = Make("B", &a);
    auto& c = Make("C", &b);
    EXPECT_EQ(marlow::Path(b), "/A/B");
    // PathFull is the result of Path with the node's own name added once more.
    EXPECT_EQ(marlow::PathFull(b), "/A/B/B");
    EXPECT_EQ(marlow::Path(c), "/A/B/C");
    b.SetActive(false); // C is no longer active in the hierarchy, but its own flag is on
    // Each node is judged by its own flag and not by its state in the hierarchy. B drops out and C
    // stays, which gives a path that matches no real chain of parents, so do not rely on it to
    // find the node again.
    EXPECT_EQ(marlow::Path(c), "/A/C");
    EXPECT_EQ(marlow::PathFull(c), "/A/C/C");
    c.SetActive(false);
    // The node asked about is left out by the same rule.
    EXPECT_EQ(marlow::Path(c), "/A");
}

TEST_F(SceneExtensions, LayersResetAndComponentRanges) {
    auto& root = Make("Root");
    auto& child = Make("Child", &root);
    auto& grandchild = Make("Grandchild", &child);
    marlow::SetLayersRecursively(root, 5);
    EXPECT_EQ(grandchild.Layer(), 5);

    child.SetLocalPosition({1, 2, 3});
    child.SetLocalEuler({0, 40, 0});
    child.SetLocalScale({2, 2, 2});
    // Moves the parent away from the origin, so that a reset of the local position alone would
    // leave the child at world x 5. The check for world zero tells the two apart.
    root.SetLocalPosition({5, 0, 0});
    marlow::ResetTransformation(child);
    EXPECT_EQ(child.WorldPosition(), glm::vec3(0));
    EXPECT_EQ(child.LocalScale(), glm::vec3(1));
    EXPECT_EQ(child.LocalRotation(), glm::quat(1, 0, 0, 0));

    auto& near = Make("Near").Add<Marker>();
    auto& far = Make("Far").Add<Marker>();
    near.GetNode().SetWorldPosition({3, 4, 0});
    // At (3, 4.1, 0) the distance is about 5.08, just past the range of 5, while the near marker
    // lies on the limit and counts.
    far.GetNode().SetWorldPosition({3, 4.1f, 0});
    // The empty handle at the end must be passed over by the range search and removed by
    // FilterNull.
    std::vector<engine::Ref<Marker>> markers{engine::Ref<Marker>(near), engine::Ref<Marker>(far), nullptr};
    auto inRange = marlow::ListExtensions::FindObjectsInRange(markers, {0, 0, 0}, 5);
    ASSERT_EQ(inRange.size(), 1u);
    EXPECT_EQ(inRange[0].Get(), &near);

    far.GetNode().Destroy();
    world.Frame(1.0 / 60, false);
    // Of the three handles only the one that was never set is dropped. To learn whether the object
    // still exists, use OrNull, which turns the destroyed handle into null.
    EXPECT_EQ(marlow::ListExtensions::FilterNull(markers).size(), 2u) << "a destroyed handle still names an object";
    EXPECT_EQ(marlow::OrNull(markers[1]), nullptr);
}

TEST_F(SceneExtensions, InRangeOfIsAFlatConeAroundForward) {
    auto& source = Make("Source");
    auto& target = Make("Target");
    struct Case {
        glm::vec3 Target;
        float MaxDistance, MaxAngle;
        bool Expected;
        const char* What;
    };
    // The source stays at the origin facing along z. The angle is the full width of the cone, so
    // 90 allows 45 degrees to each side and 80 only 40. Distance and direction are taken with
    // height left out, which is why a target 50 up still counts as 5 away.
    for (Case c : {
             Case{{0, 0, 5}, 5, 10, true, "straight ahead at the distance"},
             Case{{0, 50, 5}, 5, 10, true, "height does not count"},
             Case{{0, 3, 0}, 5, 10, true, "straight above: no direction, angle 0"},
             Case{{0, 0, 5.01f}, 5, 10, false, "too far"},
             Case{{1, 0, 1}, 5, 90, true, "45 degrees inside a 90 degree cone"},
             Case{{1, 0, 1}, 5, 80, false, "45 degrees outside an 80 degree cone"},
             Case{{0, 0, -1}, 5, 180, false, "behind"},
         }) {
        target.SetWorldPosition(c.Target);
        EXPECT_EQ(TransformExtensions::InRangeOf(source, target, c.MaxDistance, c.MaxAngle), c.Expected) << c.What;
    }
}

TEST_F(SceneExtensions, ParticleDurationComesFromTheFirstActiveSystem) {
    auto& effect = Make("Effect");
    EXPECT_EQ(marlow::GetParticleDuration(effect), 0);
    auto& hidden = Make("Hidden", &effect);
    // Hidden comes before Sparks and lasts longer, so if inactive nodes were searched the last
    // check would get 4 and not 2.5.
    hidden.Add<engine::ParticleSystem>().Settings().Duration = 4;
    hidden.SetActive(false);
    EXPECT_EQ(marlow::GetParticleDuration(effect), 0) << "inactive descendants are not searched";
    Make("Sparks", &effect).Add<engine::ParticleSystem>().Settings().Duration = 2.5f;
    EXPECT_EQ(marlow::GetParticleDuration(effect), 2.5f);
}
