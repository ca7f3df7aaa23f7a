// A button that shows a player's bag (the peek view) for as long as it is held.
#pragma once

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace marlow {

class PlayerInstance;
class PopupBattleBagView;

class UI_BattleBagViewHoldButton : public engine::Component,
                                   public engine::input::PointerDownHandler,
                                   public engine::input::PointerUpHandler {
public:
    // The screen name tracked while the bag is held open.
    static constexpr const char* TrackedScreenName = "popup_battle_bag_view";

    // Whose bag is shown; none means the run's main player.
    engine::Ref<PlayerInstance> viewOwner;

    void OnPointerDown(engine::input::PointerEvent& event) override;
    void OnPointerUp(engine::input::PointerEvent& event) override;
    bool IsHolding() const { return _isHolding; }

protected:
    // Ends a hold and hides the peek view.
    void OnDisable() override;

private:
    void ShowBagView();
    void Release();

    engine::Ref<PopupBattleBagView> _bagView;
    bool _isHolding = false;
};

} // namespace marlow
