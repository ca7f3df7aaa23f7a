// The bag grid view's part in dragging: pointer and dragged items to cells, placement and merge previews, the
// lines to merge partners, the shared drag ghost, what a lifted bag item was worth, and the item info panel.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "battlebag/view/ui_battle_bag_cells.h"
#include "battlebag/view/ui_battle_bag_drag_info_panel.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "battlebag/view/ui_battle_bag_view_geometry.h"
#include "combat/power/player_power_calculator.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::Node;
using engine::ui::Rect;
using engine::ui::RectTransform;

using bagview::BoxIn;
using bagview::OverlapArea;
using bagview::ToLocal;

namespace {

// Overlap scores closer than this count as equal, so the rounding left by adding up shares does
// not pick the anchor. The distance to the drag pivot decides instead.
constexpr float ScoreTolerance = 0.0001f;
// Smaller sizes count as a grid that is not laid out yet. The mapping methods then fail instead of
// working with a cell of almost no size.
constexpr float MinCellSize = 0.001f;

// Rounds halves to the even neighbour.
int RoundHalfEven(float v) { return int(std::nearbyint(v)); }

} // namespace

// ---- pointer mapping

bool UI_BattleBagGridView::TryScreenToGrid(glm::vec2 screenPosition, BagCell& gridPos) const {
    // Cells are tried in two passes: first those whose slightly enlarged rectangle holds the
    // point, then, for a point elsewhere on the layer, the nearest cell of all. gridPos is written
    // only when a cell is found, so callers must check the result.
    if (!_grid || !slotsRoot || _hitCells.empty() || !engine::ui::Canvas::Of(slotsRoot->GetNode())) return false;
    if (_cellSize.x < MinCellSize || _cellSize.y < MinCellSize) return false;
    // The slop widens each cell on all four sides so that a pointer in the gap between cells still
    // hits. Widened neighbours can overlap, which is why the loop compares centre distances
    // instead of taking the first hit.
    const glm::vec2 slop = _cellSize * cellHitSlopFraction;
    const int w = int(_hitCells.size()), h = int(_hitCells[0].size());
    bool found = false;
    float best = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BagCell cell{x, y};
            const UI_BattleBagHitCell* hit = _hitCells[size_t(x)][size_t(y)].Get();
            if (!hit || !_grid->IsCellEnabled(cell)) continue;
            const auto local = engine::ui::ScreenToLocalPoint(hit->GetNode(), screenPosition);
            if (!local) continue;
            const Rect r = RectTransform::Of(hit->GetNode()).LocalRect();
            const glm::vec2 p = *local;
            // The lower edges are inclusive and the upper ones exclusive, so without slop a point
            // on a shared edge belongs to one cell.
            if (p.x < r.Min.x - slop.x || p.x >= r.Max().x + slop.x || p.y < r.Min.y - slop.y ||
                p.y >= r.Max().y + slop.y)
                continue;
            const glm::vec2 d = p - r.Centre();
            // The squared distance orders the cells as the real distance would, without a square
            // root.
            const float score = glm::dot(d, d);
            // The comparison is strict, so of two equally near cells the one scanned first stays:
            // the lower y, then the lower x.
            if (!found || score < best) {
                found = true;
                best = score;
                gridPos = cell;
            }
        }
    if (found) return true;
    // Off every cell's slop but over the layer: the nearest enabled cell.
    const auto layerPoint = engine::ui::ScreenToLocalPoint(slotsRoot->GetNode(), screenPosition);
    // A point outside the layer's own rectangle gives no cell, so the nearest-cell search cannot
    // pull in a pointer from elsewhere on the screen.
    if (!layerPoint || !slotsRoot->LocalRect().Contains(*layerPoint)) return false;
    // Nothing has been found at this point, so the first enabled cell sets best whatever its
    // distance.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const UI_BattleBagHitCell* hit = _hitCells[size_t(x)][size_t(y)].Get();
            if (!hit || !_grid->IsCellEnabled({x, y})) continue;
            const glm::vec2 d = ToLocal(slotsRoot->GetNode(), hit->GetNode().WorldPosition()) - *layerPoint;
            const float score = glm::dot(d, d);
            if (!found || score < best) {
                found = true;
                best = score;
                gridPos = {x, y};
            }
        }
    return found;
}

