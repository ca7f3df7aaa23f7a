/*
 * Loops a hand image from a start point to an end point to demonstrate a drag, optionally scaling
 * a preview it carries. SetPosition takes the points from tutorial anchors and SetHandPosition
 * takes fixed ones; both go through BeginHandLoop, after which LateUpdate drives Step through an
 * optional pause at the start, the glide and a pause at the end, then a new cycle. Endpoints are
 * cached per cycle, and some anchors are read again every frame. While the start anchor is
 * missing, the hand is hidden and Step only polls for it.
 */
#include "tutorial/view/ui_tut_hand.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/tut_manager.h"

namespace marlow {

namespace {

// The bag anchors that the bag lessons rebuild and repair on demand.
constexpr std::string_view FullBagRecycleSource = "TUT_FullBag_RecycleSource";
constexpr std::string_view FullBagRecycleBin = "TUT_FullBag_RecycleBin";
constexpr std::string_view MergeSource = "TUT_MergeItem_Source";
constexpr std::string_view MergeTarget = "TUT_MergeItem_Target";
// The glide never divides by less.
constexpr float MinMoveDuration = 0.01f;

// Fast start, soft landing: t = 0.5 already gives 0.75.
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }

} // namespace

bool UI_TutHand::UsesStartItemPreviewScale() const {
    return startItemPreviewScale.behavior != TutHandItemPreviewScaleBehavior::None;
}
bool UI_TutHand::UsesEndItemPreviewScale() const {
    return endItemPreviewScale.behavior != TutHandItemPreviewScaleBehavior::None;
}
// Growing at the start ends at the maximum and shrinking at the end begins there, so either one
// needs the maximum in between to avoid a jump.
bool UI_TutHand::HoldsItemPreviewAtMaxWhileMoving() const {
    return startItemPreviewScale.behavior == TutHandItemPreviewScaleBehavior::AnimateSmallToLarge ||
           endItemPreviewScale.behavior == TutHandItemPreviewScaleBehavior::AnimateLargeToSmall;
}

// ---- anchors

engine::Node* UI_TutHand::ResolveTutorialAnchorHost(const std::string& anchorId, bool& repaired) {
    // Becomes true once a repair is reported, even if the lookup after it still finds nothing, so
    // callers check the host first.
    repaired = false;
    TutManager* manager = TutManager::Instance();
    if (!manager || anchorId.empty()) return nullptr;
    if (engine::Node* host = manager->TryGetTutorialAnchor(anchorId)) return host;
    if (!manager->TryRepairMissingTutorialAnchor(anchorId)) return nullptr;
    repaired = true;
    return manager->TryGetTutorialAnchor(anchorId);
}

// Only the running lesson's own two anchors stay out of the log; the same ids are reported as
// missing during another lesson.
bool UI_TutHand::ShouldSuppressMissingAnchorError(const std::string& anchorId) {
    TutManager* manager = TutManager::Instance();
    if (!manager) return false;
    if (manager->IsShowingTut(TutorialId::TUT_FullBag))
        return anchorId == FullBagRecycleSource || anchorId == FullBagRecycleBin;
    if (manager->IsShowingTut(TutorialId::TUT_MergeItem)) return anchorId == MergeSource || anchorId == MergeTarget;
    return false;
}

glm::vec3 UI_TutHand::AnchorWorldPosition(const engine::Node& focusTarget, engine::Camera* mainCam) {
    return TutControllerBase::AnchorScreenPosition(focusTarget, mainCam);
}

bool UI_TutHand::IsUnderInventoryLoot(const engine::Node* anchorHost) {
    for (const engine::Node* node = anchorHost; node; node = node->Parent())
        if (node->Name() == InventoryLootName) return true;
    return false;
}

bool UI_TutHand::ShouldRefreshAnchorPositionEachFrame(const engine::Node* anchorHost) {
    if (!anchorHost) return false;
    if (IsUnderInventoryLoot(anchorHost)) return true;
    return anchorHost->Get<engine::ui::RectTransform>() != nullptr;
}

// On failure the result is false and `start` is zero, which must not be used as a real point.
bool UI_TutHand::ResolveAnchorStart(glm::vec3& start) {
    start = glm::vec3(0);
    bool repaired = false;
    engine::Node* host = ResolveTutorialAnchorHost(ArchorID, repaired);
    if (!host) {
        if (!ShouldSuppressMissingAnchorError(ArchorID))
            engine::Log::Error("[TutManager] Tutorial anchor missing: {}", ArchorID);
        return false;
    }
    // A repair may have moved the other end as well, so both are cached again. That calls back
    // into this method, but the anchor is then found without a repair and the nesting stops. While
    // BeginHandLoop does its first caching, _loopActive is still false and this is skipped.
    if (repaired && _loopActive) CacheMoveCycleEndpoints();
    start = AnchorWorldPosition(*host, engine::Camera::Main());
    return true;
}

