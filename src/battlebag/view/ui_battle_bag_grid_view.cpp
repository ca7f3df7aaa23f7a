// The bag grid view: its layers, cells and footprint blocks, its size and host frame, the refresh that follows the
// grid, the item views and the broken look of a lost run's bag.
#include "battlebag/view/ui_battle_bag_grid_view.h"

#include <algorithm>
#include <set>

#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/ui_battle_bag_cells.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::Node;
using engine::ui::RectTransform;

namespace {

// The widest a host frame may be drawn before the view scales it down to fit the screen (design units).
constexpr float MaxHostFrameWidth = 1040;
// Kept free on each side of a host frame inside its panel.
constexpr float HostFrameSideMargin = 20;

// The root itself counts as lying under it; a null rect does not.
bool LiesUnder(const RectTransform* rect, const Node& root) {
    return rect && (&rect->GetNode() == &root || rect->GetNode().IsChildOf(root));
}

RectTransform* ChildRect(const Node& root, std::string_view name) {
    // Looks at direct children only and returns the first with that name.
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i).Name() == name) return &RectTransform::Of(root.Child(i));
    return nullptr;
}

// Places a cell or block over a w x h run of cells from (x, y), bridging the gaps between them.
void LayoutBlock(RectTransform& rect, int x, int y, int w, int h, float cell, float gap) {
    // The rect is anchored at the layer's (0, 0) corner with a centred pivot, hence the added half
    // size. With a cell of 120 and a gap of 10, a 2 x 1 block at (1, 2) is 250 x 120 and centred
    // at (130 + 125, 260 + 60) = (255, 320).
    const glm::vec2 size{UI_BattleBagGridView::FootprintAxisPx(w, cell, gap),
                         UI_BattleBagGridView::FootprintAxisPx(h, cell, gap)};
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(glm::vec2(float(x) * (cell + gap), float(y) * (cell + gap)) + size * 0.5f);
    // Clears any scale or rotation the instantiated template brought along, which would throw the
    // block off the grid.
    rect.GetNode().SetLocalScale(glm::vec3(1));
    rect.GetNode().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

template <class T>
T* FindTemplateIn(RectTransform* layer, std::string_view childName) {
    if (!layer) return nullptr;
    RectTransform* child = ChildRect(layer->GetNode(), childName);
    return child ? child->GetNode().Get<T>() : nullptr;
}

template <class T>
T* LoadTemplate(const UI_BattleBagGridView& view, const char* path) {
    // A path without a template gives null here, and BuildSlots later reports the missing cell. A
    // loaded one sits hidden under the view itself, not in a layer.
    if (!engine::World::HasTemplate(path)) return nullptr;
    Node* made = view.GetWorld().Instantiate(path, &view.GetNode());
    if (!made) return nullptr;
    made->SetActive(false);
    return made->Get<T>();
}

template <class T>
void ResolveCellTemplate(UI_BattleBagGridView& view, engine::Ref<T>& slot, RectTransform* layer,
                         std::string_view childName, const char* resource,
                         std::vector<engine::Ref<Node>>& layerTemplates) {
    // A reference already set wins, then a child of the layer with the right name, then the
    // resource.
    if (!slot) {
        if (T* found = FindTemplateIn<T>(layer, childName))
            slot = engine::Ref<T>(found);
        else if (T* loaded = LoadTemplate<T>(view, resource))
            slot = engine::Ref<T>(loaded);
    }
    if (slot) {
        // The template is hidden so that it is not drawn as a cell, and registered so that
        // ClearLayer spares it.
        slot->GetNode().SetActive(false);
        layerTemplates.emplace_back(&slot->GetNode());
    }
}

// Cells are made from the template's resource; the hidden template itself is never drawn.
template <class T>
T* MakeCell(const T& templateCell, const char* fallbackPath, RectTransform& layer, const std::string& name) {
    // A template that has no path of its own is made from the fallback resource.
    const std::string& path = templateCell.GetNode().TemplatePath();
    Node* copy =
        layer.GetNode().GetWorld().Instantiate(path.empty() ? std::string(fallbackPath) : path, &layer.GetNode());
    if (!copy) return nullptr;
    copy->SetName(name);
    copy->SetActive(true);
    return copy->Get<T>();
}

} // namespace

UI_BattleBagGridView::UI_BattleBagGridView() = default;
UI_BattleBagGridView::~UI_BattleBagGridView() = default;

