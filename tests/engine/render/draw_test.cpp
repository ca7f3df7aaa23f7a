// Draws a lit room with sprites offscreen and reads the pixels back.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <fstream>
#include <map>

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/light.h"
#include "engine/render/lit.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shape.h"
#include "engine/scene/scene.h"
#include "platform/window.h"
#include "support/expect_log.h"
#include "support/live_heap.h"

using namespace engine::render;

namespace {

constexpr glm::ivec2 Size{240, 320};

struct Offscreen {
    std::unique_ptr<platform::Window> Window;
    std::unique_ptr<Device> Gpu;

    Offscreen() {
        std::string error;
        Window = platform::Window::Open({.FixedSize = Size}, error);
        if (!Window) throw std::runtime_error(error);
        if (!Window->EnsureContext(error)) throw std::runtime_error(error);
        Gpu = Device::Create(error);
        if (!Gpu) throw std::runtime_error(error);
    }
};

glm::u8vec4 PixelAt(const std::vector<uint8_t>& pixels, glm::ivec2 size, glm::vec2 screen) {
    // Screen points have y up; read-back rows run from the top.
    const int x = int(screen.x), y = size.y - 1 - int(screen.y);
    const size_t at = (size_t(y) * size.x + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

CameraView RoomCamera() {
    CameraView camera;
    camera.Position = {0, 0, -7};
    camera.Viewport = Size;
    camera.FieldOfView = 50;
    return camera;
}

BoxShape Room() {
    BoxShape room;
    room.Size = {4, 5, 4};
    room.Inside = true;
    room.SetFace(BoxFace::Front, false);
    room.FaceColors[int(BoxFace::Back)] = {0.3f, 0.5f, 1.0f, 1};
    room.FaceColors[int(BoxFace::Bottom)] = {0.8f, 0.5f, 0.2f, 1};
    room.FaceColors[int(BoxFace::Left)] = {0.4f, 0.9f, 0.4f, 1};
    room.FaceColors[int(BoxFace::Right)] = {0.4f, 0.9f, 0.4f, 1};
    room.FaceColors[int(BoxFace::Top)] = {0.9f, 0.9f, 0.9f, 1};
    return room;
}

} // namespace

TEST(DrawOffscreen, LitRoomHidesWhatIsBehindItsWallsAndShowsSpritesInside) {
    Offscreen gl;
    const CameraView camera = RoomCamera();
    LitPass lit;
    lit.SetAmbient(glm::vec3(0.2f));
    lit.AddBox(glm::mat4(1), Room());
    lit.AddLight({.Position = {0, 1.5f, 0}, .Color = {1, 0.9f, 0.7f}, .Intensity = 1.5f, .Range = 6});

    Pass world(PassKind::World);
    world.SetViewProjection(camera.ViewProjection());
    SpriteShape sprite;
    sprite.Size = {1, 1};
    sprite.Color = {1, 0, 0, 1};
    DrawSprite(world, sprite, glm::translate(glm::mat4(1), glm::vec3(-0.8f, -1.5f, 0.5f)));
    // Behind the back wall (z = 2): the wall hides it.
    sprite.Color = {1, 1, 0, 1};
    DrawSprite(world, sprite, glm::translate(glm::mat4(1), glm::vec3(0.8f, 0.5f, 3)));
    // Silhouette material: the picture's shape in one colour.
    sprite.Color = {1, 1, 1, 1};
    DrawSprite(world, sprite, glm::translate(glm::mat4(1), glm::vec3(0.8f, -1.5f, 0.5f)),
               {Effect::Silhouette, {0, 0, 0, 1}});

    gl.Gpu->BeginFrame(Size, {0.1f, 0.1f, 0.2f, 1});
    gl.Gpu->DrawLit(lit, camera.ViewProjection());
    gl.Gpu->DrawQuads(world);
    EXPECT_EQ(gl.Gpu->Stats().DrawCalls, 1 + 2); // one for the room, two materials among the quads
    glm::ivec2 size;
    const std::vector<uint8_t> pixels = gl.Gpu->ReadPixels(size);
    ASSERT_EQ(size, Size);

    const glm::u8vec4 red = PixelAt(pixels, size, glm::vec2(camera.WorldToScreen({-0.8f, -1.5f, 0.5f})));
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    const glm::u8vec4 black = PixelAt(pixels, size, glm::vec2(camera.WorldToScreen({0.8f, -1.5f, 0.5f})));
    EXPECT_LT(black.r + black.g + black.b, 30);
    // The hidden sprite's place shows the blue back wall instead.
    const glm::u8vec4 wall = PixelAt(pixels, size, glm::vec2(camera.WorldToScreen({0.8f, 0.5f, 2})));
    EXPECT_GT(wall.b, wall.r);
    EXPECT_LT(int(wall.g), 200);
    // Lighting: the back wall is brighter near the light than in a far corner, and the corner still gets ambient.
    const glm::u8vec4 nearLight = PixelAt(pixels, size, glm::vec2(camera.WorldToScreen({0, 1.5f, 2})));
    const glm::u8vec4 corner = PixelAt(pixels, size, glm::vec2(camera.WorldToScreen({-1.9f, -2.4f, 2})));
    EXPECT_GT(nearLight.b, corner.b + 40);
    EXPECT_GT(int(corner.b), 20);
    // The floor shows its own colour.
    const glm::u8vec4 floor = PixelAt(pixels, size, glm::vec2(camera.WorldToScreen({0, -2.5f, -1.5f})));
    EXPECT_GT(floor.r, floor.b);

    // A screenshot of it is a PNG file of the framebuffer's size.
    const std::string path = testing::TempDir() + "lit_room.png";
    std::string error;
    ASSERT_TRUE(SavePng(path, size, pixels, error)) << error;
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    const auto bigEndian = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(bigEndian(16), Size.x); // the header chunk's width and height
    EXPECT_EQ(bigEndian(20), Size.y);
}

TEST(DrawOffscreen, UiQuadsAreClippedByTheirRectangle) {
    Offscreen gl;
    Pass ui(PassKind::Ui);
    ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(Size.x), 0.0f, float(Size.y), -1.0f, 1.0f));
    ui.PushClip({0, 0, 100, Size.y});
    ui.Add(Quad::Rect({20, 20}, {200, 60}, 0, {0, 0}, {1, 1}, {0, 1, 0, 1}), nullptr);
    ui.PopClip();
    gl.Gpu->BeginFrame(Size, {0, 0, 0, 1});
    gl.Gpu->DrawQuads(ui);
    glm::ivec2 size;
    const auto pixels = gl.Gpu->ReadPixels(size);
    EXPECT_EQ(PixelAt(pixels, size, {50, 40}).g, 255);
    EXPECT_EQ(PixelAt(pixels, size, {150, 40}).g, 0);
}

