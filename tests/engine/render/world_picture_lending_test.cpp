// The world keeps far more than one screen shows: rooms out of view, fighters and effects in their pools, figures on
// hidden screens. When the pictures' atlas is full, what no frame draws lends its pictures' places to a new picture
// rather than a new page opening, and draws as before once it is seen again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/ui_rig.h"
#include "platform/resource_store.h"
#include "support/no_surface.h"
#include "support/picture_places.h"

#include "../ui/ui_fixture.h"

namespace {

using namespace uitest;
using engine::render::PictureStore;

// A layer that the camera does not draw.
constexpr int UnseenLayer = 5;

class WorldPictureLending : public UiFixture {
protected:
    WorldPictureLending() {
        store.Clear();
        store.SetWorkers(0);
        store.SetScale(1);
        store.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        RigLibrary::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        Node& eye = world.ActiveScene().CreateNode("Camera");
        eye.SetLocalPosition({0, 0, -10});
        camera = &eye.Add<Camera>();
        camera->SetKind(render::Projection::Orthographic);
        camera->SetOrthographicSize(3);
        camera->SetCullingMask(~(1u << UnseenLayer));
        world.GetClock().SetTimeScale(0); // figures and effects hold still between the frames compared
    }
    ~WorldPictureLending() override { store.Clear(); }

    // Every picture read is a plain square, and each read of a file is counted.
    void ReadPlainPicturesCounting(std::map<std::string, int>& reads) {
        store.SetReader([&reads](const std::string& path) -> std::optional<std::string> {
            ++reads[path];
            return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                               R"(<rect width="10" height="10" fill="#30a0f0"/></svg>)");
        });
    }
    void CollectFrame() {
        renderer.Collect({1080, 1920});
        renderer.FinishPictures();
    }
    // A page of eight plain strips, every other one down each column shown by a screen, the rest held by nothing:
    // its room in pieces. Each read of a picture's file is counted; a frame has drawn the screen, whose group hides it.
    CanvasGroup& StripsInPiecesDrawn(std::map<std::string, int>& reads) {
        ReadPlainPicturesCounting(reads);
        Node& screen = canvasNode->AddChild("Run");
        RectTransform::Of(screen).Stretch();
        auto& group = screen.Add<CanvasGroup>();
        std::vector<render::Region> strips;
        for (int i = 0; i < 8; ++i)
            strips.push_back(store.Get(fmt::format("strip{}.svg", i), {1020, 508}));
        int shown = 0;
        for (int i : {1, 2, 5, 6})
            Box(screen, fmt::format("strip{}", i), {0, 1}, {150 + 120 * float(shown++), -150}, {100, 50})
                .Get<Image>()
                ->Sprite = strips[size_t(i)];
        strips.clear();
        CollectFrame();
        return group;
    }

    SpriteRenderer& Sprite(const std::string& picture, glm::vec3 at) {
        Node& node = world.ActiveScene().CreateNode(picture);
        node.SetLocalPosition(at);
        auto& sprite = node.Add<SpriteRenderer>();
        sprite.SetSprite(store.Get(picture, {128, 128}));
        sprite.SetSize({1, 1});
        return sprite;
    }

    RigPlayer& Figure(Node& node, const char* skin) {
        auto& player = node.Add<RigPlayer>();
        EXPECT_TRUE(player.SetRig("rigs/squad.json"));
        EXPECT_TRUE(player.SetSkin(skin, "pistol"));
        player.SetAnimation("idle", false)->Time = 0.4f;
        player.Advance(0);
        return player;
    }

