/*
 * Steps a world frame by frame and checks when component hooks run, how destruction waits for the
 * end of the frame, and what scene loads and reparenting do to nodes. Probes append their label
 * and hook name to one vector, reached through a global pointer that the fixture's constructor
 * sets before a test adds anything. Tests compare that vector whole or look at its last entry, so
 * a new entry written by a probe can break them.
 */
#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

namespace {

std::vector<std::string>* journal = nullptr;

struct Probe : engine::Component {
    std::string Label = "probe";
    int Updates = 0;
    bool DestroySelfOnUpdate = false;
    // Reads Label at the moment of the call, so a label changed between two hooks shows which came
    // first.
    void Note(const char* hook) { journal->push_back(Label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++Updates;
        if (DestroySelfOnUpdate) {
            Destroy();
            Label += "!"; // still safe: memory goes at the end of the frame
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Runs ahead of Late, which keeps the default order, though the test adds it last. Its Update
// replaces Probe's, so Updates stays 0.
struct Early : Probe {
    int ExecutionOrder() const override { return -10; }
    void Update() override { journal->push_back("early"); }
};
struct Late : Probe {
    void Update() override { journal->push_back("late"); }
};

class Lifecycle : public testing::Test {
protected:
    Lifecycle() { journal = &log; }
    void Frame() { world.Frame(1.0 / 60, false); }
    // Declared before world and so destroyed after it: a hook that runs while the world goes down
    // still has a vector to write to.
    std::vector<std::string> log;
    engine::World world;
};

} // namespace

TEST_F(Lifecycle, HooksWaitUntilTheTemplateIsBuiltAndWired) {
    engine::Node& node = world.Instantiate([](engine::Node& root) {
        auto& probe = root.Add<Probe>();
        journal->push_back("built");
        probe.Label = "wired"; // set by the builder after Add: Awake must already see it
    });
    // No Start yet: it waits for the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"built", "wired.Awake", "wired.OnEnable"}));
    Frame();
    Frame();
    // Update writes nothing, so Start is still last after two frames; two updates mean the first
    // frame ran both Start and Update.
    EXPECT_EQ(log.back(), "wired.Start");
    EXPECT_EQ(node.Get<Probe>()->Updates, 2);
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationEnablesOnlyWhatIsEnabled) {
    auto& parent = world.ActiveScene().CreateNode("parent");
    auto& child = parent.AddChild("child");
    auto& a = child.Add<Probe>();
    a.Label = "a";
    auto& b = child.Add<Probe>();
    b.Label = "b";
    // Disabled before the log is cleared, so a later entry from b could only come from switching
    // the parent.
    b.SetEnabled(false);
    log.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
    log.clear();
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable"}));
}

TEST_F(Lifecycle, AComponentDestroyingItselfInItsOwnHandlerFinishesAndIsFreedAtFrameEnd) {
    auto& node = world.ActiveScene().CreateNode();
    auto& probe = node.Add<Probe>();
    probe.DestroySelfOnUpdate = true;
    // Goes false once the probe is freed, when the plain reference may no longer be used.
    engine::Ref<Probe> ref(probe);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(node.Get<Probe>(), nullptr);
    // The added "!" shows that OnDestroy ran after Update had changed the label.
    EXPECT_EQ(log.back(), "probe!.OnDestroy");
}

TEST_F(Lifecycle, DestroyedNodeIsAliveUntilTheFrameEndsThenGoneWithItsChildren) {
    auto& parent = world.ActiveScene().CreateNode("parent");
    auto& child = parent.AddChild("child");
    child.Add<Probe>();
    engine::Ref<engine::Node> parentRef(parent), childRef(child);
    parent.Destroy();
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(child.IsDestroying());
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(log.back(), "probe.OnDestroy");
    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

TEST_F(Lifecycle, UpdatesFollowExecutionOrderAndAnErrorEndsOnlyThatCall) {
    struct Thrower : engine::Component {
        void Update() override { throw std::runtime_error("update broke"); }
    };
    auto& node = world.ActiveScene().CreateNode();
    node.Add<Late>();
    node.Add<Thrower>();
    node.Add<Early>();
    log.clear();
    Frame();
    // The frame logs the probes' Start as well, so only the update entries are compared.
    std::vector<std::string> updates;
    for (auto& entry : log)
        if (entry == "early" || entry == "late") updates.push_back(entry);
    EXPECT_EQ(updates, (std::vector<std::string>{"early", "late"}));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "update broke"));
}

TEST_F(Lifecycle, PersistentObjectsOutliveASceneLoad) {
    engine::World::RegisterScene("LifecycleA", [](engine::Scene& scene) { scene.CreateNode("a").Add<Probe>(); });
    engine::World::RegisterScene("LifecycleB", [](engine::Scene& scene) { scene.CreateNode("b"); });
    ASSERT_TRUE(world.LoadScene("LifecycleA"));
    auto& keeper = world.ActiveScene().CreateNode("keeper");
    world.DontDestroyOnLoad(keeper);
    engine::Ref<engine::Node> a(world.FindNode("a"));
    auto load = world.LoadSceneAsync("LifecycleB");
    int frames = 0;
    // The cap keeps a load that never finishes from hanging the test; Done is checked again below.
    while (!load->Done() && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(load->Done());
    EXPECT_GT(frames, 1); // progress is reported over several frames
    EXPECT_FALSE(a);
    EXPECT_NE(world.FindNode("b"), nullptr);
    EXPECT_NE(world.FindNode("keeper"), nullptr);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    auto& a = world.ActiveScene().CreateNode("a");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalScale({2, 2, 2});
    auto& b = world.ActiveScene().CreateNode("b");
    b.SetLocalPosition({1, 2, 3});
    b.SetParent(&a, true);
    EXPECT_NEAR(b.WorldPosition().x, 1, 1e-5);
    // With a at 10 and scale 2, keeping world x at 1 takes a local x of (1 - 10) / 2 = -4.5.
    EXPECT_NEAR(b.LocalPosition().x, -4.5f, 1e-5);
    // Keeps the local -4.5, which without a parent is also the world x.
    b.SetParent(nullptr, false);
    EXPECT_NEAR(b.WorldPosition().x, -4.5f, 1e-5);
    EXPECT_EQ(b.Parent(), nullptr);
    auto& c = a.AddChild("c");
    c.SetLocalScale({-1, 1, 1}); // negative scale mirrors
    // Through both scales and the parent's position: 10 + 2 * (-1 * 1) = 8.
    EXPECT_NEAR(c.TransformPoint({1, 0, 0}).x, 8, 1e-5);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    for (glm::vec3 euler : {glm::vec3(30, 45, 60), glm::vec3(10, 200, 350), glm::vec3(0, 90, 0)}) {
        glm::quat q = engine::Node::EulerToQuat(euler);
        // Compares rotations, not angles, since different angle triples can give one rotation; q
        // and -q are the same rotation too, hence the absolute value.
        glm::quat back = engine::Node::EulerToQuat(engine::Node::QuatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1, 1e-4) << euler.x << "," << euler.y << "," << euler.z;
    }
    // Left-handed with y up: yaw 90 turns forward (+z) to +x.
    glm::vec3 forward = engine::Node::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1, 1e-5);
}
