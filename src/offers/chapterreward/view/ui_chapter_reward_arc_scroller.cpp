#include "offers/chapterreward/view/ui_chapter_reward_arc_scroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/chapterreward/chapter_reward_manager.h"
#include "offers/view/offer_view_parts.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::Node;
using engine::ui::RectTransform;

namespace {

// Nearest whole number, a half going to the even neighbour.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

constexpr float MinFrameSeconds = 0.0001f;
constexpr float SnapTolerance = 0.000001f;

} // namespace

// ---- one bag

void UI_ChapterRewardScrollItem::Awake() {
    Node& node = GetNode();
    auto findImage = [&](std::initializer_list<const char*> paths) -> engine::ui::Image* {
        for (const char* path : paths)
            if (Node* found = node.Find(path))
                if (auto* image = found->Get<engine::ui::Image>()) return image;
        return nullptr;
    };
    if (!bagImage)
        if (auto* image = findImage({"BagImage", "BagBody/BagImage"}))
            bagImage = engine::Ref<engine::ui::Image>(*image);
    if (!bagLabel)
        for (const char* path : {"BagLabel", "BagBody/BagLabel"})
            if (Node* found = node.Find(path); found && !bagLabel)
                if (auto* label = found->Get<engine::ui::Label>()) bagLabel = engine::Ref<engine::ui::Label>(*label);
    if (!selectionRing)
        if (auto* image = findImage({"SelectionRing"})) selectionRing = engine::Ref<engine::ui::Image>(*image);
    if (!claimedMark)
        if (Node* found = node.Find("ClaimedMark")) claimedMark = engine::Ref<Node>(*found);
    if (!canvasGroup)
        if (auto* group = node.Get<engine::ui::CanvasGroup>())
            canvasGroup = engine::Ref<engine::ui::CanvasGroup>(*group);
}

void UI_ChapterRewardScrollItem::Setup(const ChapterRewardEntry* entry) {
    entry_ = entry;
    if (bagLabel) bagLabel->SetText(entry ? entry->GetClaimConditionLabel() : std::string());
    if (bagImage) {
        if (entry) offer_views::SetPicture(*bagImage, SpriteStoreConfig::TryGetItemIcon(entry->BagIconId));
        bagImage->SetEnabled(static_cast<bool>(bagImage->Sprite));
    }
    RefreshClaimedMark();
}

void UI_ChapterRewardScrollItem::RefreshClaimedMark() {
    if (!claimedMark) return;
    ChapterRewardManager* manager = ChapterRewardManager::Instance();
    claimedMark->SetActive(entry_ && manager && manager->IsClaimed(entry_->Id));
}

void UI_ChapterRewardScrollItem::ApplyCenterLook(bool center) {
    if (selectionRing) {
        selectionRing->SetEnabled(center);
        selectionRing->Color.a = center ? RingAlpha : 0;
    }
    if (bagImage) bagImage->Color = center ? CenterBagColor : SideBagColor;
    if (bagLabel) bagLabel->Style.Color = center ? CenterLabelColor : SideLabelColor;
}

