/*
 * Shows the rest offer and returns the player's choice through callbacks. PreInit stores the
 * arguments, Show places the panel below its resting position and freezes time, and OnShowComplete
 * writes the figures and slides the panel up. Both buttons and the back button go through Answer,
 * which hides the popup and runs the callback when the hide completes. The builder at the end
 * creates the node tree and fills the references that these methods use.
 */
#include "rooms/heal/view/popup_rest_stop.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tween.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "rooms/eventrooms/event_popup_time.h"
#include "run/game_play_manager.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr int MinutesPerHour = 60;

// The engine's approximate equality: relative to the larger magnitude, never tighter than a few float steps.
bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * scale, 8 * std::numeric_limits<float>::min());
}

} // namespace

std::string PopupRestStop::FormatHealPercentText(float fraction) {
    // nearbyint follows the current rounding mode, by default half to even: 0.125 gives 12 and
    // 0.375 gives 38.
    const int percent = static_cast<int>(std::nearbyint(std::clamp(fraction, 0.0f, 1.0f) * 100));
    return Loc::F("rest_stop_heal_hp", percent);
}

std::string PopupRestStop::FormatNegativeRestHours(int minutes) {
    minutes = std::max(0, minutes);
    std::string text;
    if (minutes < MinutesPerHour) {
        text = Loc::F("time_minutes_short", minutes);
    } else {
        // Rounded to two decimals before the whole-number test: 100 minutes become 1.67, 90 become
        // 1.5, and 120 become 2, which is written without decimals.
        const double hours = std::nearbyint(static_cast<double>(minutes) / MinutesPerHour * 100) / 100;
        const std::string value = Approximately(static_cast<float>(hours), std::nearbyint(static_cast<float>(hours)))
                                      ? std::to_string(static_cast<int>(std::nearbyint(hours)))
                                      : engine::FormatValue(hours, "0.##");
        text = Loc::F("stat_value_afk_hours", value);
    }
    return "-" + text;
}

void PopupRestStop::Awake() {
    BaseHUD::Awake();
    // Taken before Show first moves the panel. Both the start and the end of the slide are worked
    // out from this value, so reading it later could store a shifted position as the resting
    // place.
    if (content) _contentShownAnchoredPos = content->AnchoredPosition();
    if (engine::ui::Button* stay = stayButton.Get()) {
        // Removing the old listeners first leaves one handler on the button, so a tap is not
        // answered twice.
        stay->OnClick.RemoveAllListeners();
        stay->OnClick.Add(*this, &PopupRestStop::OnStay);
    }
    if (engine::ui::Button* leave = leaveButton.Get()) {
        leave->OnClick.RemoveAllListeners();
        leave->OnClick.Add(*this, &PopupRestStop::OnLeave);
    }
}

void PopupRestStop::PreInit(const std::string& hudName, const HudArgs& args) {
    BaseHUD::PreInit(hudName, args);
    // Arguments are read by position and type, so the order here must match the HudArgs the
    // controller builds.
    _healPercent = HudArgOr<float>(args, 0, 0.0f);
    _restMinutes = HudArgOr<int>(args, 1, 0);
    _onStay = HudArgOr<HudCallback>(args, 2);
    _onLeave = HudArgOr<HudCallback>(args, 3);
}

void PopupRestStop::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    if (engine::ui::RectTransform* panel = content.Get()) {
        // A slide still running from an earlier showing would go on moving the panel away from the
        // start position set next.
        engine::tween::Kill(&panel->GetNode());
        panel->SetAnchoredPosition(_contentShownAnchoredPos - glm::vec2(0, ContentSlideFromOffsetY));
    }
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Paired with the release in Hide; OnHideComplete checks once more in case time is still
    // frozen.
    EventPopupTime::Freeze();
}

void PopupRestStop::OnShowComplete() {
    BaseHUD::OnShowComplete();
    WriteLabels();
    // The slide runs on real time because game time was frozen in Show and would hold the panel at
    // its start.
    if (engine::ui::RectTransform* panel = content.Get())
        engine::tween::MoveAnchored(*panel, _contentShownAnchoredPos, ContentSlideDuration)
            .SetEase(engine::tween::Ease::OutCubic)
            .RealTime();
}

void PopupRestStop::WriteLabels() {
    if (healPercentText) healPercentText->SetText(FormatHealPercentText(_healPercent));
    if (restTimeText) restTimeText->SetText(FormatNegativeRestHours(_restMinutes));
}

