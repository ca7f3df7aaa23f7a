// The floating percents over skill cells: where they appear in the bag view and how they are spawned.
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/view/ui_battle_bag_buff_value_text.h"
#include "battlebag/view/ui_battle_bag_cells.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/pool_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

// The popup manager's node is the parent for the floating texts. With no popup manager the result
// is null, and both Show methods then give up before spawning anything.
engine::Node* PopupLayerRoot() {
    auto* popups = PopupManagerHUD::Instance();
    return popups ? &popups->GetNode() : nullptr;
}

glm::vec3 ValueUpColor() { return glm::vec3(SpriteStoreConfig::GetBagColors().ValuePreviewUp()); }

} // namespace

// Compares the item's buff percent before and after a move, once per buff type, and spawns a text
// for a type that rose. One call can therefore spawn two texts, one or none.
void BattleBagSkillCellBuffFeedback::ShowPlacementDelta(const UI_BattleBagGridView* gridView,
                                                        const std::string& textTemplate, const BattleBagItemData* item,
                                                        BagCell fromAnchor, BagCell toAnchor, int rotation,
                                                        bool fromWasOnGrid, bool toWasOnGrid,
                                                        std::optional<glm::vec3> itemWorldPosition) {
    const BattleBagGrid* grid = gridView ? gridView->Grid() : nullptr;
    engine::Node* parent = PopupLayerRoot();
    if (!grid || textTemplate.empty() || !item || !parent) return;
    // The trailing true asks for the position of a gain, so the text goes over a buff cell, and
    // itemWorldPosition has no effect on calls made from here.
    const auto show = [&](SkillCellBuffType type, const char* sprite) {
        const int delta =
            GetBuffPercentDelta(grid, item, fromAnchor, toAnchor, rotation, type, fromWasOnGrid, toWasOnGrid);
        // Only gains are shown: a delta of 0 or a loss such as -10 ends here, so the "up" colour
        // below fits whatever gets past.
        if (delta < 1) return;
        const auto at = TryResolveSpawnWorldPosition(gridView, item, fromAnchor, toAnchor, rotation, fromWasOnGrid,
                                                     toWasOnGrid, itemWorldPosition, type, true);
        // A position that cannot be found skips this buff type alone; the other type is still
        // tried.
        if (at) SpawnText(textTemplate, *at, parent, FormatPercentDelta(delta, sprite), ValueUpColor());
    };
    // The two tests are independent: a weapon that is also worth coins is checked for Attack first
    // and then for Gold.
    if (BattleBagSkillCellBuff::IsBagWeapon(item)) show(SkillCellBuffType::Attack, "Damage");
    if (item->GetPriceItem() >= 1) show(SkillCellBuffType::Gold, "Coin");
}

// The cell only decides where the text appears. The percent is the one for the item at its current
// anchor and rotation, so it is not limited to what this one cell adds.
void BattleBagSkillCellBuffFeedback::ShowBuffAppearanceFeedback(const UI_BattleBagGridView* gridView,
                                                                const std::string& textTemplate,
                                                                const BattleBagItemData* item,
                                                                SkillCellBuffType buffType, BagCell cell) {
    const BattleBagGrid* grid = gridView ? gridView->Grid() : nullptr;
    engine::Node* parent = PopupLayerRoot();
    if (!grid || textTemplate.empty() || !item || !parent) return;
    // The sprite doubles as the answer to whether the buff matters to this item: a Gold buff on an
    // item priced 0 leaves it null, and nothing is spawned.
    const char* sprite = nullptr;
    if (buffType == SkillCellBuffType::Gold && item->GetPriceItem() >= 1)
        sprite = "Coin";
    else if (buffType == SkillCellBuffType::Attack && BattleBagSkillCellBuff::IsBagWeapon(item))
        sprite = "Damage";
    if (!sprite) return;
    const int percent = GetBuffPercentAt(grid, item, item->gridPosition, item->rotation, buffType);
    if (percent < 1) return;
    if (const auto at = TryGetSpawnWorldPosition(gridView, cell))
        SpawnText(textTemplate, *at, parent, FormatPercentDelta(percent, sprite), ValueUpColor());
}

// A gain is placed over a buff cell. A loss prefers the position the caller passed, then the
// middle of the target footprint, and has no position when the item did not end on the grid.
std::optional<glm::vec3> BattleBagSkillCellBuffFeedback::TryResolveSpawnWorldPosition(
    const UI_BattleBagGridView* gridView, const BattleBagItemData* item, BagCell fromAnchor, BagCell toAnchor,
    int rotation, bool fromWasOnGrid, bool toWasOnGrid, std::optional<glm::vec3> itemWorldPosition,
    SkillCellBuffType buffType, bool gaining) {
    const BattleBagGrid* grid = gridView ? gridView->Grid() : nullptr;
    if (!grid || !item) return std::nullopt;
    if (gaining) {
        // No test is needed here for a missing cell: a cell with a negative x gets no position
        // from TryGetSpawnWorldPosition.
        const BagCell cell = ResolveFeedbackBuffCell(grid, item, fromAnchor, toAnchor, rotation, buffType,
                                                     fromWasOnGrid, toWasOnGrid, true);
        return TryGetSpawnWorldPosition(gridView, cell);
    }
    if (itemWorldPosition) return itemWorldPosition;
    if (toWasOnGrid) return TryGetFootprintWorldCenter(gridView, item, toAnchor, rotation);
    return std::nullopt;
}

