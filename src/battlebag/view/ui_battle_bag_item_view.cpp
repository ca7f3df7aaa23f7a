// The bag item view's layout and looks: grid items and pick-list offers laid over their footprint, the icon, the
// invisible hit rectangles, the boosted and broken looks, the scale effects and the run-end collect animation.
#include "battlebag/view/ui_battle_bag_item_view.h"

#include <algorithm>

#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "items/reward_data.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/kit/widgets.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// These four values apply when ResolvePresentation finds no presentation to take the timings and
// scale from.
constexpr float DefaultGreyFadeSeconds = 0.3f;
constexpr float DefaultCollectPopSeconds = 0.14f;
constexpr float DefaultCollectHideSeconds = 0.2f;
constexpr float DefaultCollectPopScale = 1.12f;

// Looks at direct children only and returns the first match, or null if there is none.
Node* ChildNamed(const Node& root, std::string_view name) {
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i).Name() == name) return &root.Child(i);
    return nullptr;
}

// The bounding box of an item's occupied cells, counted in whole cells.
struct Box {
    int minX = 0, minY = 0, width = 0, height = 0;
};

// Gives nothing for a null item or one without cells, so callers can leave the layout alone
// instead of sizing it to zero.
std::optional<Box> OccupiedBox(const BattleBagItemData* item) {
    if (!item) return std::nullopt;
    const auto cells = item->GetOccupiedCells();
    if (cells.empty()) return std::nullopt;
    int minX = cells[0].x, maxX = cells[0].x, minY = cells[0].y, maxY = cells[0].y;
    for (BagCell c : cells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Both ends are included, hence the added 1: cells in columns 2 to 4 give a width of 3.
    return Box{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The length of n cells with gaps only between them: 3 cells of 100 with a gap of 10 make 320. The
// max keeps 0 cells at 0 rather than a negative gap.
float Axis(int n, float cell, float gap) { return float(n) * cell + float(std::max(n - 1, 0)) * gap; }

} // namespace

UI_BattleBagItemView::UI_BattleBagItemView() = default;
UI_BattleBagItemView::~UI_BattleBagItemView() = default;

void UI_BattleBagItemView::Awake() {
    _rect = engine::Ref<RectTransform>(&RectTransform::Of(GetNode()));
    // References already set are kept, and the rest are looked up by name. The stack comes first
    // because the other lookups search inside it.
    if (!itemStack)
        if (Node* stack = ChildNamed(GetNode(), "ItemStack")) itemStack = engine::Ref(&RectTransform::Of(*stack));
    if (!iconOff) {
        Node* off = itemStack ? ChildNamed(itemStack->GetNode(), "IconOff") : nullptr;
        if (!off) off = ChildNamed(GetNode(), "IconOff");
        if (off) iconOff = engine::Ref(off->Get<Image>());
    }
    if (!icon && itemStack)
        if (Node* found = ChildNamed(itemStack->GetNode(), "Icon")) icon = engine::Ref(found->Get<Image>());
    if (!cellsContainer && itemStack)
        if (Node* found = ChildNamed(itemStack->GetNode(), "CellHitTargets"))
            cellsContainer = engine::Ref(&RectTransform::Of(*found));
    _canvasGroup = engine::Ref(GetNode().Get<engine::ui::CanvasGroup>());
    CollectHitImages();
    auto snapshot = [](RectTransform* rect) {
        LayoutSnapshot s;
        if (!rect) return s;
        s = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta()};
        return s;
    };
    // The snapshots are taken before this class changes either rectangle, because LayoutHitRects
    // goes back to them each time. A missing rectangle gives a default snapshot that is never
    // applied.
    _itemStackTemplate = snapshot(itemStack.Get());
    _cellsContainerTemplate = snapshot(cellsContainer.Get());
    if (iconOff) {
        iconOff->SetEnabled(false);
        iconOff->GetNode().SetActive(false);
    }
}

// The images are kept in child order, and LayoutHitRects pairs them with the footprint's
// rectangles by index. Children without an Image are passed over.
void UI_BattleBagItemView::CollectHitImages() {
    _cellHitImages.clear();
    if (!cellsContainer) return;
    Node& container = cellsContainer->GetNode();
    for (size_t i = 0; i < container.ChildCount(); ++i)
        if (auto* image = container.Child(i).Get<Image>()) _cellHitImages.emplace_back(image);
}

// ---- identity

void UI_BattleBagItemView::ClearPickListIdentity() {
    // Both ApplyData and ApplyPickOffer begin with this, so a view that changes from offer to bag
    // item keeps nothing of its former role.
    _pickListOffer = false;
    _pickQueueRowRoot = {};
    _pickDropGrid = {};
    _popup = {};
    _pickPlacedInBag = false;
}

std::string UI_BattleBagItemView::OfferedItemId() const { return _data ? _data->itemId : std::string(); }

void UI_BattleBagItemView::SetPickQueueRowRoot(Node* rowRoot) { _pickQueueRowRoot = engine::Ref<Node>(rowRoot); }

void UI_BattleBagItemView::AcknowledgePickOfferQueueMergeCommitted() {
    _pickPlacedInBag = true;
    _pickCommitHandled = true;
}

// ---- layout-element answers

float UI_BattleBagItemView::MinSize(int axis) const { return PreferredSize(axis); }

// Only an offer in the list, not its ghost, reports a size. It is the width and height last set by
// SizeFootprint, trim included, so the list has to be laid out after the offer.
float UI_BattleBagItemView::PreferredSize(int axis) const {
    if (!_pickListOffer || _isGhost || !_rect) return 0;
    return _rect->SizeDelta()[axis];
}

// ---- offers

float UI_BattleBagItemView::PickListCellSize(bool withDisplayBoost) const {
    glm::vec2 size{PickListCellPx, PickListCellPx};
    // The target grid's cell size is used once it is larger than half a pixel; until then the
    // fixed list size stands in.
    if (UI_BattleBagGridView* grid = _pickDropGrid.Get();
        grid && grid->CellSize().x > 0.5f && grid->CellSize().y > 0.5f)
        size = grid->CellSize();
    // The clamp limits the popup's scale to at most 1, but the display boost is multiplied in
    // afterwards and is not limited by it.
    if (_popup) size *= std::clamp(PickItemSizeScale(), 0.01f, 1.0f);
    if (withDisplayBoost) size *= DisplayBoost();
    return size.x;
}

float UI_BattleBagItemView::DisplayBoost() const { return _pickListOffer && _popup ? PickDisplayBoost() : 1.0f; }

void UI_BattleBagItemView::ApplyPickOffer(const BattleBagItemRef& offerTemplate, UI_BattleBagGridView* dropTargetGrid,
                                          PopupBattleBagPick* popup) {
    // Done before the arguments are checked, so a call with a missing template, grid or config
    // leaves a view that is no longer an offer.
    ClearPickListIdentity();
    if (!offerTemplate || !dropTargetGrid || !offerTemplate->Config()) return;
    _pickListOffer = true;
    _pickDropGrid = engine::Ref(dropTargetGrid);
    _popup = engine::Ref(popup);
    _pickPlacedInBag = false;
    _owner = {};
    // The view works on its own clone of the offer rather than on the template passed in.
    _data = BattleBagItemData::CloneForPickListOffer(offerTemplate);
    // Needs the offer flag, the grid, the popup and the data set above: without flag or data it
    // does nothing, and the other two decide the cell size.
    LayoutPickRow();
    SetStackVisible(true);
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(1);
        _canvasGroup->SetBlocksRaycasts(true);
        _canvasGroup->SetInteractable(true);
    }
    _pickListScrollRect = {};
    _pickCommitHandled = false;
    _pickAwaitingAxisDecision = false;
    _pickHandedOffToScroll = false;
    _pickDragVisualStarted = false;
}

