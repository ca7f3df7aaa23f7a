/*
 * Exercises the object pools: handing out and taking back copies of a template, making them ahead
 * of time, trimming them, and placing them on a UI canvas. Free functions such as Spawn and
 * Despawn go through the current pool manager, which keeps parked copies under a holder node named
 * after the last part of the template's path. Tests recognise reuse by comparing node pointers and
 * by the numbers in the copies' names, and they count the hooks that a component hears.
 * Destruction takes effect only when a frame runs, so many checks depend on whether Frame was
 * called before them.
 */
#include <gtest/gtest.h>

#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/pool_object.h"
#include "foundation/core/spawn.h"
#include "support/expect_log.h"

namespace {

// Counts the pool hooks it hears.
struct Hooks : engine::Component, marlow::IPoolObject {
    // Created should stay at 1 for the life of a copy, while the other two grow with each hand-out
    // and return.
    int Created = 0, Spawned = 0, Despawned = 0;
    void OnCreated() override { ++Created; }
    void OnSpawn() override { ++Spawned; }
    void OnDespawn() override { ++Despawned; }
};

constexpr const char* Spark = "Test/Pool/Spark";
constexpr const char* Tilted = "Test/Pool/Tilted";
constexpr const char* Badge = "Test/Pool/Badge"; // a UI template, placed by its rectangle

// Registers the templates and provides one manager in a fresh world.
class PoolTest : public testing::Test {
protected:
    PoolTest() {
        // Hooks sit on the root and on a child, so a test can see that pool events reach
        // descendants.
        engine::World::RegisterTemplate(Spark, [](engine::Node& root) {
            root.Add<Hooks>();
            root.AddChild("Glow").Add<Hooks>();
        });
        engine::World::RegisterTemplate(Badge, [](engine::Node& root) {
            engine::ui::RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, {100, 100});
        });
        // A pose other than the default, so that keeping or restoring it can be told from
        // resetting it.
        engine::World::RegisterTemplate(Tilted, [](engine::Node& root) {
            root.SetLocalEuler({0, 90, 0});
            root.SetLocalScale({2, 2, 2});
        });
        manager = &world.ActiveScene().CreateNode("Pools").Add<marlow::PoolManager>();
        // A manager sets itself up during a frame, so one is run before the tests use it.
        Frame();
    }
    void Frame() { world.Frame(1.0 / 60, false); }
    static Hooks& HooksOf(engine::Node& node) { return *node.Get<Hooks>(); }
    // Units on a canvas; a point seen through a camera carries the ray's rounding.
    static bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 0.05f; }

    engine::World world;
    // Not owned. It must not be used once a test has destroyed the manager's node and run a frame.
    marlow::PoolManager* manager = nullptr;
};

} // namespace

TEST_F(PoolTest, NewCopiesAreNumberedAndAReturnedCopyIsHandedOutAgain) {
    auto& parent = world.ActiveScene().CreateNode("Parent");
    engine::Node* first = marlow::Spawn(Spark, {1, 2, 3}, &parent);
    engine::Node* second = marlow::Spawn(Spark, {0, 0, 0});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Name(), "Spark0");
    EXPECT_EQ(second->Name(), "Spark1");
    EXPECT_EQ(first->Parent(), &parent);
    EXPECT_EQ(first->WorldPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(HooksOf(*first).Created, 1);
    EXPECT_EQ(HooksOf(*first).Spawned, 1);
    EXPECT_EQ(first->Find("Glow")->Get<Hooks>()->Spawned, 1) << "descendants hear the events too";

    // Returning a copy switches it off and moves it from its parent to the holder, and the next
    // spawn takes it from there instead of making a new one.
    marlow::Despawn(*first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(HooksOf(*first).Despawned, 1);
    EXPECT_EQ(first->Parent()->Name(), "Spark") << "parked under the pool's holder";

    engine::Node* again = marlow::Spawn(Spark, {4, 5, 6}, &parent);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), &parent);
    EXPECT_EQ(again->WorldPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(HooksOf(*again).Created, 1) << "made once, whatever how often it is handed out";
    EXPECT_EQ(HooksOf(*again).Spawned, 2);
}

