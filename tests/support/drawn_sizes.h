// Whether pictures are drawn at the pixel size they are shown at: for tests of screens that size their pictures.
#pragma once

#include <fmt/format.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace testsupport {

// What a picture must be drawn at: the size it is shown at, or at least that (shown scaled down, never up: a picture
// that a tween shows at every size between two).
enum class Drawn { AtShownSize, NoSmallerThanShown };

// The pictures of a screen's simple images (on the atlas's pages) that are drawn at a pixel size other than they are
// shown at, with both sizes; with includeInactive, those of images not active yet too.
inline std::vector<std::string> PicturesNotDrawnAtTheirShownSize(const engine::Node& screen,
                                                                 bool includeInactive = false,
                                                                 Drawn rule = Drawn::AtShownSize) {
    std::vector<engine::ui::Image*> images;
    screen.GetAllInChildren(images, includeInactive);
    std::vector<std::string> off;
    for (const engine::ui::Image* image : images) {
        const engine::render::Region& picture = image->Sprite;
        if (!picture.Key || image->Type != engine::ui::ImageType::Simple || image->DrawColor().a <= 0) continue;
        const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(image->GetNode());
        if (!canvas) continue;
        // The screen's pixels that the rectangle's sides cover, through the canvas (and its camera).
        const engine::ui::Rect rect = image->DrawRect();
        const glm::mat4& toWorld = image->GetNode().LocalToWorld();
        const auto onScreen = [&](glm::vec2 local) {
            return canvas->WorldToScreen(glm::vec3(toWorld * glm::vec4(local, 0, 1)));
        };
        const glm::vec2 corner = onScreen(rect.Min);
        const glm::vec2 shown{glm::distance(onScreen(rect.Min + glm::vec2(rect.Size.x, 0)), corner),
                              glm::distance(onScreen(rect.Min + glm::vec2(0, rect.Size.y)), corner)};
        const glm::vec2 by =
            rule == Drawn::AtShownSize ? glm::abs(shown - picture.PixelSize) : shown - picture.PixelSize;
        if (glm::any(glm::greaterThan(by, glm::vec2(1))))
            off.push_back(fmt::format("{} drawn {}x{}, shown {:.0f}x{:.0f}", picture.Key->Path, picture.PixelSize.x,
                                      picture.PixelSize.y, shown.x, shown.y));
    }
    return off;
}

} // namespace testsupport
