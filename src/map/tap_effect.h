// A short ring-and-dot ripple where the finger lifted, drawn over everything on a canvas of its own that outlives
// scene loads. Ripples run on real time, so they keep their length while the game is paused or sped up.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/object.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
namespace ui {
class Canvas;
class Image;
} // namespace ui
} // namespace engine

namespace marlow {

class TapEffect : public engine::Component {
public:
    static constexpr int CanvasSortingOrder = 32000;
    static constexpr int PreloadCount = 4;
    // Seconds.
    static constexpr float Duration = 0.35f;
    // Canvas units.
    static constexpr float RingStartSize = 40;
    static constexpr float RingEndSize = 150;
    static constexpr float DotStartSize = 34;
    static constexpr float DotEndSize = 10;
    static constexpr glm::vec4 RingColor{1, 1, 1, 0.9f};
    static constexpr glm::vec4 DotColor{1, 1, 1, 0.75f};
    // Pixel sizes of the generated circle pictures.
    static constexpr int RingSpritePixels = 128;
    static constexpr int DotSpritePixels = 64;

    struct Item {
        engine::Ref<engine::Node> Root;
        engine::Ref<engine::ui::Image> Ring;
        engine::Ref<engine::ui::Image> Dot;
        float Elapsed = 0;
    };

    // Shows a ripple at a screen point (pixels from the bottom-left); makes the canvas on first use.
    static void Play(glm::vec2 screenPos);
    static TapEffect* Instance() { return _instance.Get(); }

    // The alpha of an n x n circle picture's pixel: a soft ring near the rim, or a disc that fades outwards.
    static float RingAlpha(int x, int y, int n);
    static float DiscAlpha(int x, int y, int n);
    // Shapes an item at t (0 to 1) of its life.
    static void Apply(Item& item, float t);

    int RunningCount() const { return int(_active.size()); }
    int IdleCount() const { return int(_free.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Spawn(glm::vec2 screenPos);
    Item CreateItem();

    engine::Ref<engine::ui::Canvas> _canvasRect;
    engine::render::Region _ringSprite;
    engine::render::Region _dotSprite;
    std::vector<Item> _active;
    std::vector<Item> _free;
    inline static engine::Ref<TapEffect> _instance;
};

} // namespace marlow
