// The screen view of one bag item: a grid item that a bag grid view lays over its footprint, or a pick-list offer
// in the loot pick popup. It shows one icon over the footprint's box, covers the occupied cells with invisible hit
// rectangles, shows the normal, boosted or broken (grey) look, plays the small scale effects and the run-end
// collect animation, and runs every drag: a drag never moves the view; it hides its visuals and a ghost borrowed
// from the grid view follows the pointer, and the release is tried in a fixed order (place, merge, nudge, swap,
// displace) or undone.
//
// Sources: ui_battle_bag_item_view.cpp (layout and looks), _drag.cpp (pointer handlers, ghost, pick-list offers),
// _bag_drag.cpp (dragging an item of the bag), _pick.cpp (what it asks of the loot pick popup).
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_settings.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace engine {
class Node;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class ScrollView;
} // namespace engine::ui

namespace marlow {

class PopupBattleBagPick;
class UI_BattleBagGridView;

class UI_BattleBagItemView : public engine::Component,
                             public engine::ui::LayoutSource,
                             public engine::input::InitializePotentialDragHandler,
                             public engine::input::PointerDownHandler,
                             public engine::input::PointerUpHandler,
                             public engine::input::PointerClickHandler,
                             public engine::input::BeginDragHandler,
                             public engine::input::DragHandler,
                             public engine::input::EndDragHandler {
public:
    // Template of one item view (also the pick list's row template).
    static constexpr const char* TemplatePath = "HUD/BattleBagItemView";
    // An offer at least this many cells wide gives up this share of its width in the pick row.
    static constexpr int WideItemMinCells = 2;
    static constexpr float WideItemWidthTrim = 0.25f;
    // Cell size of an offer whose drop grid has no usable cell size.
    static constexpr float PickListCellPx = 22;
    static constexpr float PickListRowHeightPx = 240;
    static constexpr float PreviewMergePeak = 1.12f;
    static constexpr float PreviewMergeScaleUpDuration = 0.08f;
    static constexpr float PreviewMergeScaleDownDuration = 0.1f;
    static constexpr float AppearDuration = 0.2f;
    // Gesture rules of an offer in a scrolling pick list, in screen units.
    static constexpr float PickListDragThresholdPx = 8;
    static constexpr float PickListAxisSlopPx = 16;
    static constexpr float PickListDragVerticalDominance = 0.01f;

    // ---- set by the template; found by name ("Icon", "IconOff", "ItemStack", "CellHitTargets") when missing
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> iconOff;
    engine::Ref<engine::ui::RectTransform> itemStack;
    engine::Ref<engine::ui::RectTransform> cellsContainer;
    // The icon's normal look, and its look while a merchant's boost raises the item's value.
    engine::render::Material iconDefaultMaterial;
    engine::render::Material iconBoostMaterial;

    UI_BattleBagItemView();
    ~UI_BattleBagItemView() override;

    // ---- set-up and identity
    // Shows a grid item of the given grid view.
    void ApplyData(const BattleBagItemRef& data, UI_BattleBagGridView* owner);
    // Shows a pick-list offer: the view keeps its own clone of the template (a new uid).
    void ApplyPickOffer(const BattleBagItemRef& offerTemplate, UI_BattleBagGridView* dropTargetGrid,
                        PopupBattleBagPick* popup);
    void SetPickQueueRowRoot(engine::Node* rowRoot);
    engine::Node* PickQueueRowRootTransform() const { return _pickQueueRowRoot.Get(); }
    void RefreshPickListLayout();
    // The popup consumed the dragged offer (queue merge or recycle): the drag end gives the ghost back.
    void AcknowledgePickOfferQueueMergeCommitted();
    const BattleBagItemRef& Data() const { return _data; }
    UI_BattleBagGridView* GridOwner() const { return _owner.Get(); }
    UI_BattleBagGridView* PickDropGrid() const { return _pickDropGrid.Get(); }
    PopupBattleBagPick* Popup() const { return _popup.Get(); }
    bool IsPickListOffer() const { return _pickListOffer; }
    bool IsPickOfferPlacedInBag() const { return _pickPlacedInBag; }
    bool IsGhost() const { return _isGhost; }
    std::string OfferedItemId() const;
    engine::ui::Image* FlyIconImage() const { return icon.Get(); }
    engine::ui::RectTransform* ItemStackRect() const { return itemStack.Get(); }
    bool IsDragging() const { return _isDragging; }
    // The grid's ghost is lent to this view (its drag runs, or the ghost flies home).
    bool HoldsDragGhost() const { return bool(_ghost); }
    bool IsGhostFlyingHome() const { return _ghost && _ghostReturning; }
    // Ends the ghost's flight home at once, with what its arrival does.
    void LandGhostNow();
    // The finger whose gesture the view follows (the last that began one on it).
    int GesturePointer() const { return _gesturePointer; }
    // An offer's gesture went to the scroll list above it, until that gesture ends.
    bool IsPickGestureHandedOffToScroll() const { return _pickHandedOffToScroll; }

    // ---- effects and looks
    void PlayAppearEffect(float delay);
    void PlayPreviewMergeEffect();
    void StopPreviewMergeEffect();
    void SetNormalImage();
    void ApplyBrokenPresentationVisual();
    void SetGrayImage(std::function<void(glm::vec3)> onComplete);
    void PlayWinCollectAndHide(std::function<void(glm::vec3)> onComplete, float durationScale,
                               std::function<void(glm::vec3)> onRewardFloatStart);
    glm::vec3 GetFlyFromWorldPosition() const;
    void SetFlyIconVisible(bool visible);

    // ---- drops and drag state, for the grid view and the popups
    void HandleDroppedOnGrid(UI_BattleBagGridView* grid, BagCell gridPos);
    void HandlePickOfferDroppedOnGrid(UI_BattleBagGridView* grid, BagCell gridPos);
    // The pick popup recycled the dragged grid item, or turned it back into an offer: it leaves the bag.
    void CompleteRecycleFromBag();
    void CompleteReturnToPickList();
    void SyncDragPositionToGridPointer(const engine::input::PointerEvent& eventData, UI_BattleBagGridView* grid);
    // The ghost's rectangle while a ghost is out, else the view's own.
    engine::ui::RectTransform* DragVisualRect() const;
    int CollectActiveCellHitRects(std::vector<engine::ui::RectTransform*>& dest);
    glm::vec2 GetDragInteractionScreenPoint(const engine::input::PointerEvent& eventData) const;
    BagCell DragOriginalGridPosition() const { return _origGridPos; }
    int DragOriginalRotation() const { return _origRotation; }

    // ---- pointer handlers
    void OnInitializePotentialDrag(engine::input::PointerEvent& event) override;
    void OnPointerDown(engine::input::PointerEvent& event) override;
    void OnPointerUp(engine::input::PointerEvent& event) override;
    void OnPointerClick(engine::input::PointerEvent& event) override;
    void OnBeginDrag(engine::input::PointerEvent& event) override;
    void OnDrag(engine::input::PointerEvent& event) override;
    void OnEndDrag(engine::input::PointerEvent& event) override;

    // ---- layout-element answers: an offer (not a ghost) asks for its own size; flexible -1, priority 1
    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    int LayoutPriority() const override { return 1; }
    // A ghost is left out of layouts.
    bool IgnoresLayout() const override { return _isGhost; }

    // An offer's gesture in a scrolling list, once it has travelled far enough: a nearly sideways one scrolls the
    // list (when there is one), anything clearly vertical lifts the offer.
    static bool ShouldScrollNotLift(glm::vec2 travel, bool hasScrollList);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Layout and looks.
    void CollectHitImages();
    void ClearPickListIdentity();
    float PickListCellSize(bool withDisplayBoost) const;
    float DisplayBoost() const;
    void LayoutPickRow();
    void SizeFootprint(int w, int h, float cell, float gap);
    void LayoutHitRects(float cell, float gap);
    void FillHitImages();
    void SetHitImagesRaycast(bool on);
    bool IsShownBroken() const;
    bool ZeroCoinRunEndRule() const;
    void LayoutOnGrid();
    void ApplyIcon();
    void RestoreDefaultMaterial();
    void SetGreyAmount(float amount);
    float GreyAmount() const;
    std::shared_ptr<const RunEndBagPresentationSO> ResolvePresentation() const;
    void CaptureStackHome();
    void StopStackEffect();
    void PutStackHome();
    // Showing is refused while a ghost is out.
    void SetStackVisible(bool visible);
    void SetStackVisibleForced(bool visible);
    // Drags.
    // What the loot pick popup around the view is asked (ui_battle_bag_item_view_pick.cpp).
    bool IsInsidePickPopup() const;
    bool PickAllowsScroll() const;
    float PickItemSizeScale() const;
    float PickDisplayBoost() const;
    bool PickFindsQueuePeer(const engine::input::PointerEvent& event);
    void PickCoinPreview(const engine::input::PointerEvent& event, BagCell cell, bool hasGridPlacement);
    void PickCoinPreviewEnded();
    bool PickTakesOfferRelease(const engine::input::PointerEvent& event);
    bool PickTakesBagRelease(const engine::input::PointerEvent& event);
    bool PickSwapsOffer(BagCell anchor);
    bool PickPlacesDisplacing(UI_BattleBagGridView* grid, const BattleBagItemRef& item,
                              std::vector<BattleBagItemRef>& displaced);
    void PickReturnsDisplaced(UI_BattleBagGridView* grid, const std::vector<BattleBagItemRef>& displaced);
    void PickSpawnsMergeEffect(UI_BattleBagItemView* merged);
    void PickHearsMerge();
    void PickHearsOfferPlaced();
    // The popup's lessons hear of this view's drags.
    void PickHearsDragBegan();
    void PickHearsDragEnded(bool placedInBagFromLoot);
    void SetBlocksRays(bool on);
    bool SpawnGhost(UI_BattleBagGridView* grid, const engine::input::PointerEvent& eventData);
    void SetUpAsGhostOf(const UI_BattleBagItemView& source);
    void FollowPointer(const engine::input::PointerEvent& eventData);
    void FlyGhostHome(std::function<void()> onArrival);
    void GiveGhostBack();
    bool OfferUsable() const;
    // Another finger than the event's is down on this view's gesture: the event is none of its business.
    bool HeldByAnotherPointer(const engine::input::PointerEvent& event) const;
    // The grid that lends this view its ghost.
    UI_BattleBagGridView* GhostGrid() const { return _owner ? _owner.Get() : _pickDropGrid.Get(); }
    void OfferPress(engine::input::PointerEvent& event);
    void OfferBeginDrag(engine::input::PointerEvent& event);
    void LiftOffer(engine::input::PointerEvent& event);
    void OfferDrag(engine::input::PointerEvent& event);
    void HandOffToScroll(engine::input::PointerEvent& event);
    void OfferDragMove(engine::input::PointerEvent& event);
    void OfferDragPreview(engine::input::PointerEvent& event);
    void RefreshPreviewAtRest();
    void EndOfferLift(engine::input::PointerEvent& event);
    bool OfferPlaceable() const;
    bool TryOfferSteps(BagCell anchor);
    bool PlaceOfferDisplacing(BagCell anchor);
    bool PlaceOfferAt(BagCell anchor);
    bool PlaceOfferWithFallback(BagCell first, BagCell second);
    bool MergeOfferAt(BagCell anchor);
    void FinishOfferPlacement(const BattleBagItemRef& placed, BagCell anchor);
    void BeginBagDrag(engine::input::PointerEvent& event);
    void BagDragMove(engine::input::PointerEvent& event);
    void BagDragPreview(engine::input::PointerEvent& event);
    void SendCoinPreview(engine::input::PointerEvent& event, BagCell cell, bool hasGridPlacement);
    void EndCoinPreviews();
    void ReleaseBagDrag(engine::input::PointerEvent& event);
    bool TryBagSteps(BagCell anchor, bool displaceToo);
    void CommitAt(BagCell anchor);
    void CommitWithPositions(BagCell first, BagCell second);
    bool MergeLiftedAt(BagCell anchor);
    bool PlaceLiftedDisplacing(BagCell anchor);
    void FinalizeBagCommit();
    void RestoreLifted(bool withFlight);
    void FinishBagDrag();
    void CompleteBagItemRemoval();

    // Layout of the template's children as they were when the view was created.
    struct LayoutSnapshot {
        glm::vec2 anchorMin{0};
        glm::vec2 anchorMax{0};
        glm::vec2 pivot{0};
        glm::vec2 anchoredPosition{0};
        glm::vec2 sizeDelta{0};
    };

    BattleBagItemRef _data;
    engine::Ref<UI_BattleBagGridView> _owner;
    engine::Ref<engine::ui::RectTransform> _rect;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    std::vector<engine::Ref<engine::ui::Image>> _cellHitImages;
    LayoutSnapshot _itemStackTemplate;
    LayoutSnapshot _cellsContainerTemplate;
    float _footprintWidthTrim = 0;

    BagCell _origGridPos;
    int _origRotation = 0;
    BattleBagItemRef _lifted;
    bool _commitHandled = false;
    bool _mergeCommitted = false;
    bool _isGhost = false;
    engine::Ref<UI_BattleBagItemView> _ghost;
    glm::vec2 _ghostFollowScreenOffset{0};
    engine::tween::Tween _ghostFollowTween;
    // The last drag move, for the preview taken when the ghost comes to rest.
    engine::input::PointerEvent _lastDragEvent;
    bool _ghostReturning = false;

    engine::tween::Tween _stackScaleTween;
    engine::tween::SequenceTween _stackScaleSequence;
    glm::vec3 _stackScaleHome{1};
    glm::vec3 _stackPosHome{0};
    bool _stackScaleHomeValid = false;
    bool _stackPosHomeValid = false;

    bool _pickListOffer = false;
    engine::Ref<engine::Node> _pickQueueRowRoot;
    engine::Ref<UI_BattleBagGridView> _pickDropGrid;
    engine::Ref<PopupBattleBagPick> _popup;
    bool _pickPlacedInBag = false;
    bool _pickCommitHandled = false;
    bool _pickAwaitingAxisDecision = false;
    bool _pickHandedOffToScroll = false;
    // This gesture's press stopped the gliding list: it never lifts the offer nor shows its info, and a drag from
    // it moves the list.
    bool _pickPressStoppedList = false;
    bool _pickDragVisualStarted = false;
    bool _pickHasLastPreviewGridPos = false;
    BagCell _pickLastPreviewGridPos;
    engine::Ref<engine::ui::ScrollView> _pickListScrollRect;
    glm::vec2 _pickGesturePressPos{0};
    bool _isDragging = false;
    static constexpr int NoPointer = -1000;
    int _gesturePointer = NoPointer;

    std::function<void(glm::vec3)> _winCollectCallback;
    std::function<void(glm::vec3)> _winCollectRewardFloatCallback;
    engine::tween::Tween _iconGrayscaleTween;
    std::function<void(glm::vec3)> _grayImageOnComplete;
};

} // namespace marlow
