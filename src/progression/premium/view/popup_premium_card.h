// The premium card screen: the weekly and the monthly card side by side, each with what it gives, its rewards, its
// time left and its take, renew and claim buttons. It keeps itself current with a one-second tick on real time.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

namespace marlow {

class ResourceBar;
class UI_PremiumCardView;

class PopupPremiumCard : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupPremiumCard";
    static constexpr double OneSecond = 1;

    engine::Ref<engine::ui::Label> titleText;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<ResourceBar> resourceBar;
    std::vector<engine::Ref<UI_PremiumCardView>> cards;
    // The dialog frame around the cards and its height over the cards' (the cards' top inset and the margin under
    // them): the frame and the cards take the height of the tallest card's state.
    engine::Ref<engine::Node> frame;
    float frameOverCards = 0;

    // Fills the screen after it was shown: its title, then every card view bound to it.
    void SetData();
    // Where claimed coins and gems fly: the screen's own resource bar.
    const RewardFlyTarget& FlyTarget();
    void RefreshAll();

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Tick();
    void Subscribe(bool on);
    void FitToCards();

    std::optional<RewardFlyTarget> _flyTarget;
    engine::RoutineHandle _tick;
    bool _subscribed = false;
};

} // namespace marlow