bool UI_TutHand::TryResolveAnchorEnd(glm::vec3& end) {
    if (EndArchorID.empty()) return false;
    bool repaired = false;
    engine::Node* host = ResolveTutorialAnchorHost(EndArchorID, repaired);
    if (!host) {
        if (!ShouldSuppressMissingAnchorError(EndArchorID))
            engine::Log::Error("[TutManager] Tutorial anchor missing: {}", EndArchorID);
        return false;
    }
    if (repaired && _loopActive) CacheMoveCycleEndpoints();
    end = AnchorWorldPosition(*host, engine::Camera::Main());
    return true;
}

// Without a usable end anchor the hand glides a fixed way from the start: Direction (0, 1, 0) and
// hightAnim 100 turn (200, 300) into (200, 400).
glm::vec3 UI_TutHand::ResolveAnchorEnd(glm::vec3 start) {
    glm::vec3 end;
    if (TryResolveAnchorEnd(end)) return end;
    // The fallback distance is in screen pixels.
    return start + Direction * hightAnim;
}

void UI_TutHand::CacheMoveCycleEndpoints() {
    // Fixed points win over the anchors and are never refreshed.
    if (_useFixedEndpoints) {
        _cachedStart = _fixedStart;
        _cachedEnd = _fixedEnd;
        _refreshStartEachFrame = false;
        _refreshEndEachFrame = false;
        return;
    }
    glm::vec3 start;
    const bool found = ResolveAnchorStart(start);
    _cachedStart = start;
    if (!found) {
        // Rather than glide from the screen's corner, the hand waits out of sight for its anchor.
        _waitingForStart = true;
        ShowHand(false);
        return;
    }
    // Ends a wait begun by an earlier failed lookup; the hand is shown again only in that case.
    if (_waitingForStart) {
        _waitingForStart = false;
        ShowHand(true);
    }
    _cachedEnd = ResolveAnchorEnd(start);
    bool unused = false;
    const bool underLoot = IsUnderInventoryLoot(ResolveTutorialAnchorHost(ArchorID, unused));
    // A start inside the inventory loot makes both ends live. Any other start keeps its point for
    // the whole cycle, while an end anchor with a RectTransform is still followed on its own.
    _refreshStartEachFrame = underLoot;
    _refreshEndEachFrame = underLoot;
    if (!EndArchorID.empty() && ShouldRefreshAnchorPositionEachFrame(ResolveTutorialAnchorHost(EndArchorID, unused)))
        _refreshEndEachFrame = true;
}

// Can fail only on the live lookup; Step then leaves the hand and its timers as they are for that
// frame.
bool UI_TutHand::CurrentStart(glm::vec3& start) {
    if (_useFixedEndpoints) {
        start = _fixedStart;
        return true;
    }
    if (!_refreshStartEachFrame) {
        start = _cachedStart;
        return true;
    }
    return ResolveAnchorStart(start);
}

glm::vec3 UI_TutHand::CurrentEnd(glm::vec3 start) {
    if (_useFixedEndpoints) return _fixedEnd;
    if (_refreshEndEachFrame) return ResolveAnchorEnd(start);
    return _cachedEnd;
}

// ---- the loop

void UI_TutHand::OpenStep() { SetPosition(); }

// Returns control to the anchors: fixed points from an earlier SetHandPosition are dropped before
// the loop restarts.
void UI_TutHand::SetPosition() {
    if (!imageHand) return;
    _useFixedEndpoints = false;
    BeginHandLoop();
}

void UI_TutHand::SetPointerVisible(bool visible) {
    if (!imageHand) return;
    if (!visible) {
        StopHandLoop();
        ShowHand(false);
        return;
    }
    ShowHand(true);
    // A running loop is left alone. After a hide the loop restarts on the anchors, even if it ran
    // between fixed points before.
    if (!_loopActive) SetPosition();
}

void UI_TutHand::SetHandPosition(glm::vec3 start, glm::vec3 end, float duration) {
    if (!imageHand) return;
    // Stays in force for later loops, including those that run on anchors.
    moveDuration = duration;
    // The depth of the given points is ignored; both ends take the image's own.
    const float depth = imageHand->GetNode().WorldPosition().z;
    _fixedStart = {start.x, start.y, depth};
    _fixedEnd = {end.x, end.y, depth};
    _useFixedEndpoints = true;
    BeginHandLoop();
}