// A copy destroyed by other code must not be handed out, and its number is not given out again:
// after Spark0 and Spark1 the replacement is Spark2.
TEST_F(PoolTest, DestroyedCopiesAreSkippedWhetherParkedOrHandedOut) {
    engine::Node* a = marlow::Spawn(Spark, {});
    engine::Node* b = marlow::Spawn(Spark, {});
    marlow::Despawn(*b);
    b->Destroy(); // parked, then destroyed by other code
    // No frame has run yet, so the pool has to skip a copy that is only marked for destruction.
    engine::Node* next = marlow::Spawn(Spark, {});
    EXPECT_NE(next, b);
    EXPECT_EQ(next->Name(), "Spark2");

    // A Ref turns empty when its node is freed, which makes it usable for this check where the raw
    // pointer is not.
    engine::Ref<engine::Node> handedOut(a);
    a->Destroy(); // destroyed while handed out
    Frame();
    EXPECT_FALSE(handedOut);
    EXPECT_EQ(marlow::Spawn(Spark, {})->Name(), "Spark3");
}

TEST_F(PoolTest, DespawningTwiceLeavesTheParkedCopyUnlessWarningsAreSurpassed) {
    engine::Node* copy = marlow::Spawn(Spark, {});
    marlow::Despawn(*copy);
    // The second return finds the copy already parked and changes nothing, so the hook count stays
    // at 1.
    marlow::Despawn(*copy);
    EXPECT_FALSE(copy->IsDestroying());
    EXPECT_EQ(HooksOf(*copy).Despawned, 1);
    EXPECT_EQ(marlow::Spawn(Spark, {}), copy) << "still parked and reusable";
    marlow::Despawn(*copy);
    // With the extra argument set, returning a parked copy destroys it.
    marlow::Despawn(*copy, true);
    EXPECT_TRUE(copy->IsDestroying());
}

// Nodes that came from no pool cannot be parked. An active one is destroyed, while an inactive one
// is left as it is.
TEST_F(PoolTest, ForeignObjectsAreDestroyedOnlyWhenActive) {
    auto& active = world.ActiveScene().CreateNode("Loose");
    auto& inactive = world.ActiveScene().CreateNode("Hidden");
    inactive.SetActive(false);
    marlow::Despawn(active);
    marlow::Despawn(inactive);
    EXPECT_TRUE(active.IsDestroying());
    EXPECT_FALSE(inactive.IsDestroying());
}

TEST_F(PoolTest, RotationIsSetOnlyWhenGivenInTheSpaceAsked) {
    auto& parent = world.ActiveScene().CreateNode("Turned");
    // A turned parent makes local and world rotation differ, so mixing up the two would show.
    parent.SetLocalEuler({0, 45, 0});
    glm::quat templateRotation = engine::Node::EulerToQuat({0, 90, 0});
    glm::quat given = engine::Node::EulerToQuat({30, 0, 0});
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    auto near = [](glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; };

    // Without a rotation argument the copy keeps the template's own.
    engine::Node* kept = marlow::Spawn(Tilted, {});
    EXPECT_TRUE(near(kept->LocalRotation(), templateRotation));
    EXPECT_EQ(kept->LocalScale(), glm::vec3(2));

    engine::Node* inWorld = marlow::Spawn(Tilted, {}, given, &parent);
    EXPECT_TRUE(near(inWorld->WorldRotation(), given));

    // The last argument asks for the rotation to be taken as local to the parent.
    engine::Node* local = manager->Spawn(Tilted, {}, given, &parent, false, true);
    EXPECT_TRUE(near(local->LocalRotation(), given));

    marlow::Despawn(*inWorld);
    EXPECT_TRUE(near(inWorld->LocalRotation(), templateRotation)) << "parking restores the template's pose";
    EXPECT_EQ(inWorld->LocalPosition(), glm::vec3(0));
}

