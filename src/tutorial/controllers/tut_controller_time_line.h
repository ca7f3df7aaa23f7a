// The building clock: the steps show the time of day on a little clock card, and after the last one the card flies
// into the clock of the battle screen; the lesson completes once it has landed.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace engine::ui {
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class TutController_TimeLine : public TutControllerBase {
public:
    // ---- set on the template; found under the controller when unset
    // The card that flies into the clock; the first node named "ItemPreview".
    engine::Ref<engine::ui::RectTransform> itemPreviewRoot;
    // The clock text on the card; the first label under the card.
    engine::Ref<engine::ui::Label> textTime;
    // The card's picture; the image on the card.
    engine::Ref<engine::ui::Image> itemPreviewImage;

    void OnTutorialInit() override;
    void OpenStep(int index) override;
    // Starts the card's flight; the lesson completes when it lands.
    bool TryBeginDeferredClose() override;

    void ResolvePreviewReferences();
    // The card shows the battle screen's clock as it reads now ("--:--" while it is hidden).
    void ApplyCurrentHudBuildingTimeText();

private:
    engine::Routine CoFlyItemPreviewThenFinish();
};

void BuildTimeLineTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
