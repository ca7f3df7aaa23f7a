/*
 * Fills one rate row from its config, or hides it.
 */
#include "progression/afk/view/group_item_afk_ui.h"

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "progression/afk/afk_config.h"
#include "ui/kit/widgets.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

void GroupItemAFKUI::SetData(const AfkFixedResource* resource) {
    if (!resource || !resource->IsConfigured()) {
        GetNode().SetActive(false);
        return;
    }
    // Undoes an earlier hide when the row is filled again.
    GetNode().SetActive(true);
    if (engine::ui::Image* image = icon.Get()) {
        const std::string path = SpriteStoreConfig::TryGetItemIcon(resource->GetDisplayIconId());
        const glm::vec2 size = engine::ui::RectTransform::Of(image->GetNode()).Size();
        // With no icon path the old sprite is cleared and the image switched off, so no stale or
        // blank picture shows; the rate text is still written.
        image->Sprite = path.empty() ? engine::render::Region{} : kit::Picture(path, size);
        image->SetEnabled(!path.empty());
    }
    if (engine::ui::Label* label = textValue.Get()) label->SetText(resource->GetFormattedDisplayRate());
}

} // namespace marlow