float UI_BattleBagGridView::GridAxisPx(int cells) const { return FootprintAxisPx(cells, GridCellSizePx, cellSpacing); }

float UI_BattleBagGridView::GridAxisPx(float cells) const {
    // Takes fractions of a cell, which the integer overload cannot: with a cell of 120 and a gap
    // of 10, 2.5 cells are 300 + 15 = 315. Zero or less gives 0.
    if (cells <= 0) return 0;
    return cells * GridCellSizePx + std::max(cells - 1, 0.0f) * cellSpacing;
}

float UI_BattleBagGridView::FootprintAxisPx(int cells, float cellSize, float gap) {
    // There is one gap fewer than there are cells: 3 cells of 120 with a gap of 10 take 360 + 20 =
    // 380. The max keeps zero cells from adding a negative gap.
    return float(cells) * cellSize + float(std::max(cells - 1, 0)) * gap;
}

void UI_BattleBagGridView::Awake() {
    if (!content) content = engine::Ref<RectTransform>(&RectTransform::Of(GetNode()));
}

// ---- binding

void UI_BattleBagGridView::Bind(BattleBagGridRef grid) {
    // Unsubscribes from the old grid before it is replaced. The new one is subscribed to only in
    // BindRoutine, once the cells exist; changes made in between are picked up by the Refresh
    // there.
    if (_grid) _grid->OnGridChanged.Remove(*this, &UI_BattleBagGridView::HandleGridChanged);
    _grid = std::move(grid);
    if (!_grid) return;
    // A second Bind during the first one's wait must not leave two routines building cells.
    _bindRoutine.Stop();
    _bindRoutine = StartRoutine(BindRoutine());
}

engine::Routine UI_BattleBagGridView::BindRoutine() {
    EnsureHierarchy();
    ForceLayerLayout();
    const int width = _grid ? _grid->Data().gridWidth : 0;
    const int height = _grid ? _grid->Data().gridHeight : 0;
    RectTransform* probe = visualRoot ? visualRoot.Get() : slotsRoot.Get();
    // The layers may not have a size yet right after the popup is made, so up to two frames are
    // waited for layout. After that the routine goes on whatever the size.
    for (int frame = 0; frame < 2 && probe && (probe->Size().x < 0.5f || probe->Size().y < 0.5f); ++frame) {
        co_await engine::NextFrame{};
        ForceLayerLayout();
    }
    // Bind(nullptr) clears the grid without stopping this routine, so the grid is tested again
    // after the wait.
    if (!_grid) {
        _bindRoutine = {};
        co_return;
    }
    if (_hitCells.size() != size_t(width) || (width > 0 && _hitCells[0].size() != size_t(height))) BuildSlots();
    // Removing first keeps a single subscription when the routine runs again for the same grid.
    _grid->OnGridChanged.Remove(*this, &UI_BattleBagGridView::HandleGridChanged);
    _grid->OnGridChanged.Add(*this, &UI_BattleBagGridView::HandleGridChanged);
    Refresh();
    CaptureParentBase();
    ResetParentPosition();
    if (_cellSize.x < 0.5f || _cellSize.y < 0.5f)
        engine::Log::Warning("[BattleBag] Grid cell step is near zero. GridCellSizePx must stay at 120.");
    _bindRoutine = {};
}

void UI_BattleBagGridView::ForceLayerLayout() {
    // Content goes first, ahead of the layers whose sizes may depend on it. Applying the trees by
    // hand lets sizes be read in this same frame.
    for (RectTransform* rect : {content.Get(), visualRoot.Get(), skillBuffRoot.Get(), previewRoot.Get(),
                                interactionRoot.Get(), itemsRoot.Get()})
        if (rect) rect->ApplyTree();
    if (auto* canvas = engine::ui::Canvas::Of(GetNode())) canvas->Refresh();
}

// ---- hierarchy

