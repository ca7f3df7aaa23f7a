#include "dailylibs/adapters/view/daily_view_parts.h"

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit.h"

namespace marlow::daily_views {

engine::Node& Box(engine::Node& parent, std::string name, kit::At at, glm::vec2 size) {
    engine::Node& node = parent.AddChild(std::move(name));
    at.Apply(engine::ui::RectTransform::Of(node), size);
    return node;
}

engine::ui::Image& Picture(engine::Node& parent, std::string name, std::string_view path, kit::At at, glm::vec2 size) {
    engine::Node& node = Box(parent, std::move(name), at, size);
    auto& image = node.Add<engine::ui::Image>();
    image.Sprite = kit::Picture(path, size);
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    return image;
}

} // namespace marlow::daily_views
