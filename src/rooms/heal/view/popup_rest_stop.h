// The rest-stop popup of a heal room: how much the squad heals and how much time the rest costs, with Stay and
// Leave. It decides nothing itself; each button hides it and, once hidden, runs the answer its opener handed over.
// Game time stands still while it shows, unless the realtime rivals keep the clock running.
//
//     popups->ShowHUD(PopupRestStop::HudName, false, true, {},
//                     HudArgs{fraction, minutes, HudCallback(onStay), HudCallback(onLeave)});
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/hud_args.h"

namespace engine::ui {
class Button;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PopupRestStop : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupRestStop";
    // Design units below its resting place where the panel starts, and the seconds of its slide.
    static constexpr float ContentSlideFromOffsetY = 400;
    static constexpr float ContentSlideDuration = 0.35f;

    // ---- set by the template
    engine::Ref<engine::ui::Label> healPercentText;
    engine::Ref<engine::ui::Label> restTimeText;
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::Button> stayButton;
    engine::Ref<engine::ui::Button> leaveButton;

    // args[0] the heal fraction (float), args[1] the rest minutes (int), args[2] Stay, args[3] Leave (callbacks).
    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    void OnHideComplete() override;
    // Leave.
    void OnButtonBack() override;

    void OnStay();
    void OnLeave();

    float HealPercent() const { return _healPercent; }
    int RestMinutes() const { return _restMinutes; }

    // "+25% HP": the fraction clamped to 0..1 as a whole percent, half to even.
    static std::string FormatHealPercentText(float fraction);
    // "-30m", "-1.5h", "-2h": minutes under an hour, hours (two decimals at most) from an hour on.
    static std::string FormatNegativeRestHours(int minutes);

protected:
    void Awake() override;

private:
    void Answer(HudCallback answer);
    void WriteLabels();

    float _healPercent = 0;
    int _restMinutes = 0;
    HudCallback _onStay;
    HudCallback _onLeave;
    glm::vec2 _contentShownAnchoredPos{0};
};

// Registers the popup's template "HUD/PopupRestStop".
void RegisterRestStopViews();

} // namespace marlow
