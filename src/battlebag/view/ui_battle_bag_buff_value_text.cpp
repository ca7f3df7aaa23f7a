// The floating value text over a bag cell: zooms in, rises and fades on real time, then goes back to its pool.
#include "battlebag/view/ui_battle_bag_buff_value_text.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/spawn.h"

namespace marlow {

void UI_BattleBagBuffValueText::Awake() {
    if (!label) label = engine::Ref<engine::ui::Label>(GetNode().Get<engine::ui::Label>());
    _rect = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(GetNode()));
}

void UI_BattleBagBuffValueText::OnDespawn() { _activeSequence.Kill(); }

void UI_BattleBagBuffValueText::Play(const std::string& text, glm::vec3 color) {
    // A text played again while still running would otherwise have two sequences moving it, and
    // the older one would send it back to its pool early.
    _activeSequence.Kill();
    if (!_rect) _rect = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(GetNode()));
    if (!label) label = engine::Ref<engine::ui::Label>(GetNode().Get<engine::ui::Label>());
    if (label) {
        label->SetText(text);
        // Alpha goes back to 1 because an earlier run of this pooled text may have left it faded
        // to 0.
        label->Style.Color = glm::vec4(color, 1);
    }
    GetNode().SetLocalScale(glm::vec3(0));
    auto sequence = engine::tween::Sequence();
    sequence.Append(engine::tween::Scale(GetNode(), glm::vec3(1), zoomDuration).SetEase(engine::tween::Ease::OutBack));
    // The target is fixed from the position at this call, so the text must be placed before Play.
    // Without a rect, an equal wait keeps the later steps at the same times.
    if (_rect)
        sequence.Append(engine::tween::MoveAnchored(*_rect, _rect->AnchoredPosition() + glm::vec2(0, floatUpDistance),
                                                    floatDuration)
                            .SetEase(engine::tween::Ease::OutQuad));
    else
        sequence.AppendInterval(floatDuration);
    if (label) {
        engine::ui::Label* text = label.Get();
        // With the defaults the fade starts at 0.18 + (0.55 - 0.22) = 0.51 s and ends at 0.73 s,
        // together with the rise. A fade longer than the rise starts right after the zoom, not
        // during it.
        sequence.Insert(zoomDuration + std::max(floatDuration - fadeDuration, 0.0f),
                        engine::tween::To([text] { return text->Style.Color.a; },
                                          [text](float a) { text->Style.Color.a = a; }, 0.0f, fadeDuration));
    }
    sequence.AppendCallback([node = engine::Ref<engine::Node>(&GetNode())] {
        if (node) Despawn(*node);
    });
    _activeSequence = sequence.RealTime().SetLink(GetNode());
}

} // namespace marlow
