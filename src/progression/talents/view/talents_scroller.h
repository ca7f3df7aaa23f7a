// The talent tree as one scrolling list, highest level at the top: each row pairs a primary level with a secondary
// talent. It selects slots for the detail panel, clears the selection when dragged, scrolls itself to the next
// level to buy, plays the purchase (the line fills up to the bought slot, then the slot turns bought, the marker of
// the last bought row settles on it and the list scrolls on) and gives the talent tutorial its waits and anchors.
// Only the rows in view have views; they are rebound as they scroll in.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "progression/talents/talent_scroller_row.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class ListView;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class TalentDetailPanel;
class TalentDualRow_Item;
class TalentSelectionController;
class TalentSlotIconView;
class TalentsStat;
class TalentsScroller;

// On the list view: every drag of the list clears the selection.
class TalentScrollerDragClearHandler : public engine::Component, public engine::input::BeginDragHandler {
public:
    void SetScroller(TalentsScroller* scroller);
    void OnBeginDrag(engine::input::PointerEvent& event) override;

private:
    engine::Ref<TalentsScroller> _scroller;
};

class TalentsScroller : public engine::Component {
public:
    // Every row's height.
    static constexpr float DualRowHeight = 200;
    // The whole line fill of a purchase, and the marker's settle move. Seconds.
    static constexpr float UpgradeLineFillDuration = 1.0f;
    static constexpr float UpgradedZoneSettleDuration = 0.5f;

    // ---- template references
    engine::Ref<engine::ui::ListView> scroller;
    // Builds one row (a TalentDualRow_Item) under the node it is given; none: the plain row of
    // TalentTreeUIAssembler.
    std::function<void(engine::Node&)> rowTemplate;
    engine::Ref<TalentSelectionController> selectionController;
    engine::Ref<TalentDetailPanel> detailPanel;
    // The marker of the last bought row, and where it rests when no row carries it.
    engine::Ref<engine::ui::RectTransform> upgradedZoneRect;
    engine::Ref<engine::ui::RectTransform> upgradedZoneHome;

    void Configure(TalentSelectionController* selection, TalentDetailPanel* detail);
    // Binds the talent state and rebuilds the rows.
    void SetData(TalentsStat* statTalents);
    void JumpToCurrentLevel(float time) { JumpToNextLevel(TalentColumn::Primary, time); }
    // Scrolls over `time` seconds (at once below 0.01) to the next level to buy in the column.
    void JumpToNextLevel(TalentColumn column, float time);
    void ClearSelection();
    void ClearSelectionOnDrag() { ClearSelection(); }
    // Stops a running scroll to a level (a drag takes the list over).
    void StopScrolling();
    void ReattachDetailPanel();
    // The live views, none when off screen.
    TalentSlotIconView* TryGetSlotView(TalentColumn column, int level, int milestoneGroup) const;
    TalentDualRow_Item* GetRowView(int rowIndex) const;

    // ---- the list's data source
    int GetNumberOfCells() const { return int(_rows.size()); }
    float GetCellViewSize() const { return DualRowHeight; }
    TalentDualRow_Item* GetCellView(int dataIndex, engine::Node& cell);
    // Redraws the rows in view from the current state.
    void RefreshVisibleRows();

    // ---- the talent tutorial
    bool IsLevelReadyForTutorial(int level) const { return IsSlotReadyForTutorial(TalentColumn::Primary, level); }
    bool IsSlotReadyForTutorial(TalentColumn column, int level) const;
    engine::Routine CoWaitUntilLevelReady(int level);
    engine::Routine CoWaitUntilSlotReady(TalentColumn column, int level);
    engine::Routine CoPrepareSlotAnchor(TalentColumn column, int level, std::string anchorId,
                                        std::function<void()> onReady);
    engine::Routine CoPrepareDetailBuyAnchor(std::string anchorId, std::function<void()> onReady);

    // ---- the purchase animation
    // Before the purchase is tried; a primary purchase starts moving the marker.
    void PrepareUpgradeAnimation(TalentColumn column, int level, int milestoneGroup);
    void CancelPendingUpgradeAnimation();
    // The talent state changed: animates a prepared purchase, else refreshes and scrolls on.
    void OnUpdateData();
    // The tutorial hears of the purchase once its animation is over.
    void NotifyTutorialTalentPurchased();
    // While true, a view draws that slot unbought, that fill empty, and leaves an animated image alone.
    bool ShouldDeferSlotPurchaseVisual(TalentColumn column, int level, int milestoneGroup) const;
    bool ShouldDeferLeftLineFill(int rowIndex) const;
    bool ShouldDeferRightLineFill(int rowIndex) const;
    bool IsLineImageAnimating(const engine::ui::Image* lineImage) const;
    void OnScrollerScrolled();
    void OnCellViewWillRecycle(engine::Node& cellView);
    // Puts the marker back on the last bought row once the list has settled.
    void ScheduleUpgradedZoneSync();

