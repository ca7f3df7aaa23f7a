/*
 * Builds, places and hides the arrow that sits under a room's highlight sprite. CreateUnder makes
 * the child node and binds it to the highlight; ShowLocal needs that binding and returns without
 * drawing until it exists. ShowLocal and Hide switch the node and its renderer together.
 */
#include "map/ui_room_reachable_entry_arrow.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
// Below this the arrow would vanish into a dot.
constexpr float MinUniformScale = 0.01f;
} // namespace

UI_RoomReachableEntryArrow& UI_RoomReachableEntryArrow::CreateUnder(engine::Node& highlight) {
    engine::Node& node = highlight.AddChild("ReachableEntryArrow");
    auto& sprite = node.Add<engine::SpriteRenderer>();
    auto& arrow = node.Add<UI_RoomReachableEntryArrow>();
    arrow.spriteRenderer = engine::Ref<engine::SpriteRenderer>(&sprite);
    // A highlight without a sprite leaves the arrow unbound, so ShowLocal does nothing until Bind
    // is called.
    if (auto* highlightSprite = highlight.Get<engine::SpriteRenderer>()) arrow.Bind(highlightSprite);
    node.SetActive(false);
    return arrow;
}

void UI_RoomReachableEntryArrow::Bind(engine::SpriteRenderer* previewSpriteRenderer) {
    if (!previewSpriteRenderer) return;
    _previewRoot = engine::Ref<engine::Node>(&previewSpriteRenderer->GetNode());
    // A renderer that was assigned before is kept.
    if (!spriteRenderer)
        if (auto* own = GetNode().Get<engine::SpriteRenderer>())
            spriteRenderer = engine::Ref<engine::SpriteRenderer>(own);
    if (engine::SpriteRenderer* own = spriteRenderer.Get()) {
        own->SetSortingLayer(previewSpriteRenderer->SortingLayer());
        own->SetSortingOrder(previewSpriteRenderer->SortingOrder() + 1);
    }
}

void UI_RoomReachableEntryArrow::ShowLocal(const engine::render::Region& sprite, float uniformScale,
                                           glm::vec3 localPosition, float localRotationZDegrees) {
    engine::SpriteRenderer* own = spriteRenderer.Get();
    if (!own || !_previewRoot) return;
    own->SetSprite(sprite);
    // The picture is one local unit wide whatever the window's scale; uniformScale sizes it on the room.
    if (sprite.PixelSize.x > 0) own->SetPixelsPerUnit(sprite.PixelSize.x);
    engine::Node& node = GetNode();
    node.SetLocalPosition({localPosition.x, localPosition.y, LocalZ});
    node.SetLocalRotation(glm::angleAxis(glm::radians(localRotationZDegrees), glm::vec3(0, 0, 1)));
    // A picture 128 pixels wide is drawn at 128 pixels per unit, so a scale of 0.3 makes it 0.3
    // units wide in the highlight's frame. Zero and negative scales become 0.01.
    const float scale = std::max(uniformScale, MinUniformScale);
    node.SetLocalScale({scale, scale, scale});
    node.SetActive(true);
    // With an empty picture the node is active but draws nothing.
    own->SetEnabled(static_cast<bool>(sprite));
}

void UI_RoomReachableEntryArrow::Hide() {
    if (engine::SpriteRenderer* own = spriteRenderer.Get()) own->SetEnabled(false);
    GetNode().SetActive(false);
}

} // namespace marlow
