// The base of a lesson's overlay views: a view with a tap target that runs its callback and advances its lesson.
#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class TutControllerBase;

class UI_TutBase : public engine::Component {
public:
    // Runs first when the view is tapped; may be unset.
    std::function<void()> OnCallBack;
    // The view's tap target; may be unset (the view cannot be tapped then).
    engine::Ref<engine::ui::Button> buttonClick;
    // The lesson above the view, found when the view starts.
    engine::Ref<TutControllerBase> tutController;

    // The step holding the view was shown.
    virtual void OpenStep() {}
    // The callback, then the lesson's next step unless it suppresses taps.
    virtual void OnClick();
    // Hides the view's own node.
    void CloseStep();
    void SetCallback(std::function<void()> callback) { OnCallBack = std::move(callback); }

protected:
    void Start() override;
};

} // namespace marlow
