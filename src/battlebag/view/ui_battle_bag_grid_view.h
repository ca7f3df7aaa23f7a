// The screen view of one bag grid: layers of cell backgrounds, skill borders, preview blocks and hit cells, solid
// blocks over each item's footprint, and one item view per placed item. It follows its grid on every change, maps
// the pointer and dragged items onto cells, draws placement and merge previews and the lines to merge partners,
// lends the shared drag ghost, remembers what a bag item lifted off the grid was worth, drives the item info
// panel, and animates the bag's growth and the reveal of skill-cell borders. Every bag popup hosts one.
//
// Sources: ui_battle_bag_grid_view.cpp (hierarchy, cells, layout, refresh), _pointer.cpp (pointer mapping,
// previews, drag bookkeeping, the info panel), _hints.cpp (merge hints, post-merge effects, the drag ghost),
// _expand.cpp (expansion animation, skill-cell borders).
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_enums.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/pointer_event.h"
#include "engine/render/batch.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class RectTransform;
}

namespace marlow {

class BattleBagItemSO;
class PlayerInstance;
class UI_BattleBagDragInfoPanel;
class UI_BattleBagHitCell;
class UI_BattleBagItemView;
class UI_BattleBagPreviewCell;
class UI_BattleBagSkillCell;
class UI_BattleBagVisualCell;

// The grid's look before it grows, captured so the growth can animate from it.
struct BagUpgradeAnimationState {
    int GridWidth = 0;
    int GridHeight = 0;
    // The host frame's size, or the grid's axis lengths without a host frame.
    float ParentWidth = 0;
    float ParentHeight = 0;
};

// A rectangle of whole cells: corner cell and size in cells.
struct BagCellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const BagCellRect&, const BagCellRect&) = default;
};

// Left, right, top and bottom margins around the grid, in canvas units.
struct BagGridPadding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class UI_BattleBagGridView : public engine::Component {
public:
    // Template of one whole grid view, to be instantiated under a host frame.
    static constexpr const char* TemplatePath = "HUD/BattleBagGridView";
    static constexpr float GridCellSizePx = 120;
    static constexpr const char* VisualCellResource = "HUD/VisualCell";
    static constexpr const char* PreviewCellResource = "HUD/PreviewCell";
    static constexpr const char* SkillCellResource = "HUD/SkillCell";
    static constexpr const char* HitCellResource = "HUD/HitCell";
    static constexpr const char* MergeHintLineResource = "HUD/MergeHintLine";
    static constexpr const char* BuffValueTextResource = "Pool/UI_BattleBagBuffValueText";
    // Smallest covered share of a cell that counts as under a dragged item.
    static constexpr float FootprintOverlapEpsilon = 0.02f;
    // Score added to an anchor whose footprint holds the cell under the drag point.
    static constexpr float OffsetFootprintBonus = 0.15f;
    static constexpr float MergeHintLineThicknessPx = 5;
    // Seconds of the frame and cell glide when the bag grows, and of each new cell's pop-in.
    static constexpr float UpgradeExpansionDuration = 0.35f;
    static constexpr float UpgradeNewSlotScaleDuration = 0.28f;

    // ---- set by the template
    engine::Ref<engine::ui::RectTransform> parent;  // the host frame, sized to the grid plus parentPadding
    engine::Ref<engine::ui::RectTransform> content; // the view's own rectangle, sized to the grid
    engine::Ref<engine::ui::RectTransform> slotsRoot;
    engine::Ref<engine::ui::RectTransform> itemsRoot;
    // The item view template (a template path).
    std::string itemViewPrefab;
    float cellSpacing = 12;
    engine::render::SpareRegion emptySlotSprite;
    engine::Ref<UI_BattleBagDragInfoPanel> dragInfoPanel;
    float cellHitSlopFraction = 0.3f;
    std::string buffValueTextPrefab;
    BagGridPadding parentPadding;
    engine::Ref<engine::ui::RectTransform> visualRoot;
    engine::Ref<engine::ui::RectTransform> skillBuffRoot;
    engine::Ref<engine::ui::RectTransform> previewRoot;
    engine::Ref<engine::ui::RectTransform> interactionRoot;
    engine::Ref<engine::ui::RectTransform> dragGhostRoot;
    engine::Ref<UI_BattleBagVisualCell> visualCellPrefab;
    engine::Ref<UI_BattleBagPreviewCell> previewCellPrefab;
    engine::Ref<UI_BattleBagSkillCell> skillCellPrefab;
    engine::Ref<UI_BattleBagHitCell> hitCellPrefab;
    engine::Ref<UI_BattleBagItemView> dragGhostView;

