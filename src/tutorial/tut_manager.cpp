/*
 * Runs one lesson at a time, from the request to open it to its end. CheckOpenTut filters the
 * request, creates the controller from its template and marks the lesson begun in the profile;
 * CompleteTut records it and runs its end actions, while CloseInterruptedTutorial drops it
 * unrecorded. currentStepId_ and currentTutController_ together describe the open lesson, and the
 * id is cleared before any closing work, so code called from there already sees no lesson open.
 * The enable flags and the profile's TutData decide what may open, and a separate map resolves
 * anchor names to nodes.
 */
#include "tutorial/tut_manager.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/resource_asset.h"
#include "foundation/game/game_manager.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "run/game_play_manager.h"
#include "run/save/in_progress_run_save_system.h"
#include "telemetry/analytics/firebase_manager.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/controllers/tut_controller_enter_game.h"
#include "tutorial/controllers/tut_controller_full_bag.h"
#include "tutorial/controllers/tut_controller_merge_item.h"
#include "tutorial/tutorial_controllers_config.h"
#include "tutorial/tutorial_flags_config.h"

namespace marlow {

namespace {

// Looked up on each call and null while there is no game manager or player model, so each caller
// has to handle a missing profile.
PlayerData* Profile() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    return model ? &model->playerData : nullptr;
}

// The analytics word of a bag or card lesson, sent when it opens and when it completes; empty for the others.
std::string_view StartFinishWord(TutorialId id) {
    switch (id) {
    case TutorialId::TUT_DragItem:
        return "dragitem";
    case TutorialId::TUT_MergeItem:
        return "merge";
    case TutorialId::TUT_CloseBag:
        return "closebag";
    case TutorialId::TUT_PickSkill:
        return "pickskill";
    default:
        return {};
    }
}

} // namespace

// ---- lifecycle

void TutManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        GetNode().Destroy(); // a second manager in the scene: the first stays
        return;
    }
    instance_ = engine::Ref<TutManager>(this);
    justFinishedAttackPlayerOtherTutorial_ = false;
    // A catalogue set on the node wins over the stored one. With neither, CheckOpenTut opens
    // nothing.
    if (!controllersConfig) controllersConfig = ResourceAsset<TutorialControllersConfigSO>::Load();
    if (!controllersConfig) engine::Log::Error("[TutManager] Missing TutorialControllersConfigSO reference.");
}

void TutManager::OnDestroy() {
    // A duplicate that Awake turned away also ends here, and must not clear the reference to the
    // manager that stayed.
    if (instance_.Get() == this) instance_.Reset();
}

// ---- flags and prerequisites

std::shared_ptr<const TutorialFlagsConfig> TutManager::ResolveTutorialFlagsConfig() {
    // Returned as a shared pointer, so the caller keeps the document alive while it reads. Until
    // one is loaded, each call builds a new fallback.
    if (const auto& loaded = ConfigManager::TutorialFlagsConfig()) return loaded;
    return TutorialFlagsConfig::CreateDefaultOnlyEnterGameEnabled();
}

bool TutManager::IsTutorialEnabled(TutorialId stepId) const { return ResolveTutorialFlagsConfig()->IsEnabled(stepId); }

bool TutManager::IsCompleted(TutorialId id) const {
    // A disabled lesson counts as done, so it cannot block those that depend on it: with
    // TUT_DragItem disabled, TUT_MergeItem may still open.
    if (!IsTutorialEnabled(id)) return true;
    const PlayerData* profile = Profile();
    if (!profile) return false;
    auto found = profile->TutData.find(id);
    // An entry holding false means begun but not finished, no entry means never begun; neither is
    // completed.
    return found != profile->TutData.end() && found->second;
}

bool TutManager::CanOpenTut(TutorialId stepId) const {
    if (!IsTutorialEnabled(stepId) || IsCompleted(stepId)) return false;
    switch (stepId) {
    case TutorialId::TUT_MergeItem:
    case TutorialId::TUT_CloseBag:
        return IsCompleted(TutorialId::TUT_DragItem);
    // Only the direct prerequisite is checked: a merge lesson recorded through ForceCompleteTut is
    // enough, even if the drag lesson was never done.
    case TutorialId::TUT_FullBag:
        return IsCompleted(TutorialId::TUT_MergeItem);
    default:
        return true;
    }
}

bool TutManager::ShouldRunStartZoneTutorial() const {
    const PlayerData* profile = Profile();
    return !profile || !profile->TutorialFirstPlayCompleted;
}

// Follows currentStepId_, so the block ends as soon as CompleteTut clears the id, in time for the
// save in RunEndActions.
bool TutManager::IsBlockingGameplayPersistence() const { return IsShowingTut(TutorialId::TUT_FullBag); }

