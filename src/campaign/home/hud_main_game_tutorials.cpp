// The three lessons that start on the home screen: opening the first chest, buying a talent and using gear. Each
// check waits until the home tab is the free, visible screen; other screens ask for them through the requests.
#include "campaign/home/hud_main_game.h"

#include "campaign/home/main_tabs_bottom.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "offers/chests/battle_chest_slot_data.h"
#include "offers/chests/chest_open_flow.h"
#include "offers/chests/view/ui_battle_chest_slots.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/stats/player_statistics.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/ui_tab_button.h"

namespace marlow {

namespace {

// Without a tutorial manager the answer is false, which lets the waiting routines below end
// instead of polling for ever.
bool StillToDo(TutorialId id) {
    const TutManager* tut = TutManager::Instance();
    return tut && !tut->IsCompleted(id);
}

MainTabsBottom* TabBar() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    // The cast also yields null when no screen is registered under that name, so callers need only
    // one null test.
    return screens ? dynamic_cast<MainTabsBottom*>(screens->GetHUD(MainTabsBottom::HudName)) : nullptr;
}

// The chest lesson goes on to wearing the chest's gear: it opens only once the equipment tab can be used, or its
// equipment-tab step would wait for ever over a locked tab.
bool CanTeachGearNow() {
    // The feature and the tab button's own lock are tested separately, and both must be open. A
    // missing tab bar or button counts as locked.
    if (!FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::Equipment)) return false;
    MainTabsBottom* bar = TabBar();
    UITabButton* button = bar ? bar->GetTabButton(TabButtonEnum::Equipment) : nullptr;
    return button && button->IsUnLock();
}

TutController_OpenChest* OpenChestLesson() {
    TutManager* tut = TutManager::Instance();
    return tut ? tut->GetOpenChestTutController() : nullptr;
}

// Points the lesson at its tab and opens it; nothing while the tab is missing or locked.
void OpenTabLesson(TutManager& tut, TutorialId id, TabButtonEnum tab, const char* anchorId) {
    MainTabsBottom* bar = TabBar();
    UITabButton* button = bar ? bar->GetTabButton(tab) : nullptr;
    if (!button || !button->IsUnLock()) return;
    // The anchor is placed before the lesson opens, so that the lesson's target already exists
    // when its first step begins.
    bar->EnsureTabTutorialAnchor(tab, anchorId);
    tut.CheckOpenTut(id);
}

} // namespace

// ---- the open-chest lesson

void HUDMainGame::CheckSyncOpenChestTutorialProgress() {
    TutManager* tut = TutManager::Instance();
    // Acts only on a lesson that is already on screen; opening one is left to
    // CheckShowTutOpenChest and CheckResumeTutOpenChest.
    if (!tut || !tut->IsShowingTut(TutorialId::TUT_OpenChest) || !_battleChestUi) return;
    TutController_OpenChest* lesson = OpenChestLesson();
    if (!lesson) return;
    const int ready = _battleChestUi->TryGetFirstSlotIndex(BattleChestSlotPhase::Ready);
    // A negative index means that no slot is in that phase.
    if (ready < 0) return;
    if (UI_BattleChestSlotView* view = _battleChestUi->TryGetSlotView(ready))
        view->EnsureTutorialAnchor(OpenChestTutorialAnchorId);
    // Only two steps react to a ready chest: the open step is refreshed on the new anchor, and the
    // waiting step is told which slot is ready. At any other step the lesson is left where it is.
    if (lesson->CurrentStepIndex() == TutController_OpenChest::StepOpenChest)
        lesson->OpenChest_RefreshOpenChestStep();
    else if (lesson->CurrentStepIndex() == TutController_OpenChest::StepWaitReady)
        lesson->OpenChest_OnChestReady(ready);
}