bool UI_BattleBagGridView::EnsureHierarchy() {
    Node& self = GetNode();
    if (!visualRoot) visualRoot = slotsRoot;
    auto resolve = [&](engine::Ref<RectTransform>& layer, std::initializer_list<std::string_view> names) {
        // A layer reference is kept only if it points inside this view. One pointing elsewhere is
        // dropped and looked up again by name, with the names tried in the order given.
        if (LiesUnder(layer.Get(), self)) return;
        layer = {};
        for (std::string_view name : names)
            if (RectTransform* found = ChildRect(self, name)) {
                layer = engine::Ref<RectTransform>(found);
                return;
            }
    };
    resolve(visualRoot, {"VisualRoot", "Slot", "Slots"});
    resolve(skillBuffRoot, {"SkillBuffRoot"});
    resolve(previewRoot, {"PreviewRoot"});
    resolve(interactionRoot, {"InteractionRoot"});
    resolve(itemsRoot, {"ItemsRoot"});
    slotsRoot = visualRoot;
    // All five layers are required, since the code below uses them without tests. On failure the
    // cell templates are not resolved either.
    if (!visualRoot || !skillBuffRoot || !previewRoot || !interactionRoot || !itemsRoot) {
        engine::Log::Error("[BattleBag] UI_BattleBagGridView prefab is missing layer roots. Expected VisualRoot, "
                           "SkillBuffRoot, PreviewRoot, InteractionRoot, ItemsRoot.");
        return false;
    }
    // The view places every cell itself.
    for (RectTransform* layer : {visualRoot.Get(), skillBuffRoot.Get(), previewRoot.Get(), interactionRoot.Get()})
        if (auto* grid = layer->GetNode().Get<engine::ui::GridLayoutGroup>()) grid->SetEnabled(false);
    slotsRoot = interactionRoot;
    ResolveLayerTemplates();
    return true;
}

void UI_BattleBagGridView::ResolveLayerTemplates() {
    // Starts the list over, because each cell template below is registered again on every call,
    // including those resolved before.
    _layerTemplates.clear();
    ResolveCellTemplate(*this, visualCellPrefab, visualRoot.Get(), "VisualCell", VisualCellResource, _layerTemplates);
    ResolveCellTemplate(*this, previewCellPrefab, previewRoot.Get(), "PreviewCell", PreviewCellResource,
                        _layerTemplates);
    ResolveCellTemplate(*this, skillCellPrefab, skillBuffRoot.Get(), "SkillCell", SkillCellResource, _layerTemplates);
    ResolveCellTemplate(*this, hitCellPrefab, interactionRoot.Get(), "HitCell", HitCellResource, _layerTemplates);
    if (!dragGhostView) {
        if (RectTransform* ghostRoot = DragGhostRoot())
            if (auto* ghost = ghostRoot->GetNode().GetInChildren<UI_BattleBagItemView>(true)) {
                dragGhostView = engine::Ref<UI_BattleBagItemView>(ghost);
                _layerTemplates.emplace_back(&ghost->GetNode());
            }
    }
}

bool UI_BattleBagGridView::IsLayerTemplate(const Node& node) const {
    return std::any_of(_layerTemplates.begin(), _layerTemplates.end(),
                       [&](const engine::Ref<Node>& t) { return t.Get() == &node; });
}

void UI_BattleBagGridView::ClearLayer(RectTransform* layer) {
    if (!layer) return;
    Node& node = layer->GetNode();
    // Counts down so that a child leaving the list does not shift the ones still to be visited.
    // Templates are only hidden, because new cells depend on them.
    for (size_t i = node.ChildCount(); i-- > 0;) {
        Node& child = node.Child(i);
        if (IsLayerTemplate(child))
            child.SetActive(false);
        else if (!child.IsDestroying())
            child.Destroy();
    }
}

// ---- cells

