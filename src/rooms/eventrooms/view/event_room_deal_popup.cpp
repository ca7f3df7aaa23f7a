/*
 * Runs the life of a two-button deal popup: BeginDeal or Show opens it for an answer, the first
 * answer locks it, and ClosePopup hides it and reports the result. The _finished flag is the lock
 * shared by Accept, Decline and the back action. Subclasses supply the deal's effect and its
 * drawing through ApplyAccept and RefreshUi. Show freezes the game, and both Hide and
 * OnHideComplete take part in releasing it.
 */
#include "rooms/eventrooms/view/event_room_deal_popup.h"

#include "engine/ui/button.h"
#include "rooms/eventrooms/event_popup_time.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"

namespace marlow {

void EventRoomDealPopup::Awake() {
    BaseHUD::Awake();
    if (acceptButton) {
        // Each deal sounds its own acceptance.
        acceptButton->OnClick.Add(*this, &EventRoomDealPopup::OnAccept);
        kit::TakesOwnSound(*acceptButton);
    }
    if (declineButton) declineButton->OnClick.Add(*this, &EventRoomDealPopup::OnDecline);
}

void EventRoomDealPopup::BeginDeal(PlayerInstance* owner, std::function<void(bool)> onClosed) {
    _owner = owner ? engine::Ref<PlayerInstance>(*owner) : engine::Ref<PlayerInstance>();
    _onClosed = std::move(onClosed);
    _finished = false;
    SetButtonsEnabled(true);
    RefreshUi();
}

void EventRoomDealPopup::SetButtonsEnabled(bool enabled) {
    if (acceptButton) acceptButton->SetInteractable(enabled);
    if (declineButton) declineButton->SetInteractable(enabled);
}

void EventRoomDealPopup::OnAccept() {
    if (_finished) return;
    // Set before ApplyAccept, so a second press or a nested call cannot pay for the deal twice.
    _finished = true;
    SetButtonsEnabled(false);
    ApplyAccept();
    ClosePopup(true);
}

void EventRoomDealPopup::OnDecline() {
    if (_finished) return;
    _finished = true;
    SetButtonsEnabled(false);
    ClosePopup(false);
}

void EventRoomDealPopup::ClosePopup(bool accepted) {
    // Taken first, so that the answer reaches the caller once even if hiding leads back here.
    auto onClosed = std::move(_onClosed);
    _onClosed = nullptr;
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        popups->HideHUD(HUDName(), false, {});
    else
        Hide(false);
    // Called once the hide has been requested, without waiting for OnHideComplete. An empty
    // receiver is allowed.
    if (onClosed) onClosed(accepted);
}

void EventRoomDealPopup::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    _finished = false;
    SetButtonsEnabled(true);
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // A popup shown without BeginDeal has no owner yet, so the run's main player stands in before
    // RefreshUi needs one.
    if (!_owner)
        if (GamePlayManager* run = GamePlayManager::Instance(); run && run->MainPlayer())
            _owner = engine::Ref<PlayerInstance>(*run->MainPlayer());
    RefreshUi();
    EventPopupTime::Freeze();
}

void EventRoomDealPopup::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Comes before the base hide so that the subclass stops its pending effects first.
    OnHiding();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    EventPopupTime::Release(this);
}

void EventRoomDealPopup::OnHideComplete() {
    // A second release, for the case where the freeze is still held when the hide ends.
    EventPopupTime::ReleaseIfStillFrozen(this);
    if (GamePlayManager* run = GamePlayManager::Instance()) {
        run->SanitizeMapInteractionState();
        run->OnPopupHideCompleteForWinCheck();
    }
    BaseHUD::OnHideComplete();
}

} // namespace marlow
