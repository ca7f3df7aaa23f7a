// Arrows at the screen's edge toward the rooms the main squad could walk to next but has never entered, while they
// lie outside the camera's view; each carries its room type's icon.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"

namespace engine {
class Camera;
class Node;
namespace ui {
class Image;
class Label;
class RectTransform;
} // namespace ui
} // namespace engine

namespace marlow {

class RoomMap;

class HUDRoomOffscreenIndicators : public engine::Component {
public:
    struct Indicator {
        engine::Ref<engine::ui::RectTransform> Root;
        engine::Ref<engine::ui::RectTransform> ArrowRt;
        engine::Ref<engine::ui::Image> Arrow;
        engine::Ref<engine::ui::Label> Icon;
        std::string IconSpriteName;
        engine::text::SpriteAssetRef IconSpriteAsset;
        bool IconApplied = false;
    };

    // ---- settings
    // The main camera when unset.
    engine::Ref<engine::Camera> worldCamera;
    // A picture path; the arrow points up at rotation 0.
    std::string arrowSprite;
    glm::vec4 arrowColor{1, 1, 1, 1};
    glm::vec2 arrowSize{48, 48};
    // From the indicator's centre toward the room.
    float arrowDistance = 52;
    float iconFontSize = 64;
    glm::vec2 iconSize{80, 80};
    float edgePaddingSide = 90;
    float edgePaddingTop = 160;
    float edgePaddingBottom = 220;

    // Where on the frame the indicator of a world point goes (in this rectangle's space) and which way it points.
    bool TryGetEdgePlacement(const engine::Camera& camera, glm::vec3 worldPos, glm::vec2& localPos,
                             glm::vec2& dir) const;
    static bool IsInsideViewport(glm::vec3 vp);
    Indicator* GetIndicator(int index);
    Indicator* CreateIndicator(int index);
    void ApplyIndicator(Indicator& indicator, const RoomMap& room, glm::vec2 localPos, glm::vec2 dir);
    // The slots that show now, in slot order.
    int ShownCount() const;
    const std::vector<Indicator>& Pool() const { return _pool; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void HideFrom(size_t index);

    std::vector<Indicator> _pool;
    engine::Ref<engine::ui::RectTransform> _rt;
};

} // namespace marlow
