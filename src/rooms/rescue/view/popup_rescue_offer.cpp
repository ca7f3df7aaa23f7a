/*
 * Asks the player a yes-or-no question and runs the caller's callback for the answer. PreInit
 * stores the callbacks and builds the message, and must come before the show completes, because
 * OnShowComplete reads that message. Show puts the panel at the start of its slide; OnShowComplete
 * fills the texts, wires the buttons and slides the panel into place. Every answer ends in
 * CloseThenRun. The last part builds the popup's nodes in code and registers them as a template.
 */
#include "rooms/rescue/view/popup_rescue_offer.h"

#include "campaign/model/map_info.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/kit/kit.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace tween = engine::tween;

void PopupRescueOffer::Awake() {
    BaseHUD::Awake();
    // Read once, before Show shifts the panel; read later, it could pick up a shifted position,
    // and the panel would drift from show to show.
    if (Content) _contentShownAnchoredPos = Content->AnchoredPosition();
    UI_ClickScale::EnsureOn(yesButton.Get());
    UI_ClickScale::EnsureOn(noButton.Get());
}

// Empty when there is no map, main player or list of milestones, or when the milestone's turn is
// not reached yet; OnShowComplete then switches the message off.
std::string PopupRescueOffer::BuildMessage(int milestoneIndex) {
    const GamePlayManager* gpm = GamePlayManager::Instance();
    const MapInfo* map = gpm ? gpm->CurrMapInfor().get() : nullptr;
    const PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    if (!map || !main || map->RequiredTurnsBeforeRescue.empty()) return {};
    int threshold = 0;
    // The yes or no is what counts here; the threshold it fills in is not used further.
    if (!map->IsRescueTurnThresholdReached(main->CurrentTurnCount, milestoneIndex, threshold)) return {};
    std::string message = Loc::Get("rescue_offer_message_main");
    int nextOrdinal = 0, nextThreshold = 0;
    // The second part appears when another milestone follows, and tells the turns left: a next
    // threshold of 12 at turn 9 gives 3.
    if (map->TryGetNextRescueMilestone(milestoneIndex, nextOrdinal, nextThreshold))
        message += Loc::F("rescue_offer_message_next", nextThreshold - main->CurrentTurnCount);
    return message;
}

void PopupRescueOffer::PreInit(const std::string& hudName, const HudArgs& args) {
    _hudName = hudName;
    // Cleared before the check for empty arguments, so a popup used again does not carry over the
    // last offer's text or callbacks.
    _pendingMessage.clear();
    _onYes = {};
    _onNo = {};
    if (args.empty()) return;
    // Built now, so the turns left are those at the moment of opening.
    if (const int* index = HudArg<int>(args, MilestoneIndex)) _pendingMessage = BuildMessage(*index);
    _onYes = HudArgOr<HudCallback>(args, OnYes);
    _onNo = HudArgOr<HudCallback>(args, OnNo);
}

void PopupRescueOffer::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    if (auto* panel = Content.Get()) {
        // A slide still running from an earlier show would keep moving the panel away from its
        // start position.
        tween::Kill(&panel->GetNode());
        // Must come before the base call, since OnShowComplete starts the slide from wherever the
        // panel stands.
        panel->SetAnchoredPosition(_contentShownAnchoredPos - glm::vec2(0, contentSlideFromOffsetY));
    }
    BaseHUD::Show(showInstantly, std::move(showComplete));
}

void PopupRescueOffer::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Stops a slide in progress, so it does not go on moving a panel that is being hidden.
    if (auto* panel = Content.Get()) tween::Kill(&panel->GetNode());
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupRescueOffer::OnShowComplete() {
    BaseHUD::OnShowComplete();
    if (titleText) titleText->SetText(Loc::Get("rescue_offer_title"));
    if (yesButtonText) yesButtonText->SetText(Loc::Get("rescue_offer_yes"));
    if (noButtonText) noButtonText->SetText(Loc::Get("rescue_offer_no"));
    if (auto* message = messageText.Get()) {
        message->GetNode().SetActive(!_pendingMessage.empty());
        message->SetText(_pendingMessage);
    }
    WireButtons();
    auto* panel = Content.Get();
    if (!panel) return;
    // No slide for a duration of 0 or less: the panel goes straight to its resting place.
    if (contentSlideDuration <= 0) {
        panel->SetAnchoredPosition(_contentShownAnchoredPos);
        return;
    }
    // Runs from the shifted start that Show set to the place noted in Awake; Hide and the next
    // Show stop it through the panel's node.
    tween::MoveAnchored(*panel, _contentShownAnchoredPos, contentSlideDuration)
        .SetEase(tween::Ease::OutCubic)
        .RealTime();
}