void PopupRestStop::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Stops a slide that has not finished, so it does not keep moving the panel during the fade.
    if (engine::ui::RectTransform* panel = content.Get()) engine::tween::Kill(&panel->GetNode());
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    EventPopupTime::Release(this);
    // Run while the popup still fades and so still counts as open: once it is gone, these checks would start the
    // room's rest again and drop the answer the waiting rest has not read yet. An instant hide is a tear-down.
    if (GamePlayManager* run = GamePlayManager::Instance(); run && !hideInstantly)
        run->OnPopupHideCompleteForWinCheck();
}

void PopupRestStop::OnHideComplete() {
    EventPopupTime::ReleaseIfStillFrozen(this);
    BaseHUD::OnHideComplete();
}

// The controller's flow waits until one of the two callbacks has run, so the back button has to
// give an answer too.
void PopupRestStop::OnButtonBack() { OnLeave(); }

void PopupRestStop::OnStay() { Answer(_onStay); }

void PopupRestStop::OnLeave() { Answer(_onLeave); }

// The callback is taken by value and moved into the completion handler, so it does not depend on
// the popup's members by the time it runs. An empty callback just lets the popup close.
void PopupRestStop::Answer(HudCallback answer) {
    // Each tap hides again with its own answer: a second tap during the fade replaces the first.
    Hide(false, [answer = std::move(answer)](bool) {
        if (answer) answer();
    });
}

// ---- the template

namespace {

constexpr glm::vec2 DialogSize{860, 900};
constexpr glm::vec2 ChoiceButtonSize{340, 128};
constexpr float IconSize = 200;
constexpr float LineIconSize = 72;
constexpr float FigureTextSize = 64;
// Green for what the rest gives, red for what it costs.
constexpr glm::vec4 GainColor{0x5f / 255.0f, 0xd3 / 255.0f, 0x5f / 255.0f, 1};
constexpr glm::vec4 CostColor{0xff / 255.0f, 0x5a / 255.0f, 0x5f / 255.0f, 1};

// Builds one row with an icon and an empty label; the text comes later from WriteLabels, through
// the reference kept by the builder.
engine::ui::Label& FigureLine(engine::Node& panel, std::string_view name, std::string_view icon, float top,
                              glm::vec4 color) {
    engine::Node& line = kit::Well(panel, {.at = kit::Top(top), .size = {600, 110}});
    line.SetName(std::string(name));
    kit::Icon(line, icon, LineIconSize, kit::Left(30));
    return kit::Label(line, "",
                      {.at = kit::Centre(40), .width = 420, .size = FigureTextSize, .color = color, .heavy = true});
}

void BuildPopupRestStop(engine::Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupRestStop>();
    // Not closable, so the dialog offers no way out that would skip the answer.
    engine::Node& panel = kit::Dialog(root, {.title = "rest_stop_title", .size = DialogSize, .closable = false});
    // Awake reads `content` and both buttons, and skips those that are unset, so these references
    // must be filled before it runs.
    popup.content = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(panel));
    kit::Icon(panel, "room_heal", IconSize, kit::Top(110));
    kit::Body(panel, {.at = kit::Top(320), .width = 720, .height = 90, .key = "rest_stop_message"});
    popup.healPercentText = engine::Ref<engine::ui::Label>(FigureLine(panel, "HealLine", "healing", 425, GainColor));
    popup.restTimeText = engine::Ref<engine::ui::Label>(FigureLine(panel, "TimeLine", "cooldown", 550, CostColor));
    engine::Node& row = kit::Row(panel, {.at = kit::Bottom(60), .gap = 40});
    auto leave = kit::Button(row, "rest_stop_leave", kit::Blue, {.size = ChoiceButtonSize});
    leave.GetNode().SetName("BtnLeave");
    popup.leaveButton = engine::Ref<engine::ui::Button>(leave.Get());
    auto stay = kit::Button(row, "rest_stop_stay", kit::Green, {.size = ChoiceButtonSize});
    stay.GetNode().SetName("BtnStay");
    popup.stayButton = engine::Ref<engine::ui::Button>(stay.Get());
}

} // namespace

void RegisterRestStopViews() {
    // Makes a repeated call harmless. The template name is HudName with "HUD/" in front, so the
    // two must change together.
    if (engine::World::HasTemplate("HUD/PopupRestStop")) return;
    engine::World::RegisterTemplate("HUD/PopupRestStop", BuildPopupRestStop);
}

} // namespace marlow