void UI_BattleBagItemView::RefreshPickListLayout() {
    if (_pickListOffer && _data) LayoutPickRow();
}

void UI_BattleBagItemView::LayoutPickRow() {
    // While the drag visual is out or the ghost is on its way back, the row must not be resized
    // under it.
    if (!_pickListOffer || !_data || _pickDragVisualStarted || _ghostReturning || !_rect) return;
    const auto box = OccupiedBox(_data.get());
    if (!box) return;
    // Rows use the boosted cell size and no gap, so the cells of an offer touch each other.
    const float c = PickListCellSize(true);
    _rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    _rect->SetPivot({0.5f, 0.5f});
    // Sizing comes first because the next two steps read its results: ApplyIcon the rectangle and
    // the trim, LayoutHitRects the trim.
    SizeFootprint(box->width, box->height, c, 0);
    ApplyIcon();
    LayoutHitRects(c, 0);
}

// Sets the view to the footprint's size, making wide offers a little narrower so that they take
// less room in the list. The width taken off is remembered and given back to the stack.
void UI_BattleBagItemView::SizeFootprint(int w, int h, float c, float g) {
    const float fullW = Axis(w, c, g), fullH = Axis(h, c, g);
    // With a full width of 300 and a trim share of 0.1, the view becomes 270 wide and the stack's
    // size delta grows by 30. For a stack that stretches with the view, this keeps the contents at
    // 300.
    _footprintWidthTrim = (_pickListOffer && !_isGhost && w >= WideItemMinCells) ? fullW * WideItemWidthTrim : 0;
    if (_rect) _rect->SetSizeDelta({fullW - _footprintWidthTrim, fullH});
    if (itemStack)
        itemStack->SetSizeDelta({_itemStackTemplate.sizeDelta.x + _footprintWidthTrim, itemStack->SizeDelta().y});
}

