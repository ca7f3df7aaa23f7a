#include "ui/hud/apply_safe_area.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace marlow {

void ScreenUIExtensions::ApplySafeArea(engine::ui::RectTransform* rect, const engine::ui::Canvas* canvas) {
    if (!rect || !canvas) return;
    // A screen canvas spans the whole framebuffer, so its pixel size is the screen's.
    const glm::vec2 pixels = glm::vec2(engine::ui::Screen::Size());
    if (pixels.x <= 0 || pixels.y <= 0) return;
    const engine::ui::Rect safe = engine::ui::Screen::SafeArea();
    rect->SetAnchors(safe.Min / pixels, safe.Max() / pixels);
}

} // namespace marlow
