// The scene's drawing components, gathered by the renderer: culling, sorting, batching, rays and effects over time.
#include "engine/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

using namespace engine;
using namespace engine::render;

namespace {

// Collecting needs no GL; this surface refuses to draw.
struct NoSurface : Surface {
    // Render puts this text in its log line, "cannot draw: no GL here", which a test below looks
    // for.
    bool EnsureContext(std::string& error) override {
        error = "no GL here";
        return false;
    }
    glm::ivec2 DrawableSize() const override { return {540, 960}; }
    void Present() override {}
};

// Each test starts with a new world holding one camera at z -10 that looks along +z, and one
// picture for its sprites to share. Tests add nodes, call Collect and read the gathered quads from
// Cameras() or Ui(), so nothing has to reach a screen.
class SceneDrawing : public testing::Test {
protected:
    SceneDrawing() {
        Node& eye = world.ActiveScene().CreateNode("Camera");
        eye.SetLocalPosition({0, 0, -10});
        camera = &eye.Add<Camera>();
        // Four bytes for each of 16 x 16 pixels, all 255: opaque white.
        std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        picture = atlas.Add(16, 16, pixels);
    }

    SpriteRenderer& AddSprite(glm::vec3 at, int order = 0) {
        Node& node = world.ActiveScene().CreateNode("Sprite");
        node.SetLocalPosition(at);
        auto& sprite = node.Add<SpriteRenderer>();
        sprite.SetSprite(picture);
        sprite.SetSortingOrder(order);
        return sprite;
    }

    World world;
    Camera* camera = nullptr;
    Atlas atlas{256};
    Region picture;
    // Declared before the renderer, since members are built in the order they are declared and the
    // renderer is handed this one.
    NoSurface surface;
    SceneRenderer renderer{surface};
};

} // namespace

TEST_F(SceneDrawing, SpritesOfOneAtlasBatchIntoOneCallAndOffscreenOnesAreCulled) {
    // A grid with x from -3 to 2.4 and y from -5 to 4. The sorting orders cycle through 0, 1 and
    // 2, so the single batch expected below also shows that a change of order alone does not split
    // one.
    for (int i = 0; i < 100; ++i)
        AddSprite({float(i % 10) * 0.6f - 3, float(i / 10) - 5, 0}, i % 3);
    AddSprite({500, 0, 0}); // far outside the view
    renderer.Collect({540, 960});
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(renderer.Cameras().size(), 1u);
    const Pass& world = renderer.Cameras()[0].World;
    EXPECT_EQ(world.Quads().size(), 100u);
    QuadBatcher batcher;
    batcher.Prepare(world);
    EXPECT_EQ(batcher.Batches().size(), 1u);
    // Four corners for each of the 100 quads; the culled sprite adds none.
    EXPECT_EQ(batcher.Vertices().size(), 400u);
}

TEST_F(SceneDrawing, SpritesFollowTheirNodeAndTheirSettingsBetweenFrames) {
    SpriteRenderer& sprite = AddSprite({1, 0, 0});
    sprite.SetSize({2, 2});
    Node* parent = &world.ActiveScene().CreateNode("Parent");
    // Each call collects again, so it sees the node and the sprite as they are now. With no quad
    // it returns -99, which fails the comparison rather than reading from an empty list.
    const auto corner = [&] {
        renderer.Collect({540, 960});
        const Pass& pass = renderer.Cameras()[0].World;
        return pass.Quads().empty() ? glm::vec3(-99) : pass.Quads()[0].Shape.Corners[0];
    };
    // A 2 x 2 sprite about (1, 0) spans x 0 to 2 and y -1 to 1; corner 0 is the lower left.
    EXPECT_EQ(corner(), glm::vec3(0, -1, 0));
    EXPECT_EQ(corner(), glm::vec3(0, -1, 0)); // nothing moved: the same quad
    sprite.GetNode().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(corner(), glm::vec3(1, -1, 0));
    sprite.GetNode().SetParent(parent, false);
    parent->SetLocalPosition({0, 3, 0}); // an ancestor moving moves it too
    // The node now stands at (0, 3) + (2, 0), and half the size of 2 comes off each axis.
    EXPECT_EQ(corner(), glm::vec3(1, 2, 0));
    // A pivot of (0, 0) puts the lower left corner on the node itself.
    sprite.SetPivot({0, 0});
    EXPECT_EQ(corner(), glm::vec3(2, 3, 0));
    sprite.SetColor({1, 0, 0, 1});
    renderer.Collect({540, 960});
    EXPECT_EQ(renderer.Cameras()[0].World.Quads()[0].Shape.Colors[2], glm::vec4(1, 0, 0, 1));
    sprite.SetSize({0, 0}); // the picture's own size: 16 pixels at 100 a unit
    EXPECT_EQ(corner() + glm::vec3(0.16f, 0.16f, 0), renderer.Cameras()[0].World.Quads()[0].Shape.Corners[2]);
}