// Finds the world centre of a grid cell through its hit cell, so it only works for cells the grid
// view has built.
std::optional<glm::vec3> BattleBagSkillCellBuffFeedback::TryGetSpawnWorldPosition(const UI_BattleBagGridView* gridView,
                                                                                  BagCell gridPos) {
    UI_BattleBagHitCell* hit = nullptr;
    // The order of the tests matters: the view is checked before it is called, and hit is only
    // read after TryGetHitCell has reported success.
    if (!gridView || gridPos.x < 0 || !gridView->TryGetHitCell(gridPos, hit)) return std::nullopt;
    engine::Node& node = hit->GetNode();
    const engine::ui::Rect rect = engine::ui::RectTransform::Of(node).LocalRect();
    // The rectangle's centre is used, not the node's origin, which lies at the pivot. With the
    // pivot in a corner of a 100 by 100 cell the origin would be 50 off on both axes.
    return node.TransformPoint(glm::vec3(rect.Centre(), 0));
}

// Averages the centres of the footprint's cells. Cells without a hit cell are left out of both sum
// and count, so with centres at x = 0 and 100 and a third cell missing the result is 50.
std::optional<glm::vec3> BattleBagSkillCellBuffFeedback::TryGetFootprintWorldCenter(
    const UI_BattleBagGridView* gridView, const BattleBagItemData* item, BagCell anchor, int rotation) {
    if (!gridView || !item) return std::nullopt;
    glm::vec3 sum(0);
    int count = 0;
    for (BagCell cell : BattleBagSkillCellBuff::GetFootprintCellsAt(item, anchor, rotation))
        if (const auto centre = TryGetSpawnWorldPosition(gridView, cell)) {
            sum += *centre;
            ++count;
        }
    // No cell was found, and dividing by a zero count would give an unusable position.
    if (count == 0) return std::nullopt;
    return sum / float(count);
}

// The result is null when nothing was spawned, and also when the spawned instance lacks the text
// component, so callers must test it.
UI_BattleBagBuffValueText* BattleBagSkillCellBuffFeedback::SpawnText(const std::string& textTemplate,
                                                                     glm::vec3 slotWorldCenter, engine::Node* parent,
                                                                     const std::string& text, glm::vec3 color) {
    if (textTemplate.empty() || !parent) return nullptr;
    engine::Node* instance = PoolManager::Instance().Spawn(textTemplate, glm::vec3(0), NoRotation, parent, true);
    if (!instance) return nullptr;
    // The zero position given to Spawn is only provisional; this sets the real one. If it fails,
    // the text still plays, where Spawn left it.
    TryPlaceAtWorldPoint(instance, slotWorldCenter, parent);
    auto* valueText = instance->Get<UI_BattleBagBuffValueText>();
    if (valueText) valueText->Play(text, color);
    return valueText;
}

// Goes from world to screen to the parent's local space. A missing rectangle, canvas or local
// point returns false before the instance is moved.
bool BattleBagSkillCellBuffFeedback::TryPlaceAtWorldPoint(engine::Node* instance, glm::vec3 worldPoint,
                                                          engine::Node* parent) {
    if (!instance || !parent) return false;
    auto* instanceRect = instance->Get<engine::ui::RectTransform>();
    auto* parentRect = parent->Get<engine::ui::RectTransform>();
    auto* canvas = engine::ui::Canvas::Of(*parent);
    if (!instanceRect || !parentRect || !canvas) return false;
    const auto local = engine::ui::ScreenToLocalPoint(*parent, canvas->WorldToScreen(worldPoint));
    if (!local) return false;
    // The anchored position counts from the instance's anchor point inside the parent rectangle.
    const engine::ui::Rect area = parentRect->LocalRect();
    // The midpoint of both anchors, taken as a fraction of the parent. With Min (-500, -300) and
    // Size (1000, 600), anchors at 0.5 give (0, 0), so the local point is used as it is; anchors
    // at 0 give (-500, -300), so local (0, 0) becomes (500, 300).
    const glm::vec2 anchor = area.Min + area.Size * (instanceRect->AnchorMin() + instanceRect->AnchorMax()) * 0.5f;
    instanceRect->SetAnchoredPosition(*local - anchor);
    return true;
}

} // namespace marlow