namespace {

// A chunky ink-outlined figure: a body and a head.
constexpr const char* FigureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 140">
  <rect x="22" y="62" width="56" height="70" rx="18" fill="#ff5a5f" stroke="#1b1733" stroke-width="6"/>
  <circle cx="50" cy="38" r="30" fill="#ffc533" stroke="#1b1733" stroke-width="6"/>
  <circle cx="40" cy="34" r="5" fill="#1b1733"/><circle cx="60" cy="34" r="5" fill="#1b1733"/>
</svg>)";

// A window of the tests' size, to draw a whole scene into.
std::unique_ptr<platform::Window> OpenWindow() {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = Size}, error);
    if (!window) throw std::runtime_error(error);
    return window;
}

// The camera the scene tests look through: in front of the room's open side, a little above its middle.
void LookIntoTheRoom(engine::World& world) {
    engine::Node& eye = world.ActiveScene().CreateNode("Camera");
    eye.SetLocalPosition({0, 0.3f, -7});
    eye.Add<engine::Camera>().SetFieldOfView(50);
}

// The room under an even light, seen through that camera.
void LookIntoAnEvenlyLitRoom(engine::World& world) {
    LookIntoTheRoom(world);
    world.ActiveScene().CreateNode("Room").Add<engine::BoxRenderer>().SetShape(Room());
    auto& ambient = world.ActiveScene().CreateNode("Ambient").Add<engine::Light>();
    ambient.SetKind(engine::LightKind::Ambient);
    ambient.SetColor({0.6f, 0.6f, 0.6f});
}

} // namespace