    // What a frame draws, in any order: each quad's corners and colour, and the pixels of the picture it samples.
    std::vector<std::vector<float>> Drawn() {
        renderer.Collect({1080, 1920});
        renderer.FinishPictures();
        std::vector<std::vector<float>> drawn;
        std::vector<const render::Pass*> passes{&renderer.Ui()};
        for (const render::SceneRenderer::CameraPasses& camera : renderer.Cameras())
            passes.push_back(&camera.World);
        const render::Atlas& atlas = store.Pictures();
        for (const render::Pass* pass : passes)
            for (const render::QueuedQuad& quad : pass->Quads()) {
                std::vector<float> one;
                for (size_t corner = 0; corner < 4; ++corner)
                    for (float value : {quad.Shape.Corners[corner].x, quad.Shape.Corners[corner].y,
                                        quad.Shape.Colors[corner].r, quad.Shape.Colors[corner].a})
                        one.push_back(value);
                for (int page = 0; page < atlas.PageCount(); ++page) {
                    const render::Texture& texture = *atlas.Page(page);
                    if (texture.Id() != quad.TextureId) continue;
                    const glm::vec2 a = quad.Shape.Uvs[0] * float(texture.Width());
                    const glm::vec2 b = quad.Shape.Uvs[2] * float(texture.Width());
                    const glm::ivec2 low(glm::min(a, b) + 0.5f), high(glm::max(a, b) + 0.5f);
                    for (int y = low.y; y < high.y; y += 5)
                        for (int x = low.x; x < high.x; x += 5)
                            for (int channel = 0; channel < 4; ++channel)
                                one.push_back(
                                    texture.Pixels()[(size_t(y) * size_t(texture.Width()) + size_t(x)) * 4 + channel]);
                }
                EXPECT_GT(one.size(), 16u) << "every quad samples a page";
                drawn.push_back(std::move(one));
            }
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    }

    // Whether some picture of the file keeps its place on a page.
    bool Placed(const std::string& path) const {
        const PictureStore::Holdings held = store.Held();
        return std::ranges::any_of(held.Pictures, [&](const PictureStore::HeldPicture& picture) {
            return picture.Path.find(path) != std::string::npos && picture.Page >= 0;
        });
    }