// ---- hit rectangles

void UI_BattleBagItemView::LayoutHitRects(float c, float g) {
    // Fills the list here if it is still empty, for example when the layout runs before Awake has
    // collected the images.
    if (_cellHitImages.empty()) CollectHitImages();
    auto restore = [](RectTransform* rect, const LayoutSnapshot& s) {
        if (!rect) return;
        rect->SetAnchors(s.anchorMin, s.anchorMax);
        rect->SetPivot(s.pivot);
        rect->SetAnchoredPosition(s.anchoredPosition);
        rect->SetSizeDelta(s.sizeDelta);
    };
    // Starting from the snapshots each time keeps repeated layouts from adding up.
    restore(itemStack.Get(), _itemStackTemplate);
    restore(cellsContainer.Get(), _cellsContainerTemplate);
    // The restore above has just undone the widening from SizeFootprint, so it is applied again.
    // Without this, wide offers would have their contents squeezed.
    if (itemStack)
        itemStack->SetSizeDelta({_itemStackTemplate.sizeDelta.x + _footprintWidthTrim, itemStack->SizeDelta().y});
    if (!_data) return;
    const auto cells = _data->GetOccupiedCells();
    if (cells.empty()) return;
    const auto box = OccupiedBox(_data.get());
    auto rects = UI_BattleBagGridView::CoverOccupiedWithRects(cells);
    // Images are never created here. When the footprint needs more rectangles than there are
    // images, the rest are dropped with a warning, and those cells do not react to the pointer.
    if (rects.size() > _cellHitImages.size()) {
        engine::Log::Warning("[BattleBag] Prefab CellHitTargets has " + std::to_string(_cellHitImages.size()) +
                             " Images but footprint needs " + std::to_string(rects.size()) + ".");
        rects.resize(_cellHitImages.size());
    }
    for (size_t i = 0; i < _cellHitImages.size(); ++i) {
        Image* image = _cellHitImages[i].Get();
        if (!image) continue;
        // Images beyond the current footprint are switched off, so a smaller item does not keep
        // hit areas from a larger one.
        image->GetNode().SetActive(i < rects.size());
        if (i >= rects.size()) continue;
        const BagCellRect& r = rects[i];
        auto& rect = RectTransform::Of(image->GetNode());
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        // Offsets count from the box's corner, not the grid's. With cells of 100 and a gap of 10,
        // a rectangle at column 4 of an item starting at column 3 sits at 110.
        rect.SetAnchoredPosition({(c + g) * float(r.x - box->minX), (c + g) * float(r.y - box->minY)});
        rect.SetSizeDelta({Axis(r.width, c, g), Axis(r.height, c, g)});
        // No sprite and zero alpha make the image invisible, while the raycast flag still lets it
        // receive the pointer.
        image->Sprite = {};
        image->Color = {0, 0, 0, 0};
        image->RaycastTarget = true;
    }
}

void UI_BattleBagItemView::FillHitImages() {
    for (const auto& ref : _cellHitImages)
        if (Image* image = ref.Get(); image && image->GetNode().ActiveSelf()) {
            image->Sprite = {};
            image->Color = {0, 0, 0, 0};
            image->RaycastTarget = true;
        }
}

// Unlike FillHitImages, this also changes images that are inactive at the moment.
void UI_BattleBagItemView::SetHitImagesRaycast(bool on) {
    for (const auto& ref : _cellHitImages)
        if (ref) ref->RaycastTarget = on;
}