void HUDMainGame::CheckShowTutOpenChest() {
    TutManager* tut = TutManager::Instance();
    if (!tut || tut->IsCompleted(TutorialId::TUT_OpenChest) || tut->IsInTut()) return;
    if (!MainMenuScreenState::IsMainGameTabActive()) return;
    // This check takes only players with no chest opened; from the first opening on,
    // CheckResumeTutOpenChest takes over, so the two never compete for the same player.
    if (PlayerStatistics::GetStatistic(PlayerStatistics::OpenChest_Times) > 0 || !_battleChestUi) return;
    if (!CanTeachGearNow()) return;
    const int stored = _battleChestUi->TryGetFirstSlotIndex(BattleChestSlotPhase::Stored);
    const int ready = _battleChestUi->TryGetFirstSlotIndex(BattleChestSlotPhase::Ready);
    if (stored < 0 && ready < 0) return;
    // A stored chest is preferred, because the lesson can then be played from its beginning. With
    // stored = 2 and ready = 0, the anchor goes on slot 2 and no step is skipped.
    UI_BattleChestSlotView* view = _battleChestUi->TryGetSlotView(stored >= 0 ? stored : ready);
    if (!view) return;
    view->EnsureTutorialAnchor(OpenChestTutorialAnchorId);
    // The lesson must have opened before it can be moved. It skips ahead only when a ready chest
    // is all there is: stored = -1 and ready = 1 go straight to the open step for slot 1.
    if (tut->CheckOpenTut(TutorialId::TUT_OpenChest) && ready >= 0 && stored < 0)
        if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_SkipToOpenChestStep(ready);
}

void HUDMainGame::CheckResumeTutOpenChest() {
    TutManager* tut = TutManager::Instance();
    if (!tut || tut->IsCompleted(TutorialId::TUT_OpenChest) || tut->IsShowingTut(TutorialId::TUT_OpenChest)) return;
    // The lesson does not resume while chest openings are still pending.
    if (PlayerStatistics::GetStatistic(PlayerStatistics::OpenChest_Times) <= 0 || ChestOpenFlow::HasPending()) return;
    if (tut->IsInTut() || !CanTeachGearNow()) return;
    if (tut->CheckOpenTut(TutorialId::TUT_OpenChest)) StartRoutine(CoResumeOpenChestAtEquipTab());
}

engine::Routine HUDMainGame::CoResumeOpenChestAtEquipTab() {
    // The jump comes one frame after the lesson was opened, and the controller is looked up only
    // then, so nothing is held across the wait.
    co_await engine::NextFrame();
    if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_ResumeAtEquipTabStep();
}

// Polls once a frame until the home tab is free, then makes a single pass and ends, whether or not
// a lesson opened. Later changes need a new routine.
engine::Routine HUDMainGame::CoCheckShowTutOpenChestDeferred() {
    while (true) {
        if (MainMenuScreenState::IsMainGameTabActive()) {
            // The layout is brought up to date before the checks place anchors on the chest slots.
            engine::ui::LayoutRebuilder::RebuildDirty();
            // A running lesson is synchronised first; the two checks after it open nothing while
            // one is in progress.
            CheckSyncOpenChestTutorialProgress();
            CheckShowTutOpenChest();
            CheckResumeTutOpenChest();
            co_return;
        }
        // Ends the wait when the lesson was completed in the meantime.
        if (!StillToDo(TutorialId::TUT_OpenChest)) co_return;
        co_await engine::NextFrame();
    }
}

void HUDMainGame::OnBattleChestSlotsChanged() {
    if (!IsActiveAndEnabled()) return;
    // The lesson hears of a ready chest at once, without waiting for the home tab as the routine
    // below does.
    if (const int ready = _battleChestUi ? _battleChestUi->TryGetFirstSlotIndex(BattleChestSlotPhase::Ready) : -1;
        ready >= 0)
        if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnChestReady(ready);
    // Several changes can leave several routines waiting; the IsInTut tests in the checks keep the
    // later ones from opening a second lesson.
    StartRoutine(CoCheckShowTutOpenChestDeferred());
}

// ---- the tab lessons

