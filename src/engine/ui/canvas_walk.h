// The one walk over a canvas's tree that drawing and hit-testing share, so that both agree on what is shown: active
// nodes in drawing order (each node before its children), the fade and input switches of the canvas groups above
// each graphic, and the rect masks that clip it. Nested canvases that sort on their own are left to their own walk.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

struct WalkState {
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

namespace detail {

inline bool Usable(const Component& component) {
    return component.Alive() && !component.IsDestroying() && component.Enabled();
}

// Visitor: Visit(Graphic&, const WalkState&), PushClip(const Canvas&, const RectTransform&, glm::vec4 padding),
// PopClip(); and, when it has one, ClipsAway(): true right after a PushClip whose rectangle leaves nothing below
// for it (a hit test outside the mask), so that the children are not walked.
template <class Visitor>
void WalkNode(const Canvas& canvas, Node& node, WalkState state, Visitor& visitor, bool isCanvasNode) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    bool ownSorting = false;
    if (!isCanvasNode)
        node.ForEach<Canvas>([&](Canvas& nested) {
            ownSorting = Usable(nested) && nested.OverrideSorting();
            return !ownSorting;
        });
    if (ownSorting) return;
    node.ForEach<CanvasGroup>([&](CanvasGroup& group) {
        if (!Usable(group)) return true;
        if (group.IgnoreParentGroups()) state = {};
        state.Alpha *= group.Alpha();
        state.Interactable = state.Interactable && group.Interactable();
        state.BlocksRaycasts = state.BlocksRaycasts && group.BlocksRaycasts();
        return true;
    });
    const RectMask* mask = nullptr;
    node.ForEach<RectMask>([&](RectMask& rectMask) {
        if (Usable(rectMask)) mask = &rectMask;
        return true;
    });
    node.ForEach<Graphic>([&](Graphic& graphic) {
        if (Usable(graphic)) visitor.Visit(graphic, state);
        return true;
    });
    if (node.ChildCount() == 0) return;
    if (mask) visitor.PushClip(canvas, RectTransform::Of(node), mask->Padding);
    bool clippedAway = false;
    if constexpr (requires { visitor.ClipsAway(); }) clippedAway = mask && visitor.ClipsAway();
    if (!clippedAway)
        for (size_t i = 0; i < node.ChildCount(); ++i)
            WalkNode(canvas, node.Child(i), state, visitor, false);
    if (mask) visitor.PopClip();
}

} // namespace detail

template <class Visitor>
void WalkCanvas(const Canvas& canvas, Visitor& visitor) {
    Node& node = canvas.GetNode();
    if (!node.ActiveInHierarchy()) return;
    // Groups above a nested canvas still fade and switch it.
    WalkState state;
    if (Node* parent = node.Parent()) {
        const CanvasGroup::State above = CanvasGroup::For(*parent);
        state = {above.Alpha, above.Interactable, above.BlocksRaycasts};
    }
    detail::WalkNode(canvas, node, state, visitor, true);
}

} // namespace engine::ui
