/*
 * Builds the view a camera draws with from its node's world pose and its own lens settings, and
 * picks the main camera from the listed ones, which components join and leave as they are enabled
 * and disabled.
 */
#include "engine/render/camera_component.h"

#include "engine/scene/node.h"

namespace engine {

namespace {

glm::ivec2& DefaultPixelSize() {
    static glm::ivec2 size{1080, 1920};
    return size;
}

} // namespace

void Camera::SetDefaultPixelSize(glm::ivec2 size) { DefaultPixelSize() = size; }

void Camera::OnEnable() { List(); }
void Camera::OnDisable() { Unlist(); }

render::CameraView Camera::View() const {
    render::CameraView view;
    const Node& node = GetNode();
    view.Position = node.WorldPosition();
    view.Rotation = node.WorldRotation();
    view.Kind = kind_;
    view.FieldOfView = fieldOfView_;
    view.OrthographicSize = orthographicSize_;
    view.Near = near_;
    view.Far = far_;
    view.LensShift = lensShift_;
    // A size with either side at zero or below falls back to the shared default, so a camera still
    // at {0, 0} gets 1080x1920 until SetDefaultPixelSize changes it.
    view.Viewport = pixelSize_.x > 0 && pixelSize_.y > 0 ? pixelSize_ : DefaultPixelSize();
    return view;
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : All()) {
        if (camera->GetNode().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

} // namespace engine