void UI_BattleBagGridView::BuildSlots() {
    for (RectTransform* layer : {visualRoot.Get(), skillBuffRoot.Get(), previewRoot.Get(), interactionRoot.Get()})
        ClearLayer(layer);
    // The views live in itemsRoot and are destroyed with it, so the map is emptied as well;
    // RefreshItemViews makes new ones for the items in the grid.
    _itemViews.clear();
    ClearLayer(itemsRoot.Get());
    _occupiedVisuals.clear();
    _occupiedVisualRects.clear();
    _previewVisuals.clear();
    _emptyVisualSlots.clear();
    _skillSlots.clear();
    _hitCells.clear();
    _cellSize = {GridCellSizePx, GridCellSizePx};
    // Returns with the cell tables empty, which is what Refresh and RefreshSlotsVisual test for
    // before they go on.
    if (!_grid || !visualCellPrefab || !previewCellPrefab || !skillCellPrefab || !hitCellPrefab) {
        engine::Log::Error(
            "[BattleBag] Slot cell templates are missing. Need HUD/VisualCell, PreviewCell, SkillCell, HitCell.");
        return;
    }
    const engine::render::Region border = skillCellPrefab->SkillBorderSprite();
    const int w = _grid->Data().gridWidth, h = _grid->Data().gridHeight;
    // The tables are indexed [x][y], column first: an 8 x 6 grid has 8 lists of 6. The size tests
    // in Refresh and BindRoutine rely on the same order.
    _emptyVisualSlots.assign(size_t(w), std::vector<engine::Ref<UI_BattleBagVisualCell>>(size_t(h)));
    _skillSlots.assign(size_t(w), std::vector<engine::Ref<UI_BattleBagSkillCell>>(size_t(h)));
    _hitCells.assign(size_t(w), std::vector<engine::Ref<UI_BattleBagHitCell>>(size_t(h)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BagCell cell{x, y};
            const std::string suffix = std::to_string(x) + "_" + std::to_string(y);
            // A cell that could not be made leaves an empty reference in its place, so readers
            // must test each entry.
            if (auto* visual = MakeCell(*visualCellPrefab, VisualCellResource, *visualRoot, "Visual_" + suffix)) {
                visual->Init(cell);
                visual->ConfigureEmpty(emptySlotSprite);
                LayoutBlock(RectTransform::Of(visual->GetNode()), x, y, 1, 1, GridCellSizePx, cellSpacing);
                _emptyVisualSlots[size_t(x)][size_t(y)] = engine::Ref<UI_BattleBagVisualCell>(visual);
            }
            if (auto* skill = MakeCell(*skillCellPrefab, SkillCellResource, *skillBuffRoot, "Skill_" + suffix)) {
                skill->Init(cell);
                // Uses the template's border sprite, or the plain slot sprite when the template
                // has none.
                skill->Configure(border ? border : emptySlotSprite.Get());
                LayoutBlock(RectTransform::Of(skill->GetNode()), x, y, 1, 1, GridCellSizePx, cellSpacing);
                skill->GetNode().SetActive(false);
                _skillSlots[size_t(x)][size_t(y)] = engine::Ref<UI_BattleBagSkillCell>(skill);
            }
            if (auto* hit = MakeCell(*hitCellPrefab, HitCellResource, *interactionRoot, "Hit_" + suffix)) {
                hit->Init(cell);
                hit->Configure(emptySlotSprite);
                LayoutBlock(RectTransform::Of(hit->GetNode()), x, y, 1, 1, GridCellSizePx, cellSpacing);
                _hitCells[size_t(x)][size_t(y)] = engine::Ref<UI_BattleBagHitCell>(hit);
            }
        }
    ApplyContentAndParentSizes(w, h);
    RefreshSkillCellBorders();
}

// ---- size and host frame

void UI_BattleBagGridView::ApplyContentAndParentSizes(int w, int h) {
    if (!content && !parent) return;
    // With a cell of 120 and a gap of 10, an 8 x 6 grid is 1030 x 770. The host frame adds its
    // padding on top, so 20 on each side makes it 1070 x 810.
    const glm::vec2 grid{GridAxisPx(w), GridAxisPx(h)};
    if (content) {
        content->SetSizeWithCurrentAnchors(0, grid.x);
        content->SetSizeWithCurrentAnchors(1, grid.y);
    }
    if (parent) {
        const glm::vec2 frame =
            grid + glm::vec2(parentPadding.left + parentPadding.right, parentPadding.top + parentPadding.bottom);
        parent->SetSizeWithCurrentAnchors(0, frame.x);
        parent->SetSizeWithCurrentAnchors(1, frame.y);
        FitParentToScreen(frame);
        ResetParentPosition();
    } else if (content) {
        // Without a host frame the content itself is scaled to fit.
        FitParentToScreen(grid);
    }
    if (content) content->ApplyTree();
    if (parent) parent->ApplyTree();
}

// Nothing in the bag's rules limits its width, so a frame wider than the screen, or than the panel it sits in, is
// drawn smaller instead.
void UI_BattleBagGridView::FitParentToScreen(glm::vec2 frameSize) {
    RectTransform* scaled = parent ? parent.Get() : content.Get();
    if (!scaled) return;
    float room = MaxHostFrameWidth;
    if (Node* holder = scaled->GetNode().Parent(); holder && holder->Get<RectTransform>()) {
        const float holderWidth = RectTransform::Of(*holder).Size().x - 2 * HostFrameSideMargin;
        // A holder that has no layout yet has a width near 0, which would give a useless or
        // negative room. Holders with no more than one cell's width left are therefore ignored.
        if (holderWidth > GridCellSizePx) room = std::min(room, holderWidth);
    }
    // A frame 1070 wide with room for 1040 is drawn at about 0.97. One that fits gets exactly 1,
    // which also undoes the shrinking from an earlier, larger grid.
    const float scale = frameSize.x > room ? room / frameSize.x : 1.0f;
    scaled->GetNode().SetLocalScale(glm::vec3(scale, scale, 1));
}

void UI_BattleBagGridView::CaptureParentBase() {
    // The base is taken once, before any offset is added. Reading it again later would include the
    // offset: with a base y of 100 and an offset of 50, the frame would go to 150, then 200.
    if (!parent || _parentAnchoredBaseValid) return;
    _parentAnchoredBase = parent->AnchoredPosition();
    _parentAnchoredBaseValid = true;
}

void UI_BattleBagGridView::ResetParentPosition() {
    if (!parent) return;
    CaptureParentBase();
    // Computed from the stored base each time, so repeated calls leave the frame in the same
    // place.
    parent->SetAnchoredPosition(_parentAnchoredBase + _parentExtraOffset);
}

void UI_BattleBagGridView::SetParentExtraOffset(glm::vec2 offset) {
    _parentExtraOffset = offset;
    ResetParentPosition();
}

void UI_BattleBagGridView::ConfigureHostedGridLayout(RectTransform* hostParent, BagGridPadding outerPadding,
                                                     float hitSlopFraction) {
    // Only stores the settings; sizes change the next time ApplyContentAndParentSizes runs.
    parent = hostParent ? engine::Ref<RectTransform>(hostParent) : engine::Ref<RectTransform>();
    content = engine::Ref<RectTransform>(&RectTransform::Of(GetNode()));
    parentPadding = outerPadding;
    cellHitSlopFraction = std::clamp(hitSlopFraction, 0.0f, 0.5f);
    // The base belongs to the previous host, so it is captured afresh from the new one.
    _parentAnchoredBaseValid = false;
}

RectTransform* UI_BattleBagGridView::GetItemsRoot() const { return itemsRoot.Get(); }

// Applies the sizes of an 8 x 6 bag without needing a bound grid.
void UI_BattleBagGridView::TestParentSizes() { ApplyContentAndParentSizes(8, 6); }

// ---- refresh

void UI_BattleBagGridView::Refresh() {
    // Nothing is redrawn while the upgrade animation runs, so changes made during it need another
    // Refresh afterwards.
    if (!_grid || _upgradeAnimInProgress) return;
    const int w = _grid->Data().gridWidth, h = _grid->Data().gridHeight;
    if (_hitCells.size() != size_t(w) || (w > 0 && _hitCells[0].size() != size_t(h))) {
        BuildSlots();
        // Still empty means that the build failed, and the steps below have no cells to work on.
        if (_hitCells.empty()) return;
    }
    RefreshSlotsVisual();
    // Runs before the item views are refreshed, so they are given the rotation it leaves behind.
    NormalizeGridItemsToRotationZero();
    RefreshItemViews();
    ResetParentPosition();
}

void UI_BattleBagGridView::HandleGridChanged() {
    // Normalizing moves items from inside Refresh, and each move can raise this event. Without the
    // flag, Refresh would start again in the middle of itself.
    if (_suppressRefreshFromNormalizeRotation || _upgradeAnimInProgress) return;
    Refresh();
}

void UI_BattleBagGridView::RefreshSlotsVisualOnly() { RefreshSlotsVisual(); }

void UI_BattleBagGridView::RefreshSlotsVisual() {
    if (!_grid) return;
    const int w = _grid->Data().gridWidth, h = _grid->Data().gridHeight;
    if (_emptyVisualSlots.size() != size_t(w) || (w > 0 && _emptyVisualSlots[0].size() != size_t(h))) {
        BuildSlots();
        if (_emptyVisualSlots.empty()) return;
    }
    // Comes before the loop, which then hides the skill cells of disabled grid cells; the other
    // way round they could be shown again.
    RefreshSkillCellBorders();
    EvaluatePreview();
    std::set<BagCell> occupied;
    for (const auto& item : _grid->Data().items)
        if (item)
            for (BagCell c : item->GetOccupiedCells())
                occupied.insert(c);
    const auto& colors = SpriteStoreConfig::GetBagColors();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BagCell cell{x, y};
            const bool enabled = _grid->IsCellEnabled(cell);
            if (auto* visual = _emptyVisualSlots[size_t(x)][size_t(y)].Get()) {
                // An occupied cell hides its empty tile because RefreshOccupiedVisuals draws a
                // block over the item's footprint instead.
                const bool show = enabled && !occupied.contains(cell);
                visual->GetNode().SetActive(show);
                if (show) visual->SetColor(colors.EmptyCell());
            }
            if (auto* skill = _skillSlots[size_t(x)][size_t(y)].Get(); skill && !enabled)
                skill->GetNode().SetActive(false);
            // Normally only free cells take the pointer. While a preview is active every enabled
            // cell does, so that an item can also be dropped on an occupied one.
            if (auto* hit = _hitCells[size_t(x)][size_t(y)].Get())
                hit->SetRaycast(enabled && (_grid->GetOccupantUid(cell).empty() || _previewActive));
        }
    DrawPreviewBlocks();
    RefreshOccupiedVisuals();
}

