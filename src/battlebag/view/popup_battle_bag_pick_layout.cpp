// The pick list's row layout: the gap, shrinking, sideways scrolling with its progress bar, the size of each row
// object, and whether a row lies inside the visible part of the list.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battlebag/pick_list_layout.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "rooms/mysterybox/view/ui_mystery_box_bubble.h"

namespace marlow {

using engine::ui::RectTransform;

namespace {

// A row object without a size of its own takes these.
constexpr float FallbackRowWidth = 96;
constexpr float FallbackRowHeight = UI_BattleBagItemView::PickListRowHeightPx;

engine::ui::HorizontalLayoutGroup* LayoutGroupOf(const engine::Ref<RectTransform>& root) {
    return root ? root->GetNode().Get<engine::ui::HorizontalLayoutGroup>() : nullptr;
}

// Takes the first of three sources that reaches 1: the layout's preferred width, the size delta,
// the resolved size. A stretched rectangle can have a negative delta and so moves on to its size:
// preferred 0, delta -20 and size 180 give 180. Without a rectangle the width is 0.
float WidthOf(const engine::Node& node) {
    auto* rect = node.Get<RectTransform>();
    if (!rect) return 0;
    float width = engine::ui::LayoutSizes::Preferred(node, 0);
    if (width < 1) width = rect->SizeDelta().x;
    if (width < 1) width = rect->Size().x;
    return std::max(width, 0.0f);
}

} // namespace

float PopupBattleBagPick::PickListContentWidth(float padding, float childrenWidth, int count, float spacing) {
    return PickListLayout::ContentWidth(padding, childrenWidth, count, spacing);
}

float PopupBattleBagPick::NeededPickListSpacing(float pad, float childrenW, int count, float viewportW,
                                                float minSpacing, float maxSpacing) {
    return PickListLayout::NeededSpacing(pad, childrenW, count, viewportW, minSpacing, maxSpacing);
}

bool PopupBattleBagPick::IsPickListOverflowLargeEnoughToScroll(int count, float childrenW, float spacing,
                                                               float contentW, float viewportW) const {
    return PickListLayout::IsOverflowLargeEnoughToScroll(count, childrenW, spacing, contentW, viewportW,
                                                         pickListMinHiddenItemsToScroll);
}

// Trying a scale changes the real rows: the callback lays them out at s and measures them again,
// so the fit is judged on measured widths. The scale passed in is a local copy;
// _pickListItemSizeScale changes through the callback.
bool PopupBattleBagPick::TryShrinkPickListItemsToFit(float pad, float spacing, int count, float childrenW,
                                                     float viewportW, float fitEpsilon) {
    float scale = _pickListItemSizeScale;
    return PickListLayout::TryShrinkToFit(
        pad, spacing, count, childrenW, viewportW, fitEpsilon, pickListMinItemSizeScale,
        [this](float s, int& n, float& w) {
            ApplyPickListItemSizeScale(s);
            MeasurePickListChildren(n, w);
        },
        scale);
}

// Rows and the mystery box bubble share one strip, so the bubble counts as one more child and
// takes part in the spacing. Inactive rows are skipped. Two active rows of 100, one inactive row
// and a bubble of 80 give a count of 3 and a width of 280.
void PopupBattleBagPick::MeasurePickListChildren(int& count, float& totalWidth) const {
    count = 0;
    totalWidth = 0;
    for (const auto& rowRef : _spawnedPickRows) {
        const PickRow* row = rowRef.Get();
        if (!row || !row->ActiveSelf() || !row->Get<RectTransform>()) continue;
        ++count;
        totalWidth += WidthOf(*row);
    }
    if (const std::optional<float> bubble = MysteryBoxBubbleRowWidth()) {
        ++count;
        totalWidth += std::max(*bubble, 0.0f);
    }
}

// Without a scroll view the list root's parent serves as the visible window. The result is null if
// that is missing too, and ApplyPickListOverflowLayout then turns scrolling off.
RectTransform* PopupBattleBagPick::ResolvePickListViewport() const {
    if (engine::ui::ScrollView* scroll = pickListScrollRect.Get()) return &scroll->ViewRect();
    if (!pickListRoot) return nullptr;
    engine::Node* parent = pickListRoot->GetNode().Parent();
    return parent ? parent->Get<RectTransform>() : nullptr;
}

// Row roots get their size before the forced rebuild because the horizontal group places its
// children by it. The overflow step comes last, since it measures what the rebuild produced.
void PopupBattleBagPick::RebuildPickListHorizontalLayout() {
    if (!pickListRoot) return;
    if (UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get()) bubble->KeepLastInRow();
    for (const auto& row : _spawnedPickRows)
        if (UI_BattleBagItemView* view = RowItemView(row.Get()); view && view->IsPickListOffer())
            SyncPickRowRootForHorizontalParent(row.Get(), view);
    engine::ui::LayoutRebuilder::ForceRebuild(pickListRoot->GetNode());
    ApplyPickListOverflowLayout();
}

void PopupBattleBagPick::ApplyPickListOverflowLayout() {
    EnsurePickListScrollRefs();
    engine::ui::HorizontalLayoutGroup* group = LayoutGroupOf(pickListRoot);
    RectTransform* viewport = ResolvePickListViewport();
    const float viewportWidth = viewport ? viewport->Size().x : 0;
    // A window narrower than 1 has not been laid out yet, and planning against it would make any
    // list look too wide. Spacing and scale stay as they were, and scrolling is off until a later
    // call finds a real width.
    if (!group || !viewport || viewportWidth < 1) {
        SetPickListScrollMode(false);
        return;
    }
    const float padding = std::round(group->GetPadding().Horizontal());
    PickListLayoutSettings settings{pickListDefaultSpacing, pickListMinSpacing, pickListMinHiddenItemsToScroll,
                                    pickListMinItemSizeScale};
    // Planning starts from full size, so a list that was shrunk for many rows can grow back once
    // some of them are gone.
    ResetPickListItemSizeScaleToFull();
    PickListLayoutResult plan =
        PickListLayout::Plan(settings, padding, viewportWidth, [this](float s, int& n, float& w) {
            // Measuring has a side effect: the rows keep the last scale that was tried. Full size
            // goes through the reset, which skips the costly relayout when the rows are already at
            // 1.
            if (s >= 1)
                ResetPickListItemSizeScaleToFull();
            else
                ApplyPickListItemSizeScale(s);
            MeasurePickListChildren(n, w);
        });
    group->SetSpacing(plan.spacing);
    group->SetChildAlignment(plan.alignLeft ? engine::ui::Alignment::MiddleLeft : engine::ui::Alignment::MiddleCenter);
    // The rebuild follows the new spacing and alignment and precedes the scroll mode, so that the
    // scroll view starts from the final row positions.
    engine::ui::LayoutRebuilder::ForceRebuild(pickListRoot->GetNode());
    SetPickListScrollMode(plan.scroll);
}

void PopupBattleBagPick::ResetPickListItemSizeScaleToFull() {
    const float scale = _pickListItemSizeScale;
    // The scale is a computed float, so it is compared with 1 within a tolerance. At 0.9999995 the
    // difference is about 0.0000005, below 0.000001, and the rows are left alone; at 0.9 they are
    // set back to 1 and laid out again.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(scale), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(1 - scale) < tolerance) return;
    _pickListItemSizeScale = 1;
    RefreshAllPickListItemLayouts();
}

void PopupBattleBagPick::ApplyPickListItemSizeScale(float scale) {
    _pickListItemSizeScale = PickListLayout::ClampScale(scale);
    RefreshAllPickListItemLayouts();
}

void PopupBattleBagPick::RefreshAllPickListItemLayouts() {
    for (const auto& row : _spawnedPickRows) {
        UI_BattleBagItemView* view = RowItemView(row.Get());
        if (!view || !view->IsPickListOffer()) continue;
        // The view is refreshed before its row root, because the root's size is worked out from
        // the view's.
        view->RefreshPickListLayout();
        SyncPickRowRootForHorizontalParent(row.Get(), view);
    }
    if (pickListRoot) engine::ui::LayoutRebuilder::ForceRebuild(pickListRoot->GetNode());
}

void PopupBattleBagPick::EnsurePickListScrollRefs() {
    // References already held are kept, and a failed search is repeated at the next call. A slider
    // with the expected name takes precedence over other sliders below the scroll view.
    if (!pickListScrollRect && pickListRoot)
        pickListScrollRect = pickListRoot->GetNode().GetInParent<engine::ui::ScrollView>(true);
    if (pickListProcessSlider || !pickListScrollRect) return;
    if (engine::Node* named = pickListScrollRect->GetNode().Find("SliderProcess"))
        pickListProcessSlider = named->Get<engine::ui::Slider>();
    if (!pickListProcessSlider)
        pickListProcessSlider = pickListScrollRect->GetNode().GetInChildren<engine::ui::Slider>(true);
}

// The stored mode is also read by ScrollPickListToShowRow, which leaves a list that may not scroll
// where it is. When scrolling is switched off, momentum is stopped before the return to the start,
// as it could otherwise carry the list away from 0 again.
void PopupBattleBagPick::SetPickListScrollMode(bool allowsScroll) {
    _pickListAllowsScroll = allowsScroll;
    EnsurePickListScrollRefs();
    if (engine::ui::ScrollView* scroll = pickListScrollRect.Get()) {
        scroll->Horizontal = allowsScroll;
        if (!allowsScroll) {
            scroll->StopMovement();
            scroll->SetHorizontalNormalizedPosition(0);
        }
    }
    ConfigurePickListProcessSlider();
    if (allowsScroll)
        BindPickListScrollProgress();
    else
        UnbindPickListScrollProgress();
    if (engine::ui::ScrollView* scroll = pickListScrollRect.Get())
        engine::ui::LayoutRebuilder::ForceRebuild(scroll->GetNode());
}

void PopupBattleBagPick::ConfigurePickListProcessSlider() {
    engine::ui::Slider* slider = pickListProcessSlider.Get();
    if (!slider) return;
    // The slider displays progress and takes no input. With its images out of ray casting, a touch
    // on them reaches what lies beneath.
    slider->SetInteractable(false);
    std::vector<engine::ui::Image*> images;
    slider->GetNode().GetAllInChildren<engine::ui::Image>(images, true);
    for (engine::ui::Image* image : images)
        image->RaycastTarget = false;
}

// The flag keeps the handler from being added twice when scrolling is switched on again. The
// slider is then set once by hand, because the event reports later changes and not the position at
// the time of binding.
void PopupBattleBagPick::BindPickListScrollProgress() {
    if (_pickListScrollProgressBound || !pickListScrollRect) return;
    pickListScrollRect->OnValueChanged.Add(*this, &PopupBattleBagPick::OnPickListScrollValueChanged);
    _pickListScrollProgressBound = true;
    SyncPickListProcessSlider(pickListScrollRect->HorizontalNormalizedPosition());
}

void PopupBattleBagPick::UnbindPickListScrollProgress() {
    if (!_pickListScrollProgressBound) return;
    if (engine::ui::ScrollView* scroll = pickListScrollRect.Get())
        scroll->OnValueChanged.Remove(*this, &PopupBattleBagPick::OnPickListScrollValueChanged);
    // The flag is cleared even if the scroll view is gone, so that a later bind registers the
    // handler afresh.
    _pickListScrollProgressBound = false;
}

void PopupBattleBagPick::OnPickListScrollValueChanged(glm::vec2 normalized) { SyncPickListProcessSlider(normalized.x); }

void PopupBattleBagPick::SyncPickListProcessSlider(float normalizedX) {
    if (engine::ui::Slider* slider = pickListProcessSlider.Get())
        slider->SetValueWithoutNotify(std::clamp(normalizedX, 0.0f, 1.0f));
}

// Where row and view are the same node there is nothing to copy. Otherwise width and height each
// take the larger of the two, and a result below 2 counts as not set: a row of 0 by 0 with a view
// of 120 by 1 becomes 120 wide and FallbackRowHeight high.
void PopupBattleBagPick::SyncPickRowRootForHorizontalParent(PickRow* row, UI_BattleBagItemView* offerView) {
    if (!row || !offerView || !offerView->IsPickListOffer()) return;
    auto* rowRect = row->Get<RectTransform>();
    auto* viewRect = offerView->GetNode().Get<RectTransform>();
    if (!rowRect || !viewRect) return;
    if (rowRect != viewRect) {
        glm::vec2 size = glm::max(rowRect->SizeDelta(), viewRect->SizeDelta());
        if (size.x < 2) size.x = FallbackRowWidth;
        if (size.y < 2) size.y = FallbackRowHeight;
        rowRect->SetSizeDelta(size);
    }
    // Both anchors sit on one point, the middle of the parent's left edge, so the size delta is
    // the row's full size and does not stretch with the parent.
    rowRect->SetAnchors({0, 0.5f}, {0, 0.5f});
}

bool PopupBattleBagPick::IsRowHorizontallyInside(const RectTransform* row, const RectTransform* viewport) {
    if (!row || !viewport) return false;
    const auto rowCorners = row->WorldCorners();
    const auto viewCorners = viewport->WorldCorners();
    // The smallest and largest x are searched for because a rotated or mirrored rectangle does not
    // keep its left corners first.
    auto minMaxX = [](const std::array<glm::vec3, 4>& corners) {
        float lo = corners[0].x, hi = corners[0].x;
        for (const glm::vec3& c : corners) {
            lo = std::min(lo, c.x);
            hi = std::max(hi, c.x);
        }
        return std::pair{lo, hi};
    };
    const auto [rowLeft, rowRight] = minMaxX(rowCorners);
    const auto [viewLeft, viewRight] = minMaxX(viewCorners);
    // The slack is 2 units of the viewport's own space, turned into world units by the length of
    // its x axis: at a world scale of 0.01 it is 0.02. Without it, rounding could report a row at
    // the very edge as outside.
    const float tolerance = 2 * std::fabs(glm::length(glm::vec3(viewport->GetNode().LocalToWorld()[0])));
    return rowLeft >= viewLeft - tolerance && rowRight <= viewRight + tolerance;
}

} // namespace marlow