    PictureStore& store = PictureStore::Main();
    Camera* camera = nullptr;
    testsupport::NoSurface surface;
    render::SceneRenderer renderer{surface};
};

TEST_F(WorldPictureLending, SpritesPooledFadedOrOutOfViewLendTheirPlacesAndDrawAsBeforeWhenSeenAgain) {
    SpriteRenderer& shown = Sprite("map/light_cone.svg", {0, 0, 0});
    SpriteRenderer& pooled = Sprite("map/room_fog.svg", {1.5f, 0, 0});
    SpriteRenderer& away = Sprite("map/notify_ai.svg", {-1.5f, 0, 0});
    SpriteRenderer& faded = Sprite("map/spawn_notice.svg", {0, 1.5f, 0});
    SpriteRenderer& unseen = Sprite("map/loot_ring.svg", {0, -1.5f, 0});
    const std::vector<std::vector<float>> everything = Drawn();
    ASSERT_EQ(everything.size(), 5u);

    pooled.GetNode().SetActive(false);
    away.GetNode().SetLocalPosition({500, 0, 0});
    faded.SetColor({1, 1, 1, 0});
    unseen.GetNode().SetLayer(UnseenLayer);
    Frame();
    const std::vector<std::vector<float>> alone = Drawn();
    ASSERT_EQ(Drawn().size(), 1u);

    const std::vector<render::Region> fillers = testsupport::FillTheAtlas();
    for (const char* lent : {"room_fog", "notify_ai", "spawn_notice", "loot_ring"})
        EXPECT_FALSE(Placed(lent)) << lent << ": its place went to a new picture";
    EXPECT_TRUE(Placed("light_cone"));
    EXPECT_FALSE(shown.Sprite().Lent());
    EXPECT_EQ(Drawn(), alone) << "what a frame draws keeps its place";

    pooled.GetNode().SetActive(true);
    away.GetNode().SetLocalPosition({-1.5f, 0, 0});
    faded.SetColor({1, 1, 1, 1});
    unseen.GetNode().SetLayer(0);
    EXPECT_EQ(Drawn(), everything);
}

TEST_F(WorldPictureLending, WorldTextOutOfViewLendsItsInlineSpritesAndDrawsThemAsBeforeWhenSeenAgain) {
    Node& room = world.ActiveScene().CreateNode("RoomLabel");
    auto& label = room.Add<TextMesh>();
    label.SetSpriteAsset(std::make_shared<const text::SpriteAsset>(text::SpriteAsset{
        "Rooms", [this](std::string_view name) { return store.Get(fmt::format("map/{}.svg", name), {128, 128}); }}));
    label.SetText("<sprite name=loot_ring>");
    label.SetSize(1);
    const std::vector<std::vector<float>> seen = Drawn();
    ASSERT_EQ(seen.size(), 1u);

    room.SetLocalPosition({500, 0, 0});
    Frame();
    Drawn();
    Drawn();
    const std::vector<render::Region> fillers = testsupport::FillTheAtlas();
    EXPECT_FALSE(Placed("map/loot_ring"));

    room.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(Drawn(), seen);
    EXPECT_TRUE(Placed("map/loot_ring"));
}

TEST_F(WorldPictureLending, AFigureNoFrameDrawsLendsItsPartsAndDrawsAsBeforeWhenSeenAgain) {
    Node& hero = world.ActiveScene().CreateNode("Hero");
    Figure(hero, "hero");
    hero.Add<RigRenderer>();
    Node& monster = world.ActiveScene().CreateNode("Monster");
    monster.SetLocalPosition({1.2f, 0, 0});
    Figure(monster, "monster");
    monster.Add<RigRenderer>();
    const std::vector<std::vector<float>> both = Drawn();
    ASSERT_GT(both.size(), 10u);
    ASSERT_TRUE(Placed("squad/monster_head"));

    for (const bool pooled : {true, false}) {
        SCOPED_TRACE(pooled ? "pooled" : "out of view");
        if (pooled)
            monster.SetActive(false);
        else
            monster.SetLocalPosition({500, 0, 0});
        Frame();
        Drawn();
        Drawn();
        const std::vector<render::Region> fillers = testsupport::FillTheAtlas();
        for (const char* part : {"monster_head", "monster_torso", "monster_arm_front", "monster_leg_back"})
            EXPECT_FALSE(Placed(part)) << part;
        EXPECT_TRUE(Placed("squad/hero_head"));

        monster.SetActive(true);
        monster.SetLocalPosition({1.2f, 0, 0});
        EXPECT_EQ(Drawn(), both);
        EXPECT_TRUE(Placed("squad/monster_head"));
    }
}

TEST_F(WorldPictureLending, AFigureOnAHiddenScreenLendsItsPartsAndDrawsAsBeforeWhenShownAgain) {
    std::vector<RigPlayer*> players;
    const auto portrait = [&](const std::string& name, const char* skin, float x) -> CanvasGroup& {
        Node& screen = canvasNode->AddChild(name);
        RectTransform::Of(screen).Stretch();
        auto& group = screen.Add<CanvasGroup>();
        Node& node = Box(screen, name + "Figure", {0.5f, 0.5f}, {x, 0}, {400, 600}, false);
        players.push_back(&Figure(node, skin));
        node.Add<ui::UiRig>();
        return group;
    };
    portrait("Home", "hero", -300);
    CanvasGroup& result = portrait("Result", "monster", 300);
    Frame();
    // A portrait moves on real time; held still here, so that two frames draw the same.
    for (RigPlayer* player : players)
        player->SetRealTime(false);
    Frame();
    const std::vector<std::vector<float>> both = Drawn();
    ASSERT_GT(both.size(), 10u);

    result.SetAlpha(0);
    Frame();
    Drawn();
    const std::vector<render::Region> fillers = testsupport::FillTheAtlas();
    EXPECT_FALSE(Placed("monster_head"));
    EXPECT_FALSE(Placed("monster_torso"));
    EXPECT_TRUE(Placed("squad/hero_head"));

    result.SetAlpha(1);
    EXPECT_EQ(Drawn(), both);
}

TEST_F(WorldPictureLending, EffectsNoFrameDrawsLendTheirPicturesAndDrawAsBeforeWhenSeenAgain) {
    Node& sparks = world.ActiveScene().CreateNode("Sparks");
    auto& particles = sparks.Add<ParticleSystem>();
    particles.Settings().PlayOnEnable = false;
    particles.SetSeed(7);
    particles.SetSprite(store.Get("effects/spark.svg", {64, 64}));
    particles.Emit(6);
    Node& tail = world.ActiveScene().CreateNode("Tail");
    auto& trail = tail.Add<TrailRenderer>();
    trail.SetTexture(store.Get("effects/key_ring.svg", {64, 64}));
    trail.SetTime(100);
    Frame();
    for (float x : {0.5f, 1.0f, 1.5f}) {
        tail.SetLocalPosition({x, 0.5f * x, 0});
        Frame();
    }
    const std::vector<std::vector<float>> both = Drawn();
    ASSERT_EQ(both.size(), 6u + 3u);

    sparks.SetActive(false); // back in its pool
    tail.SetLayer(UnseenLayer);
    Frame();
    Drawn();
    Drawn();
    const std::vector<render::Region> fillers = testsupport::FillTheAtlas();
    EXPECT_FALSE(Placed("effects/spark"));
    EXPECT_FALSE(Placed("effects/key_ring"));

    sparks.SetActive(true);
    tail.SetLayer(0);
    EXPECT_EQ(Drawn(), both);
}

TEST_F(WorldPictureLending, EffectsInViewThatDrawNothingLendTheirPicturesAndDrawAsBeforeOnceTheyDrawAgain) {
    Node& sparks = world.ActiveScene().CreateNode("Sparks");
    auto& particles = sparks.Add<ParticleSystem>();
    particles.Settings().PlayOnEnable = false;
    particles.SetSprite(store.Get("effects/spark.svg", {64, 64}));
    Node& tail = world.ActiveScene().CreateNode("Tail");
    auto& trail = tail.Add<TrailRenderer>();
    trail.SetTexture(store.Get("effects/key_ring.svg", {64, 64}));
    trail.SetTime(100);
    // Six sparks from the same seed, and a trail drawn from the origin along the same path.
    const auto drawSomething = [&] {
        particles.SetSeed(7);
        particles.Emit(6);
        tail.SetLocalPosition({0, 0, 0});
        tail.SetActive(false);
        tail.SetActive(true);
        Frame();
        for (float x : {0.5f, 1.0f, 1.5f}) {
            tail.SetLocalPosition({x, 0.5f * x, 0});
            Frame();
        }
        return Drawn();
    };
    const std::vector<std::vector<float>> both = drawSomething();
    ASSERT_EQ(both.size(), 6u + 3u);

    // Both still switched on and in view: the sparks all gone, the trail started again where it stands.
    particles.Clear();
    tail.SetActive(false);
    tail.SetActive(true);
    Frame();
    ASSERT_TRUE(Drawn().empty());
    Drawn();
    const std::vector<render::Region> fillers = testsupport::FillTheAtlas();
    EXPECT_FALSE(Placed("effects/spark"));
    EXPECT_FALSE(Placed("effects/key_ring"));

    EXPECT_EQ(drawSomething(), both);
}

// On workers, a picture moved for a new one is drawn anew at once for the frame that asks for it again. A sprite
// that the camera leaves out of view for that frame, shown by the next, finds those pixels still there rather than
// have its frame wait for the picture to be drawn anew once more.
TEST_F(WorldPictureLending, ASpriteOutOfViewForTheFrameAfterItsPictureMovedFindsItDrawnAheadWhenSeenAgain) {
    std::map<std::string, int> reads;
    ReadPlainPicturesCounting(reads);
    store.SetWorkers(2);
    // A page of eight strips, every other one down each column shown by a sprite, the rest held by nothing.
    std::vector<render::Region> strips;
    for (int i = 0; i < 8; ++i)
        strips.push_back(store.Get(fmt::format("strip{}.svg", i), {1020, 508}));
    std::vector<SpriteRenderer*> sprites;
    for (int i : {1, 2, 5, 6}) {
        auto& sprite = world.ActiveScene().CreateNode(fmt::format("strip{}", i)).Add<SpriteRenderer>();
        sprite.SetSprite(strips[size_t(i)]);
        sprite.SetSize({0.5f, 0.25f});
        sprite.GetNode().SetLocalPosition({-1.2f + 0.8f * float(sprites.size()), 0, 0});
        sprites.push_back(&sprite);
    }
    strips.clear();
    store.Finish();
    const std::vector<std::vector<float>> seen = Drawn();
    ASSERT_EQ(seen.size(), 4u);

    Frame();
    const render::Region card = store.Get("card.svg", {1020, 1020});
    ASSERT_TRUE(store.Pictures().OnPage(card));
    ASSERT_EQ(store.MovedForRoom().Pictures, 1);
    ASSERT_EQ(store.Held().Warmed, 1) << "the moved strip is drawn ahead";
    const auto drawnAnew = [&] {
        int drawn = 0;
        for (int i : {1, 2, 5, 6})
            drawn += reads[fmt::format("strip{}.svg", i)] - 1;
        return drawn;
    };
    ASSERT_EQ(drawnAnew(), 1);

    const std::vector<glm::vec3> at = [&] {
        std::vector<glm::vec3> positions;
        for (SpriteRenderer* sprite : sprites) {
            positions.push_back(sprite->GetNode().LocalPosition());
            sprite->GetNode().SetLocalPosition({500, 0, 0});
        }
        return positions;
    }();
    CollectFrame();
    Frame();
    for (size_t i = 0; i < sprites.size(); ++i)
        sprites[i]->GetNode().SetLocalPosition(at[i]);
    EXPECT_EQ(Drawn(), seen);
    EXPECT_EQ(drawnAnew(), 1) << "its frame found it drawn ahead";
    EXPECT_EQ(store.Held().Warmed, 0) << "taken";
    EXPECT_EQ(store.Pictures().PageCount(), 1);
}

TEST_F(WorldPictureLending, APicturePutApartWhileAFrameWasGatheredIsOnAPageOnceItsRoomIsFreeAndNoShownOneIsDrawnAnew) {
    std::map<std::string, int> reads;
    const auto frame = [&] { CollectFrame(); };
    CanvasGroup& group = StripsInPiecesDrawn(reads);
    ASSERT_EQ(store.Pictures().PageCount(), 1);

    // Asked for while a frame is gathered, when nothing shown may move: it gets a texture of its own.
    Image& tower = *Box(*canvasNode, "Tower", {0, 1}, {600, -700}, {400, 400}).Get<Image>();
    render::Drawable::BeginGathering();
    tower.Sprite = store.Get("tower.svg", {1020, 1020});
    render::Drawable::EndGathering();
    ASSERT_FALSE(store.Pictures().OnPage(tower.Sprite));
    frame();
    // The frames a phone draws a second and a half later: only the shown strips' places would hold it, and they
    // would be drawn anew for the next frame; it keeps its texture meanwhile.
    const int cleared = store.MovedForRoom().Times;
    Frames(90);
    frame();
    EXPECT_FALSE(store.Pictures().OnPage(tower.Sprite));
    EXPECT_EQ(store.MovedForRoom().Times, cleared);
    for (int i : {1, 2, 5, 6})
        EXPECT_EQ(reads[fmt::format("strip{}.svg", i)], 1) << "strip " << i << " is not drawn anew";
    // Once the screen is hidden its strips lend their places, and the renderer moves it before a frame is gathered.
    group.SetAlpha(0);
    Frames(150);
    frame();
    EXPECT_TRUE(store.Pictures().OnPage(tower.Sprite));
    EXPECT_EQ(store.Pictures().PageCount(), 1);
    EXPECT_EQ(reads["tower.svg"], 1) << "laid out from its pixels";
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(tower.GetNode(), renderer.Ui()));
}