// ---- grid items

void UI_BattleBagItemView::ApplyData(const BattleBagItemRef& data, UI_BattleBagGridView* owner) {
    ClearPickListIdentity();
    _data = data;
    _owner = engine::Ref(owner);
    // Asked after the data and the owner are stored, because the answer is read from both.
    const bool broken = IsShownBroken();
    if (!broken) SetNormalImage();
    if (!_data || !owner) return;
    LayoutOnGrid();
    // While a ghost is out it shows the item, so the stack here is left as it is.
    if (!_ghost) SetStackVisible(true);
    // Comes after the layout, which sets up the icon again and could otherwise undo the grey look.
    if (broken) ApplyBrokenPresentationVisual();
}

// An item looks broken either because the grid view has marked its uid or because the run-end rule
// for worthless items applies.
bool UI_BattleBagItemView::IsShownBroken() const {
    if (!_data) return false;
    if (_owner && _owner->IsBrokenPresentation(_data->uid)) return true;
    return ZeroCoinRunEndRule();
}

// Applies to bag items in a popup that presents the bag at the end of a run. Blueprint fragments
// are exempt, and other items count as worthless when their displayed coin value is below 1.
bool UI_BattleBagItemView::ZeroCoinRunEndRule() const {
    if (_pickListOffer || !_data || !_owner) return false;
    auto* popup = _owner->GetNode().GetInParent<PopupBattleBag>(true);
    if (!popup || !popup->IsRunEndBagPresentation) return false;
    const BattleBagItemSO* cfg = _data->Config();
    if (cfg && cfg->IsBlueprintFragment()) return false;
    return BattleBagCoinDisplay::GetEffectiveCoinForDisplay(_data.get(), _owner->Grid(), std::nullopt, 0) < 1;
}

void UI_BattleBagItemView::LayoutOnGrid() {
    // A dragged item keeps its place until its ghost is returning; only then may it be laid on the
    // grid again.
    if ((_isDragging && !_ghostReturning) || !_data || !_owner || !_rect) return;
    const auto box = OccupiedBox(_data.get());
    if (!box) return;
    const float c = _owner->CellSize().x, g = _owner->CellSpacing();
    _rect->SetAnchors({0, 0}, {0, 0});
    _rect->SetPivot({0.5f, 0.5f});
    // The pivot is the centre, so half the footprint is added to its corner. For 2 cells of 100
    // with a gap of 10, starting at column 1, x is 210 / 2 + 1 * 110 = 215.
    _rect->SetAnchoredPosition({Axis(box->width, c, g) / 2 + float(box->minX) * (c + g),
                                Axis(box->height, c, g) / 2 + float(box->minY) * (c + g)});
    SizeFootprint(box->width, box->height, c, g);
    ApplyIcon();
    LayoutHitRects(c, g);
}

// ---- icon and looks

void UI_BattleBagItemView::ApplyIcon() {
    if (!icon) return;
    icon->RaycastTarget = false;
    std::string path;
    const BattleBagItemSO* cfg = _data ? _data->Config() : nullptr;
    // Rewards find their icon by reward code, and a reward without data asks with an empty code.
    // Other items take the path from their config.
    if (_data && _data->isReward)
        path = SpriteStoreConfig::GetItemIcon(_data->rewardData ? _data->rewardData->CodeReward : "");
    else if (cfg)
        path = cfg->Icon();
    const bool present = !path.empty();
    if (present) {
        // Drawn at the footprint's own proportions (less the icon's margins), so a long weapon fills its cells.
        const glm::vec2 footprint = _rect ? glm::vec2(_rect->SizeDelta().x + _footprintWidthTrim, _rect->SizeDelta().y)
                                          : glm::vec2(UI_BattleBagGridView::GridCellSizePx);
        // Only the lower-left margin is read and then doubled, so the opposite side is taken to
        // have the same margin.
        const glm::vec2 margins = RectTransform::Of(icon->GetNode()).OffsetMin() * 2.0f;
        // The picture is asked for at no less than 16 in each direction, which covers a tiny
        // footprint or margins larger than it.
        icon->Sprite = kit::Picture(path, glm::max(footprint - margins, glm::vec2(16)));
        icon->PreserveAspect = true;
    } else {
        icon->Sprite = {};
    }
    if (cfg) cfg->ApplyIconPresentation(&RectTransform::Of(icon->GetNode()));
    // A broken item is left out, because setting the boosted or default material here would wipe
    // its grey.
    if (present && !IsShownBroken()) {
        // A merchant's boost on this kind shows the boosted look.
        const GamePlayManager* run = GamePlayManager::Instance();
        const PlayerInstance* main = run ? run->MainPlayer() : nullptr;
        const bool boosted = _data && !_data->isReward && main && main->GetMerchantItemBoostFraction(_data->itemId) > 0;
        // The default is set explicitly, so the boosted look goes away at the next layout once the
        // boost has ended.
        icon->Material = boosted ? iconBoostMaterial : iconDefaultMaterial;
    }
    if (iconOff) {
        iconOff->SetEnabled(false);
        iconOff->GetNode().SetActive(false);
    }
    icon->GetNode().SetActive(true);
    // Without a picture the node stays active but the image is off, so no blank rectangle is
    // drawn.
    icon->SetEnabled(present);
    // Turns worthless run-end items grey again here, so the look also holds when the icon is
    // refreshed without ApplyData.
    if (ZeroCoinRunEndRule()) ApplyBrokenPresentationVisual();
}