void UI_BattleBagGridView::RefreshOccupiedVisuals() {
    const auto& colors = SpriteStoreConfig::GetBagColors();
    // Index of the next block to fill. Blocks are reused between refreshes, and entry i of
    // _occupiedVisualRects always describes block i. A block that cannot be made is skipped
    // without advancing, which keeps the two lists in step.
    size_t index = 0;
    for (const auto& item : _grid->Data().items) {
        if (!item) continue;
        const std::vector<BagCell> cells = item->GetOccupiedCells();
        if (cells.empty()) continue;
        const glm::vec4 color = UsesBrokenOccupiedFootprint(item.get()) ? colors.BrokenFootprint() : colors.EmptyCell();
        for (const BagCellRect& r : CoverOccupiedWithRects(cells)) {
            if (index >= _occupiedVisuals.size() || !_occupiedVisuals[index]) {
                if (!visualCellPrefab || !visualRoot) continue;
                auto* made = MakeCell(*visualCellPrefab, VisualCellResource, *visualRoot,
                                      "OccupiedVisual_" + std::to_string(_occupiedVisuals.size()));
                if (!made) continue;
                made->ConfigureOccupied(emptySlotSprite);
                if (index >= _occupiedVisuals.size())
                    _occupiedVisuals.emplace_back(made);
                else
                    _occupiedVisuals[index] = engine::Ref<UI_BattleBagVisualCell>(made);
            }
            UI_BattleBagVisualCell& block = *_occupiedVisuals[index];
            block.Init({r.x, r.y});
            block.ConfigureOccupied(emptySlotSprite);
            block.SetColor(color);
            LayoutBlock(RectTransform::Of(block.GetNode()), r.x, r.y, r.width, r.height, GridCellSizePx, cellSpacing);
            block.GetNode().SetActive(true);
            if (index >= _occupiedVisualRects.size())
                _occupiedVisualRects.push_back(r);
            else
                _occupiedVisualRects[index] = r;
            ++index;
        }
    }
    // Blocks not needed this time are hidden and kept for later.
    for (size_t i = index; i < _occupiedVisuals.size(); ++i)
        if (_occupiedVisuals[i]) _occupiedVisuals[i]->GetNode().SetActive(false);
    // Drops rectangles of hidden blocks, so that TrySetSlotBackgroundAt cannot match a footprint
    // that is no longer there.
    _occupiedVisualRects.resize(std::min(index, _occupiedVisualRects.size()));
}