// Hidden by the update that ran after the frame that showed it, a picture put apart is still moved to a page by the
// look of the next frame, whose room came free in that update too: its texture of its own goes from the driver with
// the move rather than stay with the hidden image that names it, and shown again, the image finds it on the page.
TEST_F(WorldPictureLending, APicturePutApartMovedRightAfterItsScreenWasHiddenKeepsNoTextureOfItsOwn) {
    std::map<std::string, int> reads;
    CanvasGroup& run = StripsInPiecesDrawn(reads);
    Node& home = canvasNode->AddChild("Home");
    RectTransform::Of(home).Stretch();
    auto& homeGroup = home.Add<CanvasGroup>();
    Image& tower = *Box(home, "Tower", {0, 1}, {600, -700}, {400, 400}).Get<Image>();
    render::Drawable::BeginGathering();
    tower.Sprite = store.Get("tower.svg", {1020, 1020});
    render::Drawable::EndGathering();
    const std::weak_ptr<render::Texture> apart = tower.Sprite.Texture;
    ASSERT_FALSE(store.Pictures().OnPage(tower.Sprite));
    CollectFrame();
    Frames(90);
    CollectFrame(); // a look that finds no room while the run's strips show
    ASSERT_FALSE(store.Pictures().OnPage(tower.Sprite));
    (void)store.TakeForgotten();

    run.SetAlpha(0);
    homeGroup.SetAlpha(0);
    Frames(150);
    const int settled = store.Settled();
    CollectFrame();
    ASSERT_EQ(store.Settled(), settled + 1) << "the look moved it";
    ASSERT_FALSE(apart.expired()) << "the hidden image still names it";
    EXPECT_TRUE(apart.lock()->PixelsLetGo());
    EXPECT_TRUE(apart.lock()->Pixels().empty());
    EXPECT_EQ(store.TakeForgotten(), std::vector<uint32_t>{apart.lock()->Id()}) << "the driver lets it go at once";

    homeGroup.SetAlpha(1);
    Frame();
    CollectFrame();
    EXPECT_TRUE(store.Pictures().OnPage(tower.Sprite));
    EXPECT_TRUE(apart.expired());
    EXPECT_EQ(reads["tower.svg"], 1) << "found where the move laid it out";
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(home, renderer.Ui()));
    EXPECT_EQ(store.Pictures().PageCount(), 1);
}