TEST_F(PoolTest, InactiveCopiesHearNothing) {
    engine::Node* copy = marlow::Spawn(Spark, {});
    copy->SetActive(false); // switched off by other code before it is returned
    marlow::Despawn(*copy);
    EXPECT_EQ(HooksOf(*copy).Despawned, 0);

    // A pool used directly, without a manager. The final false hands the copy out switched off: it
    // hears that it was created, but not that it was spawned.
    marlow::Pool pool(Spark, 0);
    engine::Node* hidden = pool.Spawn({}, marlow::NoRotation, glm::vec3(0), nullptr, false, false, false);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(HooksOf(*hidden).Created, 1);
    EXPECT_EQ(HooksOf(*hidden).Spawned, 0);
}

TEST_F(PoolTest, PreloadAndPrewarmMakeParkedCopies) {
    auto& node = world.ActiveScene().CreateNode("Preloading");
    auto& preloading = node.Add<marlow::PoolManager>();
    // Set before the first frame, because the manager makes the preloaded copies when it
    // initialises.
    preloading.preloadPools = {{Spark, 2}};
    EXPECT_FALSE(preloading.IsInitialized());
    Frame();
    ASSERT_TRUE(preloading.IsInitialized());
    engine::Node* holder = node.Find("Spark");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ChildCount(), 2u);
    EXPECT_EQ(holder->Child(0).Name(), "Spark") << "preloaded copies keep the template's name";
    EXPECT_FALSE(holder->Child(0).ActiveSelf());

    // A prewarm names a total, not an addition. Zero changes nothing here, and 3 adds a single
    // copy to the two already parked. That copy is Spark0, since preloaded copies use up no
    // numbers.
    preloading.Prewarm(Spark, 0);
    preloading.Prewarm("Test/Pool/Unused", 0);
    preloading.Prewarm(Spark, 3);
    EXPECT_EQ(holder->ChildCount(), 3u);
    EXPECT_EQ(holder->Child(2).Name(), "Spark0");
    EXPECT_EQ(node.Find("Unused"), nullptr) << "a prewarm of nothing makes no pool";
}

// A trim keeps as many copies as were out at once, or prewarmed, since the last one (the preloaded ones always), and
// destroys the rest of the parked ones; then it counts afresh.
TEST_F(PoolTest, ATrimKeepsWhatTheUseSinceTheLastOneNeeded) {
    auto& node = world.ActiveScene().CreateNode("Preloading");
    node.Add<marlow::PoolManager>().preloadPools = {{Spark, 2}};
    Frame();
    // The fixture's manager exists as well, but the one that woke last is the current one; the
    // test relies on this when it looks for the copies under its own node.
    marlow::PoolManager& pools = marlow::PoolManager::Instance();
    engine::Node& parked = *node.Find("Spark");
    // Takes out all copies before returning the first, so that count of them are out at the same
    // time. The first keptOut stay out, and the returned list gives access to them.
    auto useAtOnce = [&](int count, int keptOut = 0) {
        std::vector<engine::Node*> copies;
        for (int i = 0; i < count; ++i)
            copies.push_back(pools.Spawn(Spark, {}));
        for (size_t i = size_t(keptOut); i < copies.size(); ++i)
            pools.Kill(copies[i]);
        return copies;
    };
    // The frame carries out the destruction, so the holder's children can be counted afterwards.
    auto trim = [&] {
        marlow::PoolManager::TrimPools();
        Frame();
        return parked.ChildCount();
    };
    useAtOnce(5);
    EXPECT_EQ(trim(), 5u) << "the use since set-up had five out at once";
    useAtOnce(3);
    EXPECT_EQ(trim(), 3u) << "the latest use needed three";
    EXPECT_EQ(trim(), 2u) << "unused since, the preloaded copies stay";
    // Four were needed, so four are kept: one is out and three are parked, and the holder shows
    // only the parked ones.
    const std::vector<engine::Node*> kept = useAtOnce(4, 1);
    EXPECT_EQ(trim(), 3u) << "one of the four is still out";
    EXPECT_TRUE(kept[0]->ActiveSelf());
    pools.Kill(kept[0]);
    // Returning the last copy makes four parked, and the prewarm adds two to reach six.
    pools.Prewarm(Spark, 6);
    EXPECT_EQ(trim(), 6u) << "a prewarm asks for that many";

    // Removes the current manager. A trim must then neither create one nor fail.
    node.Destroy();
    Frame();
    marlow::PoolManager::TrimPools();
    EXPECT_EQ(world.FindFirst<marlow::PoolManager>(), manager) << "without a manager, nothing to trim and none made";
}

