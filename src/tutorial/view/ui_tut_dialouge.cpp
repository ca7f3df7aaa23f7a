/*
 * Fills the bubble's label and restarts the bubble's pop-in from zero scale when the view is
 * enabled.
 */
#include "tutorial/view/ui_tut_dialouge.h"

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace marlow {

void UI_TutDialouge::SetText(const std::string& text) {
    if (!label) label = engine::Ref<engine::ui::Label>(GetNode().GetInChildren<engine::ui::Label>(true));
    if (engine::ui::Label* found = label.Get()) found->SetText(text);
}

void UI_TutDialouge::OnEnable() {
    engine::ui::RectTransform* bubble = TextTransform.Get();
    if (!bubble) return;
    engine::Node& node = bubble->GetNode();
    // A pop-in cut short by a quick hide and show is dropped first, so two tweens don't fight over
    // the scale.
    engine::tween::Kill(&node);
    node.SetLocalScale(glm::vec3(0));
    engine::tween::Scale(node, 1.0f, PopInSeconds).SetEase(engine::tween::Ease::OutBack).RealTime();
}

} // namespace marlow