void UI_BattleBagGridView::NormalizeGridItemsToRotationZero() {
    if (!_grid || _grid->Data().items.empty()) return;
    _suppressRefreshFromNormalizeRotation = true;
    try {
        // Works on a copy of the list, because TryMove may change the grid's own list during the
        // loop.
        const auto items = _grid->Data().items;
        // Rotation counts quarter turns, so 4 or 8 is already upright and left alone. Items
        // without a uid are passed over, since TryMove identifies them by it.
        for (const auto& item : items)
            if (item && !item->uid.empty() && item->rotation % 4 != 0) _grid->TryMove(item->uid, item->gridPosition, 0);
    } catch (...) {
        // The flag must also be cleared when a move throws; left set, it would make
        // HandleGridChanged ignore every later change.
        _suppressRefreshFromNormalizeRotation = false;
        throw;
    }
    _suppressRefreshFromNormalizeRotation = false;
}

// ---- item views

void UI_BattleBagGridView::RefreshItemViews() {
    if (!_grid) return;
    std::unordered_set<std::string> alive;
    for (const auto& item : _grid->Data().items) {
        if (!item || item->uid.empty()) continue;
        alive.insert(item->uid);
        auto found = _itemViews.find(item->uid);
        UI_BattleBagItemView* view = found != _itemViews.end() ? found->second.Get() : nullptr;
        // The drag ghost is shared and must not stand in for an item's own view, so such an entry
        // is replaced like a dead one.
        if (!view || view == dragGhostView.Get()) {
            if (UI_BattleBagItemView* made = CreateItemView(item)) _itemViews[item->uid] = engine::Ref(*made);
        } else {
            view->ApplyData(item, this);
        }
    }
    // Marks of items that have left the grid are forgotten, so the set does not grow with old
    // uids.
    std::erase_if(_brokenPresentationUids, [&](const std::string& uid) { return !alive.contains(uid); });
    std::vector<std::string> stale;
    for (const auto& [uid, ref] : _itemViews) {
        if (!ref) {
            stale.push_back(uid);
            continue;
        }
        // An item dragged out of this grid is no longer in its list, but its view is still under
        // the finger. Destroying it here would cut the drag short.
        const bool draggingHere = uid == _draggingItemUid && ref->IsDragging();
        if (!alive.contains(uid) && !draggingHere) stale.push_back(uid);
    }
    // Erased in a second pass, because removing entries while looping over the map would
    // invalidate the iterator.
    for (const std::string& uid : stale) {
        _brokenPresentationUids.erase(uid);
        // The ghost's entry is removed, but the ghost itself is left alive for further drags.
        if (UI_BattleBagItemView* view = _itemViews[uid].Get(); view && view != dragGhostView.Get())
            view->GetNode().Destroy();
        _itemViews.erase(uid);
    }
}

