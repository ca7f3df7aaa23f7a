/*
 * Puts a question to the player and turns the answer into one of two callbacks. The static Show
 * overloads pack title, message, callbacks and labels into positional arguments for the popup
 * manager, and PreInit unpacks them into fields. The member Show then sets the panel to its start
 * pose, and OnShowComplete writes the labels, wires the buttons and starts the tweens. The rest
 * pose recorded in Awake is shared by all the opening and closing steps, so it has to be read
 * before any of them moves the panel.
 */
#include "ui/popups/popup_yes_no.h"

#include "run/view/battle_extract_popup_config.h"

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace tween = engine::tween;

PopupYesNo* PopupYesNo::Show(const std::string& title, const std::string& content, HudCallback onNo,
                             HudCallback onYes) {
    return Show(title, content, std::move(onNo), std::move(onYes), std::string(), std::string());
}

PopupYesNo* PopupYesNo::Show(const std::string& title, const std::string& content, HudCallback onNo, HudCallback onYes,
                             const std::string& btnNoLabel, const std::string& btnYesLabel) {
    auto* manager = PopupManagerHUD::Instance();
    if (!manager) return nullptr;
    // The order here has to match the Arg enum, since PreInit reads by position: onNo is entry 2
    // and onYes entry 3, and swapping them would swap the answers.
    HudArgs args{title, content, std::move(onNo), std::move(onYes), btnNoLabel, btnYesLabel};
    // The cast gives null when the manager returns nothing or a HUD of another type, so callers
    // must check the result before styling it.
    return dynamic_cast<PopupYesNo*>(manager->ShowHUD(HudName, false, true, {}, args));
}

PopupYesNo* PopupYesNo::Show(const BattleExtractPopupConfig& config, HudCallback onNo, HudCallback onYes) {
    return Show(config.Title(), config.Content(), std::move(onNo), std::move(onYes), config.BtnNoLabel(),
                config.BtnYesLabel());
}

void PopupYesNo::Awake() {
    BaseHUD::Awake();
    if (ContentPanel) {
        _contentShownAnchoredPos = ContentPanel->AnchoredPosition();
        _contentShownScale = ContentPanel->GetNode().LocalScale();
    }
    // Read before PrimeOpening writes 0 into the same colour. A template alpha of 0.2 is kept as
    // 0.2; an alpha of 0 becomes backGlowTargetAlpha.
    if (backGlow) _backGlowShownAlpha = backGlow->Color.a > 0 ? backGlow->Color.a : backGlowTargetAlpha;
    UI_ClickScale::EnsureOn(btnNo.Get());
    UI_ClickScale::EnsureOn(btnYes.Get());
}

void PopupYesNo::PreInit(const std::string& hudName, const HudArgs& args) {
    _hudName = hudName;
    // A null callback in the array is taken as none, like a missing one.
    _title = HudArgOr<std::string>(args, Title);
    _content = HudArgOr<std::string>(args, Content);
    _onNo = HudArgOr<HudCallback>(args, OnNo);
    _onYes = HudArgOr<HudCallback>(args, OnYes);
    _btnNoLabel = HudArgOr<std::string>(args, BtnNoLabel);
    _btnYesLabel = HudArgOr<std::string>(args, BtnYesLabel);
    // Styles set before this point are overwritten, so a caller sets its own faces on the dialog
    // that the static Show returns.
    SetAnswerStyles(noStyle, yesStyle);
}

void PopupYesNo::SetAnswerStyles(kit::Style no, kit::Style yes) {
    if (btnNo) kit::SetStyle(*btnNo, no);
    if (btnYes) kit::SetStyle(*btnYes, yes);
}

void PopupYesNo::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    // The start pose comes before the base class shows anything; otherwise the panel could appear
    // at rest and then jump down.
    PrimeOpening();
    BaseHUD::Show(showInstantly, std::move(showComplete));
}

void PopupYesNo::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // The tweens end before the base class hides the dialog, so none is left moving a hidden
    // panel.
    StopOpening();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupYesNo::OnShowComplete() {
    BaseHUD::OnShowComplete();
    ApplyLabels();
    WireButtons();
    PlayOpening();
}

