#include "tutorial/controllers/tut_controller_time_line.h"

#include <memory>

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/transform_extensions.h"
#include "run/building_clock.h"
#include "run/view/hud_battle.h"
#include "tutorial/view/tutorial_templates.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr const char* ItemPreviewName = "ItemPreview";
// The card looks like the battle screen's clock box.
constexpr glm::vec2 PreviewSize{330, 124};
constexpr float PreviewTextSize = 72;
// Above the centred bubble.
constexpr float PreviewAboveCentre = 330;

} // namespace

void TutController_TimeLine::OnTutorialInit() { ResolvePreviewReferences(); }

void TutController_TimeLine::ResolvePreviewReferences() {
    if (!itemPreviewRoot)
        if (engine::Node* found = TransformExtensions::FindDeepChild(GetNode(), ItemPreviewName))
            if (auto* rect = found->Get<engine::ui::RectTransform>()) itemPreviewRoot = engine::Ref(*rect);
    if (!itemPreviewImage && itemPreviewRoot)
        if (auto* image = itemPreviewRoot->GetNode().Get<engine::ui::Image>()) itemPreviewImage = engine::Ref(*image);
    if (!textTime && itemPreviewRoot)
        if (auto* label = itemPreviewRoot->GetNode().GetInChildren<engine::ui::Label>(true))
            textTime = engine::Ref(*label);
}

void TutController_TimeLine::ApplyCurrentHudBuildingTimeText() {
    engine::ui::Label* label = textTime.Get();
    if (!label) return;
    HUDBattle* hud = HUDBattle::Instance();
    label->SetText(hud ? hud->GetBuildingTimeDisplayText() : BuildingTimeRunState::FormatDisplayTime());
}

void TutController_TimeLine::OpenStep(int index) {
    ApplyCurrentHudBuildingTimeText();
    TutControllerBase::OpenStep(index);
}

bool TutController_TimeLine::TryBeginDeferredClose() {
    StartRoutine(CoFlyItemPreviewThenFinish());
    return true;
}

engine::Routine TutController_TimeLine::CoFlyItemPreviewThenFinish() {
    // Past the last step no step is current any more, so the one on screen is hidden by hand.
    SetStepOverlayVisible(false);
    for (const auto& step : steps)
        if (step) step->SetActive(false);
    engine::ui::RectTransform* preview = itemPreviewRoot.Get();
    if (!preview && itemPreviewImage) preview = &engine::ui::RectTransform::Of(itemPreviewImage->GetNode());
    HUDBattle* hud = HUDBattle::Instance();
    if (!hud || !preview) {
        FinishCloseTutorial();
        co_return;
    }
    auto landed = std::make_shared<bool>(false);
    engine::Ref<engine::Node> flown(preview->GetNode());
    hud->PlayItemPreviewFlyToContainerTime(preview, [landed] { *landed = true; });
    while (!*landed)
        co_await engine::NextFrame{};
    // The card now sits outside the lesson (on top of the overlay's canvas): it goes with the lesson.
    if (flown) flown->Destroy();
    FinishCloseTutorial();
}

void BuildTimeLineTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    auto& controller = root.Add<TutController_TimeLine>();
    BuildTutorialSteps(root, controller, TutorialId::TUT_TimeLine, record);
    // The clock card, above the steps; it stays while the steps change and flies at the end.
    engine::Node& card = kit::Well(root, {.at = kit::Centre(0, PreviewAboveCentre), .size = PreviewSize});
    card.SetName(ItemPreviewName);
    auto& text = kit::Label(card, "", {.width = PreviewSize.x - 20, .size = PreviewTextSize, .heavy = true});
    text.RaycastTarget = false;
    if (auto* image = card.Get<engine::ui::Image>()) image->RaycastTarget = false;
}

} // namespace marlow