TEST(DrawOffscreen, SceneRendererDrawsARoomWithAnSvgFigureIntoAScreenshot) {
    auto window = OpenWindow();
    engine::World world;
    engine::render::SceneRenderer renderer(*window);
    LookIntoTheRoom(world);

    engine::Node& roomNode = world.ActiveScene().CreateNode("Room");
    auto& room = roomNode.Add<engine::BoxRenderer>();
    room.SetShape(Room());
    engine::Node& lamp = roomNode.AddChild("Lamp");
    lamp.SetLocalPosition({0, 1.8f, -0.5f});
    auto& light = lamp.Add<engine::Light>();
    light.SetColor({1, 0.85f, 0.6f});
    light.SetIntensity(1.6f);
    light.SetRange(7);
    auto& ambient = world.ActiveScene().CreateNode("Ambient").Add<engine::Light>();
    ambient.SetKind(engine::LightKind::Ambient);
    ambient.SetColor({0.3f, 0.3f, 0.4f});

    PictureStore pictures;
    pictures.SetReader([](const std::string& path) -> std::optional<std::string> {
        if (path == "Figures/hero.svg") return std::string(FigureSvg);
        return std::nullopt;
    });
    pictures.SetScale(1);
    engine::Node& hero = roomNode.AddChild("Hero");
    hero.SetLocalPosition({0, -1.4f, 0.8f});
    auto& sprite = hero.Add<engine::SpriteRenderer>();
    sprite.SetSprite(pictures.Get("Figures/hero.svg", {100, 140}));
    sprite.SetPixelsPerUnit(70);
    ASSERT_TRUE(sprite.Sprite());

    std::vector<uint8_t> pixels;
    glm::ivec2 size;
    ASSERT_TRUE(renderer.Capture(pixels, size));
    EXPECT_EQ(renderer.Stats().DrawCalls, 2); // the room, and the figure
    std::string error;
    ASSERT_TRUE(SavePng(testing::TempDir() + "scene_room.png", size, pixels, error)) << error;

    // The figure's head is yellow, its body red, and the wall behind it lit blue.
    const engine::Camera& camera = *engine::Camera::Main();
    const glm::u8vec4 head = PixelAt(pixels, size, glm::vec2(camera.WorldToScreenPoint({0, -0.94f, 0.8f})));
    EXPECT_GT(head.r, 200);
    EXPECT_GT(head.g, 150);
    EXPECT_LT(head.b, 100);
    const glm::u8vec4 body = PixelAt(pixels, size, glm::vec2(camera.WorldToScreenPoint({0, -1.8f, 0.8f})));
    EXPECT_GT(body.r, 200);
    EXPECT_LT(body.g, 120);
    const glm::u8vec4 wall = PixelAt(pixels, size, glm::vec2(camera.WorldToScreenPoint({1.2f, 0.8f, 2})));
    EXPECT_GT(wall.b, wall.r + 60);
    EXPECT_TRUE(pictures.Get("Figures/missing.svg", {10, 10}).Texture == nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "missing picture Figures/missing.svg"));
}

// A busy building's frames leave the lists they fill and the driver's vertex and index buffers sized for them. Once
// asked, the renderer lets that room go at its next frame: the calm screen after the building holds its own need only
// and draws as before, and a busy frame after it gets its room back and draws as the first did.
TEST(DrawOffscreen, FrameRoomGivenBackLeavesACalmScreenItsOwnNeedAndABusyOneDrawsAsBefore) {
    auto window = OpenWindow();
    engine::World world;
    engine::render::SceneRenderer renderer(*window);
    LookIntoAnEvenlyLitRoom(world);
    PictureStore pictures;
    pictures.SetReader([](const std::string&) -> std::optional<std::string> { return std::string(FigureSvg); });
    pictures.SetScale(1);
    // The building's crowd: many figures, each a quad of the world pass.
    // More than the driver's first quad indices cover, so that they grow for the building.
    constexpr int Crowd = 9000;
    const auto addFigure = [&](engine::Node& figure, glm::vec3 at) {
        figure.SetLocalPosition(at);
        auto& sprite = figure.Add<engine::SpriteRenderer>();
        sprite.SetSprite(pictures.Get("figure.svg", {20, 28}));
        sprite.SetPixelsPerUnit(70);
    };
    // One figure stays on the calm screen, so its picture is there before the building as after it.
    addFigure(world.ActiveScene().CreateNode("Guard"), {1.9f, 1.5f, 0.4f});
    engine::Node& crowd = world.ActiveScene().CreateNode("Crowd");
    for (int i = 0; i < Crowd; ++i)
        addFigure(crowd.AddChild("Figure"), {float(i % 100) * 0.036f - 1.8f, float(i / 100) * 0.036f - 1.6f, 0.5f});
    crowd.SetActive(false);
    std::vector<uint8_t> busy, pixels;
    glm::ivec2 size;
    ASSERT_TRUE(renderer.Capture(pixels, size));
    ASSERT_TRUE(renderer.Capture(pixels, size));
    const size_t calmBuffers = renderer.Stats().BufferBytes;
    crowd.SetActive(true);
    ASSERT_TRUE(renderer.Capture(busy, size));
    ASSERT_TRUE(renderer.Capture(busy, size));
    ASSERT_GE(renderer.Stats().Quads, Crowd);
    EXPECT_GT(renderer.Stats().BufferBytes, calmBuffers + size_t(Crowd) * 6 * sizeof(uint32_t));

    crowd.SetActive(false);
    std::vector<uint8_t> calm;
    ASSERT_TRUE(renderer.Capture(calm, size));
    ASSERT_TRUE(renderer.Capture(calm, size));
    ASSERT_TRUE(renderer.Capture(pixels, size));
    // What the heap holds for a frame may move by a few small blocks from one frame to the next.
    constexpr double Steady = 64 * 1024;
    const size_t kept = testsupport::LiveHeapBytes();
    ASSERT_TRUE(renderer.Capture(pixels, size));
    EXPECT_NEAR(double(testsupport::LiveHeapBytes()), double(kept), Steady) << "the calm screen keeps the room";

    const int asked = SceneRenderer::FrameRoomGiveBacks();
    SceneRenderer::GiveBackFrameRoom();
    EXPECT_EQ(SceneRenderer::FrameRoomGiveBacks(), asked + 1);
    ASSERT_TRUE(renderer.Capture(pixels, size));
    EXPECT_TRUE(pixels == calm) << "the calm screen draws as it did";
    // At least the crowd's vertices, in the batcher and in the driver's buffer.
    const double freed = double(kept) - double(testsupport::LiveHeapBytes());
    EXPECT_GE(freed, 2.0 * Crowd * 4 * sizeof(QuadVertex)) << freed / 1024 << " KB given back";
    EXPECT_LE(renderer.Stats().BufferBytes, calmBuffers) << "the driver's buffers are the calm screen's own again";
    const size_t settled = testsupport::LiveHeapBytes();
    ASSERT_TRUE(renderer.Capture(pixels, size));
    EXPECT_NEAR(double(testsupport::LiveHeapBytes()), double(settled), Steady) << "given back once, not every frame";

    crowd.SetActive(true);
    ASSERT_TRUE(renderer.Capture(pixels, size));
    EXPECT_TRUE(pixels == busy) << "the busy frame draws as the first one did";
}

