#include "engine/render/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/drawable.h"
#include "engine/render/light.h"
#include "engine/render/shader_globals.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine::render {

namespace {

// The six planes of a view-projection's frustum (x, y, z normal and w offset; inside where dot >= 0).
struct Frustum {
    std::array<glm::vec4, 6> Planes;

    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        Planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    }

    bool Sees(const Bounds& box) const {
        for (const glm::vec4& plane : Planes) {
            // The box corner farthest along the plane's normal.
            const glm::vec3 far(plane.x >= 0 ? box.Max.x : box.Min.x, plane.y >= 0 ? box.Max.y : box.Min.y,
                                plane.z >= 0 ? box.Max.z : box.Min.z);
            if (glm::dot(glm::vec3(plane), far) + plane.w < 0) return false;
        }
        return true;
    }
};

bool OnLayer(uint32_t mask, int layer) { return (mask >> (layer & 31)) & 1; }

} // namespace

SceneRenderer::SceneRenderer(Surface& surface) : surface_(surface) {}

SceneRenderer::~SceneRenderer() {
    Detach();
    // The device reads back the pixels only its context holds: that context must be the current one.
    if (device_) {
        std::string error;
        if (surface_.EnsureContext(error)) device_.reset();
    }
}

void SceneRenderer::Attach(World& world) {
    Detach();
    world_ = &world;
    systemToken_ = world.AddSystem(FramePhase::Draw, [this] {
        if (Render()) surface_.Present();
    });
}

void SceneRenderer::Detach() {
    if (world_) world_->RemoveSystem(systemToken_);
    world_ = nullptr;
}

namespace {
std::atomic<int> frameRoomGiveBacks{0};
} // namespace

void SceneRenderer::GiveBackFrameRoom() { ++frameRoomGiveBacks; }
int SceneRenderer::FrameRoomGiveBacks() { return frameRoomGiveBacks.load(); }

void SceneRenderer::GiveBackPassRoom() {
    // The passes of cameras gone with the scene go too.
    LetStorageGo(cameras_);
    cameraCount_ = 0;
    // And the snapshots of what was shown.
    LetStorageGo(drawables_);
    LetStorageGo(litDrawables_);
    ui_.GiveBackStorage();
}

void SceneRenderer::GiveBackFrameRoomNow() {
    GiveBackPassRoom();
    if (!device_) return;
    // Between frames another context may be the current one, where the device's buffer names are another's.
    std::string error;
    if (surface_.EnsureContext(error))
        device_->GiveBackFrameStorage();
    else
        deviceRoomGivenBack_ = FrameRoomGiveBacks() - 1; // the next frame drawn lets it go
}

