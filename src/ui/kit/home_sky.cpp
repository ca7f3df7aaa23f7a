#include "ui/kit/home_sky.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/style.h"
#include "ui/kit/widgets.h"

namespace marlow::kit {
namespace {

// Design units of the 1080x1920 sky, from its top: the city stands down to the street's top edge.
constexpr float CityHeight = 1157;
constexpr glm::vec2 MoonSize{256, 256};
// Right of the tower, under the title's progress bar and clear of the feature buttons down the right side.
constexpr glm::vec2 MoonCentre{790, 595};
// Copies of the city on each side of the middle one, side by side, so that a wide window shows a whole street of
// it rather than a stretched one.
constexpr int CitySideCopies = 2;

engine::ui::Image& Layer(engine::Node& parent, std::string name) {
    engine::Node& node = parent.AddChild(std::move(name));
    engine::ui::RectTransform::Of(node);
    auto& image = node.Add<engine::ui::Image>();
    image.RaycastTarget = false;
    return image;
}

} // namespace

engine::ui::Image& HomeSky(engine::Node& parent) {
    engine::ui::Image& sky = Layer(parent, "Sky");
    engine::ui::RectTransform::Of(sky.GetNode()).Stretch();
    // The street goes on past the sides of a wide window.
    sky.GetNode().Add<engine::ui::ScreenWidthFill>();
    DrawAtShownHeight(sky, "ui/home/home_sky.svg", DesignSize);

    // Stretched along with the sky from top to bottom (a tall phone), but never across.
    const float cityBottom = 1 - CityHeight / DesignSize.y;
    for (int copy = -CitySideCopies; copy <= CitySideCopies; ++copy) {
        engine::ui::Image& city = Layer(sky.GetNode(), "City" + std::to_string(copy + CitySideCopies));
        auto& rect = engine::ui::RectTransform::Of(city.GetNode());
        rect.SetAnchors({0.5f, cityBottom}, {0.5f, 1});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({DesignSize.x, 0});
        rect.SetAnchoredPosition({static_cast<float>(copy) * DesignSize.x, 0});
        DrawAtShownHeight(city, "ui/home/home_city.svg", {DesignSize.x, CityHeight});
    }

    // Round on any window, at the height of the sky where it was drawn, as far right of the middle as drawn.
    engine::ui::Image& moon = Layer(sky.GetNode(), "Moon");
    moon.Sprite = Picture("ui/home/home_moon.svg", MoonSize);
    auto& rect = engine::ui::RectTransform::Of(moon.GetNode());
    const glm::vec2 anchor{0.5f, 1 - MoonCentre.y / DesignSize.y};
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(MoonSize);
    rect.SetAnchoredPosition({MoonCentre.x - DesignSize.x / 2, 0});
    return sky;
}

} // namespace marlow::kit
