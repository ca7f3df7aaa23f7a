// The drop target over the pick list and on each pick row: a bag item dropped here goes back to the list.
#pragma once

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace marlow {

class PopupBattleBagPick;

class UI_BattleBagPickListDropArea : public engine::Component, public engine::input::DropHandler {
public:
    void Init(PopupBattleBagPick* popup);
    PopupBattleBagPick* Popup() const { return _popup.Get(); }
    // Only a grid item dragged out of the bag is handled (the popup's TryPickReturnFromScreen).
    void OnDrop(engine::input::PointerEvent& eventData) override;

private:
    engine::Ref<PopupBattleBagPick> _popup;
};

} // namespace marlow
