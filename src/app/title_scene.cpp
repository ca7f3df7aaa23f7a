#include "app/title_scene.h"

#include "app/app.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/text/text_mesh.h"

namespace marlow {
namespace {

// The look's panel colour behind the title, which is drawn white with an ink outline.
constexpr glm::vec4 Backdrop{0x32 / 255.0f, 0x2e / 255.0f, 0x63 / 255.0f, 1};
constexpr float DesignHalfHeight = 960; // the scene is laid out in design units, 1080 x 1920
constexpr float TitleSize = 190;

} // namespace

void RegisterTitleScene() {
    if (engine::World::HasScene(App::PlaceholderScene)) return;
    engine::World::RegisterScene(App::PlaceholderScene, [](engine::Scene& scene) {
        engine::Node& cameraNode = scene.CreateNode("Camera");
        cameraNode.SetTag("MainCamera");
        cameraNode.SetLocalPosition({0, 0, -10});
        auto& camera = cameraNode.Add<engine::Camera>();
        camera.SetKind(engine::render::Projection::Orthographic);
        camera.SetOrthographicSize(DesignHalfHeight);
        camera.SetBackgroundColor(Backdrop);

        // TODO(ui/kit): the title in the kit's ribbon once the kit exists; the loader scene replaces all of this.
        engine::Node& title = scene.CreateNode("Title");
        title.SetLocalPosition({0, DesignHalfHeight * 0.25f, 0});
        auto& text = title.Add<engine::TextMesh>();
        text.SetFont(engine::text::FontStyle::Title);
        text.SetSize(TitleSize);
        text.SetText("Marlow");
    });
}

} // namespace marlow