// A game sent to the background lets its frame room go at once, between frames, when another renderer's GL context
// (a second window) may be the current one: the room that goes is the renderer's own, in its own context, and
// neither renderer's next frame draws differently.
TEST(DrawOffscreen, FrameRoomGivenBackAtOnceGoesFromTheRenderersOwnContextWhicheverIsCurrent) {
    // Every renderer sends up the main store's pages, whose pixels then live in one context alone: none here.
    PictureStore::Main().Clear();
    auto window = OpenWindow(), otherWindow = OpenWindow();
    engine::World world;
    engine::render::SceneRenderer renderer(*window), other(*otherWindow);
    LookIntoAnEvenlyLitRoom(world);
    // A picture that keeps its pixels here, so that both contexts can have them (a page of pictures keeps them in one).
    Region picture;
    picture.Texture = Texture::FromPixels(16, 16, std::vector<uint8_t>(16 * 16 * 4, 230));
    picture.PixelSize = {16, 16};
    auto& figure = world.ActiveScene().CreateNode("Figure").Add<engine::SpriteRenderer>();
    figure.SetSprite(picture);
    figure.SetPixelsPerUnit(8);
    std::vector<uint8_t> first, otherFirst, pixels;
    glm::ivec2 size;
    ASSERT_TRUE(renderer.Capture(first, size));
    // The other window's context is the current one from now on.
    ASSERT_TRUE(other.Capture(otherFirst, size));
    ASSERT_TRUE(first == otherFirst);

    renderer.GiveBackFrameRoomNow();
    ASSERT_TRUE(other.Capture(pixels, size));
    EXPECT_TRUE(pixels == otherFirst) << "the other renderer's buffers are as they were";
    ASSERT_TRUE(renderer.Capture(pixels, size));
    EXPECT_TRUE(pixels == first);
    EXPECT_GT(renderer.Stats().BufferBytes, 0u) << "its room made again for its own frame";
}