TEST_F(PoolTest, DespawnChildrenReturnsEveryChildLastFirst) {
    auto& list = world.ActiveScene().CreateNode("List");
    for (int i = 0; i < 3; ++i)
        marlow::Spawn(Spark, {}, &list);
    // Did not come from a pool, so it is destroyed rather than parked. It remains a child until a
    // frame runs, which is the 1 counted below.
    auto& loose = list.AddChild("Loose");
    marlow::DespawnChildren(list);
    EXPECT_TRUE(loose.IsDestroying());
    EXPECT_EQ(list.ChildCount(), 1u) << "the pooled ones went back to their holder";
}

TEST_F(PoolTest, WithoutAManagerOneIsGeneratedThatOutlivesLoads) {
    manager->GetNode().Destroy();
    // Frees the fixture's manager, so Instance has to make one. It goes into the persistent scene,
    // which is kept when other scenes are loaded.
    Frame();
    marlow::PoolManager& generated = marlow::PoolManager::Instance();
    EXPECT_EQ(generated.GetNode().Name(), "GeneratedPoolManager");
    EXPECT_EQ(&generated.GetNode().GetScene(), &world.PersistentScene());
    EXPECT_NE(marlow::Spawn(Spark, {}), nullptr);
}

// The caller gets null and has to check for it; the error log names the path.
TEST_F(PoolTest, AMissingTemplateSpawnsNothing) {
    EXPECT_EQ(marlow::Spawn("Test/Pool/Missing", {}), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "no template at Test/Pool/Missing"));
}

// UI spawns: the screen point (given, or a world position seen by the main camera) becomes a point of the canvas's
// rectangle, seen through the canvas's own camera; without a canvas, or when the point misses it, nothing spawns.
class PoolUITest : public PoolTest {
protected:
    // Half the design size in both directions, so that a mix-up of pixels and canvas units shows
    // as a factor of two.
    PoolUITest() { engine::ui::Screen::SetSize({540, 960}); }
    // The screen size is shared by the whole process, so later tests need the usual one back.
    ~PoolUITest() override { engine::ui::Screen::SetSize({1080, 1920}); }

    // A canvas scaled from the 1080x1920 design to the 540x960 screen: half a pixel per unit.
    engine::ui::Canvas& AddCanvas(const char* name, engine::ui::RenderMode mode) {
        auto& node = world.ActiveScene().CreateNode(name);
        auto& canvas = node.Add<engine::ui::Canvas>();
        canvas.SetMode(mode);
        node.Add<engine::ui::CanvasScaler>();
        return canvas;
    }
    engine::Camera& AddCamera(const char* name, glm::vec3 at) {
        auto& eye = world.ActiveScene().CreateNode(name);
        eye.SetWorldPosition(at);
        auto& camera = eye.Add<engine::Camera>();
        // Matches the screen size, so that a screen point and a camera pixel are the same thing.
        camera.SetPixelSize({540, 960});
        return camera;
    }
    // The canvas is wired before the manager wakes, as a template does it.
    marlow::PoolManager& ManagerOn(engine::ui::Canvas* canvas) {
        marlow::PoolManager* built = nullptr;
        // The canvas is assigned inside the builder because the manager wakes once the builder has
        // returned. The builder also passes the new component out through built.
        world.Instantiate([&](engine::Node& root) {
            built = &root.Add<marlow::PoolManager>();
            built->canvasUIContainer = engine::Ref<engine::ui::Canvas>(canvas);
        });
        return *built;
    }
};