// The glide's progress is kept, so a hand halfway along continues halfway between the new ends.
void UI_TutHand::RefreshAnchorCache() {
    if (_loopActive) CacheMoveCycleEndpoints();
}

// Does not restart a running loop: the scale behaviours apply from the next frame, the start pause
// from the next cycle.
void UI_TutHand::ConfigurePauseTiming(bool pauseAtStart, TutHandItemPreviewScaleBehavior startScaleBehavior,
                                      TutHandItemPreviewScaleBehavior endScaleBehavior) {
    usePauseAtStart = pauseAtStart;
    startItemPreviewScale.behavior = startScaleBehavior;
    endItemPreviewScale.behavior = endScaleBehavior;
}

void UI_TutHand::ConfigureItemPreviewDragAnimation(bool enabled) {
    if (enabled)
        ConfigurePauseTiming(true, TutHandItemPreviewScaleBehavior::AnimateSmallToLarge,
                             TutHandItemPreviewScaleBehavior::AnimateLargeToSmall);
    else
        ConfigurePauseTiming(false, TutHandItemPreviewScaleBehavior::None, TutHandItemPreviewScaleBehavior::None);
}

void UI_TutHand::ShowHand(bool isShow) {
    if (!imageHand) return;
    engine::Node& hand = imageHand->GetNode();
    if (hand.ActiveSelf() != isShow) hand.SetActive(isShow);
}

// Resets the progress but not the hand's visibility, the cached points or the choice between fixed
// points and anchors.
void UI_TutHand::StopHandLoop() {
    _loopActive = false;
    _waitingForStart = false;
    _phase = DragHandPhase::None;
    _moveT = 0;
    _pauseT = 0;
    if (imageHand) engine::tween::Kill(&imageHand->GetNode());
    if (engine::ui::RectTransform* preview = itemPreview.Get()) engine::tween::Kill(&preview->GetNode());
}

void UI_TutHand::BeginHandLoop() {
    StopHandLoop();
    // Must come before BeginMoveCycle, which hides the hand again if the start anchor is missing.
    ShowHand(true);
    BeginMoveCycle();
    // Also when no start point was found: the hand stands until the loop is begun again.
    _loopActive = true;
}

void UI_TutHand::BeginMoveCycle() {
    if (usePauseAtStart) {
        BeginPauseAtStartPhase();
        return;
    }
    CacheMoveCycleEndpoints();
    BeginMovingPhase();
}

void UI_TutHand::BeginMovingPhaseFromCachedEndpoints() {
    CacheMoveCycleEndpoints();
    BeginMovingPhase();
}

void UI_TutHand::BeginPauseAtStartPhase() {
    CacheMoveCycleEndpoints();
    glm::vec3 start;
    // With the anchor missing this may still place the hand at zero, but it is hidden, and Step
    // begins the cycle anew once the anchor exists.
    if (!CurrentStart(start)) return;
    PlaceHand(start);
    _moveT = 0;
    _pauseT = 0;
    _phase = DragHandPhase::PauseAtStart;
    if (startItemPreviewScale.behavior == TutHandItemPreviewScaleBehavior::AnimateSmallToLarge)
        SetItemPreviewScale(itemPreviewScaleMin);
}

// Uses the endpoints already cached, so CacheMoveCycleEndpoints must have run earlier in the
// cycle.
void UI_TutHand::BeginMovingPhase() {
    glm::vec3 start;
    if (!CurrentStart(start)) return;
    PlaceHand(start);
    _phase = DragHandPhase::Moving;
    _moveT = 0;
    if (HoldsItemPreviewAtMaxWhileMoving()) SetItemPreviewScale(itemPreviewScaleMax);
}

void UI_TutHand::PlaceHand(glm::vec3 point) {
    if (!imageHand) return;
    engine::Node& hand = imageHand->GetNode();
    hand.SetWorldPosition({point.x, point.y, hand.WorldPosition().z});
}

// Unscaled time keeps the hand moving while the game's time is slowed or stopped.
void UI_TutHand::LateUpdate() { Step(engine::Clock::Main().UnscaledDeltaTime()); }