TEST(DrawOffscreen, MaterialsGreyOutfillAndShineByTheGlobalClock) {
    Offscreen gl;
    const auto drawWith = [&](const Material& material) {
        Pass ui(PassKind::Ui);
        ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(Size.x), 0.0f, float(Size.y), -1.0f, 1.0f));
        ui.Add(Quad::Rect({0, 0}, {float(Size.x), float(Size.y)}, 0, {0, 0}, {1, 1}, {0.8f, 0.2f, 0.2f, 1}), nullptr,
               material);
        gl.Gpu->BeginFrame(Size, {0, 0, 0, 1});
        gl.Gpu->DrawQuads(ui);
        glm::ivec2 size;
        const auto pixels = gl.Gpu->ReadPixels(size);
        return PixelAt(pixels, size, {float(Size.x) / 2, float(Size.y) / 2});
    };
    const glm::u8vec4 plain = drawWith({});
    EXPECT_GT(plain.r, 190);
    EXPECT_LT(plain.g, 60);
    const glm::u8vec4 grey = drawWith({Effect::Grayscale, {1, 0, 0, 0}});
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);
    const glm::u8vec4 silhouette = drawWith({Effect::Silhouette, {0, 0, 1, 1}});
    EXPECT_EQ(silhouette, glm::u8vec4(0, 0, 255, 255));
    // The shine's band crosses the middle half-way through its duration, and is gone after it.
    const Material shine{Effect::Shine, {10, 1, 0.3f, 0.8f}};
    ShaderGlobals::SetFloat(UnscaledTimeName, 10.5f);
    EXPECT_GT(drawWith(shine).g, plain.g + 100);
    ShaderGlobals::SetFloat(UnscaledTimeName, 12);
    EXPECT_EQ(drawWith(shine), plain);
    // A negative duration repeats the sweep: the band is back in the middle one and ninety periods later.
    const Material sweeping{Effect::Shine, {10, -1, 0.3f, 0.8f}};
    for (float at : {10.5f, 11.5f, 100.5f}) {
        ShaderGlobals::SetFloat(UnscaledTimeName, at);
        EXPECT_GT(drawWith(sweeping).g, plain.g + 100) << at;
    }
    ShaderGlobals::SetFloat(UnscaledTimeName, 100.95f);
    EXPECT_LT(drawWith(sweeping).g, plain.g + 20) << "between sweeps the band is off the middle";
}

// Atlas pages keep their pixels on the GPU alone once drawn: pictures added later go up by themselves, and the
// pixels come back into the page before the GL context goes, for the next one to upload.
TEST(DrawOffscreen, AtlasPagesLiveOnTheGpuAndComeBackWhenTheDeviceGoes) {
    auto gl = std::make_unique<Offscreen>();
    Atlas atlas(64, 0);
    const auto solid = [](glm::u8vec4 color) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        return pixels;
    };
    const auto drawn = [&](const Region& region) {
        Pass ui(PassKind::Ui);
        ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(Size.x), 0.0f, float(Size.y), -1.0f, 1.0f));
        ui.Add(Quad::Rect({0, 0}, {100, 100}, 0, region), region.Texture);
        gl->Gpu->BeginFrame(Size, {0, 0, 0, 1});
        gl->Gpu->DrawQuads(ui);
        glm::ivec2 size;
        return PixelAt(gl->Gpu->ReadPixels(size), size, {50, 50});
    };
    const Region red = atlas.Add(16, 16, solid({255, 0, 0, 255}));
    EXPECT_EQ(drawn(red), glm::u8vec4(255, 0, 0, 255));
    const TextureRef page = red.Texture;
    EXPECT_TRUE(page->PixelsOnGpuOnly());
    EXPECT_TRUE(page->Pixels().empty());

    const Region green = atlas.Add(16, 16, solid({0, 255, 0, 255}));
    EXPECT_EQ(green.Texture, page);
    EXPECT_EQ(drawn(green), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(drawn(red), glm::u8vec4(255, 0, 0, 255));
    // Added after the last draw: it waits as a patch and must survive the read-back too.
    const Region blue = atlas.Add(16, 16, solid({0, 0, 255, 255}));

    gl.reset();
    ASSERT_FALSE(page->PixelsOnGpuOnly());
    const auto texel = [&](const Region& region) {
        const glm::ivec2 at(region.UvMin * 64.0f + 8.0f);
        const size_t index = (size_t(at.y) * 64 + size_t(at.x)) * 4;
        return glm::u8vec4(page->Pixels()[index], page->Pixels()[index + 1], page->Pixels()[index + 2],
                           page->Pixels()[index + 3]);
    };
    EXPECT_EQ(texel(red), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(texel(green), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(texel(blue), glm::u8vec4(0, 0, 255, 255));

    // A new context draws the page from the pixels that came back.
    gl = std::make_unique<Offscreen>();
    EXPECT_EQ(drawn(blue), glm::u8vec4(0, 0, 255, 255));
    EXPECT_THROW(page->Resize(128, 128), std::logic_error);
}

// A page of the game's pictures goes to the driver with the first frame drawn after it opens, though no quad draws
// from it yet (a screen's last pictures, shown a moment later): the driver holds the whole page from then on, and the
// frame's figures count it. A picture added to it later goes up with the next frame in turn.
TEST(DrawOffscreen, APageOfPicturesGoesToTheDriverWithTheNextFrameBeforeAnyQuadDrawsFromIt) {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = Size}, error);
    ASSERT_TRUE(window) << error;
    PictureStore& pictures = PictureStore::Main();
    pictures.Clear();
    pictures.SetScale(1);
    pictures.SetReader([](const std::string& path) -> std::optional<std::string> {
        return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x="0" y="0" width="16" height="16" fill="{}"/></svg>)",
                           path == "red.svg" ? "#ff0000" : "#0000ff");
    });
    auto renderer = std::make_unique<SceneRenderer>(*window);
    const Region red = pictures.Get("red.svg", {16, 16});
    const TextureRef page = red.Texture;
    ASSERT_TRUE(pictures.Pictures().OnPage(red));
    ASSERT_TRUE(renderer->Render());
    EXPECT_TRUE(page->PixelsOnGpuOnly()) << "sent up though no quad draws from it";
    EXPECT_EQ(renderer->Stats().Textures, 1);
    EXPECT_EQ(renderer->Stats().TextureBytes, size_t(page->Width()) * size_t(page->Height()) * 4);

    const Region blue = pictures.Get("blue.svg", {16, 16});
    ASSERT_EQ(blue.Texture, page);
    ASSERT_TRUE(renderer->Render());
    EXPECT_TRUE(page->Patches().empty()) << "the later picture went up with the next frame";

    // What the driver held comes back with both pictures.
    renderer.reset();
    ASSERT_FALSE(page->PixelsOnGpuOnly());
    const auto texel = [&](const Region& region) {
        const glm::ivec2 at(region.UvMin * float(page->Width()) + 8.0f);
        const size_t index = (size_t(at.y) * size_t(page->Width()) + size_t(at.x)) * 4;
        return glm::u8vec4(page->Pixels()[index], page->Pixels()[index + 1], page->Pixels()[index + 2],
                           page->Pixels()[index + 3]);
    };
    EXPECT_EQ(texel(red), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(texel(blue), glm::u8vec4(0, 0, 255, 255));
    pictures.SetReader(nullptr);
    pictures.Clear();
}