// Works from geometry alone: the grid is not asked whether the cell exists or is free. True means
// that an anchor was computed, and that anchor may be negative or lie beyond the last column or
// row.
bool UI_BattleBagGridView::TryDragPivotToGrid(UI_BattleBagItemView* itemView, const BattleBagItemSO* cfg,
                                              int shapeRotation, BagCell& gridPos) const {
    if (!itemView || !cfg) return false;
    RectTransform* visual = itemView->DragVisualRect();
    RectTransform* space = itemsRoot ? itemsRoot.Get() : slotsRoot.Get();
    if (!visual || !space || _cellSize.x < MinCellSize || _cellSize.y < MinCellSize) return false;
    const auto shape = BattleBagGrid::GetRotatedShape(cfg->GetShapeCopy(), shapeRotation);
    if (shape.empty()) return false;
    // The shape's offsets need not start at 0, so the bounding box begins with the first offset
    // rather than with zero.
    int minX = shape[0].x, maxX = shape[0].x, minY = shape[0].y, maxY = shape[0].y;
    for (BagCell o : shape) {
        minX = std::min(minX, o.x);
        maxX = std::max(maxX, o.x);
        minY = std::min(minY, o.y);
        maxY = std::max(maxY, o.y);
    }
    // The visual's world position is taken as the centre of the footprint's bounding box, and the
    // anchor is worked back from it.
    const glm::vec2 p = ToLocal(space->GetNode(), visual->GetNode().WorldPosition());
    const Rect r = space->LocalRect();
    const float step = CellLayoutStep();
    // Subtracts the box centre, in cells, from the visual's position. With a step of 100 and a
    // shape covering offsets 0 and 1, a visual 200 from the left edge gives 200 / 100 - (0 + 1 +
    // 1) / 2 = 1, so the item covers columns 1 and 2. An exact half goes to the even cell: 2.5
    // becomes 2 and 3.5 becomes 4.
    gridPos.x = RoundHalfEven((p.x - r.Min.x) / step - float(minX + maxX + 1) / 2);
    gridPos.y = RoundHalfEven((p.y - r.Min.y) / step - float(minY + maxY + 1) / 2);
    return true;
}

// Writes into _slotOverlapScratch, indexed by column and then row, how much of each enabled cell
// the dragged item covers. On failure the scratch keeps the values of an earlier call, so it may
// be read only after a true result.
bool UI_BattleBagGridView::TryFillSlotOverlaps(UI_BattleBagItemView* itemView) {
    if (!itemView || !_grid || _hitCells.empty() || !slotsRoot) return false;
    const Node& space = slotsRoot->GetNode();
    std::vector<RectTransform*> hitRects;
    itemView->CollectActiveCellHitRects(hitRects);
    std::vector<Rect> boxes;
    for (RectTransform* rt : hitRects) {
        const Rect box = BoxIn(*rt, space);
        // Hit rectangles with practically no width or height cannot cover anything. Dropping them
        // lets the fallback below take over when no other box is left.
        if (box.Size.x > 0.01f && box.Size.y > 0.01f) boxes.push_back(box);
    }
    // Without usable hit rectangles the whole drag visual stands in as one box. This is coarser:
    // for an L-shaped item the empty corner then counts as covered too.
    if (boxes.empty()) {
        RectTransform* visual = itemView->DragVisualRect();
        if (!visual) return false;
        boxes.push_back(BoxIn(*visual, space));
    }
    const float cellArea = _cellSize.x * _cellSize.y;
    if (cellArea < MinCellSize) return false;
    const size_t w = _hitCells.size(), h = _hitCells[0].size();
    // Every share starts at zero, so cells that are missing, disabled or without size are skipped
    // below and read as uncovered.
    _slotOverlapScratch.assign(w, std::vector<float>(h, 0));
    for (size_t x = 0; x < w; ++x)
        for (size_t y = 0; y < h; ++y) {
            const UI_BattleBagHitCell* hit = _hitCells[x][y].Get();
            if (!hit || !_grid->IsCellEnabled({int(x), int(y)})) continue;
            const Rect cellBox = BoxIn(RectTransform::Of(hit->GetNode()), space);
            if (cellBox.Size.x <= 0.01f || cellBox.Size.y <= 0.01f) continue;
            float largest = 0;
            // The largest single overlap is kept, not the sum, so boxes lying over each other
            // cannot count an area twice. A cell half covered by each of two boxes therefore gets
            // 0.5, not 1.
            for (const Rect& box : boxes)
                largest = std::max(largest, OverlapArea(cellBox, box));
            // With cells of 100 by 100, an overlap of 50 by 100 gives a share of 0.5.
            _slotOverlapScratch[x][y] = largest / cellArea;
        }
    return true;
}