    UI_BattleBagGridView();
    ~UI_BattleBagGridView() override;

    // ---- binding and layout
    // Unhooks the old grid; a new one is laid out over up to two frames and followed from then on.
    void Bind(BattleBagGridRef grid);
    void Refresh();
    void RefreshSlotsVisualOnly();
    bool TryGetItemView(const std::string& uid, UI_BattleBagItemView*& view) const;
    bool TryGetItemFlyFromWorldPosition(const std::string& uid, glm::vec3& worldPosition) const;
    // Paints one cell (its footprint block or its background) with the broken-footprint colour.
    void TrySetSlotBackgroundAt(BagCell cell);
    void MarkBrokenPresentation(const std::string& uid);
    void ClearBrokenPresentation();
    bool IsBrokenPresentation(const std::string& uid) const;
    bool UsesBrokenOccupiedFootprint(const BattleBagItemData* item) const;
    bool IsRunEndBagPresentationGrid() const;
    // Moves the host frame by this offset from its captured base (the pick popup lifts the bag with it).
    void SetParentExtraOffset(glm::vec2 offset);
    void ConfigureHostedGridLayout(engine::ui::RectTransform* hostParent, BagGridPadding outerPadding,
                                   float hitSlopFraction);
    engine::ui::RectTransform* GetItemsRoot() const;
    BattleBagGrid* Grid() const { return _grid.get(); }
    const BattleBagGridRef& GridRef() const { return _grid; }
    glm::vec2 CellSize() const { return _cellSize; }
    float CellSpacing() const { return cellSpacing; }
    const std::string& ItemViewPrefab() const { return itemViewPrefab; }
    const engine::render::Region& SlotSprite() const { return emptySlotSprite; }
    float CellLayoutStep() const { return GridCellSizePx + cellSpacing; }
    float GridAxisPx(int cells) const;
    float GridAxisPx(float cells) const;
    static float FootprintAxisPx(int cells, float cellSize, float gap);
    // Lays out content and host frame as for an 8 x 6 bag (a check of the template's sizes).
    void TestParentSizes();
    // Every maximal rectangle of the cells, each once, in the order found; together they cover the cells.
    static std::vector<BagCellRect> CoverOccupiedWithRects(const std::vector<BagCell>& cells);

    // ---- pointer mapping
    bool TryScreenToGrid(glm::vec2 screenPosition, BagCell& gridPos) const;
    bool TryDragPivotToGrid(UI_BattleBagItemView* itemView, const BattleBagItemSO* cfg, int shapeRotation,
                            BagCell& gridPos) const;
    bool TryFootprintOverlapToGrid(UI_BattleBagItemView* itemView, const BattleBagItemSO* cfg, int shapeRotation,
                                   const engine::input::PointerEvent& eventData, BagCell& gridPos);
    bool TryResolvePlacementFromPointer(UI_BattleBagItemView* itemView, const BattleBagItemSO* cfg, int shapeRotation,
                                        const engine::input::PointerEvent& eventData,
                                        const UI_BattleBagHitCell* fallbackHit, BagCell& gridPos);
    bool IsItemRegionOverGrid(UI_BattleBagItemView* itemView);
    bool HasAnyInsideFootprint(const BattleBagItemSO* cfg, BagCell pos, int rotation) const;
    bool TryGetFirstInsideFootprintCell(const BattleBagItemSO* cfg, BagCell pos, int rotation, BagCell& cell) const;
    void NotifyDropOnHitCell(UI_BattleBagHitCell* hitCell, const engine::input::PointerEvent& eventData);
    bool TryGetHitCell(BagCell gridPos, UI_BattleBagHitCell*& hitCell) const;
    bool TryGetSlotCenterScreenPoint(BagCell gridPos, glm::vec2& screenPoint) const;

    // ---- previews
    void ShowPlacementPreview(const BattleBagItemSO* item, BagCell pos, int rotation, const std::string& ignoreUid);
    void ShowMergePreview(const BattleBagItemSO* cfg, BagCell pos, int rotation);
    void ClearPreview();
    bool IsPreviewActive() const { return _previewActive; }