void SceneRenderer::Collect(glm::ivec2 framebufferSize) {
    if (const int asked = FrameRoomGiveBacks(); passRoomGivenBack_ != asked) {
        passRoomGivenBack_ = asked;
        GiveBackPassRoom();
    }
    framebuffer_ = glm::max(framebufferSize, glm::ivec2(1));
    Camera::SetDefaultPixelSize(framebuffer_);
    const Clock& clock = Clock::Main();
    ShaderGlobals::SetFrameTime(float(clock.RealTime()), clock.UnscaledDeltaTime());

    // A picture put in a texture of its own while the last frame was gathered may move to a page now, before
    // any quad shows where pictures lie.
    PictureStore::Main().Settle();
    Drawable::BeginGathering();
    // Snapshots: a drawable that shows or hides another while drawing must not upset the walk.
    drawables_.assign(Drawable::All().begin(), Drawable::All().end());
    litDrawables_.assign(LitDrawable::All().begin(), LitDrawable::All().end());
    sortedCameras_.assign(Camera::All().begin(), Camera::All().end());
    std::stable_sort(sortedCameras_.begin(), sortedCameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    if (cameras_.size() < sortedCameras_.size()) cameras_.resize(sortedCameras_.size());
    cameraCount_ = sortedCameras_.size();

    for (size_t i = 0; i < cameraCount_; ++i) {
        Camera& camera = *sortedCameras_[i];
        camera.SetPixelSize(framebuffer_);
        CameraPasses& passes = cameras_[i];
        passes.Source = Ref<Camera>(camera);
        const CameraView view = camera.View();
        passes.ViewProjection = view.ViewProjection();
        const Frustum frustum(passes.ViewProjection);
        const uint32_t mask = camera.CullingMask();

        passes.Lit.Clear();
        glm::vec3 ambient(0);
        bool anyAmbient = false;
        // Point lights whose reach touches the view, nearest to the camera first, as many as the shader takes.
        std::vector<std::pair<float, PointLight>> lights;
        for (Light* light : Light::All()) {
            if (!OnLayer(mask, light->GetNode().Layer())) continue;
            if (light->Kind() == LightKind::Ambient) {
                ambient += light->Color() * light->Intensity();
                anyAmbient = true;
                continue;
            }
            const glm::vec3 at = light->GetNode().WorldPosition();
            const glm::vec3 reach(light->Range());
            if (!frustum.Sees({at - reach, at + reach})) continue;
            lights.push_back(
                {glm::length(at - view.Position), {at, light->Color(), light->Intensity(), light->Range()}});
        }
        std::stable_sort(lights.begin(), lights.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t l = 0; l < lights.size() && l < size_t(LitPass::MaxLights); ++l)
            passes.Lit.AddLight(lights[l].second);
        if (anyAmbient) passes.Lit.SetAmbient(ambient);

        for (LitDrawable* lit : litDrawables_)
            if (OnLayer(mask, lit->DrawLayer()) && frustum.Sees(lit->WorldBounds())) lit->DrawLit(passes.Lit);
        passes.Lit.Trim();

        passes.World.Clear();
        passes.World.SetViewProjection(passes.ViewProjection);
        passes.World.SetViewport(framebuffer_);
        DrawContext context;
        context.CameraPosition = view.Position;
        context.CameraForward = view.Forward();
        context.CameraUp = view.Up();
        context.Viewport = framebuffer_;
        context.Orthographic = view.Kind == Projection::Orthographic;
        context.UnscaledTime = float(clock.RealTime());
        for (Drawable* drawable : drawables_) {
            if (drawable->DrawPass() != PassKind::World || !OnLayer(mask, drawable->DrawLayer())) continue;
            const std::optional<Bounds> bounds = drawable->WorldBounds();
            if (bounds && !frustum.Sees(*bounds)) continue;
            passes.World.SetSortCentre(bounds ? std::optional(bounds->Centre()) : std::nullopt);
            DrawGuarded(*drawable, passes.World, context);
        }
        passes.World.SetSortCentre(std::nullopt);
    }

    // The UI: pixels from the bottom-left, over every camera.
    ui_.Clear();
    ui_.SetViewProjection(glm::orthoLH_NO(0.0f, float(framebuffer_.x), 0.0f, float(framebuffer_.y), -1.0f, 1.0f));
    ui_.SetViewport(framebuffer_);
    DrawContext uiContext;
    uiContext.CameraForward = {0, 0, 1};
    uiContext.Viewport = framebuffer_;
    uiContext.Orthographic = true;
    uiContext.UnscaledTime = float(clock.RealTime());
    for (Drawable* drawable : drawables_)
        if (drawable->DrawPass() == PassKind::Ui) DrawGuarded(*drawable, ui_, uiContext);
    Drawable::EndGathering();
}

void SceneRenderer::FinishPictures() {
    finishPasses_.assign(1, &ui_);
    for (size_t i = 0; i < cameraCount_; ++i)
        finishPasses_.push_back(&cameras_[i].World);
    PictureStore::Main().FinishDrawn(finishPasses_);
    // Large pictures no frame has shown for a while leave the driver; they are drawn anew when shown again.
    if (device_)
        for (uint32_t texture : PictureStore::Main().TakeForgotten())
            device_->Forget(texture);
}

void SceneRenderer::DrawGuarded(Drawable& drawable, Pass& pass, const DrawContext& context) {
    // Noted first: a picture it asks for while drawing may make the store ask for the places of what is not drawn.
    drawable.NoteDrawn();
    // One drawable that fails loses its quads for this frame; the rest of the frame still draws.
    try {
        drawable.Draw(pass, context);
    } catch (const std::exception& error) { Log::Error("[Render] a drawable failed: {}", error.what()); }
}

bool SceneRenderer::EnsureDevice() {
    if (device_) {
        std::string error;
        return surface_.EnsureContext(error);
    }
    if (deviceFailed_) return false;
    std::string error;
    if (surface_.EnsureContext(error)) device_ = Device::Create(error);
    if (!device_) {
        deviceFailed_ = true;
        Log::Error("[Render] cannot draw: {}", error);
        return false;
    }
    return true;
}

void SceneRenderer::Draw() {
    Device& device = *device_;
    if (const int asked = FrameRoomGiveBacks(); deviceRoomGivenBack_ != asked) {
        deviceRoomGivenBack_ = asked;
        device.GiveBackFrameStorage();
    }
    const glm::vec4 clear = cameraCount_ > 0 && sortedCameras_[0]->ClearFlags() == CameraClear::Color
                                ? sortedCameras_[0]->BackgroundColor()
                                : glm::vec4(0, 0, 0, 1);
    device.BeginFrame(framebuffer_, clear);
    // The pictures' pages go to the driver in the first frame after they open or change, whether or not a quad draws
    // from them yet: a page asked for by a screen's last pictures is the driver's from then on, as on a phone, and
    // its copy here goes.
    const Atlas& pictures = PictureStore::Main().Pictures();
    for (int page = 0; page < pictures.PageCount(); ++page)
        device.Upload(pictures.Page(page));
    for (size_t i = 0; i < cameraCount_; ++i)
        device.Upload(cameras_[i].World);
    device.Upload(ui_);
    int debugLineCalls = 0;
    for (size_t i = 0; i < cameraCount_; ++i) {
        const CameraPasses& passes = cameras_[i];
        if (i > 0) {
            const CameraClear flags = sortedCameras_[i]->ClearFlags();
            if (flags == CameraClear::Color) device.Clear(sortedCameras_[i]->BackgroundColor());
            if (flags != CameraClear::Nothing) device.ClearDepth();
        }
        device.DrawLit(passes.Lit, passes.ViewProjection);
        device.DrawQuads(passes.World);
        debugLineCalls += debugLines_.Draw(DebugLines::Active(), passes.ViewProjection);
    }
    device.DrawQuads(ui_);
    device.EndFrame();
    stats_ = device.Stats();
    stats_.DrawCalls += debugLineCalls;
}

bool SceneRenderer::Render() {
    if (!EnsureDevice()) return false;
    Collect(surface_.DrawableSize());
    FinishPictures();
    Draw();
    return true;
}

bool SceneRenderer::Capture(std::vector<uint8_t>& rgba, glm::ivec2& size) {
    if (!Render()) return false;
    rgba = device_->ReadPixels(size);
    return true;
}

bool SceneRenderer::Screenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> pixels;
    glm::ivec2 size;
    if (!Capture(pixels, size)) {
        error = "no GL to draw with";
        return false;
    }
    return SavePng(path, size, pixels, error);
}

} // namespace engine::render