// One sufficiently covered cell is enough; whether the item would fit there is not asked. The call
// refills the shared scratch, so shares from an earlier call are gone afterwards.
bool UI_BattleBagGridView::IsItemRegionOverGrid(UI_BattleBagItemView* itemView) {
    if (!TryFillSlotOverlaps(itemView)) return false;
    for (const auto& column : _slotOverlapScratch)
        for (float share : column)
            if (share >= FootprintOverlapEpsilon) return true;
    return false;
}

// Scores each anchor that would lay some cell of the shape on a covered grid cell, and takes the
// one whose footprint collects the most covered area. The anchor may still be blocked or partly
// outside, since only overlap is judged here.
bool UI_BattleBagGridView::TryFootprintOverlapToGrid(UI_BattleBagItemView* itemView, const BattleBagItemSO* cfg,
                                                     int shapeRotation, const engine::input::PointerEvent& eventData,
                                                     BagCell& gridPos) {
    // A null itemView is rejected inside TryFillSlotOverlaps, so this check has to come before the
    // view is used below.
    if (!cfg || !TryFillSlotOverlaps(itemView)) return false;
    const auto shape = BattleBagGrid::GetRotatedShape(cfg->GetShapeCopy(), shapeRotation);
    if (shape.empty()) return false;
    BagCell dragCell;
    // Both the cell under the drag point and the pivot cell are optional hints. Without the first
    // no anchor gets the bonus, and without the second all ties are 0 and the first anchor found
    // stays.
    const bool hasDragCell = TryScreenToGrid(itemView->GetDragInteractionScreenPoint(eventData), dragCell);
    BagCell pivot;
    const bool hasPivot = TryDragPivotToGrid(itemView, cfg, shapeRotation, pivot);
    const int w = int(_slotOverlapScratch.size()), h = w ? int(_slotOverlapScratch[0].size()) : 0;
    // Cells off the grid or not usable add nothing instead of ruling the anchor out, so an item
    // hanging over the edge is still matched by the cells that are inside.
    auto share = [&](BagCell c) {
        if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h || !_grid->IsUsableCell(c)) return 0.0f;
        return _slotOverlapScratch[size_t(c.x)][size_t(c.y)];
    };
    bool found = false;
    float bestScore = 0;
    int bestTie = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (_slotOverlapScratch[size_t(x)][size_t(y)] < FootprintOverlapEpsilon) continue;
            for (BagCell o : shape) {
                // Each offset is tried as the one lying on the covered cell: cell (3, 2) with
                // offset (1, 0) gives anchor (2, 2). The same anchor can come up again from
                // another cell, but with the same score and tie it does not replace itself.
                const BagCell anchor = BagCell{x, y} - o;
                float score = 0;
                bool holdsDragCell = false;
                for (BagCell f : shape) {
                    score += share(anchor + f);
                    holdsDragCell = holdsDragCell || (hasDragCell && anchor + f == dragCell);
                }
                // Added once per anchor, however many cells it covers, to favour footprints that
                // hold the cell under the drag point.
                if (holdsDragCell) score += OffsetFootprintBonus;
                if (score <= 0) continue;
                // Counts the steps in x and y between this anchor and the one computed from the
                // visual's position.
                const int tie = hasPivot ? std::abs(anchor.x - pivot.x) + std::abs(anchor.y - pivot.y) : 0;
                // Two anchors scoring 1.50000 and 1.50005 are within the tolerance, so the one
                // nearer the pivot wins even if its score is the slightly lower one.
                if (!found || score > bestScore + ScoreTolerance ||
                    (std::abs(score - bestScore) <= ScoreTolerance && tie < bestTie)) {
                    found = true;
                    bestScore = score;
                    bestTie = tie;
                    gridPos = anchor;
                }
            }
        }
    return found;
}

