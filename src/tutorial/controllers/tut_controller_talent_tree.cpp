/*
 * Leads from the talent tab to the first purchase in two steps. The tab tap starts a routine that
 * selects the tab, waits for the talent screen, checks that something can be bought and has the
 * buy control's anchor registered before it advances. If the buy step opens without that anchor it
 * stays hidden, and a second routine prepares it once the screen shows. The purchase hook, not the
 * tap on the buy control, closes the lesson.
 */
#include "tutorial/controllers/tut_controller_talent_tree.h"

#include "campaign/home/main_tabs_bottom.h"
#include "engine/core/log.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/view/hud_talents.h"
#include "progression/talents/view/talent_detail_panel.h"
#include "telemetry/analytics/firebase_manager.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/tutorial_templates.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

constexpr int ExpectedSteps = 2;

const TalentsStat* PlayerTalents() {
    PlayerModel* model = CurrentPlayerModel();
    return model ? &model->StatTalents : nullptr;
}

// Returns the screen even while it is hidden; OpenStep tests IsShowing itself before it uses it.
HUDTalents* ShownTalentScreen() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    return screens ? screens->GetHUD<HUDTalents>() : nullptr;
}

} // namespace

TutController_TalentTree* TutManager::GetTalentTreeTutController() const {
    return GetTutController<TutController_TalentTree>(TutorialId::TUT_TalentTree);
}

void TutController_TalentTree::OnTutorialInit() {
    _isAdvancingFromTabStep = false;
    if (steps.size() < ExpectedSteps) engine::Log::Error("[TutTalentTree] Expected 2 steps.");
}

void TutController_TalentTree::OpenStep(int index) {
    // Checked first, so an index outside the steps sends no analytics event.
    if (!StepInRange(index)) return;
    if (index == StepOpenTalentTab) FirebaseManager::TutorialEvent("show_open_talenttree");
    if (index == StepBuyLowestPurchasable) {
        FirebaseManager::TutorialEvent("show_upgrade_talenttree");
        if (!TryGetTutorialAnchor(AnchorBuyLevel1)) {
            // Shown later at the buy control, once the talent screen has registered it.
            if (engine::Node* step = StepAt(index)) step->SetActive(false);
            // If the screen is not up yet, OnTalentHudShown starts the same preparation later.
            if (HUDTalents* hud = ShownTalentScreen(); hud && hud->IsShowing()) BeginPrepareBuyLowestPurchasable(*hud);
            return;
        }
    }
    if (HideStepWhileAnchorMissing(index)) return;
    TutControllerBase::OpenStep(index);
    LetTapsThroughOnly();
    engine::Node* step = StepAt(index);
    if (!step) return;
    // Wired after the base class has opened the step. The highlight's click runs the lesson's own
    // handler, which selects the tab from code.
    if (index == StepOpenTalentTab) WireStepHighlightClick(*step, [this] { OnTalentTabStepClicked(); });
    if (index == StepBuyLowestPurchasable) WireStepHighlightClick(*step, [this] { OnBuyStepClicked(); });
}

void TutController_TalentTree::OnTutorialClosing() {
    _isAdvancingFromTabStep = false;
    _prepareBuyRoutine.Stop();
}

// ---- hooks

void TutController_TalentTree::OnTalentHudShown(HUDTalents& hud) {
    if (CurrentStepIndex() == StepBuyLowestPurchasable) BeginPrepareBuyLowestPurchasable(hud);
}

void TutController_TalentTree::OnTalentPurchased() {
    // A purchase made at another step neither ends the lesson nor sends the event.
    if (CurrentStepIndex() != StepBuyLowestPurchasable) return;
    FirebaseManager::TutorialEvent("finish_upgrade_talenttree");
    CloseTutorial();
}

void TutController_TalentTree::OnTalentTabStepClicked() {
    // Further taps are dropped while the first one's routine is still waiting for the screen.
    if (!_isAdvancingFromTabStep) StartRoutine(CoOpenTalentTabThenAdvance());
}

