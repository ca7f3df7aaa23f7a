// The base of the event rooms' yes-or-no popups (the trade-off and the weapon store): a deal shown while the game is
// frozen, answered once by Accept or Decline (the back action declines), then the popup hides and tells its caller
// which answer was given.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class PlayerInstance;

class EventRoomDealPopup : public BaseHUD {
public:
    // ---- set by the template
    engine::Ref<engine::ui::Button> acceptButton;
    engine::Ref<engine::ui::Button> declineButton;

    // Ignored once an answer was given.
    void OnAccept();
    void OnDecline();
    void OnButtonBack() override { OnDecline(); }
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override;

    bool IsFinished() const { return _finished; }
    PlayerInstance* Owner() const { return _owner.Get(); }

protected:
    void Awake() override;
    // Stores the answer's receiver, opens the buttons again and shows the deal.
    void BeginDeal(PlayerInstance* owner, std::function<void(bool)> onClosed);
    // What Accept does before the popup closes: pay, grant, play the sound.
    virtual void ApplyAccept() = 0;
    virtual void RefreshUi() = 0;
    // A hide is starting: stop what plays on the deal.
    virtual void OnHiding() {}

    engine::Ref<PlayerInstance> _owner;

private:
    void SetButtonsEnabled(bool enabled);
    void ClosePopup(bool accepted);

    std::function<void(bool)> _onClosed;
    bool _finished = false;
};

} // namespace marlow
