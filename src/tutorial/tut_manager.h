// The tutorial manager of the main scene: it keeps the one open tutorial and its live step controller, creates the
// controller from the catalogue, records completion in the profile, applies the enable flags and the prerequisites
// between tutorials, chains the follow-up lessons, and answers what the rest of the game asks before it acts (is a
// tutorial open, is this one done, is the first play still running, may the game save now). It also keeps the
// registry of anchors, the named objects that the overlays point at.
//
//     if (auto* tut = TutManager::Instance(); tut && !tut->IsInTut()) tut->CheckOpenTut(TutorialId::TUT_DragItem);
#pragma once

#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "tutorial/inventory_save_baseline_token.h"
#include "tutorial/tutorial_id.h"

namespace engine {
class Node;
}

namespace marlow {

class TutControllerBase;
class TutController_EnterGame;
class TutController_DragItem;
class TutController_MergeItem;
class TutController_FullBag;
class TutController_CloseBag;
class TutController_PickSkill;
class TutController_OpenChest;
class TutController_TalentTree;
class TutController_UseEquipment;
struct TutorialControllersConfigSO;
struct TutorialFlagsConfig;

class TutManager : public engine::Component {
public:
    // The manager of the running main scene, or null.
    static TutManager* Instance() { return instance_.Get(); }

    // ---- set on the manager's node
    // The catalogue of controller templates; loaded from the resource store when the manager wakes if unset.
    std::shared_ptr<const TutorialControllersConfigSO> controllersConfig;
    // Where controllers are created: the tutorial canvas, above the popups.
    engine::Ref<engine::Node> TutContainer;

    // ---- opening, completing and state
    // Opens the tutorial when it is enabled, not completed, not already open and its prerequisites are met; a
    // tutorial that is open meanwhile is closed first, uncompleted. True when this call opened it.
    bool CheckOpenTut(TutorialId stepId);
    // Finishes the open tutorial: recorded completed, its controller destroyed, its end actions run. Ignored for any
    // other id.
    void CompleteTut(TutorialId id);
    // Closes the open tutorial without completing it, when it cannot be finished now; it may open again later.
    // Ignored for any other id.
    void CloseTutUncompleted(TutorialId id);
    // Records a tutorial completed without running it (the open one is completed as above).
    void ForceCompleteTut(TutorialId id);
    // The tutorial run was won: the first play is over, its checkpoint dropped, the enter-game tutorial done.
    void MarkTutorialFirstPlayCompleted();
    // Disabled, or recorded completed in the profile.
    bool IsCompleted(TutorialId id) const;
    bool IsTutorialEnabled(TutorialId stepId) const;
    // Enabled, not completed and its prerequisites completed.
    bool CanOpenTut(TutorialId stepId) const;
    // `id` is the open tutorial (None while nothing is open).
    bool IsShowingTut(TutorialId id) const { return currentStepId_ == id; }
    bool IsInTut() const { return currentStepId_ != TutorialId::None; }
    TutorialId CurrentStepId() const { return currentStepId_; }
    // The first (tutorial) run has not been won yet; true without a profile.
    bool ShouldRunStartZoneTutorial() const;
    // While the full-bag lesson is open nothing is saved and no run checkpoint is taken.
    bool IsBlockingGameplayPersistence() const;
    bool IsTutorialBlockingMainPlayerRoomSelection() const;
    // Set when the attack-the-rival lesson completes; the battle manager clears it at the next battle.
    bool JustFinishedAttackPlayerOtherTutorial() const { return justFinishedAttackPlayerOtherTutorial_; }
    void ConsumeJustFinishedAttackPlayerOtherTutorial() { justFinishedAttackPlayerOtherTutorial_ = false; }
    // The main player started moving: passed to the enter-game lesson while it is open.
    void NotifyEnterGameMainPlayerChoseRoom();
    // Draws the live controller above its siblings.
    void BringTutorialToFront();
    // For the save writer: while the use-equipment lesson holds its baseline, a token that keeps the profile at the
    // inventory from before the lesson; an empty token otherwise.
    InventorySaveBaselineToken ApplyUseEquipmentInventorySaveBaseline();

    // ---- the follow-up lessons that the manager opens itself
    void TryOpenRoomTypeIntroduceIfEligible();
    void TryOpenTimeLineIfEligible();
    // The room-type opener, then the time-line opener.
    void TryOpenRoomTypeIntroduceAfterPopupClosed();
    void TryOpenRoomTypeIntroduceOnGameplayEntered();
    void TryOpenTimeLineAfterPopupClosed();
    bool HasCompletedRoomTypeIntroducePrerequisites() const;
    // Another lesson could open right now (its trigger is live), so the follow-ups wait.
    bool IsAnyOtherTutorialReadyToShow() const;
    bool IsTutorialTriggerActiveNow(TutorialId id) const;
    // The current campaign run is listed for the building-clock lesson.
    static bool IsTimeLineTutorialRun();
    // The loaded flags document, or a fresh enter-game-only one.
    static std::shared_ptr<const TutorialFlagsConfig> ResolveTutorialFlagsConfig();

    // ---- the live controller
    TutControllerBase* CurrentTutController() const { return currentTutController_.Get(); }
    // The live controller as a T while tutorial `id` is open and the controller is a T; else null.
    template <class T>
    T* GetTutController(TutorialId id) const {
        if (!IsShowingTut(id) || id == TutorialId::None) return nullptr;
        return dynamic_cast<T*>(currentTutController_.Get());
    }
    // The same for each lesson with a controller class of its own; each is defined beside its class.
    TutController_EnterGame* GetEnterGameTutController() const;
    TutController_DragItem* GetDragItemTutController() const;
    TutController_MergeItem* GetMergeItemTutController() const;
    TutController_FullBag* GetFullBagTutController() const;
    TutController_CloseBag* GetCloseBagTutController() const;
    TutController_PickSkill* GetPickSkillTutController() const;
    TutController_OpenChest* GetOpenChestTutController() const;
    TutController_TalentTree* GetTalentTreeTutController() const;
    TutController_UseEquipment* GetUseEquipmentTutController() const;

    // ---- anchors
    // Stores or replaces; ignored for an empty name or no node.
    void AddTutorialAnchor(const std::string& name, engine::Node* anchor);
    void RemoveTutorialAnchor(const std::string& name);
    // The registered node; an entry whose node was destroyed is dropped and gives null.
    engine::Node* TryGetTutorialAnchor(const std::string& name);
    // Asks the open bag lesson to register again the anchors that come and go while the bag is rebuilt.
    bool TryRepairMissingTutorialAnchor(const std::string& anchorId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RunEndActions(TutorialId id);
    // Destroys the live controller after telling it that it closes, leaving its tutorial uncompleted.
    void CloseInterruptedTutorial();
    void DestroyCurrentController();
    void SendOpenEvent(TutorialId id) const;
    void SendFinishEvent(TutorialId id) const;

    inline static engine::Ref<TutManager> instance_;

    tsl::ordered_map<std::string, engine::Ref<engine::Node>> anchors_;
    TutorialId currentStepId_ = TutorialId::None;
    engine::Ref<TutControllerBase> currentTutController_;
    bool justFinishedAttackPlayerOtherTutorial_ = false;
};

} // namespace marlow
