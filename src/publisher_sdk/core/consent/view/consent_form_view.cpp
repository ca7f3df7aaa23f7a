#include "publisher_sdk/core/consent/view/consent_form_view.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/vendors/consent/consent_platform.h"
#include "ui/kit/kit.h"

namespace KestrelSDK::Public::Consent {

namespace kit = marlow::kit;

ConsentFormView& ConsentFormView::Show(bool privacyOptions, std::function<void(bool consent)> answer) {
    engine::Node& root = engine::World::Require().ActiveScene().CreateNode(ObjectName);
    auto& canvas = root.Add<engine::ui::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortOrder(SortOrder);
    auto& scaler = root.Add<engine::ui::CanvasScaler>();
    scaler.ReferenceResolution = kit::DesignSize;
    scaler.MatchWidthOrHeight = 0.5f;
    scaler.KeepReferenceWhole = true;
    auto& view = root.Add<ConsentFormView>();
    view.answer_ = std::move(answer);

    // The player must answer: no close button.
    engine::Node& panel = kit::Dialog(root, {.title = "consent_title", .size = {900, 940}, .closable = false});
    kit::Icon(panel, "info", 150, kit::Top(130));
    kit::Body(panel, {.at = kit::Top(300),
                      .width = 780,
                      .height = 330,
                      .key = privacyOptions ? "consent_privacy_body" : "consent_body"});
    engine::Node& buttons = kit::Column(panel, {.at = kit::Bottom(70), .gap = 28});
    kit::Button(buttons, "consent_accept", kit::Yellow, {.size = {620, 128}}).OnClick(view, &ConsentFormView::Accept);
    kit::Button(buttons, "consent_decline", kit::Blue, {.size = {620, 120}}).OnClick(view, &ConsentFormView::Decline);
    return view;
}

void ConsentFormView::Register() {
    platform::vendors::ConsentStandIn::SetPresenter(
        [](bool privacyOptions, std::function<void(bool)> answer) { Show(privacyOptions, std::move(answer)); });
}

void ConsentFormView::Answer(bool consent) {
    if (!answer_) return;
    std::function<void(bool)> answer = std::move(answer_);
    answer_ = nullptr;
    GetNode().Destroy();
    answer(consent);
}

} // namespace KestrelSDK::Public::Consent
