/*
 * Runs the polling loop that opens the starter pack popup by itself once the home screen has
 * stayed empty for a while. Each pass asks the system for a pending reason, the gate for this
 * visit and the screen for emptiness; a popup that opens closes the gate shared with the other
 * sale popups.
 */
#include "campaign/home/main_tabs_bottom.h"
#include "dailylibs/dailymission/view/popup_daily_mission.h"
#include "dailylibs/dailyreward/view/daily_reward_popups.h"
#include "engine/core/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "offers/starterpack/home_sale_popup_gate.h"
#include "offers/starterpack/starter_pack_system.h"
#include "run/save/in_progress_run_save_system.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "tutorial/tut_manager.h"

namespace marlow {

namespace {
constexpr double Unset = -1;
double RealNow() { return engine::Clock::Main().RealTime(); }
} // namespace

bool StarterPackHomeFlow::IsVisible(const engine::Component* component) {
    return component && component->GetNode().ActiveInHierarchy();
}

bool StarterPackHomeFlow::IsHomeEmpty() {
    if (!MainMenuScreenState::IsMainGameTabActive()) return false;
    if (TutManager* tutorial = TutManager::Instance())
        if (tutorial->IsInTut() || tutorial->ShouldRunStartZoneTutorial()) return false;
    if (InProgressRunSaveSystem::CanPromptResumeOnMainScreen()) return false;
    if (SideModeRunState::IsActive()) return false;
    if (MW::DailyRewards::PopupDailyReward::Instance() || MW::DailyMissions::PopupDailyMission::Instance())
        return false;
    return true;
}

engine::Routine StarterPackHomeFlow::CoTryAutoShow() {
    double emptySince = Unset;
    while (true) {
        co_await engine::RealSeconds(PollSeconds);
        const bool ready =
            StarterPackSystem::HasPendingAutoShow() && !HomeSalePopupGate::ShownThisHomeVisit() && IsHomeEmpty();
        if (!ready) {
            // One failed check restarts the wait, so brief gaps between screens don't count.
            emptySince = Unset;
            continue;
        }
        if (emptySince < 0) {
            emptySince = RealNow();
            continue;
        }
        // With a check about every 0.2 s, the first good one only notes the time; the show comes
        // at one about 0.6 s later, if those between were good too.
        if (RealNow() - emptySince < StableSeconds) continue;
        emptySince = Unset;
        if (StarterPackSystem::ShowPopup("AutoShow")) HomeSalePopupGate::MarkShown();
    }
}

} // namespace marlow