// Goes from the most exact source to the crudest: covered area, position of the visual, cell under
// the drag point, and last the cell that received the event. The first two need the item's shape
// and are skipped without a config.
bool UI_BattleBagGridView::TryResolvePlacementFromPointer(UI_BattleBagItemView* itemView, const BattleBagItemSO* cfg,
                                                          int shapeRotation,
                                                          const engine::input::PointerEvent& eventData,
                                                          const UI_BattleBagHitCell* fallbackHit, BagCell& gridPos) {
    if (!itemView) return false;
    if (cfg && TryFootprintOverlapToGrid(itemView, cfg, shapeRotation, eventData, gridPos)) return true;
    // This step checks no bounds, so a true result can carry an anchor outside the grid.
    if (cfg && TryDragPivotToGrid(itemView, cfg, shapeRotation, gridPos)) return true;
    if (TryScreenToGrid(itemView->GetDragInteractionScreenPoint(eventData), gridPos)) return true;
    if (fallbackHit) {
        gridPos = fallbackHit->GridPosition;
        return true;
    }
    return false;
}

// The cell returned is the first usable one in the order GetWorldCells lists them, not the nearest
// or the lowest. When no cell of the footprint is usable, the output is left untouched.
bool UI_BattleBagGridView::TryGetFirstInsideFootprintCell(const BattleBagItemSO* cfg, BagCell pos, int rotation,
                                                          BagCell& cell) const {
    if (!_grid || !cfg) return false;
    for (BagCell c : _grid->GetWorldCells(cfg, pos, rotation))
        if (_grid->IsUsableCell(c)) {
            cell = c;
            return true;
        }
    return false;
}

bool UI_BattleBagGridView::HasAnyInsideFootprint(const BattleBagItemSO* cfg, BagCell pos, int rotation) const {
    BagCell unused;
    return TryGetFirstInsideFootprintCell(cfg, pos, rotation, unused);
}

void UI_BattleBagGridView::NotifyDropOnHitCell(UI_BattleBagHitCell* hitCell,
                                               const engine::input::PointerEvent& eventData) {
    if (!hitCell || !eventData.Drag) return;
    auto* dragged = eventData.Drag->Get<UI_BattleBagItemView>();
    if (!dragged) return;
    const BattleBagItemSO* cfg = dragged->Data() ? dragged->Data()->Config() : nullptr;
    BagCell anchor;
    if (!TryResolvePlacementFromPointer(dragged, cfg, 0, eventData, hitCell, anchor)) return;
    // The anchor alone does not prove that the item is over the grid, because the pivot step
    // answers for any position. Without this check an item released far away would still be handed
    // on as a drop.
    if (!IsItemRegionOverGrid(dragged)) return;
    if (dragged->IsPickListOffer())
        dragged->HandlePickOfferDroppedOnGrid(this, anchor);
    else
        dragged->HandleDroppedOnGrid(this, anchor);
}

