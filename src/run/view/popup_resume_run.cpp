/*
 * Runs the popup's entrance animation, its texts and its two buttons around the show and hide
 * steps of BaseHUD. Awake records how the panel and glow look at rest, Show moves them to the
 * starting pose, and OnShowComplete fills the labels, connects the buttons and animates back to
 * the recorded look. Hide ends the entrance before the base class takes over. Both buttons and the
 * back key go through CloseThenRun, which hides the popup and hands the stored callback to the
 * hide's completion.
 */
#include "run/view/popup_resume_run.h"

#include <algorithm>

#include "campaign/model/campaign_system.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "run/save/in_progress_run_save_system.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace tween = engine::tween;

void PopupResumeRun::Awake() {
    BaseHUD::Awake();
    if (Content) {
        // The rest pose has to be read before the first PrimeEntrance, which moves and shrinks the
        // panel. Every later entrance starts from and returns to these values, so repeated shows
        // do not drift.
        _contentShownAnchoredPos = Content->AnchoredPosition();
        _contentShownScale = Content->GetNode().LocalScale();
    }
    if (backGlow) _backGlowShownAlpha = backGlow->Color.a > 0 ? backGlow->Color.a : backGlowTargetAlpha;
    UI_ClickScale::EnsureOn(btnContinue.Get());
    UI_ClickScale::EnsureOn(btnAbandon.Get());
}

void PopupResumeRun::PreInit(const std::string& hudName, const HudArgs& args) {
    _hudName = hudName;
    _onContinue = HudArgOr<HudCallback>(args, OnContinue);
    _onAbandon = HudArgOr<HudCallback>(args, OnAbandon);
}

void PopupResumeRun::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    PrimeEntrance();
    BaseHUD::Show(showInstantly, std::move(showComplete));
}

void PopupResumeRun::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    StopEntrance();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupResumeRun::OnShowComplete() {
    BaseHUD::OnShowComplete();
    ApplyLabels();
    WireButtons();
    PlayEntrance();
}

void PopupResumeRun::PrimeEntrance() {
    if (auto* panel = Content.Get()) {
        tween::Kill(&panel->GetNode());
        // With the default settings the panel starts 400 units below its rest position and at 0.92
        // of its rest scale.
        panel->SetAnchoredPosition(_contentShownAnchoredPos - glm::vec2(0, contentSlideFromOffsetY));
        panel->GetNode().SetLocalScale(_contentShownScale * contentScaleFrom);
    }
    if (auto* glow = backGlow.Get()) {
        tween::Kill(glow);
        glow->Color.a = 0;
    }
}

void PopupResumeRun::PlayEntrance() {
    if (contentSlideDuration <= 0) {
        // No slide: the panel stands at its place and the glow shows at once, rather than staying as primed.
        StopEntrance();
        if (auto* glow = backGlow.Get()) glow->Color.a = _backGlowShownAlpha;
        return;
    }
    if (auto* glow = backGlow.Get())
        tween::Fade(*glow, _backGlowShownAlpha, contentSlideDuration).SetEase(tween::Ease::OutCubic).RealTime();
    auto* panel = Content.Get();
    if (!panel) return;
    tween::Kill(&panel->GetNode());
    tween::MoveAnchored(*panel, _contentShownAnchoredPos, contentSlideDuration)
        .SetEase(tween::Ease::OutCubic)
        .RealTime();
    // OutBack carries the scale slightly past its rest value before settling, while the position
    // eases in without overshoot.
    tween::Scale(panel->GetNode(), _contentShownScale, contentSlideDuration).SetEase(tween::Ease::OutBack).RealTime();
}

void PopupResumeRun::StopEntrance() {
    if (auto* panel = Content.Get()) {
        tween::Kill(&panel->GetNode());
        panel->SetAnchoredPosition(_contentShownAnchoredPos);
        panel->GetNode().SetLocalScale(_contentShownScale);
    }
    // The glow's tween is stopped but its alpha stays where it was, so PlayEntrance sets the alpha
    // itself when there is no slide.
    if (auto* glow = backGlow.Get()) tween::Kill(glow);
}

void PopupResumeRun::ApplyLabels() {
    if (continueBattleTitleText) continueBattleTitleText->SetText(Loc::Get("resume_run_continue_battle"));
    if (textChapter) textChapter->SetText(BuildSavedRunChapterLabel());
    if (continueButtonText) continueButtonText->SetText(Loc::Get("resume_run_yes"));
    if (abandonButtonText) abandonButtonText->SetText(Loc::Get("resume_run_no"));
}

void PopupResumeRun::WireButtons() {
    // The listener goes before it is added, so a popup shown again holds exactly one.
    if (btnContinue) {
        btnContinue->OnClick.Remove(*this, &PopupResumeRun::OnClickContinue);
        btnContinue->OnClick.Add(*this, &PopupResumeRun::OnClickContinue);
    }
    if (btnAbandon) {
        btnAbandon->OnClick.Remove(*this, &PopupResumeRun::OnClickAbandon);
        btnAbandon->OnClick.Add(*this, &PopupResumeRun::OnClickAbandon);
    }
}

// The action is taken by value and moved into the completion callback, so running it does not read
// the popup's own fields after the hide. An empty action just closes the popup.
void PopupResumeRun::CloseThenRun(HudCallback action) {
    Hide(true, [action = std::move(action)](bool) {
        if (action) action();
    });
}

void PopupResumeRun::OnClickContinue() { CloseThenRun(_onContinue); }

void PopupResumeRun::OnClickAbandon() { CloseThenRun(_onAbandon); }

void PopupResumeRun::OnButtonBack() { OnClickAbandon(); }

std::string PopupResumeRun::BuildSavedRunChapterLabel() {
    const std::optional<InProgressRunSaveData> save = InProgressRunSaveSystem::GetSave();
    if (!save) return {};
    // A stored level of 0 gives "level 1", in both label forms below.
    const int level = std::max(save->LevelInChapter, 1);
    if (!save->ChapterId.empty()) return CampaignSystem::Instance().FormatChapterLevelLabel(save->ChapterId, level);
    // A save with no chapter id still gets a label, made from the level number alone.
    return Loc::F("common_level", level);
}

} // namespace marlow
