// What a screen's pictures look like where they lie in the atlas, and pressure on the atlas: for tests of pictures
// that lend their places back while their screen is hidden.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "platform/resource_store.h"
#include "support/no_surface.h"

namespace testsupport {

// Each picture of the screen's visible images: its size and border, and the pixels of its place.
inline std::vector<std::vector<float>> PictureLooks(const engine::Node& screen) {
    std::vector<engine::ui::Image*> images;
    screen.GetAllInChildren(images);
    std::vector<std::vector<float>> looks;
    for (const engine::ui::Image* image : images) {
        const engine::render::Region& sprite = image->Sprite;
        if (!sprite || image->DrawColor().a <= 0) continue;
        std::vector<float> look{sprite.PixelSize.x, sprite.PixelSize.y, sprite.Border.x,
                                sprite.Border.y,    sprite.Border.z,    sprite.Border.w};
        const engine::render::Texture& page = *sprite.Texture;
        const glm::vec2 size(page.Width(), page.Height());
        const glm::ivec2 low(sprite.UvMin * size + 0.5f), high(sprite.UvMax * size + 0.5f);
        for (int y = low.y; y < high.y; y += 3)
            for (int x = low.x; x < high.x; x += 3)
                for (size_t channel = 0; channel < 4; ++channel)
                    look.push_back(page.Pixels()[(size_t(y) * size_t(page.Width()) + size_t(x)) * 4 + channel]);
        looks.push_back(std::move(look));
    }
    return looks;
}

// Whether the pass draws from every picture of the screen's images where it lies now.
inline bool DrawsFromTheirPlaces(const engine::Node& screen, const engine::render::Pass& pass) {
    std::vector<engine::ui::Image*> images;
    screen.GetAllInChildren(images);
    return std::ranges::all_of(images, [&](const engine::ui::Image* image) {
        const engine::render::Region& sprite = image->Sprite;
        return !sprite || image->DrawColor().a <= 0 ||
               std::ranges::any_of(pass.Quads(), [&](const engine::render::QueuedQuad& quad) {
                   const glm::vec2 centre = (quad.Shape.Uvs[0] + quad.Shape.Uvs[2]) * 0.5f;
                   return quad.TextureId == sprite.Texture->Id() && centre.x >= sprite.UvMin.x &&
                          centre.x <= sprite.UvMax.x && centre.y >= sprite.UvMin.y && centre.y <= sprite.UvMax.y;
               });
    });
}

// A picture of stripes a pixel or two wide: pixels that do not pack into runs of equal ones.
inline std::string StripedSvg() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)";
    for (int i = 0; i < 400; ++i)
        svg +=
            fmt::format(R"(<rect x="{}" width="0.5" height="100" fill="{}"/>)", i * 0.5, i % 2 ? "#ff0000" : "#0000ff");
    return svg + "</svg>";
}

// Small pictures asked for and held until a page opens: every place that nothing shown holds is taken by then.
inline std::vector<engine::render::Region> FillTheAtlas() {
    engine::render::PictureStore& store = engine::render::PictureStore::Main();
    store.SetReader([](const std::string& path) -> std::optional<std::string> {
        if (path.starts_with("filler/"))
            return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                               R"(<rect width="10" height="10" fill="#ff00ff"/></svg>)");
        return platform::ResourceStore::Main().ReadText(path);
    });
    const int pages = store.Pictures().PageCount();
    std::vector<engine::render::Region> fillers;
    for (int i = 0; store.Pictures().PageCount() == pages && i < 20000; ++i)
        fillers.push_back(store.Get(fmt::format("filler/{}.svg", i), {40, 40}));
    return fillers;
}

// Whether the region lent its picture's place and another picture took it.
inline bool PlaceTaken(const engine::render::Region& region) {
    engine::render::Region copy = region;
    return copy.Lent() && !engine::render::PictureStore::Rehold(copy);
}

// Whether an image of the screen gave its picture's place to another.
inline bool GaveAPlaceAway(const engine::Node& screen) {
    std::vector<engine::ui::Image*> images;
    screen.GetAllInChildren(images);
    return std::ranges::any_of(images, [](const engine::ui::Image* image) { return PlaceTaken(image->Sprite); });
}

// Frames that show none of the store's pictures, for longer than the driver keeps one that no frame shows.
inline void FramesShowingNothing(engine::render::PictureStore& store) {
    const engine::render::Pass empty(engine::render::PassKind::Ui);
    const engine::render::Pass* hidden[] = {&empty};
    for (double passed = 0; passed <= engine::render::PictureStore::ForgetAfterSeconds + 1; passed += 0.25) {
        engine::Clock::Main().BeginFrame(0.25);
        store.FinishDrawn(hidden);
    }
}

} // namespace testsupport