void UI_TutHand::Step(float deltaSeconds) {
    if (!_loopActive || !imageHand) return;
    if (_waitingForStart) {
        TutManager* manager = TutManager::Instance();
        // A plain lookup, so waiting neither attempts a repair nor logs an error each frame. The
        // new cycle caches the endpoints and thereby shows the hand.
        if (manager && manager->TryGetTutorialAnchor(ArchorID)) BeginMoveCycle();
        return;
    }
    // A hand hidden from outside freezes the loop: no timer advances until it is active again.
    if (!imageHand->GetNode().ActiveInHierarchy()) return;
    glm::vec3 start;
    if (!CurrentStart(start)) return;
    const glm::vec3 end = CurrentEnd(start);
    switch (_phase) {
    case DragHandPhase::PauseAtStart:
        PlaceHand(start);
        _pauseT += deltaSeconds;
        ApplyPauseScale(startItemPreviewScale, _pauseT);
        if (_pauseT >= pauseAtStartDuration) BeginMovingPhase();
        break;
    case DragHandPhase::Moving: {
        if (HoldsItemPreviewAtMaxWhileMoving()) SetItemPreviewScale(itemPreviewScaleMax);
        // With a moveDuration of 0.5, a frame of 0.1 s adds 0.2, and the first such frame covers
        // 0.36 of the way after easing.
        _moveT += deltaSeconds / std::max(moveDuration, MinMoveDuration);
        const float eased = OutQuad(std::clamp(_moveT, 0.0f, 1.0f));
        PlaceHand(start + (end - start) * eased);
        // Time beyond the end of the glide is dropped; the pause counts from zero.
        if (_moveT >= 1) {
            PlaceHand(end);
            _phase = DragHandPhase::PauseAtEnd;
            _pauseT = 0;
        }
        break;
    }
    case DragHandPhase::PauseAtEnd:
        PlaceHand(end);
        _pauseT += deltaSeconds;
        // If only the start scaling is set, the preview is held at full size through this pause.
        if (UsesEndItemPreviewScale())
            ApplyPauseScale(endItemPreviewScale, _pauseT);
        else if (startItemPreviewScale.behavior == TutHandItemPreviewScaleBehavior::AnimateSmallToLarge)
            SetItemPreviewScale(itemPreviewScaleMax);
        // Starts over with freshly resolved endpoints, so anchors that are not followed per frame
        // are still picked up here.
        if (_pauseT >= pauseAtEndDuration) BeginMoveCycle();
        break;
    case DragHandPhase::None:
        break;
    }
}

// After this, RefreshAnchorCache and Step do nothing until BeginHandLoop runs again.
void UI_TutHand::OnDisable() { StopHandLoop(); }

// ---- the preview

engine::ui::RectTransform* UI_TutHand::ResolveItemPreview() {
    // Found once and then kept; while nothing is found, each call searches the hand's direct
    // children again.
    if (itemPreview) return itemPreview.Get();
    if (!imageHand) return nullptr;
    engine::Node& hand = imageHand->GetNode();
    for (size_t i = 0; i < hand.ChildCount(); ++i)
        if (engine::Node& child = hand.Child(i); child.Name() == ItemPreviewName) {
            if (auto* rect = child.Get<engine::ui::RectTransform>())
                itemPreview = engine::Ref<engine::ui::RectTransform>(*rect);
            // The first child with the name ends the search, even if it has no RectTransform.
            break;
        }
    return itemPreview.Get();
}

void UI_TutHand::SetItemPreviewScale(float scale) {
    if (engine::ui::RectTransform* preview = ResolveItemPreview()) preview->GetNode().SetLocalScale(glm::vec3(scale));
}

void UI_TutHand::UpdateItemPreviewScale(float elapsed, float duration, float fromScale, float toScale) {
    // A duration of zero or less jumps straight to the final scale. Otherwise, halfway from 0.5 to
    // 1 the scale is 0.5 + 0.5 * 0.75 = 0.875.
    const float t = duration <= 0 ? 1.0f : std::clamp(elapsed / duration, 0.0f, 1.0f);
    SetItemPreviewScale(fromScale + (toScale - fromScale) * OutQuad(t));
}

// The scaling has its own duration, apart from the pause's: 0.2 s of scaling in a 0.5 s pause
// holds the final scale for the remaining 0.3 s, and a scaling longer than the pause is cut short.
void UI_TutHand::ApplyPauseScale(const TutHandItemPreviewScaleSettings& settings, float elapsed) {
    switch (settings.behavior) {
    case TutHandItemPreviewScaleBehavior::AnimateSmallToLarge:
        UpdateItemPreviewScale(elapsed, settings.duration, itemPreviewScaleMin, itemPreviewScaleMax);
        break;
    case TutHandItemPreviewScaleBehavior::AnimateLargeToSmall:
        UpdateItemPreviewScale(elapsed, settings.duration, itemPreviewScaleMax, itemPreviewScaleMin);
        break;
    case TutHandItemPreviewScaleBehavior::None:
        break;
    }
}

} // namespace marlow