TEST_F(SceneDrawing, HiddenLayersDisabledComponentsAndInactiveNodesDrawNothing) {
    // Each of the three sprites is hidden for a reason of its own, so the count rises if one of
    // those checks fails.
    SpriteRenderer& onLayer = AddSprite({0, 0, 0});
    onLayer.GetNode().SetLayer(5);
    SpriteRenderer& disabled = AddSprite({0, 0, 0});
    disabled.SetEnabled(false);
    SpriteRenderer& inactive = AddSprite({0, 0, 0});
    inactive.GetNode().SetActive(false);
    // A layer's number is its bit in the mask, so clearing bit 5 hides layer 5 from this camera.
    camera->SetCullingMask(~(1u << 5));
    renderer.Collect({540, 960});
    EXPECT_EQ(renderer.Cameras()[0].World.Quads().size(), 0u);
    // With every bit set the sprite on layer 5 comes back, while the disabled and the inactive
    // ones stay away.
    camera->SetCullingMask(~0u);
    renderer.Collect({540, 960});
    EXPECT_EQ(renderer.Cameras()[0].World.Quads().size(), 1u);
}

TEST_F(SceneDrawing, CamerasDrawInDepthOrderAndMainPrefersTheTaggedOne) {
    Node& second = world.ActiveScene().CreateNode("Overlay");
    auto& overlay = second.Add<Camera>();
    // Lower depths come first in the list, so -1 puts the overlay ahead of the fixture's camera,
    // which keeps its default depth.
    overlay.SetDepth(-1);
    renderer.Collect({540, 960});
    ASSERT_EQ(renderer.Cameras().size(), 2u);
    EXPECT_EQ(renderer.Cameras()[0].Source.Get(), &overlay);
    EXPECT_EQ(Camera::Main(), camera);
    second.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &overlay);
}

TEST_F(SceneDrawing, RoomsAreTappedByRayNearestFirst) {
    const auto addRoom = [&](const char* name, glm::vec3 at) -> BoxRenderer& {
        Node& node = world.ActiveScene().CreateNode(name);
        node.SetLocalPosition(at);
        auto& box = node.Add<BoxRenderer>();
        // Half the size lies to each side of the node: front spans z -2 to 2, behind 6 to 10, and
        // aside x 8 to 12, clear of a ray along x 0.
        box.SetSize({4, 3, 4});
        box.SetInside(true);
        return box;
    };
    BoxRenderer& front = addRoom("front", {0, 0, 0});
    BoxRenderer& behind = addRoom("behind", {0, 0, 8});
    addRoom("aside", {10, 0, 0});
    // Projecting the origin to the screen and casting back through that point gives a ray through
    // both rooms without fixed pixel numbers.
    const glm::vec3 screen = camera->WorldToScreenPoint({0, 0, 0});
    std::vector<BoxHit> hits;
    RaycastBoxes(camera->ScreenPointToRay(glm::vec2(screen)), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Box.Get(), &front);
    EXPECT_EQ(hits[1].Box.Get(), &behind);
    // The ray comes from z -10 and meets the front room at its near side, 0 - 4 / 2.
    EXPECT_NEAR(hits[0].Point.z, -2, 1e-3f);
    // The room stays in the world but is passed over, so the ray goes on to the one behind it.
    front.SetRaycastable(false);
    EXPECT_EQ(RaycastNearestBox(camera->ScreenPointToRay(glm::vec2(screen)))->Box.Get(), &behind);
    // A destroyed room is no longer hit.
    behind.GetNode().Destroy();
    // A frame runs between Destroy and the check. The front room is still not raycastable and the
    // third lies aside, so no hit is left.
    world.Frame(1.0 / 60, false);
    EXPECT_FALSE(RaycastNearestBox(camera->ScreenPointToRay(glm::vec2(screen))).has_value());
}