// Text coverage is one byte a pixel, here and on the GPU: it draws as white with that alpha under the quad's tint,
// lets its copy here go once drawn, and comes back whole before the context goes.
TEST(DrawOffscreen, OneChannelCoverageDrawsWhiteWithThatAlphaAndComesBack) {
    auto gl = std::make_unique<Offscreen>();
    const std::vector<uint8_t> coverage{255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 0, 0};
    auto texture = std::make_shared<Texture>(4, 4, Texture::Filter::Nearest, Texture::Format::Alpha);
    texture->SetKeepsPixels(false);
    texture->Update(0, 0, 4, 4, coverage);
    Pass ui(PassKind::Ui);
    ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(Size.x), 0.0f, float(Size.y), -1.0f, 1.0f));
    // Texture rows run from the top: the full row is at the quad's top, the half row below it, then nothing.
    ui.Add(Quad::Rect({0, 0}, {80, 80}, 0, {0, 0}, {1, 1}, glm::vec4(1, 0.5f, 0, 1)), texture);
    gl->Gpu->BeginFrame(Size, {0, 0, 1, 1});
    gl->Gpu->DrawQuads(ui);
    glm::ivec2 size;
    const auto pixels = gl->Gpu->ReadPixels(size);
    const auto near = [](glm::u8vec4 a, glm::u8vec4 b) {
        return glm::all(glm::lessThanEqual(glm::abs(glm::ivec4(a) - glm::ivec4(b)), glm::ivec4(2)));
    };
    EXPECT_PRED2(near, PixelAt(pixels, size, {10, 70}), glm::u8vec4(255, 128, 0, 255));
    EXPECT_PRED2(near, PixelAt(pixels, size, {50, 50}), glm::u8vec4(128, 64, 127, 255));
    EXPECT_PRED2(near, PixelAt(pixels, size, {10, 10}), glm::u8vec4(0, 0, 255, 255));
    EXPECT_TRUE(texture->Pixels().empty());

    texture->Update(0, 3, 4, 1, std::vector<uint8_t>{9, 9, 9, 9});
    gl.reset();
    ASSERT_FALSE(texture->PixelsOnGpuOnly());
    std::vector<uint8_t> expected = coverage;
    std::fill(expected.begin() + 12, expected.end(), uint8_t(9));
    EXPECT_EQ(std::vector<uint8_t>(texture->Pixels().begin(), texture->Pixels().end()), expected);
}