TEST_F(PoolUITest, UISpawnsStandAtTheCanvasPointUnderTheScreenPoint) {
    engine::ui::Canvas& overlay = AddCanvas("Overlay", engine::ui::RenderMode::ScreenOverlay);
    overlay.Refresh();
    marlow::PoolManager& ui = ManagerOn(&overlay);
    // With no flag given, the position is taken as a world position, which only a main camera can
    // turn into a screen point.
    EXPECT_EQ(ui.SpawnUI(Spark, {1, 1, 0}), nullptr) << "a world position needs a camera";
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "needs a main camera"));

    // The screen's middle is (270, 480), so this point lies 100 pixels right and 100 up, which is
    // 200 units each way at half a pixel per unit.
    engine::Node* atScreen = ui.SpawnUI(Spark, {370, 580, 0}, false);
    ASSERT_NE(atScreen, nullptr);
    EXPECT_EQ(atScreen->Parent(), &overlay.GetNode());
    EXPECT_TRUE(Near(atScreen->LocalPosition(), {200, 200, 0})) << "100 pixels off the middle are 200 units";

    auto& main = AddCamera("Eye", {0, 0, -10});
    // The tag is what makes this the main camera.
    main.GetNode().SetTag("MainCamera");
    engine::Node* onTarget = ui.SpawnUI(Spark, {0, 0, 0}, true);
    ASSERT_NE(onTarget, nullptr);
    EXPECT_TRUE(Near(onTarget->LocalPosition(), {0, 0, 0})) << "the world origin is seen in the middle";

    engine::Node* badge = ui.SpawnUI(Badge, {170, 380, 0}, false);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(engine::ui::RectTransform::Of(*badge).AnchoredPosition(), glm::vec2(-200, -200))
        << "a UI copy's rectangle stands at the point at once";

    // A camera canvas converts through its own camera, placed elsewhere than the main one.
    engine::ui::Canvas& seen = AddCanvas("Seen", engine::ui::RenderMode::ScreenCamera);
    // This camera stands 100 units to the side of the main one, so converting through the wrong
    // camera would miss the expected point by far.
    seen.SetWorldCamera(&AddCamera("Side", {100, 0, -10}));
    seen.Refresh();
    auto& parent = world.ActiveScene().CreateNode("Parent");
    // 100 pixels left of the middle at middle height, hence (-200, 0).
    engine::Node* inCamera = ManagerOn(&seen).SpawnUI(Spark, {170, 480, 0}, false, &parent);
    ASSERT_NE(inCamera, nullptr);
    EXPECT_EQ(inCamera->Parent(), &parent) << "a given parent takes the canvas point as its local position";
    EXPECT_TRUE(Near(inCamera->LocalPosition(), {-200, 0, 0})) << inCamera->LocalPosition().x;
}

TEST_F(PoolUITest, WithoutACanvasOrAPointOnItNothingSpawns) {
    // The missing canvas is reported by an error and a null result, even though a screen point
    // needs no camera.
    EXPECT_EQ(ManagerOn(nullptr).SpawnUI(Spark, {10, 10, 0}, false), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Test/Pool/Spark cannot be spawned in the UI: the pool "
                                                             "manager has no canvas"));

    // A world canvas behind its camera: the ray never reaches its plane.
    engine::ui::Canvas& behind = AddCanvas("Behind", engine::ui::RenderMode::World);
    behind.SetWorldCamera(&AddCamera("Eye", {0, 0, 0}));
    // The camera sits at the origin and looks along positive z, so a canvas at z = -5 lies behind
    // it and even the ray through the screen's middle finds no point on its plane.
    behind.GetNode().SetWorldPosition({0, 0, -5});
    EXPECT_EQ(ManagerOn(&behind).SpawnUI(Spark, {270, 480, 0}, false), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "misses the canvas"));
}
