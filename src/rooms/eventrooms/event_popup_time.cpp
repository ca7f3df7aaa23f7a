/*
 * Freezes the run by setting the main clock's scale to 0 and gives time back by setting it to 1.
 * No count of freezes is kept: each release asks the popup manager which of the named popups show
 * at that moment.
 */
#include "rooms/eventrooms/event_popup_time.h"

#include "engine/core/clock.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// Every popup of a run that stops game time while it shows.
constexpr const char* PausingPopups[] = {"PopupBattleBagPick",  "PopupRoguelike",      "PopupMerchantItemBoost",
                                         "PopupEventFreeSkill", "PopupSelectGiftItem", "PopupTradeOffDeal",
                                         "PopupCustomWeapon",   "PopupRestStop"};

} // namespace

bool EventPopupTime::ShouldFreezeTime() {
    RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance();
    // With no rival manager there is nothing to keep the clock running, so time may stop.
    return !ai || !ai->IsTimeAlwaysRunning();
}

void EventPopupTime::Freeze() {
    if (ShouldFreezeTime()) engine::Clock::Main().SetTimeScale(0);
}

bool EventPopupTime::IsOtherPausingPopupShowing(const BaseHUD* leaving) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return false;
    for (const char* name : PausingPopups) {
        BaseHUD* hud = popups->GetHUD(name);
        // The closing popup is passed over, since it may still report itself as showing.
        if (hud && hud != leaving && hud->IsShowing()) return true;
    }
    return false;
}

void EventPopupTime::Release(const BaseHUD* leaving) {
    if (ShouldFreezeTime() && !IsOtherPausingPopupShowing(leaving)) engine::Clock::Main().SetTimeScale(1);
}

void EventPopupTime::ReleaseIfStillFrozen(const BaseHUD* leaving) {
    // A scale such as 0.5 is left as it is instead of being overwritten with 1.
    if (engine::Clock::Main().TimeScale() == 0) Release(leaving);
}

} // namespace marlow