UI_BattleBagItemView* UI_BattleBagGridView::CreateItemView(const BattleBagItemRef& item) {
    // Without a usable template no view is made and the map gets no entry, so the next refresh
    // tries again.
    if (itemViewPrefab.empty() || !engine::World::HasTemplate(itemViewPrefab)) {
        engine::Log::Error("[BattleBag] itemViewPrefab is not assigned on UI_BattleBagGridView.");
        return nullptr;
    }
    if (!itemsRoot) return nullptr;
    Node* made = GetWorld().Instantiate(itemViewPrefab, &itemsRoot->GetNode());
    auto* view = made ? made->Get<UI_BattleBagItemView>() : nullptr;
    if (view) view->ApplyData(item, this);
    return view;
}

bool UI_BattleBagGridView::TryGetItemView(const std::string& uid, UI_BattleBagItemView*& view) const {
    view = nullptr;
    if (uid.empty()) return false;
    auto found = _itemViews.find(uid);
    // Views of pick list offers are refused, since such an item is not placed in the bag. On any
    // failure the output is null.
    if (found == _itemViews.end() || !found->second || found->second->IsPickListOffer()) return false;
    view = found->second.Get();
    return true;
}

bool UI_BattleBagGridView::TryGetItemFlyFromWorldPosition(const std::string& uid, glm::vec3& worldPosition) const {
    UI_BattleBagItemView* view = nullptr;
    // A failed lookup leaves the position at zero, so callers have to check the result.
    worldPosition = glm::vec3(0);
    if (!TryGetItemView(uid, view)) return false;
    worldPosition = view->GetFlyFromWorldPosition();
    return true;
}

// ---- broken presentation

void UI_BattleBagGridView::MarkBrokenPresentation(const std::string& uid) {
    if (!uid.empty()) _brokenPresentationUids.insert(uid);
}

void UI_BattleBagGridView::ClearBrokenPresentation() { _brokenPresentationUids.clear(); }

bool UI_BattleBagGridView::IsBrokenPresentation(const std::string& uid) const {
    return !uid.empty() && _brokenPresentationUids.contains(uid);
}

bool UI_BattleBagGridView::IsRunEndBagPresentationGrid() const {
    auto* popup = GetNode().GetInParent<PopupBattleBag>(true);
    return popup && popup->IsRunEndBagPresentation;
}

