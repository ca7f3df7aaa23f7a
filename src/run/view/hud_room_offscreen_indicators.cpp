/*
 * Marks highlighted, unvisited rooms outside the camera view with arrows on a padded frame,
 * refreshed on every late update. Each such room is projected to the screen, given an edge spot
 * and a direction by TryGetEdgePlacement, then drawn by ApplyIndicator into the next free slot of
 * a pool. Slots match rooms by order alone, so a slot may serve another room on the next frame,
 * and slots past the last one used are hidden and kept. Placement and drawing both need the
 * rectangle cached in Awake and do nothing without it.
 */
#include "run/view/hud_room_offscreen_indicators.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {
constexpr float MinSquaredDistance = 0.0001f;
constexpr float AxisEpsilon = 0.00001f;
} // namespace

void HUDRoomOffscreenIndicators::Awake() {
    _rt = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(GetNode()));
}

bool HUDRoomOffscreenIndicators::IsInsideViewport(glm::vec3 vp) {
    return vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1 && vp.z > 0;
}

void HUDRoomOffscreenIndicators::LateUpdate() {
    engine::Camera* camera = worldCamera ? worldCamera.Get() : engine::Camera::Main();
    MapManager* map = MapManager::Instance();
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    // Both the number of slots filled and the index of the next one. It grows only after a slot
    // was filled, so the visible slots stay contiguous from 0.
    size_t shown = 0;
    // A non-null main implies a non-null gpm, so the IsPlaying call can't hit null. If any
    // condition fails, shown stays 0 and the final HideFrom clears every slot.
    if (camera && map && main && gpm->IsPlaying()) {
        const glm::vec2 screen = glm::vec2(camera->PixelSize());
        for (const auto& ref : map->AllRoomMaps()) {
            RoomMap* room = ref.Get();
            // The highlight marks the rooms the main squad may choose next.
            if (!room || !room->IsRoomHighlighted || main->IsVisitedNodeMap(room)) continue;
            const glm::vec3 world = room->GetNode().WorldPosition();
            const glm::vec3 point = camera->WorldToScreenPoint(world);
            // The size test guards the divisions: with a zero-sized screen the room counts as
            // outside and goes on to edge placement.
            if (screen.x > 0 && screen.y > 0 && IsInsideViewport({point.x / screen.x, point.y / screen.y, point.z}))
                continue;
            glm::vec2 local, dir;
            if (!TryGetEdgePlacement(*camera, world, local, dir)) continue;
            if (Indicator* slot = GetIndicator(static_cast<int>(shown))) {
                ApplyIndicator(*slot, *room, local, dir);
                ++shown;
            }
        }
    }
    HideFrom(shown);
}

void HUDRoomOffscreenIndicators::OnDisable() { HideFrom(0); }

// Hides the slots left over from an earlier frame. If three showed before and one is filled now,
// HideFrom(1) turns off slots 1 and 2; an index at or past the pool's size does nothing.
void HUDRoomOffscreenIndicators::HideFrom(size_t index) {
    for (size_t i = index; i < _pool.size(); ++i)
        if (auto* root = _pool[i].Root.Get(); root && root->GetNode().ActiveSelf()) root->GetNode().SetActive(false);
}

int HUDRoomOffscreenIndicators::ShownCount() const {
    int count = 0;
    for (const Indicator& slot : _pool)
        if (auto* root = slot.Root.Get(); root && root->GetNode().ActiveSelf()) ++count;
    return count;
}

// Casts a ray from the centre of the padded area toward the projected point and stops at the first
// side it meets. With a 1920x1080 rectangle centred on 0 and the default paddings, the area spans
// x -870..870 and y -320..380 with centre (0, 30). Direction (0.8, 0.6) gives tx 1087.5 and ty
// about 583.3, so the spot is about (466.7, 380) on the top side. The outputs are written only
// when it returns true.
bool HUDRoomOffscreenIndicators::TryGetEdgePlacement(const engine::Camera& camera, glm::vec3 worldPos,
                                                     glm::vec2& localPos, glm::vec2& dir) const {
    engine::ui::RectTransform* rect = _rt.Get();
    if (!rect) return false;
    glm::vec3 p = camera.WorldToScreenPoint(worldPos);
    // Behind the camera the point is mirrored, so the arrow still points the way to turn.
    if (p.z < 0) p = {float(camera.PixelSize().x) - p.x, float(camera.PixelSize().y) - p.y, p.z};
    const std::optional<glm::vec2> local = engine::ui::ScreenToLocalPoint(GetNode(), {p.x, p.y});
    if (!local) return false;
    const engine::ui::Rect r = rect->LocalRect();
    float left = r.Min.x + edgePaddingSide;
    float right = r.Min.x + r.Size.x - edgePaddingSide;
    // Paddings wider than the rectangle would swap the sides, so both collapse to the middle: a
    // width of 160 from x 0 gives 90 and 70, and both become 80.
    if (left > right) left = right = r.Min.x + r.Size.x / 2;
    float bottom = r.Min.y + edgePaddingBottom;
    float top = r.Min.y + r.Size.y - edgePaddingTop;
    if (bottom > top) bottom = top = r.Min.y + r.Size.y / 2;
    const glm::vec2 c{(left + right) / 2, (bottom + top) / 2};
    const glm::vec2 v = *local - c;
    // A point this near the centre gives no usable direction, and a zero length would break the
    // division below.
    if (glm::dot(v, v) < MinSquaredDistance) return false;
    const glm::vec2 d = v / glm::length(v);
    const float inf = std::numeric_limits<float>::infinity();
    // An axis the direction barely moves along gets an infinite distance, so the other axis
    // decides and nothing is divided by a value near zero.
    const float tx = d.x > AxisEpsilon ? (right - c.x) / d.x : d.x < -AxisEpsilon ? (left - c.x) / d.x : inf;
    const float ty = d.y > AxisEpsilon ? (top - c.y) / d.y : d.y < -AxisEpsilon ? (bottom - c.y) / d.y : inf;
    float t = std::min(tx, ty);
    if (std::isinf(t)) t = 0;
    localPos = c + d * t;
    dir = d;
    return true;
}