void HUDMainGame::CheckShowTutTalentTree() {
    TutManager* tut = TutManager::Instance();
    if (!tut || tut->IsCompleted(TutorialId::TUT_TalentTree)) return;
    PlayerModel* model = CurrentPlayerModel();
    // Stands before the tests for the tab and for a running lesson, so a level of 1 or more
    // completes the lesson from any screen. A missing model passes here and is stopped further
    // down.
    if (model && model->StatTalents.CurrentLevelPrimary > 0) {
        // A player who already bought a talent has nothing to learn here.
        tut->ForceCompleteTut(TutorialId::TUT_TalentTree);
        return;
    }
    if (tut->IsInTut() || !MainMenuScreenState::IsMainGameTabActive()) return;
    if (!FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::TalentTree)) return;
    // The lesson ends with a purchase: it waits on its first step without end while nothing can be bought.
    if (!model || !TalentUnlockEvaluator::HasPurchasableUpgrade(&model->StatTalents)) return;
    OpenTabLesson(*tut, TutorialId::TUT_TalentTree, TabButtonEnum::Talent, TalentTreeTutorialTabAnchorId);
}

// Unlike the talent check, this one neither looks at the player's model nor completes the lesson
// by itself.
void HUDMainGame::CheckShowTutUseEquipment() {
    TutManager* tut = TutManager::Instance();
    if (!tut || tut->IsCompleted(TutorialId::TUT_UseEquipment) || tut->IsInTut()) return;
    if (!MainMenuScreenState::IsMainGameTabActive()) return;
    if (!FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::Equipment)) return;
    OpenTabLesson(*tut, TutorialId::TUT_UseEquipment, TabButtonEnum::Equipment, UseEquipmentTutorialTabAnchorId);
}

engine::Routine HUDMainGame::CoCheckShowTutTalentTreeDeferred() {
    // One frame passes and the layout is rebuilt before the first look at the tab, even when the
    // home tab is already free.
    co_await engine::NextFrame();
    engine::ui::LayoutRebuilder::RebuildDirty();
    while (!MainMenuScreenState::IsMainGameTabActive()) {
        if (!StillToDo(TutorialId::TUT_TalentTree)) co_return;
        co_await engine::NextFrame();
    }
    CheckShowTutTalentTree();
}

engine::Routine HUDMainGame::CoCheckShowTutUseEquipmentDeferred() {
    co_await engine::NextFrame();
    engine::ui::LayoutRebuilder::RebuildDirty();
    // Only completion ends this wait early; the check after it tests the remaining conditions
    // again, since they may have changed meanwhile.
    while (!MainMenuScreenState::IsMainGameTabActive()) {
        if (!StillToDo(TutorialId::TUT_UseEquipment)) co_return;
        co_await engine::NextFrame();
    }
    CheckShowTutUseEquipment();
}

// ---- requests from other screens

HUDMainGame* HUDMainGame::ActiveHome() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    auto* home = screens ? dynamic_cast<HUDMainGame*>(screens->GetHUD(HudName)) : nullptr;
    // A hidden home screen stays active: its routine waits there until the home tab is free again.
    return home && home->IsActiveAndEnabled() ? home : nullptr;
}

void HUDMainGame::RequestCheckShowTutOpenChest() {
    // Without an active home screen the request is dropped: the check needs that screen's own
    // chest row. The other two checks are static and can run without it.
    if (HUDMainGame* home = ActiveHome()) home->StartRoutine(home->CoCheckShowTutOpenChestDeferred());
}

void HUDMainGame::RequestCheckShowTutTalentTree() {
    if (HUDMainGame* home = ActiveHome())
        home->StartRoutine(home->CoCheckShowTutTalentTreeDeferred());
    else
        CheckShowTutTalentTree();
}

void HUDMainGame::RequestCheckShowTutUseEquipment() {
    if (HUDMainGame* home = ActiveHome())
        home->StartRoutine(home->CoCheckShowTutUseEquipmentDeferred());
    else
        CheckShowTutUseEquipment();
}

} // namespace marlow