bool TutManager::IsTutorialBlockingMainPlayerRoomSelection() const {
    const TutControllerBase* controller = currentTutController_.Get();
    return controller && controller->BlocksMainPlayerRoomSelection();
}

// ---- opening and completing

bool TutManager::CheckOpenTut(TutorialId stepId) {
    engine::Log::Info("CheckOpenTut: {}", engine::EnumName(stepId));
    // A repeated request for the open lesson stops here, so its controller is not built twice.
    if (stepId == TutorialId::None || IsCompleted(stepId) || IsShowingTut(stepId) || !CanOpenTut(stepId)) return false;
    TutorialControllersConfigSO::ControllerTemplate controllerTemplate;
    if (!controllersConfig || !controllersConfig->TryGetController(stepId, controllerTemplate)) {
        // Nothing could be shown: the caller goes on as if no lesson opened, and the lesson is not marked begun.
        engine::Log::Error("[TutManager] Missing tut controller prefab for {}", engine::EnumName(stepId));
        return false;
    }
    // DestroyCurrentController picks the container by the same rule to find the lesson's root, so
    // the two must stay in step.
    engine::Node* parent = TutContainer ? TutContainer.Get() : &GetNode();
    engine::Node& root = GetWorld().Instantiate(controllerTemplate, parent, std::string(engine::EnumName(stepId)));
    TutControllerBase* controller = root.GetInChildren<TutControllerBase>(true);
    if (!controller) {
        // As with a missing template: nothing is marked begun or reported, and an open lesson stays as it is.
        engine::Log::Error("[TutManager] The template of {} has no controller", engine::EnumName(stepId));
        root.SetActive(false);
        root.Destroy();
        return false;
    }
    // One lesson at a time: a lesson still open is closed, uncompleted, so that its overlay does not stay behind.
    if (IsInTut()) CloseInterruptedTutorial();

    PlayerData* profile = Profile();
    // Writes the entry that CompleteTut looks for; without it the lesson would end with no record
    // and no end actions.
    if (profile) profile->TutData[stepId] = false;
    // The id and the controller are both set before Init, so that a call made from Init finds this
    // lesson open.
    currentStepId_ = stepId;
    SendOpenEvent(stepId);
    currentTutController_ = engine::Ref<TutControllerBase>(controller);
    controller->Init();
    // Tells that the lesson was opened, even if Init has already ended it.
    return true;
}

void TutManager::CloseInterruptedTutorial() {
    TutorialId interrupted = currentStepId_;
    engine::Log::Info("[TutManager] {} closed uncompleted", engine::EnumName(interrupted));
    // Cleared before the controller hears of the closing: a CompleteTut call made from there is
    // then ignored, and the lesson stays uncompleted.
    currentStepId_ = TutorialId::None;
    if (TutControllerBase* controller = currentTutController_.Get()) {
        // Listeners are dropped first, so a step raised while closing reaches nobody.
        controller->OnNextStep.Clear();
        controller->OnTutorialClosing();
    }
    DestroyCurrentController();
}

void TutManager::DestroyCurrentController() {
    if (TutControllerBase* controller = currentTutController_.Get()) {
        // The template's root: the controller sits on it, or below it for a registered template.
        engine::Node* root = &controller->GetNode();
        engine::Node* container = TutContainer ? TutContainer.Get() : &GetNode();
        // Climbs until the parent is the container. If the container holds A, and A holds B with
        // the controller, the climb goes from B to A and all of A is removed.
        while (root->Parent() && root->Parent() != container)
            root = root->Parent();
        root->SetActive(false);
        root->Destroy();
    }
    currentTutController_.Reset();
}

void TutManager::CompleteTut(TutorialId id) {
    // None needs its own test, because IsShowingTut(None) is true while nothing is open.
    if (id == TutorialId::None || !IsShowingTut(id)) return;
    PlayerData* profile = Profile();
    // Uses find because operator[] would add an entry. A lesson opened without a profile has none:
    // its controller is destroyed but no end action runs.
    const bool recorded = profile && profile->TutData.find(id) != profile->TutData.end();
    if (recorded) profile->TutData[id] = true;
    // Must come before RunEndActions: a lesson still marked open would stop the time-line opener
    // and keep the full-bag block on during the save.
    currentStepId_ = TutorialId::None;
    if (id == TutorialId::TUT_AttackPlayerOther) justFinishedAttackPlayerOtherTutorial_ = true;
    if (recorded)
        RunEndActions(id);
    else
        DestroyCurrentController();
}