// Grows the pool on demand up to the index. The pointer aims into a vector, so use it before the
// next growth, which may move the slots.
HUDRoomOffscreenIndicators::Indicator* HUDRoomOffscreenIndicators::GetIndicator(int index) {
    if (index < 0) return nullptr;
    while (static_cast<int>(_pool.size()) <= index)
        if (!CreateIndicator(static_cast<int>(_pool.size()))) return nullptr;
    return &_pool[static_cast<size_t>(index)];
}

// Appends at the end of the pool whatever the index is, which only names the node. GetIndicator
// passes the current pool size, so names and positions agree.
HUDRoomOffscreenIndicators::Indicator* HUDRoomOffscreenIndicators::CreateIndicator(int index) {
    engine::Node& root = GetNode().AddChild(fmt::format("RoomIndicator_{}", index));
    auto& rootRect = engine::ui::RectTransform::Of(root);
    rootRect.Place({0.5f, 0.5f}, {0, 0}, iconSize);
    engine::Node& arrowNode = root.AddChild("Arrow");
    auto& arrowRect = engine::ui::RectTransform::Of(arrowNode);
    arrowRect.Place({0.5f, 0.5f}, {0, 0}, arrowSize);
    auto& arrow = arrowNode.Add<engine::ui::Image>();
    if (!arrowSprite.empty()) arrow.Sprite = kit::Picture(arrowSprite, arrowSize);
    arrow.Color = arrowColor;
    arrow.PreserveAspect = true;
    arrow.RaycastTarget = false;
    engine::Node& iconNode = root.AddChild("Icon");
    engine::ui::RectTransform::Of(iconNode).Place({0.5f, 0.5f}, {0, 0}, iconSize);
    auto& icon = iconNode.Add<engine::ui::Label>();
    icon.Style.Size = iconFontSize;
    icon.Style.Wrap = false;
    icon.RaycastTarget = false;
    // Stays hidden, and out of ShownCount, until ApplyIndicator gives it a room.
    root.SetActive(false);
    Indicator slot;
    slot.Root = engine::Ref<engine::ui::RectTransform>(rootRect);
    slot.ArrowRt = engine::Ref<engine::ui::RectTransform>(arrowRect);
    slot.Arrow = engine::Ref<engine::ui::Image>(arrow);
    slot.Icon = engine::Ref<engine::ui::Label>(icon);
    _pool.push_back(std::move(slot));
    return &_pool.back();
}

void HUDRoomOffscreenIndicators::ApplyIndicator(Indicator& indicator, const RoomMap& room, glm::vec2 localPos,
                                                glm::vec2 dir) {
    engine::ui::RectTransform* root = indicator.Root.Get();
    engine::ui::RectTransform* rect = _rt.Get();
    if (!root || !rect) return;
    if (!root->GetNode().ActiveSelf()) root->GetNode().SetActive(true);
    // The slot is anchored at this rectangle's centre.
    root->SetAnchoredPosition(localPos - rect->LocalRect().Centre());
    if (auto* arrow = indicator.ArrowRt.Get()) {
        arrow->SetAnchoredPosition(dir * arrowDistance);
        // atan2 measures from the right while the sprite points up, hence the quarter turn:
        // direction (1, 0) gives -90 degrees and (0, 1) gives 0.
        const float degrees = glm::degrees(std::atan2(dir.y, dir.x)) - 90.0f;
        arrow->GetNode().SetLocalEuler({0, 0, degrees});
    }
    // The room's type icon, drawn from the sprite asset of the room's own emoticon line.
    const std::string name = room.TypeEmoticonSpriteName();
    engine::text::SpriteAssetRef asset = room.DepthRoomSpriteAsset();
    // Position and rotation change on each call, but the icon is rebuilt only when its name or
    // asset differs. IconApplied tells a new slot from one already set to an empty name.
    if (indicator.IconApplied && name == indicator.IconSpriteName && asset == indicator.IconSpriteAsset) return;
    indicator.IconApplied = true;
    indicator.IconSpriteName = name;
    indicator.IconSpriteAsset = asset;
    if (auto* icon = indicator.Icon.Get()) {
        icon->GetNode().SetActive(!name.empty());
        if (name.empty()) return;
        if (asset) icon->SetSpriteAsset(std::move(asset));
        icon->SetText("<sprite name=" + name + ">");
    }
}

} // namespace marlow