void UI_BattleBagItemView::RestoreDefaultMaterial() {
    if (icon) icon->Material = iconDefaultMaterial;
}

// Replaces the whole material, so a boosted look is lost until the icon is set up again.
void UI_BattleBagItemView::SetGreyAmount(float amount) {
    if (!icon) return;
    icon->Material = engine::render::Material{engine::render::Effect::Grayscale, {amount, 0, 0, 0}};
}

// Any other material reads as 0, which lets the fade ask for its starting value without a special
// case.
float UI_BattleBagItemView::GreyAmount() const {
    return icon && icon->Material.Kind == engine::render::Effect::Grayscale ? icon->Material.Param.x : 0.0f;
}

void UI_BattleBagItemView::ApplyBrokenPresentationVisual() {
    if (iconOff) iconOff->GetNode().SetActive(false);
    if (icon) icon->GetNode().SetActive(true);
    RestoreDefaultMaterial();
    if (!icon) return;
    // Stopping a running fade runs its finish handler, and any callback waiting there. Full grey
    // is set after that, so it has the last word.
    _iconGrayscaleTween.Kill();
    SetGreyAmount(1);
}

void UI_BattleBagItemView::SetGrayImage(std::function<void(glm::vec3)> onComplete) {
    RestoreDefaultMaterial();
    // Without an icon there is nothing to fade, but the caller still gets its callback, at once.
    if (!icon) {
        if (onComplete) onComplete(GetFlyFromWorldPosition());
        return;
    }
    // The old fade is stopped before the new callback is stored. The other way round, the old
    // fade's finish handler would use up the new callback.
    _iconGrayscaleTween.Kill();
    _grayImageOnComplete = std::move(onComplete);
    float seconds = DefaultGreyFadeSeconds;
    if (auto presentation = ResolvePresentation()) seconds = presentation->LoseBrokenGrayscaleDurationSeconds();
    // The fade reads its start from the material, so this puts it at 0 rather than at a grey left
    // from before.
    SetGreyAmount(0);
    // Completed or stopped, the cells under the item turn the broken colour, then a callback still pending runs.
    auto finish = [self = engine::Ref<UI_BattleBagItemView>(this)] {
        if (!self) return;
        // The callback is taken out of the member before it runs, so it fires at most once and may
        // itself start another fade.
        auto callback = std::move(self->_grayImageOnComplete);
        self->_grayImageOnComplete = nullptr;
        if (self->_owner && self->_data)
            for (BagCell c : self->_data->GetOccupiedCells())
                self->_owner->TrySetSlotBackgroundAt(c);
        if (callback) callback(self->GetFlyFromWorldPosition());
    };
    _iconGrayscaleTween =
        engine::tween::To([this] { return GreyAmount(); }, [this](float a) { SetGreyAmount(a); }, 1.0f, seconds)
            .SetEase(engine::tween::Ease::InOutSine)
            .RealTime()
            .SetLink(*this)
            .OnKill(finish);
}

void UI_BattleBagItemView::SetNormalImage() {
    // Stopping the fade lets a waiting callback run; the slot is emptied after that.
    _iconGrayscaleTween.Kill();
    _grayImageOnComplete = nullptr;
    RestoreDefaultMaterial();
}