    const std::vector<TalentScrollerRow>& Rows() const { return _rows; }
    TalentsStat* StatTalents() const { return _statTalents; }
    bool IsUpgradeAnimationActive() const { return _activeUpgradeAnimation.has_value(); }
    bool IsUpgradedZoneMoving() const { return _upgradedZoneTweenPending; }
    // The marker's row now: the row it moves to, else the last bought primary row; −1 for none.
    int MarkerRowIndex() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct PendingUpgradeAnimation {
        TalentColumn Column = TalentColumn::Primary;
        int Level = 0;
        int MilestoneGroup = 0;
    };
    struct ActiveUpgradeAnimation {
        TalentColumn Column = TalentColumn::Primary;
        int Level = 0;
        int MilestoneGroup = 0;
        int PurchasedRowIndex = -1;
        int RightLineAnimationEndRowIndex = -1;
    };

    // ---- the list
    void OnScrolled(glm::vec2 position);
    void EnsureRowTemplate();
    void BuildRow(engine::Node& cell);
    void OnSelectionChanged(TalentColumn column, int level, int milestoneGroup);
    void ScrollToRow(int rowIndex, float viewportOffset, float time);
    // Over `time` seconds, or at once below 0.01; clamped to the list.
    void ScrollContentTo(float contentOffset, float time);
    float MostContentOffset() const;
    void FitDetailPanelInView();
    float ContentOffsetForRow(int rowIndex, float viewportOffset) const;
    bool IsRowInVisibleRange(int rowIndex) const;
    static void ForceLayoutUpdate();

    // ---- the animation (talents_scroller_upgrade.cpp)
    void BeginUpgradeAnimation(PendingUpgradeAnimation pending);
    bool AppendPrimaryLineFill(engine::tween::SequenceTween& sequence, const ActiveUpgradeAnimation& active);
    bool AppendSecondaryLineFills(engine::tween::SequenceTween& sequence, const ActiveUpgradeAnimation& active);
    void PrepareAnimatedImage(engine::ui::Image& image);
    void CompleteUpgradeAnimation();
    void StopLineAnimation(bool clearMarkerState);
    void RefreshAfterChange(TalentColumn jumpColumn);
    void TellTutorialTalentPurchased();

    // ---- the marker (talents_scroller_marker.cpp)
    bool IsUpgradedZoneReady();
    void ResolveUpgradedZone();
    void MoveUpgradedZoneForPurchase(int level);
    bool AttachUpgradedZoneToRow(int rowIndex, bool keepVerticalPosition, std::optional<glm::vec3> worldPosition);
    bool AttachUpgradedZoneFirstUpgrade(int rowIndex);
    void ApplyUpgradedZoneRowLayout(std::optional<glm::vec3> worldPosition);
    void PlayUpgradedZoneSettle(std::function<void()> onComplete);
    void ClearUpgradedZoneMove();
    void StopUpgradedZoneSettle();
    bool TryAttachUpgradedZoneToCurrentRow();
    void ReturnUpgradedZoneHome();
    int LastPurchasedPrimaryRowIndex() const;
    engine::Routine CoRetryMarkerAttach(int rowIndex, bool firstUpgrade);
    engine::Routine CoSyncUpgradedZone();

    std::vector<TalentScrollerRow> _rows;
    TalentsStat* _statTalents = nullptr;
    engine::tween::Tween _scrollTween;

    std::optional<PendingUpgradeAnimation> _pendingUpgradeAnimation;
    std::optional<ActiveUpgradeAnimation> _activeUpgradeAnimation;
    std::set<const engine::ui::Image*> _animatingLineImages;
    engine::tween::SequenceTween _upgradeLineSequence;
    bool _tutorialLevel1PurchasedPending = false;
    engine::tween::Tween _upgradedZoneYTween;
    bool _upgradedZoneTweenPending = false;
    bool _upgradedZoneFirstPrimaryUpgrade = false;
    int _upgradedZoneTargetRowIndex = -1;
    float _upgradedZoneSettleFromY = 0;
    bool _upgradedZoneHierarchyCached = false;
    engine::RoutineHandle _upgradedZoneSyncRoutine;
    bool _enforceUpgradedRowVisibleOnSettle = true;
};

} // namespace marlow
