/*
 * Ties the talent list, the selection controller and the detail panel together and gives tutorial
 * steps something to wait on. PreInit and Show both wire these parts first and then feed the list
 * the player's talent data, so the list knows its partners before it gets data. A press on the
 * screen goes through a raycast that decides whether the selection is cleared. The tutorial
 * routines build on one another: wait for the screen and its fade, wait for a slot, select it,
 * wait for the detail panel, then have the list prepare the anchor.
 */
#include "progression/talents/view/hud_talents.h"

#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/view/talent_detail_panel.h"
#include "progression/talents/view/talent_selection_controller.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "progression/talents/view/talents_scroller.h"
#include "tutorial/controllers/tut_controller_talent_tree.h"
#include "tutorial/tut_manager.h"
#include "ui/effects/resource_bar.h"
#include "ui/kit/widgets.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace {

constexpr const char* StatInfoName = "StatInfo";
// Counted in frames, one check a frame: about half a second at 60 frames a second.
constexpr int DetailReadyChecks = 30;
// Above the screen's fade time, for a screen that never reaches full alpha.
constexpr float FadeWaitMargin = 0.1f;
// A little below 1, so a fade that stops at 0.995 still counts as finished.
constexpr float ShownAlpha = 0.99f;
constexpr float JumpButtonSeconds = 1.0f;

// Null without a current player model. The pointer leads into that model, so it is fetched for
// each use and not stored.
TalentsStat* PlayerTalents() {
    PlayerModel* model = CurrentPlayerModel();
    return model ? &model->StatTalents : nullptr;
}

} // namespace

// ---- showing

void HUDTalents::PreInit(const std::string& hudName, const HudArgs& args) {
    BaseHUD::PreInit(hudName, args);
    WireScroller();
    RefeedScroller();
}

void HUDTalents::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (ResourceBar) ResourceBar->Show();
    TalentSlotIconView::ResetReadyIndicatorSyncOrigin();
    // Repeated on each show: parts that were missing in PreInit get wired now, and the list takes
    // the talent data as it stands.
    WireScroller();
    RefeedScroller();
    if (buttonJumpToCurrentLevel) {
        // Show runs many times on the same button. Without the removal, the second show would make
        // one press play the sound and scroll twice.
        buttonJumpToCurrentLevel->OnClick.RemoveAllListeners();
        buttonJumpToCurrentLevel->OnClick.Add(*this, &HUDTalents::OnJumpToCurrentLevelClicked);
        kit::TakesOwnSound(*buttonJumpToCurrentLevel);
    }
    // A routine still waiting from an earlier show would tell the tutorial about the screen a
    // second time.
    _tutShownRoutine.Stop();
    _tutShownRoutine = StartRoutine(CoNotifyTalentTreeTutShown());
}

void HUDTalents::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Goes before the base class hides the screen, so no selection is carried over to the next
    // show.
    if (talentsScroller) talentsScroller->ClearSelection();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    if (ResourceBar) ResourceBar->Hide();
}

void HUDTalents::RefeedScroller() {
    if (talentsScroller) talentsScroller->SetData(PlayerTalents());
}

void HUDTalents::OnJumpToCurrentLevelClicked() {
    MWModuleBridge::PlayClickSound();
    if (talentsScroller) talentsScroller->JumpToCurrentLevel(JumpButtonSeconds);
}

// ---- wiring

void HUDTalents::WireScroller() {
    if (!talentsScroller) return;
    // An existing controller below this node is preferred; one is added here only when the search
    // finds none.
    if (!selectionController) {
        auto* found = GetNode().GetInChildren<TalentSelectionController>(true);
        if (!found) found = &GetNode().Add<TalentSelectionController>();
        selectionController = engine::Ref<TalentSelectionController>(*found);
    }
    // May leave detailPanel empty when the screen has no StatInfo node; Configure then receives
    // null for it.
    EnsureDetailPanel();
    talentsScroller->Configure(selectionController.Get(), detailPanel.Get());
}

// Tries three sources in turn: the reference already set, a panel component below this node, and
// last a bare StatInfo node, which gets the component and is wired by the names of its children.
void HUDTalents::EnsureDetailPanel() {
    if (detailPanel) return;
    if (auto* found = GetNode().GetInChildren<TalentDetailPanel>(true)) {
        detailPanel = engine::Ref<TalentDetailPanel>(*found);
        return;
    }
    engine::Node* statInfo = FindStatInfoRoot();
    if (!statInfo) return;
    auto& panel = statInfo->GetOrAdd<TalentDetailPanel>();
    TalentDetailPanelWire::WireFromStatInfo(&panel, statInfo);
    detailPanel = engine::Ref<TalentDetailPanel>(panel);
    // Has to follow the wiring, which sets the root to hide and the home to return to. The panel
    // then starts hidden, with nothing selected.
    panel.ClearSelection();
}

engine::Node* HUDTalents::FindStatInfoRoot(engine::Node& root) {
    if (root.Name() == StatInfoName) return &root;
    return root.FindDeep(StatInfoName);
}

// ---- closing the panel by a press elsewhere

void HUDTalents::OnPointerDown(engine::input::PointerEvent& event) {
    // With nothing selected there is no panel to close, so the raycast is spared.
    if (!IsShowing() || !selectionController || !selectionController->HasSelection()) return;
    if (ShouldDismissDetailOnPointerPress(event.Position) && talentsScroller) talentsScroller->ClearSelection();
}