void UI_ChapterRewardScrollItem::SetOpacity(float alpha) {
    if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

// ---- the carousel

void UI_ChapterRewardArcScroller::Awake() {
    EnsureViewport();
    // The whole carousel takes drags and taps while staying invisible.
    auto* surface = GetNode().Get<engine::ui::Image>();
    if (!surface) surface = &GetNode().Add<engine::ui::Image>();
    surface->Color = {1, 1, 1, 0.001f};
    surface->RaycastTarget = true;
}

void UI_ChapterRewardArcScroller::EnsureViewport() {
    if (!viewport)
        if (Node* found = GetNode().Find("ItemViewport"))
            viewport = engine::Ref<RectTransform>(RectTransform::Of(*found));
    if (!itemRoot)
        if (Node* found = GetNode().Find("ItemViewport/ItemRoot"))
            itemRoot = engine::Ref<RectTransform>(RectTransform::Of(*found));
    if (viewport && itemRoot) return;
    Node& view = GetNode().AddChild("ItemViewport");
    RectTransform::Of(view).Stretch();
    view.Add<engine::ui::RectMask>();
    Node& root = view.AddChild("ItemRoot");
    RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    viewport = engine::Ref<RectTransform>(RectTransform::Of(view));
    itemRoot = engine::Ref<RectTransform>(RectTransform::Of(root));
}

void UI_ChapterRewardArcScroller::OnDisable() {
    StopSnap();
    _isDragging = false;
    _dragPointer = NoPointer;
}

const ChapterRewardEntry* UI_ChapterRewardArcScroller::SelectedEntry() const {
    if (_selectedIndex < 0 || _selectedIndex >= ItemCount()) return nullptr;
    return _entries[_selectedIndex];
}

void UI_ChapterRewardArcScroller::StopSnap() {
    if (_snapTween.Valid()) _snapTween.Kill();
    _snapTween = {};
}

void UI_ChapterRewardArcScroller::EnsurePool() {
    if (_poolReady && _slots.size() == SlotCount) return;
    for (auto& slot : _slots)
        if (slot) slot->GetNode().Destroy();
    _slots.clear();
    _poolReady = false;
    if (!itemRoot) return;
    for (int i = 0; i < SlotCount; ++i) {
        Node* view = itemPrefab
                         ? &GetWorld().Instantiate(itemPrefab, &itemRoot->GetNode(), "Bag")
                         : GetWorld().Instantiate(UI_ChapterRewardScrollItem::TemplatePath, &itemRoot->GetNode());
        if (!view) break;
        auto* item = view->Get<UI_ChapterRewardScrollItem>();
        if (!item) item = &view->Add<UI_ChapterRewardScrollItem>();
        view->SetActive(false);
        _slots.emplace_back(*item);
        _boundDataIndices[i] = -1;
    }
    _poolReady = _slots.size() == SlotCount;
}

void UI_ChapterRewardArcScroller::Setup(const std::vector<const ChapterRewardEntry*>& entries, int startIndex) {
    StopSnap();
    _isDragging = false;
    _entries = entries;
    EnsurePool();
    if (autoItemWidthFromViewport && viewport)
        if (const float width = viewport->Size().x; width > 1) itemWidth = width * 0.5f;
    const int start = std::clamp(startIndex, 0, std::max(ItemCount() - 1, 0));
    _scrollPosition = static_cast<float>(start);
    _selectedIndex = start;
    RebindSlots(start);
    UpdateLayout();
    OnSelectionChanged.Raise(_selectedIndex);
}

void UI_ChapterRewardArcScroller::RebindSlots(int center) {
    if (_slots.size() != SlotCount) return;
    _boundCenterIndex = center;
    for (int slot = 0; slot < SlotCount; ++slot)
        BindSlot(slot, center + slot - CenterSlotIndex);
}

void UI_ChapterRewardArcScroller::BindSlot(int slot, int dataIndex) {
    UI_ChapterRewardScrollItem* view = _slots[slot].Get();
    if (!view) return;
    if (dataIndex < 0 || dataIndex >= ItemCount()) {
        _boundDataIndices[slot] = -1;
        view->GetNode().SetActive(false);
        return;
    }
    if (_boundDataIndices[slot] == dataIndex) {
        view->RefreshClaimedMark();
        return;
    }
    _boundDataIndices[slot] = dataIndex;
    view->Setup(_entries[dataIndex]);
}

void UI_ChapterRewardArcScroller::RebindWhileMoving() {
    if (ItemCount() == 0) return;
    const int center = std::clamp(RoundHalfEven(_scrollPosition), 0, ItemCount() - 1);
    if (center != _boundCenterIndex) RebindSlots(center);
}

void UI_ChapterRewardArcScroller::UpdateLayout() {
    int back = -1, front = -1;
    float backDist = -1, frontDist = std::numeric_limits<float>::max();
    for (int slot = 0; slot < static_cast<int>(_slots.size()); ++slot) {
        UI_ChapterRewardScrollItem* view = _slots[slot].Get();
        const int data = _boundDataIndices[slot];
        if (!view || data < 0) continue;
        const float offset = static_cast<float>(data) - _scrollPosition;
        const float dist = std::abs(offset);
        const float t = std::min(dist, 1.0f);
        if (dist > MaxVisibleOffset) {
            view->GetNode().SetActive(false);
            continue;
        }
        view->GetNode().SetActive(true);
        RectTransform& rect = RectTransform::Of(view->GetNode());
        rect.SetAnchoredPosition({offset * itemWidth, -t * arcHeight});
        const bool center = dist < 0.5f;
        const float scale = center ? 1 : sideScale;
        view->GetNode().SetLocalScale({scale, scale, scale});
        view->SetOpacity(center ? 1 : 1 + t * (minAlpha - 1));
        view->ApplyCenterLook(center);
        if (dist > backDist) {
            backDist = dist;
            back = slot;
        }
        if (dist < frontDist) {
            frontDist = dist;
            front = slot;
        }
    }
    if (back >= 0) _slots[back]->GetNode().SetAsFirstSibling();
    if (front >= 0) _slots[front]->GetNode().SetAsLastSibling();
}

void UI_ChapterRewardArcScroller::SelectIndex(int index, bool animate) {
    if (_entries.empty()) return;
    index = std::clamp(index, 0, ItemCount() - 1);
    if (animate) {
        SnapToIndex(index);
        return;
    }
    StopSnap();
    const bool changed = index != _selectedIndex;
    _scrollPosition = static_cast<float>(index);
    _selectedIndex = index;
    RebindSlots(index);
    UpdateLayout();
    if (changed) OnSelectionChanged.Raise(_selectedIndex);
}

void UI_ChapterRewardArcScroller::RefreshItems() {
    RebindSlots(_selectedIndex);
    UpdateLayout();
}

float UI_ChapterRewardArcScroller::ClampScroll(float position) const {
    if (ItemCount() < 2) return 0;
    return std::clamp(position, -Overscroll, static_cast<float>(ItemCount() - 1) + Overscroll);
}

// ---- drags and taps

float UI_ChapterRewardArcScroller::CanvasDeltaX(const engine::input::PointerEvent& event, glm::vec2 screenDelta) const {
    // The pointer moves in screen pixels; the row is laid out in canvas units, which differ in a scaled window.
    const Node& space = viewport ? viewport->GetNode() : GetNode();
    const auto now = engine::ui::ScreenToLocalPoint(space, event.Position);
    const auto before = engine::ui::ScreenToLocalPoint(space, event.Position - screenDelta);
    if (now && before) return now->x - before->x;
    return screenDelta.x;
}

bool UI_ChapterRewardArcScroller::DrivenByAnother(const engine::input::PointerEvent& event) const {
    if (!_isDragging || _dragPointer == NoPointer || event.PointerId == _dragPointer) return false;
    const engine::input::PointerEvent* other = event.System ? event.System->Pointer(_dragPointer) : nullptr;
    return !event.System || (other && other->Pressed);
}

void UI_ChapterRewardArcScroller::OnBeginDrag(engine::input::PointerEvent& event) {
    // One finger moves the row; a second one that lands meanwhile is ignored.
    if (DrivenByAnother(event)) return;
    BeginDrag();
    if (_isDragging) _dragPointer = event.PointerId;
}

void UI_ChapterRewardArcScroller::BeginDrag() {
    if (!_scrollInputEnabled || ItemCount() < 2) return;
    _isDragging = true;
    _dragPointer = NoPointer;
    _dragVelocity = 0;
    StopSnap();
}

void UI_ChapterRewardArcScroller::OnDrag(engine::input::PointerEvent& event) {
    if (!_isDragging || (_dragPointer != NoPointer && event.PointerId != _dragPointer)) return;
    DragBy(CanvasDeltaX(event, event.Delta), engine::Clock::Main().UnscaledDeltaTime());
    // The speed is the finger's over its recent path, not this one step's: a device may send two moves in a frame.
    if (itemWidth > 0) _dragVelocity = -SpeedInCanvasUnits(event) / itemWidth;
}

float UI_ChapterRewardArcScroller::SpeedInCanvasUnits(const engine::input::PointerEvent& event) const {
    constexpr float Seconds = 0.01f;
    return CanvasDeltaX(event, event.Velocity() * Seconds) / Seconds;
}

void UI_ChapterRewardArcScroller::DragBy(float canvasUnits, float deltaSeconds) {
    if (!_isDragging || ItemCount() < 2 || itemWidth <= 0) return;
    const float step = -canvasUnits / itemWidth;
    _scrollPosition = ClampScroll(_scrollPosition + step);
    _dragVelocity = step / std::max(deltaSeconds, MinFrameSeconds);
    RebindWhileMoving();
    UpdateLayout();
}

void UI_ChapterRewardArcScroller::OnEndDrag(engine::input::PointerEvent& event) {
    if (!_isDragging || (_dragPointer != NoPointer && event.PointerId != _dragPointer)) return;
    if (itemWidth > 0) _dragVelocity = -SpeedInCanvasUnits(event) / itemWidth;
    EndDrag();
}

void UI_ChapterRewardArcScroller::EndDrag() {
    if (!_isDragging) return;
    _isDragging = false;
    _dragPointer = NoPointer;
    const int last = std::max(ItemCount() - 1, 0);
    SnapToIndex(std::clamp(RoundHalfEven(_scrollPosition + _dragVelocity * flingInfluence), 0, last));
}

void UI_ChapterRewardArcScroller::OnPointerClick(engine::input::PointerEvent& event) {
    if (!_scrollInputEnabled || _isDragging || ItemCount() < 2) return;
    std::optional<glm::vec2> local;
    if (viewport) local = engine::ui::ScreenToLocalPoint(viewport->GetNode(), event.Position);
    if (!local) return;
    // The viewport's space has its origin at its pivot, which is its centre.
    TapAt(local->x);
}

void UI_ChapterRewardArcScroller::TapAt(float localX) {
    if (!_scrollInputEnabled || _isDragging || ItemCount() < 2) return;
    int target = _selectedIndex;
    if (localX < -TapStepThreshold * itemWidth)
        target = std::max(_selectedIndex - 1, 0);
    else if (localX > TapStepThreshold * itemWidth)
        target = std::min(_selectedIndex + 1, ItemCount() - 1);
    if (target != _selectedIndex) SnapToIndex(target);
}

// ---- snapping

void UI_ChapterRewardArcScroller::SnapToIndex(int index) {
    if (_entries.empty()) return;
    index = std::clamp(index, 0, ItemCount() - 1);
    StopSnap();
    const float target = static_cast<float>(index);
    const float tolerance = std::max(SnapTolerance * std::max(std::abs(_scrollPosition), std::abs(target)),
                                     8 * std::numeric_limits<float>::min());
    if (std::abs(_scrollPosition - target) <= tolerance) {
        FinishSnap(index);
        return;
    }
    engine::Ref<UI_ChapterRewardArcScroller> self(*this);
    _snapTween = engine::tween::To<float>([self] { return self ? self->_scrollPosition : 0.0f; },
                                          [self](float value) {
                                              if (!self) return;
                                              self->_scrollPosition = value;
                                              self->RebindWhileMoving();
                                              self->UpdateLayout();
                                          },
                                          target, snapDuration)
                     .SetEase(engine::tween::Ease::OutCubic)
                     .RealTime()
                     .SetLink(*this)
                     .OnComplete([self, index] {
                         if (self) self->FinishSnap(index);
                     });
}

void UI_ChapterRewardArcScroller::FinishSnap(int index) {
    _snapTween = {};
    const bool changed = index != _selectedIndex;
    _scrollPosition = static_cast<float>(index);
    _selectedIndex = index;
    RebindSlots(index);
    UpdateLayout();
    if (changed) OnSelectionChanged.Raise(_selectedIndex);
}

} // namespace marlow
