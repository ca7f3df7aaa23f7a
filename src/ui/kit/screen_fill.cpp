/*
 * Builds the colour as one child node holding a stretched rectangle, a width fill and an image.
 */
#include "ui/kit/screen_fill.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace marlow::kit {

engine::ui::Image& ScreenFill(engine::Node& parent, std::string_view name, glm::vec4 color) {
    engine::Node& node = parent.AddChild(std::string(name));
    engine::ui::RectTransform::Of(node).Stretch();
    // Stretch reaches only the parent's edges; this component carries the width on to the
    // window's.
    node.Add<engine::ui::ScreenWidthFill>();
    auto& image = node.Add<engine::ui::Image>();
    image.Color = color;
    image.RaycastTarget = false;
    return image;
}

} // namespace marlow::kit