// The same picture put apart, held by a world sprite, a world label's inline sprite and a screen's image: moved to a
// page, each draws it from its new place at once, none keeps its texture of its own alive, and it is not drawn anew.
TEST_F(WorldPictureLending, APicturePutApartMovedToAPageIsDrawnFromItsNewPlaceByEveryKindOfHolder) {
    std::map<std::string, int> reads;
    const auto frame = [&] { CollectFrame(); };
    CanvasGroup& group = StripsInPiecesDrawn(reads);
    ASSERT_EQ(store.Pictures().PageCount(), 1);

    // Asked for while a frame is gathered: a texture of its own.
    auto& tower = world.ActiveScene().CreateNode("Tower").Add<SpriteRenderer>();
    render::Drawable::BeginGathering();
    tower.SetSprite(store.Get("tower.svg", {1020, 1020}));
    render::Drawable::EndGathering();
    tower.SetSize({1, 1});
    ASSERT_FALSE(store.Pictures().OnPage(tower.Sprite()));
    const std::weak_ptr<render::Texture> apart = tower.Sprite().Texture;
    Node& sign = world.ActiveScene().CreateNode("Sign");
    sign.SetLocalPosition({1.5f, 0, 0});
    auto& label = sign.Add<TextMesh>();
    label.SetSpriteAsset(std::make_shared<const text::SpriteAsset>(
        text::SpriteAsset{"Signs", [this](std::string_view) { return store.Get("tower.svg", {1020, 1020}); }}));
    label.SetText("<sprite name=tower>");
    label.SetSize(1);
    Image& image = *Box(*canvasNode, "Tower", {0, 1}, {600, -700}, {400, 400}).Get<Image>();
    image.Sprite = tower.Sprite();
    frame();
    // Once the screen is hidden its strips lend their places, and the renderer moves it before a frame is gathered.
    group.SetAlpha(0);
    Frames(150);
    frame();

    ASSERT_TRUE(store.Pictures().OnPage(tower.Sprite()));
    EXPECT_EQ(reads["tower.svg"], 1) << "laid out from its pixels";
    const render::Region& place = tower.Sprite();
    const auto& quads = renderer.Cameras()[0].World.Quads();
    ASSERT_EQ(quads.size(), 2u) << "the sprite and the label's inline sprite";
    for (const render::QueuedQuad& quad : quads) {
        EXPECT_EQ(quad.TextureId, place.Texture->Id());
        const glm::vec2 low = glm::min(quad.Shape.Uvs[0], quad.Shape.Uvs[2]);
        const glm::vec2 high = glm::max(quad.Shape.Uvs[0], quad.Shape.Uvs[2]);
        EXPECT_NEAR(low.x, place.UvMin.x, 1e-4f);
        EXPECT_NEAR(low.y, place.UvMin.y, 1e-4f);
        EXPECT_NEAR(high.x, place.UvMax.x, 1e-4f);
        EXPECT_NEAR(high.y, place.UvMax.y, 1e-4f);
    }
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(image.GetNode(), renderer.Ui()));
    frame();
    EXPECT_TRUE(apart.expired()) << "no holder keeps its texture of its own";
    EXPECT_EQ(reads["tower.svg"], 1);
}

} // namespace