    // ---- merge hints and effects
    void ShowMergeHints(UI_BattleBagItemView* source);
    void ClearMergeHints();
    void PlayPostMergeEffects(UI_BattleBagItemView* mergedView);
    bool IsItemInVisibleClip(UI_BattleBagItemView* view) const;

    // ---- the drag ghost
    engine::ui::RectTransform* DragGhostRoot();
    UI_BattleBagItemView* DragGhostView() const { return dragGhostView.Get(); }
    UI_BattleBagItemView* EnsureDragGhostView();
    // Lends the one ghost to the view that drags (null when the grid has none).
    UI_BattleBagItemView* BorrowDragGhost(UI_BattleBagItemView* holder = nullptr);
    void ReturnDragGhost(UI_BattleBagItemView* ghost);
    // One drag per grid at a time: whether `view` may begin one now. A ghost still flying home from an earlier
    // drag lands at once to make way; a drag under way (another finger's) refuses it.
    bool MayBeginDrag(UI_BattleBagItemView& view);
    // Another view than `view` holds the ghost: its drag runs, or its ghost flies home.
    bool DragHeldByAnother(const UI_BattleBagItemView& view) const;

    // ---- a bag item dragged off the grid, and the info panel
    void RegisterDraggingItemUid(const std::string& uid);
    void ClearDraggingItemUid();
    bool TryGetDragStartBagTotals(int& coins, int& dps) const;
    int GetCoinValueForOffGridBagDrag() const;
    float GetDpsForOffGridBagDrag() const;
    BattleBagItemRef GetOffGridBagDragItem() const;
    // The pick popup's owner, else the read-only bag popup's, else the run's main player.
    PlayerInstance* ResolveStatOwner() const;
    void NotifyDragInfoBegin(const BattleBagItemRef& bagItemData, std::optional<BagCell> previewAnchor,
                             int previewRotation);
    void HideDragInfoPanel();
    void RefreshDragInfoIfVisible();

    // ---- the bag's growth and skill-cell borders
    void ForceFinishUpgradeAnimation();
    void BeginUpgradeAnimation();
    BagUpgradeAnimationState CaptureUpgradeAnimationState();
    void CancelUpgradeAnimation();
    void PlayUpgradeExpansionAnimation(BagUpgradeAnimationState fromState, int targetGridWidth, int targetGridHeight,
                                       BagCell normalizationShift, std::vector<BagCell> pendingNewCells,
                                       std::function<void()> onExpansionComplete);
    bool IsUpgradeAnimating() const { return _upgradeAnimInProgress; }
    void FlushInterruptedUpgradeAnimation();
    void RefreshSkillCellBorders();
    void ApplySkillBorderToCell(BagCell cell, SkillCellBuffType buffType);
    void PlaySkillCellBorderReveal(BagCell cell, SkillCellBuffType buffType, std::function<void()> onComplete);
    void SetSkillEffectCellBorder(BagCell cell, SkillCellBuffType buffType);
    void TestSkillEffectCellBorderInACell(BagCell cell, SkillCellBuffType buffType) {
        SetSkillEffectCellBorder(cell, buffType);
    }
    void ShowSkillCellBuffPlacementFeedback(const BattleBagItemRef& item, BagCell fromAnchor, BagCell toAnchor,
                                            int rotation, bool fromWasOnGrid, bool toWasOnGrid,
                                            std::optional<glm::vec3> itemWorldPosition);
    void ShowSkillCellBuffAppearanceFeedback(const BattleBagItemRef& item, SkillCellBuffType buffType, BagCell cell);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine BindRoutine();
    engine::Routine UpgradeExpansionRoutine(BagUpgradeAnimationState fromState, int targetW, int targetH,
                                            BagCell shift);
    engine::Routine SkillBorderRevealRoutine(BagCell cell, glm::vec4 color, std::function<void()> onComplete);
    void HandleGridChanged();

