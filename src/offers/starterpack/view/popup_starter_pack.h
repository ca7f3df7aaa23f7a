// The starter pack's screens: the popup with its banner, value badge, the chosen gear piece, the extras, the wave's
// countdown and the take button; and the home screen's button, shown while a wave is open, with its own countdown
// and a red dot until the popup was opened during the wave.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class NotiIconView;
class UI_InventoryGearCard;

class UI_StarterPackRewardCell : public engine::Component {
public:
    engine::Ref<engine::Node> cardRoot;
    void Bind(const RewardData* reward);
};

class PopupStarterPack : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupStarterPack";
    static constexpr size_t SubCellCount = 4;
    // Real seconds between two refreshes of the countdown.
    static constexpr float OneSecond = 1;

    engine::Ref<engine::ui::Image> bannerImage;
    engine::Ref<engine::ui::Label> titleText, descText, valueText, timerText;
    engine::Ref<engine::Node> valueRoot;
    engine::Ref<UI_InventoryGearCard> mainCard;
    std::array<engine::Ref<UI_StarterPackRewardCell>, SubCellCount> subCells;
    engine::Ref<engine::ui::Button> btnTake, btnClose, btnOutside;

    void SetData();
    void BindMainReward();
    void BindSubRewards();
    void RefreshDynamic();
    void StopTick();
    void OnButtonBuy();
    void OnButtonTake() { OnButtonBuy(); }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

protected:
    void Awake() override;

private:
    engine::Routine CoTick();
    engine::RoutineHandle _tickRoutine;
};

class UI_StarterPackHomeButton : public engine::Component {
public:
    static constexpr float OneSecond = 1;

    // What shows and hides; it must not be this button's own object, or the button could never show itself again.
    engine::Ref<engine::Node> buttonRoot;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Label> timerText;
    engine::Ref<NotiIconView> redDot;

    void Refresh();
    void RefreshTimer();
    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CoTick();
    engine::RoutineHandle _tickRoutine;
};

void RegisterStarterPackViews();

} // namespace marlow