// The output is null whenever the result is false, so a pointer from an earlier call cannot be
// mistaken for a hit.
bool UI_BattleBagGridView::TryGetHitCell(BagCell gridPos, UI_BattleBagHitCell*& hitCell) const {
    hitCell = nullptr;
    if (_hitCells.empty() || !_grid || !_grid->IsInside(gridPos)) return false;
    // IsInside asks the grid data, while this line checks the view's own table of cells, which
    // keeps the indexing in range if the two differ in size.
    if (size_t(gridPos.x) >= _hitCells.size() || size_t(gridPos.y) >= _hitCells[size_t(gridPos.x)].size()) return false;
    hitCell = _hitCells[size_t(gridPos.x)][size_t(gridPos.y)].Get();
    return hitCell != nullptr;
}

bool UI_BattleBagGridView::TryGetSlotCenterScreenPoint(BagCell gridPos, glm::vec2& screenPoint) const {
    UI_BattleBagHitCell* hit = nullptr;
    if (!TryGetHitCell(gridPos, hit)) return false;
    auto* canvas = engine::ui::Canvas::Of(hit->GetNode());
    if (!canvas) return false;
    screenPoint = canvas->WorldToScreen(hit->GetNode().WorldPosition());
    return true;
}

// ---- previews

void UI_BattleBagGridView::ShowPlacementPreview(const BattleBagItemSO* item, BagCell pos, int rotation,
                                                const std::string& ignoreUid) {
    // A null item switches the preview off; the other values are stored all the same but stay
    // unused until a preview is active.
    _previewActive = item != nullptr;
    _previewItem = item;
    _previewPos = pos;
    _previewRot = rotation;
    _previewIgnoreUid = ignoreUid;
    // A plain placement preview ends a merge preview, so the flag must be raised after this call
    // and not before it.
    _mergePreviewActive = false;
    RefreshSlotsVisual();
}

// Builds on the placement preview, which clears the merge flag and refreshes. The flag is set
// afterwards and the slots are refreshed again to show it.
void UI_BattleBagGridView::ShowMergePreview(const BattleBagItemSO* cfg, BagCell pos, int rotation) {
    ShowPlacementPreview(cfg, pos, rotation, {});
    if (!_previewActive) return;
    _mergePreviewActive = true;
    RefreshSlotsVisual();
}

// Position and rotation keep their old values, which does no harm because EvaluatePreview stops
// before reading them while no preview is active.
void UI_BattleBagGridView::ClearPreview() {
    _previewActive = false;
    _previewItem = nullptr;
    _previewIgnoreUid.clear();
    _mergePreviewActive = false;
    RefreshSlotsVisual();
}

// Rebuilds both cell lists and the validity from the stored preview. Everything is emptied first,
// so an inactive preview leaves nothing to draw.
void UI_BattleBagGridView::EvaluatePreview() {
    _previewCells.clear();
    _previewBoostCells.clear();
    _previewValid = false;
    if (!_previewActive || !_previewItem || !_grid) return;
    // Only the usable cells are drawn, but validity is asked for the whole footprint below and
    // does not follow from this shortened list.
    for (BagCell c : _grid->GetWorldCells(_previewItem, _previewPos, _previewRot))
        if (_grid->IsUsableCell(c)) _previewCells.push_back(c);
    _previewValid = _grid->CanPlace(_previewItem, _previewPos, _previewRot, _previewIgnoreUid);
    if (_previewItem->BoostItemType() == BoostItemType::CoinValue) {
        const auto reach = BattleBagEffectiveCoin::GetCoinBoostInfluenceCells(
            _previewItem, _previewPos, _previewRot, _grid->Data().gridWidth, _grid->Data().gridHeight);
        std::vector<BagCell> boost(reach.begin(), reach.end());
        // Sorting gives the cells a fixed order that does not depend on how the container of
        // reached cells walks them.
        std::sort(boost.begin(), boost.end());
        // Cells under the item itself are left out, so the boost colour is not drawn over the
        // placement colour.
        for (BagCell c : boost)
            if (_grid->IsUsableCell(c) &&
                std::find(_previewCells.begin(), _previewCells.end(), c) == _previewCells.end())
                _previewBoostCells.push_back(c);
    }
}