// Frames drawn offscreen are never swapped; the driver must still get each one as a whole and hold at most the one in
// flight, not the commands of every frame since the last change of a picture.
TEST(DrawOffscreen, FramesDrawnWithoutBeingShownLeaveTheDriverHoldingOneAtMost) {
    constexpr glm::ivec2 Large{512, 512};
    std::string error;
    auto window = platform::Window::Open({.FixedSize = Large}, error);
    ASSERT_TRUE(window && window->EnsureContext(error)) << error;
    auto gpu = Device::Create(error);
    ASSERT_TRUE(gpu) << error;
    Atlas atlas(64, 0);
    const Region picture = atlas.Add(16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
    Pass ui(PassKind::Ui);
    ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(Large.x), 0.0f, float(Large.y), -1.0f, 1.0f));
    // Layers over the whole screen, as backdrops, panels and dims are.
    for (int layer = 0; layer < 40; ++layer)
        ui.Add(Quad::Rect({0, 0}, glm::vec2(Large), 0, picture, {1, 1, 1, 0.1f}), picture.Texture);
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            gpu->BeginFrame(Large, {0, 0, 0, 1});
            gpu->Upload(ui);
            gpu->DrawQuads(ui);
            gpu->EndFrame();
        }
    };
    frames(10);
    const size_t settled = testsupport::LiveHeapBytes();
    frames(40);
    const double grown = (double(testsupport::LiveHeapBytes()) - double(settled)) / (1024 * 1024);
    EXPECT_LT(grown, 2) << "MB more after 40 frames";
    glm::ivec2 size;
    EXPECT_EQ(gpu->ReadPixels(size).size(), size_t(Large.x) * Large.y * 4);
}

// The driver holds a texture until the frame after the one in which its last owner let it go: that frame's figures
// count it, and the next one's no longer do.
TEST(DrawOffscreen, ATextureWhoseOwnerGoesDuringAFrameCountsInTheDriverUntilItGoesThere) {
    Offscreen gl;
    auto picture = Texture::FromPixels(8, 4, std::vector<uint8_t>(8 * 4 * 4, 200));
    auto ui = std::make_unique<Pass>(PassKind::Ui);
    ui->SetViewProjection(glm::orthoLH_NO(0.0f, float(Size.x), 0.0f, float(Size.y), -1.0f, 1.0f));
    ui->Add(Quad::Rect({0, 0}, {80, 40}, 0, {0, 0}, {1, 1}, glm::vec4(1)), picture);
    gl.Gpu->BeginFrame(Size, {0, 0, 0, 1});
    gl.Gpu->Upload(*ui);
    gl.Gpu->DrawQuads(*ui);
    ui.reset();
    picture.reset();
    gl.Gpu->EndFrame();
    EXPECT_EQ(gl.Gpu->Stats().Textures, 1);
    EXPECT_EQ(gl.Gpu->Stats().TextureBytes, 8u * 4 * 4);
    gl.Gpu->BeginFrame(Size, {0, 0, 0, 1});
    gl.Gpu->EndFrame();
    EXPECT_EQ(gl.Gpu->Stats().Textures, 0);
    EXPECT_EQ(gl.Gpu->Stats().TextureBytes, 0u);
}

namespace {

// A flat picture of 120x100: red for "red.svg", green for any other.
std::string RedOrGreen(const std::string& path) {
    const char* fill = path == "red.svg" ? "#ff0000" : "#00ff00";
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="100" viewBox="0 0 120 100">
<rect x="0" y="0" width="120" height="100" fill="{}"/></svg>)",
                       fill);
}

// A frame of the pass drawn as the renderer draws one: the store finishes the pictures it shows and the driver lets
// go of those the store forgot, before the draws. Its pixels, Size large.
std::vector<uint8_t> DrawPictures(Offscreen& gl, PictureStore& store, const Pass& ui) {
    const Pass* passes[] = {&ui};
    store.FinishDrawn(passes);
    for (uint32_t texture : store.TakeForgotten())
        gl.Gpu->Forget(texture);
    gl.Gpu->BeginFrame(Size, {0, 0, 0, 1});
    gl.Gpu->Upload(ui);
    gl.Gpu->DrawQuads(ui);
    gl.Gpu->EndFrame();
    glm::ivec2 size;
    auto pixels = gl.Gpu->ReadPixels(size);
    EXPECT_EQ(size, Size);
    return pixels;
}

} // namespace