// The popup around the owner has the first say, and the manager's answer for a null argument is
// the fallback. The result can be null, so callers test it.
std::shared_ptr<const RunEndBagPresentationSO> UI_BattleBagItemView::ResolvePresentation() const {
    std::shared_ptr<const RunEndBagPresentationSO> own;
    if (_owner)
        if (auto* popup = _owner->GetNode().GetInParent<PopupBattleBag>(true)) own = popup->RunEndPresentation();
    if (own) return own;
    return BattleBagManager::ResolveRunEndBagPresentation(nullptr);
}

// ---- item-stack effects

void UI_BattleBagItemView::CaptureStackHome() {
    if (!itemStack) return;
    const glm::vec3 scale = itemStack->GetNode().LocalScale();
    // A scale of practically zero is recorded as 1; otherwise the effects would bring the stack
    // back to an invisible size.
    _stackScaleHome = glm::dot(scale, scale) < 0.0001f ? glm::vec3(1) : scale;
    _stackPosHome = itemStack->GetNode().LocalPosition();
    _stackScaleHomeValid = _stackPosHomeValid = true;
}

// Ends either effect and puts the stack back. Both effects call this before CaptureStackHome,
// because a scale read halfway through an effect would become the new home.
void UI_BattleBagItemView::StopStackEffect() {
    _stackScaleTween.Kill();
    _stackScaleSequence.Kill();
    PutStackHome();
}

void UI_BattleBagItemView::PutStackHome() {
    if (!itemStack) return;
    // Until a home has been captured there is nothing to go back to, and the stack is left
    // untouched.
    if (_stackScaleHomeValid) itemStack->GetNode().SetLocalScale(_stackScaleHome);
    if (_stackPosHomeValid) itemStack->GetNode().SetLocalPosition(_stackPosHome);
}

void UI_BattleBagItemView::PlayAppearEffect(float delay) {
    if (!itemStack) return;
    StopStackEffect();
    CaptureStackHome();
    // Set at once and not by the tween, so the item is already hidden while the delay runs.
    itemStack->GetNode().SetLocalScale(glm::vec3(0));
    auto self = engine::Ref<UI_BattleBagItemView>(this);
    _stackScaleTween = engine::tween::Scale(itemStack->GetNode(), _stackScaleHome, AppearDuration)
                           .SetEase(engine::tween::Ease::OutQuad)
                           .SetDelay(delay)
                           .RealTime()
                           .OnKill([self] {
                               if (self) self->PutStackHome();
                           });
}

// Swells the stack to PreviewMergePeak times its home scale and then shrinks it back. When the
// sequence ends or is stopped, the stack is put exactly at home, so repeated previews do not shift
// or resize it.
void UI_BattleBagItemView::PlayPreviewMergeEffect() {
    if (!itemStack) return;
    StopStackEffect();
    CaptureStackHome();
    auto self = engine::Ref<UI_BattleBagItemView>(this);
    Node& stack = itemStack->GetNode();
    _stackScaleSequence =
        engine::tween::Sequence()
            .Append(engine::tween::Scale(stack, _stackScaleHome * PreviewMergePeak, PreviewMergeScaleUpDuration)
                        .SetEase(engine::tween::Ease::OutQuad))
            .Append(engine::tween::Scale(stack, _stackScaleHome, PreviewMergeScaleDownDuration)
                        .SetEase(engine::tween::Ease::InOutQuad))
            .RealTime()
            .SetLink(stack)
            .OnKill([self] {
                if (self) self->PutStackHome();
            });
}

void UI_BattleBagItemView::StopPreviewMergeEffect() { StopStackEffect(); }

// ---- run-end collect