void PopupRescueOffer::WireButtons() {
    // Removed before added, so a popup shown again holds one listener each.
    if (yesButton) {
        yesButton->OnClick.Remove(*this, &PopupRescueOffer::OnClickYes);
        yesButton->OnClick.Add(*this, &PopupRescueOffer::OnClickYes);
    }
    // A press on the backdrop counts as a no.
    for (engine::ui::Button* no : {noButton.Get(), backdropButton.Get()}) {
        if (!no) continue;
        no->OnClick.Remove(*this, &PopupRescueOffer::OnClickNo);
        no->OnClick.Add(*this, &PopupRescueOffer::OnClickNo);
    }
}

// The callback is taken by value, so it survives if hiding changes or destroys the popup, and no
// member is touched after Hide. Hiding at once comes first, so an action that opens another popup
// does not find this one still up.
void PopupRescueOffer::CloseThenRun(HudCallback action) {
    Hide(true);
    if (action) action();
}

void PopupRescueOffer::OnClickYes() { CloseThenRun(_onYes); }

void PopupRescueOffer::OnClickNo() { CloseThenRun(_onNo); }

// Going back is answered as a no, so the caller's callback still runs.
void PopupRescueOffer::OnButtonBack() { OnClickNo(); }

namespace {

using engine::Node;

constexpr glm::vec2 DialogSize{900, 640};
// Two of these and the gap of 48 between them take 728 of the dialog's width of 900.
constexpr glm::vec2 ButtonSize{340, 128};
constexpr float PictureSize = 200;

using kit::Unkeyed;

// Fills the references that PopupRescueOffer works through. Parts found by name are tested first:
// a missing one leaves its reference empty, and WireButtons and OnShowComplete skip empty
// references.
void BuildPopupRescueOffer(Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupRescueOffer>();
    Node& panel = kit::Dialog(root, {.title = "rescue_offer_title", .size = DialogSize, .closable = false});
    // The dialog's dim layer becomes a button, so that WireButtons can attach the no to it.
    if (Node* dim = root.Find("Dim"))
        popup.backdropButton = engine::Ref<engine::ui::Button>(dim->GetOrAdd<engine::ui::Button>());
    popup.Content = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(panel));
    if (Node* title = panel.Find("Title/Text"))
        if (auto* label = title->Get<engine::ui::Label>())
            popup.titleText = engine::Ref<engine::ui::Label>(&Unkeyed(*label));
    kit::Icon(panel, "rescue", PictureSize, kit::Top(120));
    auto& message = kit::Body(panel, {.at = kit::Top(340), .width = 760});
    message.GetNode().SetName("Message");
    popup.messageText = engine::Ref<engine::ui::Label>(&Unkeyed(message));
    Node& buttons = kit::Row(panel, {.at = kit::Bottom(56), .gap = 48});
    auto no = kit::Button(buttons, "rescue_offer_no", kit::Blue, {.size = ButtonSize});
    auto yes = kit::Button(buttons, "rescue_offer_yes", kit::Green, {.size = ButtonSize});
    no.GetNode().SetName("No");
    yes.GetNode().SetName("Yes");
    popup.noButton = engine::Ref<engine::ui::Button>(&no.Get());
    popup.yesButton = engine::Ref<engine::ui::Button>(&yes.Get());
    if (no.Text()) popup.noButtonText = engine::Ref<engine::ui::Label>(&Unkeyed(*no.Text()));
    if (yes.Text()) popup.yesButtonText = engine::Ref<engine::ui::Label>(&Unkeyed(*yes.Text()));
}

} // namespace

void RegisterRescueViews() {
    // A repeated call keeps the template already registered under this path.
    if (engine::World::HasTemplate(PopupRescueOffer::TemplatePath)) return;
    engine::World::RegisterTemplate(PopupRescueOffer::TemplatePath, BuildPopupRescueOffer);
}

} // namespace marlow