// A large picture that no frame shows for a while leaves the driver, and is laid out again from its pixels kept
// packed the next time a frame shows it; one shown every frame stays.
TEST(DrawOffscreen, ALargePictureNoFrameShowsLeavesTheDriverAndIsDrawnAnewWhenShownAgain) {
    Offscreen gl;
    PictureStore store;
    std::map<std::string, int> reads;
    store.SetReader([&reads](const std::string& path) -> std::optional<std::string> {
        ++reads[path];
        return RedOrGreen(path);
    });
    const Region red = store.Get("red.svg", {1200, 1000});
    const Region green = store.Get("green.svg", {1200, 1000});
    ASSERT_FALSE(store.Pictures().OnPage(red));
    const auto frame = [&](bool showRed) {
        Pass ui(PassKind::Ui);
        ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(Size.x), 0.0f, float(Size.y), -1.0f, 1.0f));
        if (showRed) ui.Add(Quad::Rect({0, 0}, {100, 100}, 0, red), red.Texture);
        ui.Add(Quad::Rect({100, 0}, {200, 100}, 0, green), green.Texture);
        const auto pixels = DrawPictures(gl, store, ui);
        return std::pair(PixelAt(pixels, Size, {50, 50}), PixelAt(pixels, Size, {150, 50}));
    };
    const auto seconds = [](double count) {
        for (double passed = 0; passed < count; passed += 0.25)
            engine::Clock::Main().BeginFrame(0.25);
    };
    EXPECT_EQ(frame(true).first, glm::u8vec4(255, 0, 0, 255));
    EXPECT_TRUE(red.Texture->PixelsOnGpuOnly());

    // Hidden for longer than the store waits, the red one goes; the green one is shown all along.
    for (int second = 0; second <= int(PictureStore::ForgetAfterSeconds); ++second) {
        seconds(1);
        EXPECT_EQ(frame(false).second, glm::u8vec4(0, 255, 0, 255));
    }
    EXPECT_EQ(reads["red.svg"], 1) << "not drawn anew while hidden";
    const auto back = frame(true);
    EXPECT_EQ(back.first, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(back.second, glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(reads["red.svg"], 1) << "not drawn anew from its file: a flat picture packs";
    EXPECT_EQ(reads["green.svg"], 1);
    EXPECT_TRUE(red.Texture->PixelsOnGpuOnly()) << "its pixels went up and left this side again";
}

// A large picture drawn only wholly beyond the view (a curtain waiting to slide in) is let go as one not drawn at all:
// the frames that go on drawing it there send the driver nothing for it (neither a blank copy nor an error), and the
// frame that brings it into view shows its pixels. So too in the GL context of a game started again in the same
// process, which keeps the picture store and what it let go.
TEST(DrawOffscreen, ALargePictureLetGoWhileDrawnBeyondTheViewTakesNoRoomInTheDriverUntilInView) {
    auto context = std::make_unique<Offscreen>();
    PictureStore store;
    store.SetReader([](const std::string& path) -> std::optional<std::string> { return RedOrGreen(path); });
    const Region red = store.Get("red.svg", {1200, 1000});
    const Region green = store.Get("green.svg", {1200, 1000});
    const auto frame = [&](float redX) {
        Pass ui(PassKind::Ui);
        ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(Size.x), 0.0f, float(Size.y), -1.0f, 1.0f));
        ui.Add(Quad::Rect({redX, 0}, {redX + 100, 100}, 0, red), red.Texture);
        ui.Add(Quad::Rect({100, 0}, {200, 100}, 0, green), green.Texture);
        return PixelAt(DrawPictures(*context, store, ui), Size, {50, 50});
    };
    const auto driver = [&] { return context->Gpu->Stats(); };
    const float beyond = float(Size.x) + 50;
    const size_t oneBytes = size_t(green.Texture->Width()) * size_t(green.Texture->Height()) * 4;
    const auto letRedGo = [&] {
        for (int second = 0; second <= int(PictureStore::ForgetAfterSeconds) + 1; ++second) {
            for (int quarter = 0; quarter < 4; ++quarter)
                engine::Clock::Main().BeginFrame(0.25);
            frame(beyond);
        }
    };
    frame(beyond);
    EXPECT_EQ(driver().TextureBytes, 2 * oneBytes) << "both sent up while they are new";
    letRedGo();
    EXPECT_EQ(driver().Textures, 1);
    EXPECT_EQ(driver().TextureBytes, oneBytes) << "the red one, drawn beyond the view, left the driver";
    EXPECT_EQ(frame(0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(driver().TextureBytes, 2 * oneBytes);

    letRedGo();
    context.reset();
    context = std::make_unique<Offscreen>();
    frame(beyond);
    EXPECT_EQ(driver().Textures, 1) << "the green one, read back from the context that went";
    EXPECT_EQ(driver().TextureBytes, oneBytes) << "the red one is not sent up blank to the next context";
    EXPECT_EQ(frame(0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(driver().TextureBytes, 2 * oneBytes);
}