// Reuses the blocks of earlier previews and makes a new one only where the pool has none. The
// index runs on through both draw calls, so the boost range takes the blocks after those of the
// footprint.
void UI_BattleBagGridView::DrawPreviewBlocks() {
    const auto& colors = SpriteStoreConfig::GetBagColors();
    size_t index = 0;
    auto draw = [&](const std::vector<BagCell>& cells, glm::vec4 color) {
        for (const BagCellRect& r : CoverOccupiedWithRects(cells)) {
            if (index >= _previewVisuals.size() || !_previewVisuals[index]) {
                // Skipping leaves the index where it is, so it never runs past the end of the pool
                // and the next rectangle tries the same place.
                if (!previewCellPrefab || !previewRoot) continue;
                Node* made = GetWorld().Instantiate(previewCellPrefab->GetNode().TemplatePath().empty()
                                                        ? std::string(PreviewCellResource)
                                                        : previewCellPrefab->GetNode().TemplatePath(),
                                                    &previewRoot->GetNode());
                auto* cell = made ? made->Get<UI_BattleBagPreviewCell>() : nullptr;
                if (!cell) continue;
                made->SetName("PreviewVisual_" + std::to_string(_previewVisuals.size()));
                cell->Configure(emptySlotSprite);
                // The place is either just past the end, where the block is appended, or holds a
                // reference that has gone empty and is replaced.
                if (index >= _previewVisuals.size())
                    _previewVisuals.emplace_back(cell);
                else
                    _previewVisuals[index] = engine::Ref<UI_BattleBagPreviewCell>(cell);
            }
            UI_BattleBagPreviewCell& block = *_previewVisuals[index];
            block.Init({r.x, r.y});
            block.Configure(emptySlotSprite);
            block.SetVisible(true, color);
            auto& rect = RectTransform::Of(block.GetNode());
            const glm::vec2 size{FootprintAxisPx(r.width, GridCellSizePx, cellSpacing),
                                 FootprintAxisPx(r.height, GridCellSizePx, cellSpacing)};
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetPivot({0.5f, 0.5f});
            rect.SetSizeDelta(size);
            // The pivot is the centre, so half the size is added to the corner. With a step of
            // 110, a block 210 wide at column 2 is centred at 2 * 110 + 105 = 325.
            rect.SetAnchoredPosition(glm::vec2(float(r.x), float(r.y)) * CellLayoutStep() + size * 0.5f);
            ++index;
        }
    };
    // The merge colour comes before validity, so a merge preview looks the same whether or not the
    // footprint could be placed.
    if (!_previewCells.empty())
        draw(_previewCells, _mergePreviewActive ? colors.PreviewMerge()
                            : _previewValid     ? colors.PreviewValid()
                                                : colors.PreviewInvalid());
    if (!_previewBoostCells.empty()) draw(_previewBoostCells, colors.PreviewBoostRange());
    // Blocks left from a larger preview are hidden, not destroyed, and serve again later.
    for (size_t i = index; i < _previewVisuals.size(); ++i)
        if (_previewVisuals[i]) _previewVisuals[i]->SetVisible(false, {});
}

// ---- a bag item dragged off the grid

PlayerInstance* UI_BattleBagGridView::ResolveStatOwner() const {
    // The pick popup answers only if it has a reward owner; otherwise the search goes on. The two
    // bag popups answer even with a null owner, so the main player is used only outside them.
    if (auto* pick = GetNode().GetInParent<PopupBattleBagPick>(true); pick && pick->RewardOwner())
        return pick->RewardOwner();
    if (auto* bag = GetNode().GetInParent<PopupBattleBag>(true)) return bag->ViewOwner();
    if (auto* view = GetNode().GetInParent<PopupBattleBagView>(true)) return view->ViewOwner();
    auto* gpm = GamePlayManager::Instance();
    return gpm ? gpm->MainPlayer() : nullptr;
}

