#include "campaign/home/main_tabs_bottom.h"
#include "engine/core/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "offers/starterpack/home_sale_popup_gate.h"
#include "offers/starterpack/starter_pack_system.h"
#include "run/save/in_progress_run_save_system.h"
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
    // TODO(sidemodes): not while SideModeRunState.IsActive.
    // TODO(dailylibs): not while the daily reward popup or the daily mission popup IsVisible.
    return true;
}

engine::Routine StarterPackHomeFlow::CoTryAutoShow() {
    double emptySince = Unset;
    while (true) {
        co_await engine::RealSeconds(PollSeconds);
        const bool ready =
            StarterPackSystem::HasPendingAutoShow() && !HomeSalePopupGate::ShownThisHomeVisit() && IsHomeEmpty();
        if (!ready) {
            emptySince = Unset;
            continue;
        }
        if (emptySince < 0) {
            emptySince = RealNow();
            continue;
        }
        if (RealNow() - emptySince < StableSeconds) continue;
        emptySince = Unset;
        if (StarterPackSystem::ShowPopup("AutoShow")) HomeSalePopupGate::MarkShown();
    }
}

} // namespace marlow