    // Hierarchy, cells and layout.
    bool EnsureHierarchy();
    void ResolveLayerTemplates();
    bool IsLayerTemplate(const engine::Node& node) const;
    void ClearLayer(engine::ui::RectTransform* layer);
    void ForceLayerLayout();
    void BuildSlots();
    void ApplyContentAndParentSizes(int w, int h);
    void FitParentToScreen(glm::vec2 frameSize);
    void CaptureParentBase();
    void ResetParentPosition();
    void RefreshSlotsVisual();
    void RefreshOccupiedVisuals();
    void NormalizeGridItemsToRotationZero();
    void RefreshItemViews();
    UI_BattleBagItemView* CreateItemView(const BattleBagItemRef& item);
    // Pointer mapping, previews and merge hints.
    bool TryFillSlotOverlaps(UI_BattleBagItemView* itemView);
    void EvaluatePreview();
    void DrawPreviewBlocks();
    void EnsureMergeHintLines(size_t count);
    bool IsBounced(const UI_BattleBagItemView* view) const;
    void LayoutMergeHints();
    static void LayoutMergeHintLine(engine::ui::RectTransform& line, glm::vec3 startWorld, glm::vec3 endWorld,
                                    engine::ui::RectTransform* clip);
    bool IsBagDragOffGrid() const;
    // Growth and borders.
    void CaptureLayerBase();
    void PlaceLayers(glm::vec2 offset);
    void RestoreLayerBase();
    void FinishUpgradeExpansion(int targetW, int targetH, const std::vector<BagCell>& newCells,
                                std::function<void()> onComplete, bool playAppearEffects);
    const std::string& ResolveBuffValueTextPrefab();

    template <class T>
    using CellTable = std::vector<std::vector<engine::Ref<T>>>;

    BattleBagGridRef _grid;
    CellTable<UI_BattleBagVisualCell> _emptyVisualSlots;
    CellTable<UI_BattleBagSkillCell> _skillSlots;
    CellTable<UI_BattleBagHitCell> _hitCells;
    std::vector<engine::Ref<UI_BattleBagVisualCell>> _occupiedVisuals;
    std::vector<BagCellRect> _occupiedVisualRects;
    std::vector<engine::Ref<UI_BattleBagPreviewCell>> _previewVisuals;
    std::vector<engine::Ref<engine::Node>> _layerTemplates;
    glm::vec2 _cellSize{0};
    std::unordered_map<std::string, engine::Ref<UI_BattleBagItemView>> _itemViews;
    bool _suppressRefreshFromNormalizeRotation = false;
    glm::vec2 _parentAnchoredBase{0};
    bool _parentAnchoredBaseValid = false;
    glm::vec2 _parentExtraOffset{0};
    engine::RoutineHandle _bindRoutine;
    std::unordered_set<std::string> _brokenPresentationUids;

    bool _previewActive = false;
    const BattleBagItemSO* _previewItem = nullptr;
    BagCell _previewPos;
    int _previewRot = 0;
    std::string _previewIgnoreUid;
    bool _mergePreviewActive = false;
    // What the last redraw found for the preview: its usable cells, the cells its coin boost reaches, and whether
    // the item fits.
    std::vector<BagCell> _previewCells;
    std::vector<BagCell> _previewBoostCells;
    bool _previewValid = false;
    // Covered share of each cell [x][y] under the dragged item.
    std::vector<std::vector<float>> _slotOverlapScratch;

    engine::Ref<UI_BattleBagItemView> _mergeHintSource;
    std::vector<engine::Ref<UI_BattleBagItemView>> _mergeHintTargets;
    std::vector<engine::Ref<engine::ui::RectTransform>> _mergeHintLines;
    std::vector<engine::Ref<UI_BattleBagItemView>> _mergeHintBounced;

    std::string _draggingItemUid;
    BattleBagItemRef _offGridDragItem;
    int _offGridDragEffectiveCoin = 0;
    float _offGridDragEffectiveDps = 0;
    int _dragStartBagCoins = 0;
    int _dragStartBagDps = 0;
    bool _hasDragStartBagTotals = false;

    bool _upgradeAnimInProgress = false;
    engine::RoutineHandle _upgradeAnimRoutine;
    std::function<void()> _pendingUpgradeCompletion;
    int _pendingUpgradeTargetW = 0;
    int _pendingUpgradeTargetH = 0;
    std::vector<BagCell> _pendingUpgradeNewCells;
    glm::vec2 _upgradeLayerRootBase{0};
    bool _upgradeLayerRootBaseValid = false;
    std::string _resolvedBuffValueTextPrefab;
    // The view the ghost is lent to.
    engine::Ref<UI_BattleBagItemView> _dragGhostHolder;
};

} // namespace marlow