// Has to run while the item is still in the grid: its own worth and the bag totals are computed
// with it in place, and neither could be read that way once it is lifted out.
void UI_BattleBagGridView::RegisterDraggingItemUid(const std::string& uid) {
    // Clearing first means that an early return below cannot leave figures from the previous drag.
    ClearDraggingItemUid();
    _draggingItemUid = uid;
    if (!_grid || uid.empty()) return;
    BattleBagItemRef item = _grid->GetItemData(uid);
    if (!item) return;
    PlayerInstance* owner = ResolveStatOwner();
    _offGridDragItem = item;
    _offGridDragEffectiveCoin = BattleBagEffectiveCoin::GetEffectiveCoinValue(_grid.get(), item.get());
    _offGridDragEffectiveDps =
        PlayerPowerCalculator::GetBagItemDps(_grid.get(), item.get(), owner, item->gridPosition, item->rotation);
    _dragStartBagCoins = BattleBagEffectiveCoin::SumEffectiveCoinValues(_grid.get());
    _dragStartBagDps = RoundHalfEvenToInt(PlayerPowerCalculator::CalculateDpsForBag(owner, _grid.get()));
    _hasDragStartBagTotals = true;
}

void UI_BattleBagGridView::ClearDraggingItemUid() {
    _draggingItemUid.clear();
    _offGridDragItem = nullptr;
    _offGridDragEffectiveCoin = 0;
    _offGridDragEffectiveDps = 0;
    _dragStartBagCoins = 0;
    _dragStartBagDps = 0;
    _hasDragStartBagTotals = false;
}

// True from the moment the grid no longer holds the registered item for as long as its view is
// being dragged. Pick-list offers do not count, since they were never lifted from this bag. The
// getters below depend on this, so their stored figures stay hidden while the item is in the grid.
bool UI_BattleBagGridView::IsBagDragOffGrid() const {
    if (!_grid || _draggingItemUid.empty() || _grid->GetItemData(_draggingItemUid) != nullptr) return false;
    auto found = _itemViews.find(_draggingItemUid);
    return found != _itemViews.end() && found->second && !found->second->IsPickListOffer() &&
           found->second->IsDragging();
}

// Both outputs are written even when the result is false, so callers must go by the result and not
// by the numbers.
bool UI_BattleBagGridView::TryGetDragStartBagTotals(int& coins, int& dps) const {
    coins = _dragStartBagCoins;
    dps = _dragStartBagDps;
    return _hasDragStartBagTotals && IsBagDragOffGrid();
}

int UI_BattleBagGridView::GetCoinValueForOffGridBagDrag() const {
    return IsBagDragOffGrid() ? _offGridDragEffectiveCoin : 0;
}

float UI_BattleBagGridView::GetDpsForOffGridBagDrag() const {
    return IsBagDragOffGrid() ? _offGridDragEffectiveDps : 0;
}

BattleBagItemRef UI_BattleBagGridView::GetOffGridBagDragItem() const {
    return IsBagDragOffGrid() ? _offGridDragItem : nullptr;
}

// ---- the item info panel

void UI_BattleBagGridView::NotifyDragInfoBegin(const BattleBagItemRef& bagItemData,
                                               std::optional<BagCell> previewAnchor, int previewRotation) {
    if (!bagItemData || !dragInfoPanel) return;
    dragInfoPanel->Show(bagItemData, _grid, previewAnchor, previewRotation, ResolveStatOwner());
    // The popup is told after Show, so the panel has its content by the time the popup reacts.
    if (auto* popup = GetNode().GetInParent<PopupBattleBagPick>(true)) popup->OnDragInfoDidShow();
}

void UI_BattleBagGridView::HideDragInfoPanel() {
    if (dragInfoPanel) dragInfoPanel->HideImmediate();
}

void UI_BattleBagGridView::RefreshDragInfoIfVisible() {
    if (dragInfoPanel) dragInfoPanel->RefreshIfVisible();
}

} // namespace marlow
