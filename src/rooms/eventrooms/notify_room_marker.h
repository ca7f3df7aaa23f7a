// A marker that floats over a room on the map with one icon, or two side by side for a room with two roles.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class SpriteRenderer;
} // namespace engine

namespace marlow {

class RoomMap;

class NotifyRoomMarker : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefab/Map/NotifyRoomMarker";
    // In front of the rooms' open faces.
    static constexpr float MarkerWorldZ = -0.9f;
    static constexpr int IconSortingOrder = 10;

    // ---- set by the template
    engine::Ref<engine::Node> visualNotify;
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::Node> compositeVisual;
    engine::Ref<engine::SpriteRenderer> compositeIconFirst, compositeIconSecond;
    // From the room's open-face floor point; z is not used.
    glm::vec3 offset{0, 0.4f, 0};

    // Single-icon mode; a sprite without a picture keeps the one in place.
    void Setup(const engine::render::Region& sprite, RoomMap* room);
    void SetupDualIcons(const engine::render::Region& firstIcon, const engine::render::Region& secondIcon,
                        RoomMap* room);
    void SetDualIconMode(bool useComposite);
    void SetFollowRoom(RoomMap* room);
    void ShowNotify(bool show);
    bool IsShow() const { return isShow_; }
    RoomMap* FollowedRoom() const { return room_.Get(); }

protected:
    void LateUpdate() override;

private:
    void ApplyVisualMode();
    void UpdatePosition();

    engine::Ref<RoomMap> room_;
    bool isShow_ = false;
    bool useCompositeMode_ = false;
};

// Registers the marker's template (once).
void RegisterNotifyRoomMarkerTemplate();

} // namespace marlow
