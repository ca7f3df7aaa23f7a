// The drag hand: a hand that glides from one anchor to another in a loop to teach a drag (an offer into the bag, an
// item onto its merge partner, an item to the recycle bin), optionally carrying a picture of the item that grows at
// the start and shrinks at the end. It is computed every frame after all other work, on real time, so it also moves
// while the game is frozen; anchors under "InventoryLoot" (and a UI end anchor) are read again every frame, so the
// hand follows targets that move.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/json/record.h"
#include "tutorial/view/ui_tut_base.h"

namespace engine {
class Camera;
class Node;
} // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace marlow {

enum class DragHandPhase : int32_t { None = 0, PauseAtStart = 1, Moving = 2, PauseAtEnd = 3 };
ENUM_NAMES(DragHandPhase, None, PauseAtStart, Moving, PauseAtEnd)

enum class TutHandItemPreviewScaleBehavior : int32_t { None = 0, AnimateSmallToLarge = 1, AnimateLargeToSmall = 2 };
ENUM_NAMES(TutHandItemPreviewScaleBehavior, None, AnimateSmallToLarge, AnimateLargeToSmall)

struct TutHandItemPreviewScaleSettings {
    TutHandItemPreviewScaleBehavior behavior = TutHandItemPreviewScaleBehavior::None;
    // Seconds.
    float duration = 0.5f;
    RECORD(behavior, duration)
};

class UI_TutHand : public UI_TutBase {
public:
    static constexpr const char* ItemPreviewName = "ItemPreview";
    static constexpr const char* InventoryLootName = "InventoryLoot";

    // ---- settings
    // The hand graphic that moves; without it the hand does nothing.
    engine::Ref<engine::ui::RectTransform> imageHand;
    std::string ArchorID;
    // Empty or unresolved: the end is the start moved by Direction x hightAnim.
    std::string EndArchorID;
    glm::vec3 Direction{0, 1, 0};
    // Design units.
    float hightAnim = 300;
    float moveDuration = 1;
    bool usePauseAtStart = false;
    float pauseAtStartDuration = 0.5f;
    float pauseAtEndDuration = 0.5f;
    // The carried item picture; the hand's direct child "ItemPreview" when unset.
    engine::Ref<engine::ui::RectTransform> itemPreview;
    float itemPreviewScaleMin = 0.3f;
    float itemPreviewScaleMax = 1;
    TutHandItemPreviewScaleSettings startItemPreviewScale{TutHandItemPreviewScaleBehavior::None, 0.5f};
    TutHandItemPreviewScaleSettings endItemPreviewScale{TutHandItemPreviewScaleBehavior::None, 0.3f};

    bool UsesStartItemPreviewScale() const;
    bool UsesEndItemPreviewScale() const;
    bool HoldsItemPreviewAtMaxWhileMoving() const;

    // ---- run state, for lessons and tests
    DragHandPhase Phase() const { return _phase; }
    bool LoopActive() const { return _loopActive; }

    void OpenStep() override;
    // (Re)starts the loop from the anchors.
    void SetPosition();
    // False: stops the loop and hides the hand. True: shows it, starting the loop when it is not running.
    void SetPointerVisible(bool visible);
    // Loops between two overlay points instead of anchors, until the next SetPosition().
    void SetHandPosition(glm::vec3 start, glm::vec3 end, float duration);
    // Re-reads both ends while the loop runs (after a lesson registered moved anchors).
    void RefreshAnchorCache();
    void CacheMoveCycleEndpoints();
    void ConfigurePauseTiming(bool pauseAtStart, TutHandItemPreviewScaleBehavior startScaleBehavior,
                              TutHandItemPreviewScaleBehavior endScaleBehavior);
    // On: wait at the start while the preview grows, shrink it at the end. Off: neither.
    void ConfigureItemPreviewDragAnimation(bool enabled);
    void ShowHand(bool isShow);
    void StopHandLoop();
    void BeginHandLoop();
    void BeginMoveCycle();
    void BeginPauseAtStartPhase();
    void BeginMovingPhase();
    void BeginMovingPhaseFromCachedEndpoints();

    // ---- anchors
    // The registered node; asks the manager to repair a missing bag anchor first.
    static engine::Node* ResolveTutorialAnchorHost(const std::string& anchorId, bool& repaired);
    // The bag anchors that come and go while the bag is rebuilt are not reported missing.
    static bool ShouldSuppressMissingAnchorError(const std::string& anchorId);
    static glm::vec3 AnchorWorldPosition(const engine::Node& focusTarget, engine::Camera* mainCam);
    static bool ShouldRefreshAnchorPositionEachFrame(const engine::Node* anchorHost);
    static bool IsUnderInventoryLoot(const engine::Node* anchorHost);

    // ---- the preview
    engine::ui::RectTransform* ResolveItemPreview();
    void SetItemPreviewScale(float scale);
    // Out-quad from `fromScale` to `toScale` over `duration` (at once when it is 0 or less).
    void UpdateItemPreviewScale(float elapsed, float duration, float fromScale, float toScale);
    void ApplyPauseScale(const TutHandItemPreviewScaleSettings& settings, float elapsed);

protected:
    // After every other component's late update.
    int ExecutionOrder() const override { return 1000; }
    void OnDisable() override;
    // The per-frame step.
    void LateUpdate() override;

private:
    void Step(float deltaSeconds);
    bool ResolveAnchorStart(glm::vec3& start);
    bool TryResolveAnchorEnd(glm::vec3& end);
    glm::vec3 ResolveAnchorEnd(glm::vec3 start);
    bool CurrentStart(glm::vec3& start);
    glm::vec3 CurrentEnd(glm::vec3 start);
    void PlaceHand(glm::vec3 point);

    DragHandPhase _phase = DragHandPhase::None;
    float _moveT = 0;
    float _pauseT = 0;
    bool _loopActive = false;
    bool _useFixedEndpoints = false;
    // The start anchor was not found when the ends were cached: the hand hides until it is registered.
    bool _waitingForStart = false;
    bool _refreshStartEachFrame = false;
    bool _refreshEndEachFrame = false;
    glm::vec3 _fixedStart{0};
    glm::vec3 _fixedEnd{0};
    glm::vec3 _cachedStart{0};
    glm::vec3 _cachedEnd{0};
};

} // namespace marlow
