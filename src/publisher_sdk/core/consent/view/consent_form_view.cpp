/*
 * Builds the consent dialog in code and passes the player's tap back through a stored callback.
 * Register installs Show as the presenter, Show creates the canvas, text and two buttons on a new
 * node, and both buttons end in Answer. The callback doubles as the open state: once it is taken,
 * further taps do nothing.
 */
#include "publisher_sdk/core/consent/view/consent_form_view.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/vendors/consent/consent_platform.h"
#include "ui/kit/kit.h"

namespace KestrelSDK::Public::Consent {

namespace kit = marlow::kit;

namespace {
constexpr float PanelHeight = 940;
constexpr float IconTop = 130;
constexpr float IconSize = 150;
constexpr float TextGap = 20;
constexpr float ButtonsInset = 70;
constexpr float ButtonGap = 28;
constexpr float AcceptHeight = 128;
constexpr float DeclineHeight = 120;
} // namespace

ConsentFormView& ConsentFormView::Show(bool privacyOptions, std::function<void(bool consent)> answer) {
    engine::Node& root = engine::World::Require().ActiveScene().CreateNode(ObjectName);
    auto& canvas = root.Add<engine::ui::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortOrder(SortOrder);
    auto& scaler = root.Add<engine::ui::CanvasScaler>();
    scaler.ReferenceResolution = kit::DesignSize;
    scaler.MatchWidthOrHeight = 0.5f;
    scaler.KeepReferenceWhole = true;
    scaler.KeepReferenceShape = true;
    auto& view = root.Add<ConsentFormView>();
    // Stored before the buttons exist, because Answer ignores a tap while no callback is held.
    view.answer_ = std::move(answer);

    // The player must answer: no close button.
    engine::Node& panel = kit::Dialog(root, {.title = "consent_title", .size = {900, PanelHeight}, .closable = false});
    kit::Icon(panel, "info", IconSize, kit::Top(IconTop));
    // The words take the band between the icon and the buttons, centred in it, so that a short text and a long one
    // keep the same room above and below.
    const float bodyTop = IconTop + IconSize + TextGap;
    // Works up from the panel's bottom edge: 940 - 70 - (128 + 28 + 120) = 594. The text starts at
    // 130 + 150 + 20 = 300, so its height is 594 - 20 - 300 = 274. The button column below must
    // use the same inset, gap and heights, or the text band no longer fits.
    const float buttonsTop = PanelHeight - ButtonsInset - (AcceptHeight + ButtonGap + DeclineHeight);
    kit::Body(panel, {.at = kit::Top(bodyTop),
                      .width = 780,
                      .height = buttonsTop - TextGap - bodyTop,
                      .key = privacyOptions ? "consent_privacy_body" : "consent_body"});
    engine::Node& buttons = kit::Column(panel, {.at = kit::Bottom(ButtonsInset), .gap = ButtonGap});
    kit::Button(buttons, "consent_accept", kit::Yellow, {.size = {620, AcceptHeight}})
        .OnClick(view, &ConsentFormView::Accept);
    kit::Button(buttons, "consent_decline", kit::Blue, {.size = {620, DeclineHeight}})
        .OnClick(view, &ConsentFormView::Decline);
    return view;
}

void ConsentFormView::Register() {
    platform::vendors::ConsentStandIn::SetPresenter(
        [](bool privacyOptions, std::function<void(bool)> answer) { Show(privacyOptions, std::move(answer)); });
}

void ConsentFormView::Answer(bool consent) {
    if (!answer_) return;
    // Moved to a local because destroying the node takes this component, and its member, with it.
    std::function<void(bool)> answer = std::move(answer_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // check above.
    answer_ = nullptr;
    // The form goes first, so a callback that opens another form does not meet this one.
    GetNode().Destroy();
    answer(consent);
}

} // namespace KestrelSDK::Public::Consent
