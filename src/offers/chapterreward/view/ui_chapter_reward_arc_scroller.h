// The carousel of reward bags in the chapter reward popup: the track's entries on a shallow arc, the centred bag is
// the selection and its neighbours sit lower, smaller and fainter. Three bag views are rebound as the row moves; a
// drag (with a little fling) or a tap beside the centre moves it, and it always settles on a whole entry.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {
class Node;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

struct ChapterRewardEntry;

// One bag of the carousel.
class UI_ChapterRewardScrollItem : public engine::Component {
public:
    static constexpr const char* TemplatePath = "HUD/ChapterRewardScrollItem";
    static constexpr glm::vec4 CenterBagColor{1, 1, 1, 1};
    static constexpr glm::vec4 SideBagColor{0.52f, 0.52f, 0.52f, 1};
    static constexpr glm::vec4 CenterLabelColor{1, 1, 1, 1};
    static constexpr glm::vec4 SideLabelColor{0.72f, 0.72f, 0.72f, 1};
    static constexpr float RingAlpha = 0.85f;

    engine::Ref<engine::ui::Image> bagImage;
    engine::Ref<engine::ui::Label> bagLabel;
    engine::Ref<engine::ui::Image> selectionRing;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::Node> claimedMark;

    const ChapterRewardEntry* Entry() const { return entry_; }
    void Setup(const ChapterRewardEntry* entry);
    void RefreshClaimedMark();
    void ApplyCenterLook(bool center);
    void SetOpacity(float alpha);

protected:
    void Awake() override;

private:
    const ChapterRewardEntry* entry_ = nullptr;
};

class UI_ChapterRewardArcScroller : public engine::Component,
                                    public engine::input::BeginDragHandler,
                                    public engine::input::DragHandler,
                                    public engine::input::EndDragHandler,
                                    public engine::input::PointerClickHandler {
public:
    static constexpr int SlotCount = 3;
    static constexpr int CenterSlotIndex = 1;
    static constexpr float MaxVisibleOffset = 1.05f;
    // How far past the first or last entry a drag may pull, in entries.
    static constexpr float Overscroll = 0.15f;
    // A tap this far (in item widths) beside the centre steps one entry.
    static constexpr float TapStepThreshold = 0.12f;

    engine::Ref<engine::ui::RectTransform> itemRoot;
    engine::Ref<engine::ui::RectTransform> viewport;
    engine::TemplateBuilder itemPrefab;
    // Canvas units between neighbouring bags.
    float itemWidth = 320;
    bool autoItemWidthFromViewport = true;
    float arcHeight = 40;
    float sideScale = 0.86f;
    float minAlpha = 0.55f;
    float snapDuration = 0.28f;
    // Seconds of drag velocity added when choosing where a drag snaps.
    float flingInfluence = 0.12f;
    bool _scrollInputEnabled = true;

    engine::Event<int> OnSelectionChanged;

    float ItemSpacing() const { return itemWidth; }
    int SelectedIndex() const { return _selectedIndex; }
    int ItemCount() const { return static_cast<int>(_entries.size()); }
    const ChapterRewardEntry* SelectedEntry() const;
    float ScrollPosition() const { return _scrollPosition; }
    bool IsDragging() const { return _isDragging; }
    bool IsSnapping() const { return _snapTween.Valid(); }
    const std::vector<engine::Ref<UI_ChapterRewardScrollItem>>& Slots() const { return _slots; }
    int BoundIndex(int slot) const { return _boundDataIndices[slot]; }

    void Setup(const std::vector<const ChapterRewardEntry*>& entries, int startIndex);
    void SelectIndex(int index, bool animate);
    void RefreshItems();
    void SetScrollInputEnabled(bool enabled) { _scrollInputEnabled = enabled; }

    void OnBeginDrag(engine::input::PointerEvent& event) override;
    void OnDrag(engine::input::PointerEvent& event) override;
    void OnEndDrag(engine::input::PointerEvent& event) override;
    void OnPointerClick(engine::input::PointerEvent& event) override;

    // A drag's steps in canvas units, for callers that move the row without a pointer.
    void BeginDrag();
    void DragBy(float canvasUnits, float deltaSeconds);
    void EndDrag();
    // A tap at this x in the viewport's space, from its centre.
    void TapAt(float localX);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void EnsureViewport();
    void EnsurePool();
    void RebindSlots(int center);
    void RebindWhileMoving();
    void BindSlot(int slot, int dataIndex);
    void UpdateLayout();
    void SnapToIndex(int index);
    void FinishSnap(int index);
    void StopSnap();
    float ClampScroll(float position) const;
    // A pointer's horizontal move (in screen pixels, ending at its position) in the viewport's canvas units.
    float CanvasDeltaX(const engine::input::PointerEvent& event, glm::vec2 screenDelta) const;
    // The finger's horizontal speed as it moved lately, in canvas units a second.
    float SpeedInCanvasUnits(const engine::input::PointerEvent& event) const;
    bool DrivenByAnother(const engine::input::PointerEvent& event) const;

    std::vector<engine::Ref<UI_ChapterRewardScrollItem>> _slots;
    std::vector<const ChapterRewardEntry*> _entries;
    std::array<int, SlotCount> _boundDataIndices{-1, -1, -1};
    float _scrollPosition = 0;
    int _selectedIndex = -1;
    int _boundCenterIndex = -1;
    bool _isDragging = false;
    // The finger that moves the row (none for a drag made by calls).
    static constexpr int NoPointer = -1000;
    int _dragPointer = NoPointer;
    bool _poolReady = false;
    float _dragVelocity = 0;
    engine::tween::Tween _snapTween;
};

} // namespace marlow
