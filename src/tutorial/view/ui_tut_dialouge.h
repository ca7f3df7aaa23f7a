// The speech bubble of a step: its text, and the bubble that pops in each time the step is shown (on real time, so
// it plays while the game is frozen).
#pragma once

#include <string>

#include "tutorial/view/ui_tut_base.h"

namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class UI_TutDialouge : public UI_TutBase {
public:
    static constexpr float PopInSeconds = 0.2f;

    // The text; the first label below the view (inactive ones included) when unset.
    engine::Ref<engine::ui::Label> label;
    // The bubble that pops in.
    engine::Ref<engine::ui::RectTransform> TextTransform;
    // A decorative hand; not driven by code.
    engine::Ref<engine::ui::RectTransform> imageHand;
    // The step talks about the building: the bubble stands clear of its key rooms as well as of texts.
    bool keepClearOfMap = false;

    // Replaces the bubble's text (rich text, already localised).
    void SetText(const std::string& text);

protected:
    void OnEnable() override;
};

} // namespace marlow