void PopupYesNo::PrimeOpening() {
    if (auto* panel = ContentPanel.Get()) {
        tween::Kill(&panel->GetNode());
        // With a rest position of y = 0 and the default offset of 400 the panel starts at y =
        // -400, at 0.92 of its rest scale.
        panel->SetAnchoredPosition(_contentShownAnchoredPos + glm::vec2(0, -1) * contentSlideFromOffsetY);
        panel->GetNode().SetLocalScale(_contentShownScale * contentScaleFrom);
    }
    if (auto* glow = backGlow.Get()) {
        tween::Kill(glow);
        glow->Color.a = 0;
    }
}

void PopupYesNo::PlayOpening() {
    if (auto* glow = backGlow.Get())
        tween::Fade(*glow, _backGlowShownAlpha, contentSlideDuration).SetEase(tween::Ease::OutCubic).RealTime();
    auto* panel = ContentPanel.Get();
    if (!panel || contentSlideDuration <= 0) return;
    tween::Kill(&panel->GetNode());
    tween::MoveAnchored(*panel, _contentShownAnchoredPos, contentSlideDuration)
        .SetEase(tween::Ease::OutCubic)
        .RealTime();
    // OutBack carries the scale a little past its target before it settles, while the slide's
    // OutCubic stops without overshoot.
    tween::Scale(panel->GetNode(), _contentShownScale, contentSlideDuration).SetEase(tween::Ease::OutBack).RealTime();
}

void PopupYesNo::StopOpening() {
    if (auto* panel = ContentPanel.Get()) {
        tween::Kill(&panel->GetNode());
        // The rest pose is written outright, so the result does not depend on how far the tweens
        // had got.
        panel->SetAnchoredPosition(_contentShownAnchoredPos);
        panel->GetNode().SetLocalScale(_contentShownScale);
    }
    if (auto* glow = backGlow.Get()) tween::Kill(glow);
}

void PopupYesNo::ApplyLabels() {
    // Hides a "TextChapter" node only when it is a direct sibling of the message; one found deeper
    // under the parent is left alone.
    if (auto* content = textContent.Get())
        if (engine::Node* parent = content->GetNode().Parent())
            if (engine::Node* chapter = parent->Find("TextChapter"); chapter && chapter->Parent() == parent)
                chapter->SetActive(false);
    if (textTitle) textTitle->SetText(_title);
    if (textContent) textContent->SetText(_content);
    // The default words are looked up at each opening, so they follow the language in use at that
    // time.
    if (textBtnNo) textBtnNo->SetText(_btnNoLabel.empty() ? Loc::Get("common_no") : _btnNoLabel);
    if (textBtnYes) textBtnYes->SetText(_btnYesLabel.empty() ? Loc::Get("common_yes") : _btnYesLabel);
}

void PopupYesNo::WireButtons() {
    // Our own handler is taken off and put back, so each button holds exactly one however often the dialog opens;
    // what others listen with (a tap sound) stays.
    if (btnNo) {
        btnNo->OnClick.Remove(*this, &PopupYesNo::OnClickNo);
        btnNo->OnClick.Add(*this, &PopupYesNo::OnClickNo);
    }
    if (btnYes) {
        btnYes->OnClick.Remove(*this, &PopupYesNo::OnClickYes);
        btnYes->OnClick.Add(*this, &PopupYesNo::OnClickYes);
    }
}

void PopupYesNo::OnClickYes() {
    // The callback current at the click: it may open this dialog again, which refills the fields.
    HudCallback onYes = _onYes;
    // The callback runs from the hide's completion and from its own copy, so the lambda needs
    // nothing from the dialog's fields.
    Hide(true, [onYes](bool) {
        if (onYes) onYes();
    });
}

void PopupYesNo::OnClickNo() {
    HudCallback onNo = _onNo;
    Hide(true, [onNo](bool) {
        if (onNo) onNo();
    });
}

// Going back counts as No, so onNo has to suit a player who dismisses the dialog without pressing
// a button.
void PopupYesNo::OnButtonBack() { OnClickNo(); }

} // namespace marlow