void TutManager::RunEndActions(TutorialId id) {
    // Comes before the switch because an end action may open the next lesson, whose controller
    // would otherwise be the one destroyed.
    DestroyCurrentController();
    switch (id) {
    case TutorialId::TUT_HighlightRoom: {
        GamePlayManager* gameplay = GamePlayManager::Instance();
        if (gameplay && gameplay->GetCameraPanZoomController())
            gameplay->GetCameraPanZoomController()->MoveCamToMainPlayer(gameplay->MainPlayer());
        if (MapManager* map = MapManager::Instance()) {
            map->CheckShowTutAttackAI();
            map->CheckShowTutBossAppear();
        }
        break;
    }
    case TutorialId::TUT_DragItem:
    case TutorialId::TUT_MergeItem:
    case TutorialId::TUT_CloseBag:
    case TutorialId::TUT_PickSkill:
        SendFinishEvent(id);
        break;
    case TutorialId::TUT_RoomTypeIntroduce:
        // The time-line opener gives up while any lesson is open, so it gets another chance once
        // the introduction has ended.
        TryOpenTimeLineIfEligible();
        break;
    case TutorialId::TUT_FullBag:
    case TutorialId::TUT_UseEquipment:
        // The lesson is no longer open, so neither the save block nor the gear baseline holds the save back.
        if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
        break;
    default:
        break;
    }
}

void TutManager::CloseTutUncompleted(TutorialId id) {
    // As in CompleteTut, None has to be excluded, since it matches when nothing is open.
    if (id != TutorialId::None && IsShowingTut(id)) CloseInterruptedTutorial();
}

void TutManager::ForceCompleteTut(TutorialId id) {
    // Also true for a disabled lesson, for which nothing is written.
    if (IsCompleted(id)) return;
    if (IsShowingTut(id)) {
        // The open lesson takes the normal path with its end actions; the direct write below runs
        // none, so it sends no finish event and asks for no save.
        CompleteTut(id);
        return;
    }
    if (PlayerData* profile = Profile()) profile->TutData[id] = true;
}

void TutManager::MarkTutorialFirstPlayCompleted() {
    // This flag and the enter-game entry are separate records: ShouldRunStartZoneTutorial reads
    // the flag, IsCompleted reads the entry, so both are set.
    if (PlayerData* profile = Profile()) profile->TutorialFirstPlayCompleted = true;
    InProgressRunSaveSystem::ClearUnfinishedRun(true);
    ForceCompleteTut(TutorialId::TUT_EnterGame);
}

void TutManager::NotifyEnterGameMainPlayerChoseRoom() {
    if (TutController_EnterGame* lesson = GetEnterGameTutController()) lesson->OnMainPlayerChoseRoom();
}

void TutManager::BringTutorialToFront() {
    if (TutControllerBase* controller = currentTutController_.Get()) controller->BringTutorialToFront();
}

// ---- analytics

void TutManager::SendOpenEvent(TutorialId id) const {
    // The full-bag lesson has a single show event; StartFinishWord gives it no word, so it sends
    // no start or finish.
    if (id == TutorialId::TUT_FullBag) {
        FirebaseManager::ShowTutorialEvent("fullbag");
        return;
    }
    if (std::string_view word = StartFinishWord(id); !word.empty()) FirebaseManager::StartTutorialEvent(word);
}

void TutManager::SendFinishEvent(TutorialId id) const {
    // Sent from the end actions, not from CloseInterruptedTutorial, so an interrupted lesson has a
    // start without a finish.
    if (std::string_view word = StartFinishWord(id); !word.empty()) FirebaseManager::FinishTutorialEvent(word);
}

// ---- anchors

void TutManager::AddTutorialAnchor(const std::string& name, engine::Node* anchor) {
    if (name.empty() || !anchor) return;
    anchors_[name] = engine::Ref<engine::Node>(anchor);
}

void TutManager::RemoveTutorialAnchor(const std::string& name) { anchors_.erase(name); }

engine::Node* TutManager::TryGetTutorialAnchor(const std::string& name) {
    auto found = anchors_.find(name);
    if (found == anchors_.end()) return nullptr;
    // A node already being destroyed counts as gone, so no overlay is pointed at it.
    if (engine::Node* node = found->second.Get(); node && !node->IsDestroying()) return node;
    anchors_.erase(found);
    return nullptr;
}

bool TutManager::TryRepairMissingTutorialAnchor(const std::string& anchorId) {
    if (anchorId.empty()) return false;
    // Each pair of anchors is repaired by its own lesson. If that lesson is not open, the code
    // falls through to false.
    if (anchorId == TutController_FullBag::AnchorRecycleSource || anchorId == TutController_FullBag::AnchorRecycleBin)
        if (TutController_FullBag* lesson = GetFullBagTutController()) return lesson->TryRepairRecycleTutorialAnchors();
    if (anchorId == TutController_MergeItem::AnchorMergeSource ||
        anchorId == TutController_MergeItem::AnchorMergeTarget)
        if (TutController_MergeItem* lesson = GetMergeItemTutController())
            return lesson->TryRepairMergeTutorialAnchors();
    return false;
}

} // namespace marlow
