/*
 * Builds a marker with a single-icon and a two-icon visual, shows one of them at a time and keeps
 * it over the room it follows. The setup methods choose the icons, the mode and the room, while
 * ShowNotify decides whether anything is visible. A mode chosen while hidden is only remembered
 * and takes effect at the next ShowNotify(true).
 */
#include "rooms/eventrooms/notify_room_marker.h"

#include <algorithm>
#include <string>

#include "engine/render/atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/room_map.h"

namespace marlow {

namespace {

// World units: readable at phone size over a whole building, yet well inside its room (a room is 2 tall), so that
// standing in front of the open face it neither covers the room nor reaches over the floor above.
constexpr float IconWorldSize = 0.72f;
// Free space between the edges of the two icons, in world units.
constexpr float DualIconGap = 0.15f;

engine::SpriteRenderer& AddIcon(engine::Node& parent, const char* name, float x) {
    engine::Node& node = parent.AddChild(name);
    node.SetLocalPosition({x, 0, 0});
    auto& sprite = node.Add<engine::SpriteRenderer>();
    // The pivot is at the bottom centre, so an icon stands on the marker's point and extends
    // upward from it.
    sprite.SetPivot({0.5f, 0});
    sprite.SetSortingOrder(NotifyRoomMarker::IconSortingOrder);
    return sprite;
}

void ApplySprite(engine::SpriteRenderer* renderer, const engine::render::Region& sprite) {
    if (!renderer) return;
    if (sprite) {
        renderer->SetSprite(sprite);
        // Scales any picture to the same world width: 144 pixels / 0.72 gives 200 pixels per unit,
        // so it is 0.72 wide. The minimum of 1 keeps a region of zero width from giving zero
        // pixels per unit.
        renderer->SetPixelsPerUnit(std::max(sprite.PixelSize.x, 1.0f) / IconWorldSize);
    }
    renderer->SetSortingOrder(NotifyRoomMarker::IconSortingOrder);
}

void BuildNotifyRoomMarker(engine::Node& root) {
    auto& marker = root.Add<NotifyRoomMarker>();
    engine::Node& single = root.AddChild("VisualNotify");
    marker.visualNotify = engine::Ref<engine::Node>(single);
    marker.icon = engine::Ref<engine::SpriteRenderer>(AddIcon(single, "Icon", 0));
    engine::Node& composite = root.AddChild("CompositeVisual");
    marker.compositeVisual = engine::Ref<engine::Node>(composite);
    // Half the distance between the icon centres: (0.72 + 0.15) / 2 = 0.435. The inner edges then
    // lie at -0.075 and 0.075, which leaves the gap of 0.15.
    const float half = (IconWorldSize + DualIconGap) / 2;
    marker.compositeIconFirst = engine::Ref<engine::SpriteRenderer>(AddIcon(composite, "IconFirst", -half));
    marker.compositeIconSecond = engine::Ref<engine::SpriteRenderer>(AddIcon(composite, "IconSecond", half));
    // Both visuals start hidden, in line with isShow_ being false.
    single.SetActive(false);
    composite.SetActive(false);
}

} // namespace

void RegisterNotifyRoomMarkerTemplate() {
    if (engine::World::HasTemplate(NotifyRoomMarker::TemplatePath)) return;
    engine::World::RegisterTemplate(NotifyRoomMarker::TemplatePath, BuildNotifyRoomMarker);
}

void NotifyRoomMarker::Setup(const engine::render::Region& sprite, RoomMap* room) {
    room_ = engine::Ref<RoomMap>(room);
    useCompositeMode_ = false;
    if (isShow_) ApplyVisualMode();
    ApplySprite(icon.Get(), sprite);
    UpdatePosition();
}

void NotifyRoomMarker::SetupDualIcons(const engine::render::Region& firstIcon, const engine::render::Region& secondIcon,
                                      RoomMap* room) {
    room_ = engine::Ref<RoomMap>(room);
    ApplySprite(compositeIconFirst.Get(), firstIcon);
    ApplySprite(compositeIconSecond.Get(), secondIcon);
    useCompositeMode_ = true;
    if (isShow_) ApplyVisualMode();
    UpdatePosition();
}

void NotifyRoomMarker::SetDualIconMode(bool useComposite) {
    useCompositeMode_ = useComposite;
    if (isShow_) ApplyVisualMode();
}

void NotifyRoomMarker::SetFollowRoom(RoomMap* room) {
    room_ = engine::Ref<RoomMap>(room);
    UpdatePosition();
}

void NotifyRoomMarker::ShowNotify(bool show) {
    isShow_ = show;
    if (show) {
        ApplyVisualMode();
    } else {
        if (engine::Node* node = visualNotify.Get()) node->SetActive(false);
        if (engine::Node* node = compositeVisual.Get()) node->SetActive(false);
    }
    // Placed at once on showing, since a hidden marker has not been following its room.
    UpdatePosition();
}

// Repeated every frame, so that the marker keeps up with a room whose floor point moves.
void NotifyRoomMarker::LateUpdate() { UpdatePosition(); }

void NotifyRoomMarker::ApplyVisualMode() {
    if (engine::Node* node = visualNotify.Get()) node->SetActive(!useCompositeMode_);
    if (engine::Node* node = compositeVisual.Get()) node->SetActive(useCompositeMode_);
}

void NotifyRoomMarker::UpdatePosition() {
    RoomMap* room = room_.Get();
    // A hidden marker, or one whose room is gone, stays where it last was.
    if (!isShow_ || !room) return;
    const glm::vec3 floor = room->GetOpenFaceFloorStandPoint();
    GetNode().SetWorldPosition({floor.x + offset.x, floor.y + offset.y, MarkerWorldZ});
}

} // namespace marlow
