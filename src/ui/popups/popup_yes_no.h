// The confirmation dialog every feature shares: a title, a message, a No and a Yes button (labels optional) and a
// callback for each. It is opened by name with its arguments, so everything is in place before it shows; the panel
// slides up and grows into place as it opens. Only one of the two callbacks runs, after the dialog is gone.
//
//     PopupYesNo::Show(Loc::Get("quit_title"), Loc::Get("quit_body"), nullptr, [] { Quit(); });
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/core/object.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/hud_args.h"
#include "ui/kit/style.h"

namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

struct BattleExtractPopupConfig;

class PopupYesNo : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupYesNo";

    // Argument positions.
    enum Arg : size_t { Title = 0, Content = 1, OnNo = 2, OnYes = 3, BtnNoLabel = 4, BtnYesLabel = 5 };

    engine::Ref<engine::ui::Label> textTitle, textContent, textBtnNo, textBtnYes;
    // The panel that is animated, and the glow behind it; both optional.
    engine::Ref<engine::ui::RectTransform> ContentPanel;
    engine::Ref<engine::ui::Image> backGlow;
    // The glow's alpha when the template leaves it at 0 (136/255).
    float backGlowTargetAlpha = 0.53333336f;
    float contentSlideFromOffsetY = 400;
    float contentSlideDuration = 0.35f; // seconds
    float contentScaleFrom = 0.92f;
    engine::Ref<engine::ui::Button> btnNo, btnYes;
    // The answers' faces as the template draws them; every Show puts them back.
    kit::Style noStyle = kit::Red, yesStyle = kit::Green;

    // Opens the dialog at once (null when there is no popup manager or no template; then neither callback runs).
    // Empty labels show the localized "common_no" and "common_yes".
    static PopupYesNo* Show(const std::string& title, const std::string& content, HudCallback onNo, HudCallback onYes);
    static PopupYesNo* Show(const std::string& title, const std::string& content, HudCallback onNo, HudCallback onYes,
                            const std::string& btnNoLabel, const std::string& btnYesLabel);
    // The extract confirmation: the config's Title, Content, BtnNoLabel and BtnYesLabel.
    static PopupYesNo* Show(const BattleExtractPopupConfig& config, HudCallback onNo, HudCallback onYes);
    // Other faces for this showing's answers: a question whose yes is the risk (leaving a run) shows a main-action
    // no and a danger yes, as the resume prompt does.
    void SetAnswerStyles(kit::Style no, kit::Style yes);

    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    void OnButtonBack() override;

    void OnClickYes();
    void OnClickNo();

protected:
    void Awake() override;

private:
    void PrimeOpening();
    void PlayOpening();
    void StopOpening();
    void ApplyLabels();
    void WireButtons();

    std::string _title, _content, _btnNoLabel, _btnYesLabel;
    HudCallback _onNo, _onYes;
    glm::vec2 _contentShownAnchoredPos{0};
    glm::vec3 _contentShownScale{1, 1, 1};
    float _backGlowShownAlpha = 0;
};

} // namespace marlow
