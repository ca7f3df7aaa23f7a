/*
 * Shows a two-way choice and runs the callback that belongs to the pressed button after hiding.
 * PreInit stores the two callbacks, Show places the panel below its resting place, and
 * OnShowComplete fills the texts, binds the buttons and slides the panel up. The buttons and the
 * back action all end in Choose. The second half builds the node tree and wires its parts into the
 * popup's references, which the methods test before use because some may be absent.
 */
#include "run/view/popup_boss_win_choice.h"

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

// Leaves the label's current text alone when the key has no translation.
void SetKeyText(const engine::Ref<engine::ui::Label>& label, std::string_view key) {
    std::string text;
    if (label && Loc::TryGet(key, text)) label->SetText(std::move(text));
}

} // namespace

void PopupBossWinChoice::Awake() {
    BaseHUD::Awake();
    // Taken before Show shifts the panel, because both the start offset and the slide's target are
    // computed from this resting position.
    if (Content) _contentShownAnchoredPos = Content->AnchoredPosition();
    if (engine::ui::Button* backdrop = backdropButton.Get()) {
        backdrop->OnClick.RemoveAllListeners();
        backdrop->OnClick.Add(*this, &PopupBossWinChoice::OnButtonBack);
    }
}

void PopupBossWinChoice::PreInit(const std::string& hudName, const HudArgs& args) {
    BaseHUD::PreInit(hudName, args);
    // Cleared first so that a popup used again can't run the callbacks of an earlier opener when
    // this one passes fewer or none.
    _onEndRun = {};
    _onContinueLoot = {};
    if (args.empty()) return;
    if (const HudCallback* endRun = HudArg<HudCallback>(args, 0)) _onEndRun = *endRun;
    if (const HudCallback* keepLooting = HudArg<HudCallback>(args, 1)) _onContinueLoot = *keepLooting;
}

void PopupBossWinChoice::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    if (engine::ui::RectTransform* content = Content.Get()) {
        // A slide still running from an earlier show would overwrite the start position set next.
        // With the default offset of 400, a panel resting at y 0 starts at y -400.
        engine::tween::Kill(&content->GetNode());
        content->SetAnchoredPosition(_contentShownAnchoredPos - glm::vec2(0, contentSlideFromOffsetY));
    }
    BaseHUD::Show(showInstantly, std::move(showComplete));
}

void PopupBossWinChoice::OnShowComplete() {
    BaseHUD::OnShowComplete();
    SetKeyText(titleText, "boss_win_choice_title");
    SetKeyText(endRunButtonText, "boss_win_choice_end_run");
    SetKeyText(continueLootButtonText, "boss_win_choice_continue_loot");
    if (messageText) messageText->SetText(Loc::Get("boss_win_choice_message"));
    if (engine::ui::Button* end = endRunButton.Get()) {
        // Removing before adding keeps one binding per button however many times the popup is
        // shown; otherwise one tap would run the choice several times.
        end->OnClick.Remove(*this, &PopupBossWinChoice::OnClickEndRun);
        end->OnClick.Add(*this, &PopupBossWinChoice::OnClickEndRun);
    }
    if (engine::ui::Button* keep = continueLootButton.Get()) {
        keep->OnClick.Remove(*this, &PopupBossWinChoice::OnClickContinueLoot);
        keep->OnClick.Add(*this, &PopupBossWinChoice::OnClickContinueLoot);
    }
    engine::ui::RectTransform* content = Content.Get();
    if (!content) return;
    engine::tween::Kill(&content->GetNode());
    // Without a slide the panel goes straight to its place rather than staying below it.
    if (contentSlideDuration <= 0) {
        content->SetAnchoredPosition(_contentShownAnchoredPos);
        return;
    }
    engine::tween::MoveAnchored(*content, _contentShownAnchoredPos, contentSlideDuration)
        .SetEase(engine::tween::Ease::OutCubic)
        .RealTime();
}

void PopupBossWinChoice::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Stops the slide so it can't move the panel during or after the hide. The position needs no
    // restoring here, since the next Show sets it again.
    if (engine::ui::RectTransform* content = Content.Get()) engine::tween::Kill(&content->GetNode());
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupBossWinChoice::OnButtonBack() { Choose(_onContinueLoot); }

void PopupBossWinChoice::OnClickEndRun() { Choose(_onEndRun); }

void PopupBossWinChoice::OnClickContinueLoot() { Choose(_onContinueLoot); }

// Takes the callback by value and moves it into the completion handler, so the handler owns its
// copy and the action may open this popup again, which resets the members. An empty callback just
// closes the popup.
void PopupBossWinChoice::Choose(HudCallback action) {
    Hide(true, [action = std::move(action)](bool) {
        if (action) action();
    });
}

// ---- the template

namespace {

constexpr glm::vec2 DialogSize{860, 620};
constexpr glm::vec2 ChoiceButtonSize{360, 128};

engine::Ref<engine::ui::Label> LabelOf(const kit::ButtonHandle& button) {
    engine::ui::Label* label = button.Text();
    return label ? engine::Ref<engine::ui::Label>(*label) : engine::Ref<engine::ui::Label>();
}

// Builds the tree and hands its parts to the popup component. Only the panel becomes Content, so
// the backdrop stays still while the panel slides.
void BuildPopupBossWinChoice(engine::Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupBossWinChoice>();
    engine::Node& panel = kit::Dialog(root, {.title = "boss_win_choice_title", .size = DialogSize, .closable = false});
    // Relies on the dialog naming its dimmer "Dim". Without that node backdropButton stays empty
    // and Awake skips it.
    if (engine::Node* dim = root.Find("Dim")) {
        dim->SetName("Backdrop");
        popup.backdropButton = engine::Ref<engine::ui::Button>(dim->Add<engine::ui::Button>());
    }
    popup.Content = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(panel));
    if (engine::Node* ribbon = panel.FindDeep("Title")) {
        // The label may sit on the found node itself or on a nested node of the same name, so both
        // are tried.
        engine::Node* text = ribbon->Get<engine::ui::Label>() ? ribbon : ribbon->FindDeep("Title");
        if (auto* title = text ? text->Get<engine::ui::Label>() : nullptr)
            popup.titleText = engine::Ref<engine::ui::Label>(*title);
    }
    popup.messageText = engine::Ref<engine::ui::Label>(
        kit::Body(panel, {.at = kit::Top(150), .width = 740, .height = 220, .key = "boss_win_choice_message"}));
    engine::Node& row = kit::Row(panel, {.at = kit::Bottom(70), .gap = 40});
    auto keep = kit::Button(row, "boss_win_choice_continue_loot", kit::Blue, {.size = ChoiceButtonSize});
    keep.GetNode().SetName("BtnContinueLoot");
    popup.continueLootButton = engine::Ref<engine::ui::Button>(keep.Get());
    popup.continueLootButtonText = LabelOf(keep);
    auto end = kit::Button(row, "boss_win_choice_end_run", kit::Yellow, {.size = ChoiceButtonSize});
    end.GetNode().SetName("BtnEndRun");
    popup.endRunButton = engine::Ref<engine::ui::Button>(end.Get());
    popup.endRunButtonText = LabelOf(end);
}

} // namespace

void RegisterBossWinChoiceViews() {
    // Makes repeated calls harmless by keeping the template already registered.
    if (engine::World::HasTemplate("HUD/PopupBossWinChoice")) return;
    engine::World::RegisterTemplate("HUD/PopupBossWinChoice", BuildPopupBossWinChoice);
}

} // namespace marlow
