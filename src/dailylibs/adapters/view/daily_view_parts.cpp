/*
 * Builds the two pieces by adding a child under the parent and placing it with the caller's anchor
 * and size; each returns the new object for further set-up.
 */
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
    engine::ui::Image& image = kit::Picture(parent, name, path, size, at);
    // A caller that wants the picture stretched to its box turns this off again on the returned
    // image.
    image.PreserveAspect = true;
    return image;
}

} // namespace marlow::daily_views