void UI_BattleBagItemView::PlayWinCollectAndHide(std::function<void(glm::vec3)> onComplete, float durationScale,
                                                 std::function<void(glm::vec3)> onRewardFloatStart) {
    // Offers are not animated. Here, as without a canvas group below, onComplete runs at once and
    // onRewardFloatStart is not called.
    if (_pickListOffer) {
        if (onComplete) onComplete(GetFlyFromWorldPosition());
        return;
    }
    RestoreDefaultMaterial();
    float pop = DefaultCollectPopSeconds, hide = DefaultCollectHideSeconds, popScale = DefaultCollectPopScale;
    if (auto presentation = ResolvePresentation()) {
        pop = presentation->ItemCollectPopDurationSeconds();
        hide = presentation->ItemCollectHideDurationSeconds();
        popScale = presentation->ItemCollectPopScale();
    }
    if (!_canvasGroup) {
        if (onComplete) onComplete(GetFlyFromWorldPosition());
        return;
    }
    // Other tweens on the node and its canvas group are stopped first, since they would pull at
    // the same scale and alpha.
    engine::tween::Kill(&GetNode());
    engine::tween::Kill(_canvasGroup.Get());
    const glm::vec3 current = GetNode().LocalScale();
    // A node shrunk to nothing, as this animation itself leaves it, starts again from full scale.
    const glm::vec3 base = glm::dot(current, current) < 0.0001f ? glm::vec3(1) : current;
    _canvasGroup->SetAlpha(1);
    _winCollectCallback = std::move(onComplete);
    _winCollectRewardFloatCallback = std::move(onRewardFloatStart);
    // The factor is kept between 0.28 and 1, so callers can shorten the animation but not skip or
    // stretch it. With the default times, 0.5 gives 0.07 seconds of pop and 0.1 of hiding.
    const float s = std::clamp(durationScale, 0.28f, 1.0f);
    const float p = std::max(popScale, 0.01f);
    auto self = engine::Ref<UI_BattleBagItemView>(this);
    // Empties the slot before calling, so each callback runs once and may start something new on
    // this view.
    auto fire = [self](std::function<void(glm::vec3)>& slot) {
        if (!self || !slot) return;
        auto callback = std::move(slot);
        slot = nullptr;
        callback(self->GetFlyFromWorldPosition());
    };
    // The item first swells, then the reward callback runs, then it shrinks and fades together,
    // and last the completion callback runs. With the default times and a factor of 1 that takes
    // 0.14 + 0.2 = 0.34 seconds.
    engine::tween::Sequence()
        .Append(engine::tween::Scale(GetNode(), glm::vec3(p * base.x, p * base.y, base.z), s * pop)
                    .SetEase(engine::tween::Ease::OutBack))
        .AppendCallback([self, fire]() mutable {
            if (self) fire(self->_winCollectRewardFloatCallback);
        })
        .Append(engine::tween::Scale(GetNode(), glm::vec3(0), s * hide).SetEase(engine::tween::Ease::InQuad))
        .Join(engine::tween::Fade(*_canvasGroup, 0.0f, s * hide).SetEase(engine::tween::Ease::InQuad))
        .AppendCallback([self, fire]() mutable {
            if (self) fire(self->_winCollectCallback);
        })
        .RealTime()
        .SetLink(GetNode());
}

glm::vec3 UI_BattleBagItemView::GetFlyFromWorldPosition() const {
    // While a ghost is out the item is seen there, so the flight starts from the ghost and not
    // from the empty place in the bag.
    const UI_BattleBagItemView* view = _ghost ? _ghost.Get() : this;
    if (view->icon && view->icon->Enabled()) return view->icon->GetNode().WorldPosition();
    if (view->iconOff && view->iconOff->Enabled()) return view->iconOff->GetNode().WorldPosition();
    return view->GetNode().WorldPosition();
}

// Changes only icons whose node is active, so the icon that is switched off is not touched.
void UI_BattleBagItemView::SetFlyIconVisible(bool visible) {
    if (icon && icon->GetNode().ActiveSelf()) icon->SetEnabled(visible);
    if (iconOff && iconOff->GetNode().ActiveSelf()) iconOff->SetEnabled(visible);
}

void UI_BattleBagItemView::SetStackVisible(bool visible) {
    if (!itemStack) return;
    if (visible && _ghost) return; // the ghost shows the item while it is out
    if (auto* group = itemStack->GetNode().Get<engine::ui::CanvasGroup>()) {
        group->SetAlpha(1);
        group->SetBlocksRaycasts(visible);
    }
    itemStack->GetNode().SetActive(visible);
}

void UI_BattleBagItemView::OnDestroy() {
    // All tweens are stopped before the ghost is handed back, so none is still running on it or on
    // this view.
    _iconGrayscaleTween.Kill();
    _stackScaleTween.Kill();
    _stackScaleSequence.Kill();
    _ghostFollowTween.Kill();
    if (_ghost) GiveGhostBack();
}

} // namespace marlow
