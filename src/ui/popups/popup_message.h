// The toast: one line of text that hides itself after a delay on the real-time clock (2 s by default), so it also
// goes away while a popup has frozen the game.
//
//     if (auto* toast = PopupManagerHUD::Instance()->ShowHUD<PopupMessage>()) toast->SetData(text, -1);
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Label;
}

namespace marlow {

class PopupMessage : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupMessage";

    engine::Ref<engine::ui::Label> messageText;
    bool autoHideEnabled = true;
    // Seconds, used when the caller passes a negative delay.
    float autoHideAfterSeconds = 2;

    // Shows the text and hides the toast after `autoHideSeconds` (negative: the default; 0: never by itself).
    void SetData(const std::string& message, float autoHideSeconds);
    // Restarts the wait: a faded hide after `seconds` of real time, when above 0 and auto-hide is on.
    void ScheduleAutoHide(float seconds);
    void CancelAutoHide();
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

    // The notice that no rewarded ad is ready.
    static void ShowAdsNotReady();
    // A toast with the text, when the popup manager exists.
    static PopupMessage* Show(const std::string& message, float autoHideSeconds = -1);

    bool IsAutoHideScheduled() const { return !_autoHideCoroutine.Done(); }

protected:
    void OnDisable() override;

private:
    engine::Routine AutoHideAfter(float seconds);

    engine::RoutineHandle _autoHideCoroutine;
};

} // namespace marlow