TEST_F(SceneDrawing, LightsInViewReachTheLitPassAndAmbientsAddUp) {
    Node& room = world.ActiveScene().CreateNode("room");
    room.Add<BoxRenderer>();
    const auto addLight = [&](glm::vec3 at, LightKind kind) -> Light& {
        Node& node = world.ActiveScene().CreateNode("light");
        node.SetLocalPosition(at);
        auto& light = node.Add<Light>();
        light.SetKind(kind);
        // With a reach of 2, the light at z -100 stays about 88 units short of the camera at z
        // -10.
        light.SetRange(2);
        return light;
    };
    addLight({0, 0, 0}, LightKind::Point);
    addLight({0, 0, -100}, LightKind::Point); // behind the camera, out of reach of the view
    addLight({}, LightKind::Ambient).SetColor({0.1f, 0.2f, 0.3f});
    addLight({}, LightKind::Ambient).SetColor({0.1f, 0.1f, 0.1f});
    renderer.Collect({540, 960});
    const LitPass& lit = renderer.Cameras()[0].Lit;
    // The ambients are not in this list; their colours are summed into Ambient() instead.
    EXPECT_EQ(lit.Lights().size(), 1u);
    EXPECT_NEAR(lit.Ambient().b, 0.4f, 1e-5f);
    EXPECT_EQ(lit.Vertices().size(), 36u); // six faces of two triangles
}

// The lit pass's storage grows to the largest building seen; once no building is in view (the home screen after a
// run) it keeps none of it, and a building shown again gets it back.
TEST_F(SceneDrawing, ABuildingNoLongerInViewLeavesTheLitPassNoneOfItsStorage) {
    Node& building = world.ActiveScene().CreateNode("building");
    for (int room = 0; room < 200; ++room) {
        Node& node = building.AddChild("room");
        node.SetLocalPosition({float(room % 5) - 2, 0, float(room / 5)});
        node.Add<BoxRenderer>();
    }
    renderer.Collect({540, 960});
    // A lower bound, since a buffer may have room beyond the 7200 vertices in use.
    EXPECT_GE(renderer.Cameras()[0].Lit.StorageBytes(), 200 * 36 * sizeof(LitVertex));
    building.SetActive(false);
    renderer.Collect({540, 960});
    // Emptying the vertex list would not be enough for this: the memory itself has to be given
    // back.
    EXPECT_EQ(renderer.Cameras()[0].Lit.StorageBytes(), 0u);
    building.SetActive(true);
    renderer.Collect({540, 960});
    EXPECT_FALSE(renderer.Cameras()[0].Lit.Vertices().empty());
}

// A parked pool copy keeps its sprites disabled for as long as the pool holds it.
TEST_F(SceneDrawing, ASpritePutAwayKeepsNoneOfItsQuadsAndDrawsWhereItIsWhenBack) {
    SpriteRenderer& parked = AddSprite({0, 0, 0});
    SpriteRenderer& disabled = AddSprite({1, 0, 0});
    renderer.Collect({540, 960});
    // A collected sprite holds on to its quad between frames; that is the storage watched here.
    ASSERT_GE(parked.StorageBytes(), sizeof(Quad));
    ASSERT_GE(disabled.StorageBytes(), sizeof(Quad));
    parked.GetNode().SetActive(false);
    disabled.SetEnabled(false);
    // No frame is collected in between: going inactive or being disabled drops the storage at
    // once.
    EXPECT_EQ(parked.StorageBytes(), 0u);
    EXPECT_EQ(disabled.StorageBytes(), 0u);

    parked.GetNode().SetLocalPosition({2, 0, 0}); // placed anew while away
    parked.GetNode().SetActive(true);
    disabled.SetEnabled(true); // back where it was
    renderer.Collect({540, 960});
    std::vector<float> left;
    for (const auto& quad : renderer.Cameras()[0].World.Quads())
        left.push_back(quad.Shape.Corners[0].x);
    // The test does not depend on the order of the quads, so the left edges are sorted before they
    // are compared.
    std::sort(left.begin(), left.end());
    // 16 pixels wide at 100 a unit, about the node.
    EXPECT_EQ(left, (std::vector<float>{1 - 0.08f, 2 - 0.08f}));
    EXPECT_GE(parked.StorageBytes(), sizeof(Quad));
}