bool UI_BattleBagGridView::UsesBrokenOccupiedFootprint(const BattleBagItemData* item) const {
    if (!item || item->uid.empty()) return false;
    // An explicit mark wins in any popup, even for a fragment. Otherwise only the run-end bag
    // shows broken footprints, for items whose effective coin value is below 1, and fragments are
    // exempt.
    if (IsBrokenPresentation(item->uid)) return true;
    if (!IsRunEndBagPresentationGrid()) return false;
    const BattleBagItemSO* cfg = item->Config();
    if (cfg && cfg->IsBlueprintFragment()) return false;
    return BattleBagCoinDisplay::GetEffectiveCoinForDisplay(item, _grid.get(), std::nullopt, 0) < 1;
}

void UI_BattleBagGridView::TrySetSlotBackgroundAt(BagCell cell) {
    if (!_grid || !_grid->IsInside(cell)) return;
    // The colour lasts until the next slot refresh, which picks it again from
    // UsesBrokenOccupiedFootprint. To keep it, the item must be marked as well.
    const glm::vec4 color = SpriteStoreConfig::GetBagColors().BrokenFootprint();
    for (size_t i = 0; i < _occupiedVisualRects.size() && i < _occupiedVisuals.size(); ++i) {
        const BagCellRect& r = _occupiedVisualRects[i];
        UI_BattleBagVisualCell* block = _occupiedVisuals[i].Get();
        if (!block || !block->GetNode().ActiveSelf()) continue;
        // Recolours the whole block, not just the one cell: a block at (2, 1) of size 2 x 1
        // answers for both (2, 1) and (3, 1). The far edges are exclusive.
        if (cell.x >= r.x && cell.x < r.x + r.width && cell.y >= r.y && cell.y < r.y + r.height) {
            block->SetColor(color);
            return;
        }
    }
    // The grid may have a size the tiles have not been built for yet, so being inside the grid is
    // not enough to index them.
    if (size_t(cell.x) >= _emptyVisualSlots.size() || size_t(cell.y) >= _emptyVisualSlots[size_t(cell.x)].size())
        return;
    if (auto* visual = _emptyVisualSlots[size_t(cell.x)][size_t(cell.y)].Get()) {
        visual->GetNode().SetActive(true);
        visual->SetColor(color);
    }
}

// ---- rectangles

std::vector<BagCellRect> UI_BattleBagGridView::CoverOccupiedWithRects(const std::vector<BagCell>& cells) {
    // Covers the cells with every rectangle that cannot be grown in any direction; they may
    // overlap. The L shape (0,0), (1,0), (0,1) gives a 1 x 2 and a 2 x 1 block, both from (0,0).
    // The other two cells start none, because their rectangles can still grow left or down. Using
    // overlapping blocks lets each one bridge the gaps between its cells.
    std::set<BagCell> set(cells.begin(), cells.end());
    auto has = [&](int x, int y) { return set.contains(BagCell{x, y}); };
    auto rowFull = [&](int y, int x, int w) {
        for (int i = 0; i < w; ++i)
            if (!has(x + i, y)) return false;
        return true;
    };
    auto columnFull = [&](int x, int y, int h) {
        for (int j = 0; j < h; ++j)
            if (!has(x, y + j)) return false;
        return true;
    };
    std::vector<BagCellRect> result;
    for (BagCell c : cells) {
        int runW = 0;
        while (has(c.x + runW, c.y))
            ++runW;
        // Tries every width the run of cells to the right allows, each with the greatest height it
        // can reach. A wider rectangle may be lower, so one start cell can give several results.
        for (int w = 1; w <= runW; ++w) {
            int h = 0;
            while (rowFull(c.y + h, c.x, w))
                ++h;
            const bool maximal = !rowFull(c.y + h, c.x, w) && !rowFull(c.y - 1, c.x, w) &&
                                 !columnFull(c.x + w, c.y, h) && !columnFull(c.x - 1, c.y, h);
            const BagCellRect rect{c.x, c.y, w, h};
            // The duplicate test matters when the input lists a cell twice, since the same start
            // and width would give the same rectangle again.
            if (maximal && std::find(result.begin(), result.end(), rect) == result.end()) result.push_back(rect);
        }
    }
    return result;
}

void UI_BattleBagGridView::OnDestroy() {
    _brokenPresentationUids.clear();
    // Both routines are stopped and the event is unsubscribed, because the grid can outlive this
    // view and would otherwise still call it.
    _bindRoutine.Stop();
    _upgradeAnimRoutine.Stop();
    ClearMergeHints();
    if (_grid) _grid->OnGridChanged.Remove(*this, &UI_BattleBagGridView::HandleGridChanged);
}

} // namespace marlow
