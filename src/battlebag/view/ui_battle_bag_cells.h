// The four per-cell components a bag grid view builds on its layers: the slot background and footprint tile, the
// skill-cell border, the placement preview tile and the invisible hit cell that receives drops.
#pragma once

#include <glm/glm.hpp>

#include "battlebag/bag_cell.h"
#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
}

namespace marlow {

// Shared by the four cells: the cell's background image (found on its own node when unset) and its grid cell.
class UI_BattleBagCellBase : public engine::Component {
public:
    engine::Ref<engine::ui::Image> background;
    BagCell GridPosition;

    void Init(BagCell gridPos) { GridPosition = gridPos; }
    // Sets the sprite when given; a sprite draws nine-sliced, none a plain colour.
    void ApplySprite(const engine::render::Region& sprite);

protected:
    void Awake() override;
    engine::ui::Image* Background();
};

class UI_BattleBagHitCell : public UI_BattleBagCellBase, public engine::input::DropHandler {
public:
    // Invisible (white, alpha 0) but hit-testable.
    void Configure(const engine::render::Region& hitSprite);
    void SetRaycast(bool on);
    // Hands the drop to the nearest grid view above.
    void OnDrop(engine::input::PointerEvent& eventData) override;
};

class UI_BattleBagPreviewCell : public UI_BattleBagCellBase {
public:
    void Configure(const engine::render::Region& slotSprite);
    void SetVisible(bool on, glm::vec4 color);
};

class UI_BattleBagSkillCell : public UI_BattleBagCellBase {
public:
    engine::Ref<engine::ui::Image> skillEffectCellBorder;

    void Configure(const engine::render::Region& borderSprite);
    void SetVisible(bool on, glm::vec4 color);
    engine::ui::Image* SkillBorderImage() const { return skillEffectCellBorder.Get(); }
    // None without a border.
    engine::render::Region SkillBorderSprite() const;
};

class UI_BattleBagVisualCell : public UI_BattleBagCellBase {
public:
    void ConfigureEmpty(const engine::render::Region& slotSprite);
    void ConfigureOccupied(const engine::render::Region& slotSprite);
    void SetColor(glm::vec4 color);
};

} // namespace marlow