// Only the first hit counts. From there the walk goes up through the parents, and a button or the
// panel on the way keeps the selection: a press on a label inside a button finds the button one
// step up and gives false. A plain background climbs to the top and gives true if it belongs to
// this screen.
bool HUDTalents::ShouldDismissDetailOnPointerPress(glm::vec2 screenPosition) const {
    const engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!events) return false;
    const auto hits = events->RaycastAll(screenPosition);
    if (hits.empty() || !hits.front().Target) return false;
    const engine::Node* hit = hits.front().Target.Get();
    const engine::Node* panel = detailPanel && detailPanel->root ? detailPanel->root.Get() : nullptr;
    for (const engine::Node* node = hit; node; node = node->Parent())
        if (node->Get<engine::ui::Button>() || node == panel) return false;
    // The hit can lie on a popup or another screen; such a press leaves the selection alone.
    return hit == &GetNode() || hit->IsChildOf(GetNode());
}

// ---- the talent tutorial

bool HUDTalents::IsLevelReadyForTutorial(int level) const {
    return talentsScroller && talentsScroller->IsLevelReadyForTutorial(level);
}

engine::Routine HUDTalents::CoNotifyTalentTreeTutShown() {
    co_await CoWaitUntilReadyForTutorial(1);
    if (TutManager* tut = TutManager::Instance())
        if (TutController_TalentTree* lesson = tut->GetTalentTreeTutController()) lesson->OnTalentHudShown(*this);
}

// Waits in stages: the screen shows, its fade ends or times out, a frame passes, the slot is
// ready. The first stage has no time limit, so it lasts as long as the screen stays hidden.
engine::Routine HUDTalents::CoWaitUntilReadyForTutorial(int level) {
    while (!IsShowing())
        co_await engine::NextFrame();
    if (engine::ui::CanvasGroup* group = CanvasGroup(); group && group->Alpha() < 1) {
        float timeout = TIME_FX + FadeWaitMargin;
        while (timeout > 0 && group->Alpha() < ShownAlpha) {
            co_await engine::NextFrame();
            // Unscaled time keeps the countdown running while the game's time scale is 0.
            timeout -= engine::Clock::Main().UnscaledDeltaTime();
        }
    }
    // Gives new objects a frame to settle, then rebuilds pending layout at once, so the list works
    // with current positions in the last stage.
    co_await engine::NextFrame();
    engine::ui::LayoutRebuilder::RebuildDirty();
    if (talentsScroller) co_await talentsScroller->CoWaitUntilLevelReady(level);
}

// Ends the same way when the panel is ready and when the checks run out, so a caller cannot tell
// the two apart and goes on in both cases.
engine::Routine HUDTalents::CoWaitUntilDetailReadyForTutorial() {
    for (int check = 0; check < DetailReadyChecks; ++check) {
        if (selectionController && selectionController->HasSelection() && detailPanel &&
            detailPanel->IsVisibleForTutorial())
            co_return;
        co_await engine::NextFrame();
    }
}

// The id and callback are taken by value because the routine outlives the call that starts it;
// references could dangle across the waits. onReady is not called when the list or the controller
// is missing.
engine::Routine HUDTalents::CoPrepareLowestPurchasableBuyAnchor(std::string anchorId, std::function<void()> onReady) {
    if (!talentsScroller || !selectionController) co_return;
    TalentColumn column = TalentColumn::Primary;
    int level = 0, group = 0;
    // Waits, a check a frame, until the player can afford the lowest upgrade.
    while (!TalentUnlockEvaluator::TryGetLowestPurchasableUpgrade(PlayerTalents(), column, level, group)) {
        co_await engine::NextFrame();
        // Either part can be gone after a frame's wait, so both are tested again before use.
        if (!talentsScroller || !selectionController) co_return;
    }
    // The order matters: the slot has to be ready before it is selected, and the panel gets time
    // to appear before its buy anchor is prepared.
    co_await talentsScroller->CoWaitUntilSlotReady(column, level);
    selectionController->Select(column, level, group);
    co_await CoWaitUntilDetailReadyForTutorial();
    co_await CoPrepareDetailBuyAnchor(std::move(anchorId), std::move(onReady));
}

engine::Routine HUDTalents::CoPrepareDetailBuyAnchor(std::string anchorId, std::function<void()> onReady) {
    if (talentsScroller) co_await talentsScroller->CoPrepareDetailBuyAnchor(std::move(anchorId), std::move(onReady));
}

engine::Routine HUDTalents::CoPrepareLevelSelectAnchor(int level, std::string anchorId) {
    if (!talentsScroller) co_return;
    // The full wait, fade included, is skipped when the slot is ready already.
    if (!IsLevelReadyForTutorial(level)) co_await CoWaitUntilReadyForTutorial(level);
    // The empty callback means the caller learns of the end only by awaiting this routine.
    co_await talentsScroller->CoPrepareSlotAnchor(TalentColumn::Primary, level, std::move(anchorId), {});
}

engine::Routine HUDTalents::CoPrepareLevelBuyAnchor(int level, std::string anchorId, std::function<void()> onReady) {
    if (!talentsScroller) co_return;
    if (!IsLevelReadyForTutorial(level)) co_await CoWaitUntilReadyForTutorial(level);
    co_await talentsScroller->CoPrepareSlotAnchor(TalentColumn::Primary, level, std::move(anchorId),
                                                  std::move(onReady));
}

} // namespace marlow
