/*
 * Puts the text in the toast and runs one timer that hides it. A new schedule stops the previous
 * wait, as do a direct hide and disabling, so an old timer cannot close a newer message.
 */
#include "ui/popups/popup_message.h"

#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

void PopupMessage::SetData(const std::string& message, float autoHideSeconds) {
    if (messageText) messageText->SetText(message);
    // With the default settings, -1 waits 2 seconds, 5 waits 5 seconds and 0 leaves the toast up.
    ScheduleAutoHide(autoHideSeconds < 0 ? autoHideAfterSeconds : autoHideSeconds);
}

void PopupMessage::ScheduleAutoHide(float seconds) {
    CancelAutoHide();
    if (seconds > 0 && autoHideEnabled) _autoHideCoroutine = StartRoutine(AutoHideAfter(seconds));
}

void PopupMessage::CancelAutoHide() {
    _autoHideCoroutine.Stop();
    _autoHideCoroutine = {};
}

engine::Routine PopupMessage::AutoHideAfter(float seconds) {
    co_await engine::RealSeconds(seconds);
    // Cleared before Hide, whose CancelAutoHide would otherwise stop the routine that is making
    // this call.
    _autoHideCoroutine = {};
    Hide(false);
}

void PopupMessage::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    CancelAutoHide();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupMessage::OnDisable() { CancelAutoHide(); }

PopupMessage* PopupMessage::Show(const std::string& message, float autoHideSeconds) {
    auto* manager = PopupManagerHUD::Instance();
    if (!manager) return nullptr;
    auto* toast = manager->ShowHUD<PopupMessage>();
    if (toast) toast->SetData(message, autoHideSeconds);
    return toast;
}

void PopupMessage::ShowAdsNotReady() {
    if (!PopupManagerHUD::Instance()) return;
    Show(Loc::Get("ads_not_ready"), -1);
}

} // namespace marlow