void TutController_TalentTree::OnBuyStepClicked() {
    // The tap only asks the detail panel to buy; if the purchase does not happen, the lesson stays
    // at this step.
    if (HUDTalents* hud = ShownTalentScreen())
        if (TalentDetailPanel* panel = hud->DetailPanel()) panel->TryInvokeBuyFromTutorial();
}

void TutController_TalentTree::BeginPrepareBuyLowestPurchasable(HUDTalents& hud) {
    // The screen can show more than once during the buy step; each time the preparation starts
    // over instead of running twice.
    _prepareBuyRoutine.Stop();
    _prepareBuyRoutine = StartRoutine(CoPrepareBuyLowestPurchasable(engine::Ref<HUDTalents>(hud)));
}

void TutController_TalentTree::OnBuyAnchorReady() {
    // The anchor can become ready some frames after it was asked for, when the lesson may have
    // moved on or have no step object.
    if (CurrentStepIndex() != StepBuyLowestPurchasable || !CurrentStepObject()) return;
    RefreshCurrentStepAnchor(AnchorBuyLevel1);
    LetTapsThroughOnly();
}

// ---- routines

engine::Routine TutController_TalentTree::CoOpenTalentTabThenAdvance() {
    if (_isAdvancingFromTabStep) co_return;
    _isAdvancingFromTabStep = true;
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    // Selected before the talent screen is fetched and awaited, since the wait below is for the
    // screen this tab opens.
    if (auto* bar = screens ? screens->GetHUD<MainTabsBottom>() : nullptr) bar->SelectTab(TabButtonEnum::Talent);
    if (HUDTalents* hud = ShownTalentScreen()) {
        co_await hud->CoWaitUntilReadyForTutorial(1);
        if (!TalentUnlockEvaluator::HasPurchasableUpgrade(PlayerTalents())) {
            // Nothing can be bought (the coins went elsewhere since the lesson opened): a buy step would wait for
            // ever behind its mask, so the lesson closes unfinished and opens again once a talent is affordable.
            _isAdvancingFromTabStep = false;
            if (TutManager* manager = TutManager::Instance()) manager->CloseTutUncompleted(TutorialId);
            co_return;
        }
        // The callback is empty because the lesson is still at the tab step; NextStep below opens
        // the buy step, which looks the anchor up itself.
        co_await hud->CoPrepareLowestPurchasableBuyAnchor(AnchorBuyLevel1, {});
    }
    // The waits above take time, so the step is checked again before moving on. With no talent
    // screen this part still runs, and the buy step then stays hidden until OnTalentHudShown.
    if (CurrentStepIndex() == StepOpenTalentTab) {
        FirebaseManager::TutorialEvent("finish_open_talenttree");
        NextStep();
    }
    // Cleared after NextStep, so a tap that comes while the step changes cannot start a second
    // advance.
    _isAdvancingFromTabStep = false;
}

engine::Routine TutController_TalentTree::CoPrepareBuyLowestPurchasable(engine::Ref<HUDTalents> hud) {
    // Lets the preparation be started early; it does nothing until the lesson reaches the buy
    // step.
    while (CurrentStepIndex() < StepBuyLowestPurchasable)
        co_await engine::NextFrame();
    if (CurrentStepIndex() == StepBuyLowestPurchasable && hud) {
        // An anchor that is already registered skips the search and goes straight to the refresh.
        if (!TryGetTutorialAnchor(AnchorBuyLevel1))
            co_await hud->CoPrepareLowestPurchasableBuyAnchor(AnchorBuyLevel1, [this] { OnBuyAnchorReady(); });
        else
            OnBuyAnchorReady();
    }
    _prepareBuyRoutine = {};
}

void BuildTalentTreeTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    BuildTutorialSteps(root, root.Add<TutController_TalentTree>(), TutorialId::TUT_TalentTree, record);
}

} // namespace marlow
