/*
 * Connects a view's button to its tap handler and looks up the lesson above it at start, unless
 * one was assigned beforehand.
 */
#include "tutorial/view/ui_tut_base.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace marlow {

void UI_TutBase::Start() {
    if (buttonClick) buttonClick->OnClick.Add(*this, &UI_TutBase::OnClick);
    if (!tutController) tutController = engine::Ref<TutControllerBase>(GetNode().GetInParent<TutControllerBase>(true));
}

void UI_TutBase::OnClick() {
    if (OnCallBack) OnCallBack();
    // Read after the callback, so a suppression set by the callback already counts.
    if (TutControllerBase* controller = tutController.Get(); controller && !controller->SuppressAutoNextStepOnTap())
        controller->NextStep();
}

void UI_TutBase::CloseStep() { GetNode().SetActive(false); }

} // namespace marlow