TEST_F(SceneDrawing, SpritesSortByOrderThenFartherFirst) {
    // From the camera the three are 11, 15 and 19 away. The last is the farthest but has the
    // higher order, so it is still drawn last: green, red, blue.
    SpriteRenderer& nearLow = AddSprite({0, 0, 1}, 0);
    SpriteRenderer& far = AddSprite({0, 0, 5}, 0);
    SpriteRenderer& top = AddSprite({0, 0, 9}, 2);
    nearLow.SetColor({1, 0, 0, 1});
    far.SetColor({0, 1, 0, 1});
    top.SetColor({0, 0, 1, 1});
    renderer.Collect({540, 960});
    std::vector<uint32_t> order;
    std::vector<Batch> batches;
    // The order list receives indices into Quads(), so the quads must be read through it to see
    // the drawing order.
    BuildBatches(renderer.Cameras()[0].World, order, batches);
    const auto quads = renderer.Cameras()[0].World.Quads();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(quads[order[0]].Shape.Colors[0], glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(quads[order[1]].Shape.Colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads[order[2]].Shape.Colors[0], glm::vec4(0, 0, 1, 1));
}

TEST_F(SceneDrawing, ParticlesLiveTheirLifetimeAndBurstOnTime) {
    Node& node = world.ActiveScene().CreateNode("sparks");
    auto& sparks = node.Add<ParticleSystem>();
    sparks.SetSeed(7);
    ParticleSettings& s = sparks.Settings();
    s.Loop = false;
    s.Duration = 1;
    s.RatePerSecond = 10;
    s.Bursts = {{0.5f, 5}};
    // Both ends are 0.4, so lifetimes do not vary and the counts below can be exact.
    s.Lifetime = {0.4f, 0.4f};
    s.Speed = {2, 2};
    s.Gravity = {0, -10, 0};
    sparks.Play();
    sparks.Simulate(0.25f); // 2 from the rate (2.5 owed)
    EXPECT_EQ(sparks.ParticleCount(), 2u);
    sparks.Simulate(0.3f); // +3 (owed 5.5), +5 burst; the first two are still alive at 0.3
    EXPECT_EQ(sparks.ParticleCount(), 10u);
    sparks.Simulate(0.2f); // the first two die at 0.45 s; +2
    EXPECT_EQ(sparks.ParticleCount(), 10u);
    sparks.Simulate(0.3f); // to the end of the cycle: +3; then the system stops
    EXPECT_FALSE(sparks.IsPlaying());
    // IsPlaying turns false when emission ends, while IsAlive also waits for particles still in
    // flight. The last are born by 1 s and gone 0.4 s later.
    sparks.Simulate(1);
    EXPECT_FALSE(sparks.IsAlive());

    // Drawn in the UI pass when asked.
    sparks.SetInUi(true);
    // Emit works on a system that has stopped, and its quads go to the UI pass in place of the
    // world pass.
    sparks.Emit(3);
    renderer.Collect({540, 960});
    EXPECT_EQ(renderer.Ui().Quads().size(), 3u);
    EXPECT_EQ(renderer.Cameras()[0].World.Quads().size(), 0u);
}

TEST_F(SceneDrawing, TrailsDropPointsAsTheyMoveAndForgetOldOnes) {
    Node& node = world.ActiveScene().CreateNode("bullet");
    auto& trail = node.Add<TrailRenderer>();
    trail.SetTime(0.5f);
    trail.SetMinVertexDistance(0.1f);
    for (int frame = 0; frame < 10; ++frame) {
        // Steps of 0.5 exceed the least distance of 0.1, so each move is long enough to leave a
        // point.
        node.SetLocalPosition({frame * 0.5f, 0, 0});
        world.Frame(0.1, false);
    }
    // Points younger than half a second remain.
    EXPECT_GE(trail.PointCount(), 5u);
    EXPECT_LE(trail.PointCount(), 6u);
    renderer.Collect({540, 960});
    // Each quad joins two neighbouring points, so there is one fewer than there are points.
    EXPECT_EQ(renderer.Cameras()[0].World.Quads().size(), trail.PointCount() - 1);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
}

TEST_F(SceneDrawing, WithoutGlTheRendererSaysSoOnceAndCollectingStillWorks) {
    EXPECT_FALSE(renderer.Render());
    // The second call fails as well but must not log a second error.
    EXPECT_FALSE(renderer.Render());
    EXPECT_TRUE(testsupport::Logged(LogLevel::Error, "cannot draw: no GL here"));
    int errors = 0;
    // The whole history is counted, so an unrelated error in it would fail the test too.
    for (const auto& entry : Log::History())
        errors += entry.Level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

// A picture made on another thread is in its page before the first frame that shows it is drawn, however busy the
// threads are; one that no quad shows yet does not hold the frame up.
TEST_F(SceneDrawing, APictureMadeOnAWorkerIsInBeforeTheFrameThatShowsIt) {
    // Large enough that a worker is still drawing it when the frame is collected.
    constexpr const char* Busy =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="800" viewBox="0 0 800 800">
<rect x="4" y="4" width="792" height="792" rx="40" fill="#5fd35f" stroke="#1b1733" stroke-width="8"/>
<circle cx="400" cy="400" r="300" fill="#45a8ff" stroke="#1b1733" stroke-width="8"/></svg>)";
    // The store is shared across the process, so the test empties it first and resets its reader
    // and workers at the end.
    PictureStore& pictures = PictureStore::Main();
    pictures.Clear();
    pictures.SetScale(1);
    pictures.SetReader([&](const std::string&) -> std::optional<std::string> { return std::string(Busy); });
    pictures.SetWorkers(2);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // 700, 720, then 740: each round asks for a size that no earlier round asked for.
        const float size = 700 + 20 * float(round);
        SpriteRenderer& hidden = AddSprite({0, 0, 0});
        hidden.SetSprite(pictures.Get("hidden.svg", {size, size}));
        // Inactive before the frame is gathered, so no quad shows its picture.
        hidden.GetNode().SetActive(false);
        SpriteRenderer& shown = AddSprite({0, 0, 0});
        const Region region = pictures.Get("shown.svg", {size, size});
        shown.SetSprite(region);
        renderer.Collect({540, 960});
        // Must follow Collect, which settles what the frame shows; the shown picture's pixels are
        // read after it.
        renderer.FinishPictures();
        // The middle of the picture is the circle's blue.
        const engine::render::Texture& page = *region.Texture;
        // UVs are fractions of the page, so the mean of the two corners times the page's size is
        // the middle pixel.
        const glm::ivec2 middle(
            glm::round((region.UvMin + region.UvMax) * 0.5f * glm::vec2(page.Width(), page.Height())));
        const size_t at = (size_t(middle.y) * size_t(page.Width()) + size_t(middle.x)) * 4;
        // Byte 2 is blue and byte 3 alpha. The rectangle behind the circle has a blue of 0x5f, so
        // a picture without its circle fails here.
        EXPECT_EQ(page.Pixels()[at + 2], 0xff);
        EXPECT_EQ(page.Pixels()[at + 3], 0xff);
    }
    // Waits for the remaining work, the hidden pictures included, before the workers and the
    // reader are taken away.
    pictures.Finish();
    EXPECT_FALSE(pictures.Busy());
    pictures.SetWorkers(0);
    pictures.SetReader(nullptr);
    pictures.Clear();
}
