// The home screen's premium card button: shown once the "PremiumCard" feature is unlocked, with a red dot while a
// card's daily rewards wait and a renew badge on a card's last day; a tap opens the card screen.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

namespace marlow {

class NotiIconView;

class UI_PremiumCardHomeButton : public engine::Component {
public:
    static constexpr double OneSecond = 1;

    engine::Ref<engine::Node> buttonRoot;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<NotiIconView> redDot;
    engine::Ref<engine::Node> renewBadge;
    engine::Ref<engine::ui::Label> label;

    void Refresh();
    // Shows the button once the feature is open; whether it is.
    bool RefreshVisibility();
    void OnClick();
    void ApplyLabel(std::string languageCode);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Tick();
    engine::RoutineHandle _tick;
};

} // namespace marlow
