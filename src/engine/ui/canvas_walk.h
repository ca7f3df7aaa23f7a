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

// Whether the node is walked (active, not going, not a nested canvas that sorts on its own), with the fade and
// switches of its groups added to the state and its rect mask, if it has one.
inline bool Enter(Node& node, bool isCanvasNode, WalkState& state, const RectMask*& mask) {
    if (!node.ActiveSelf() || node.IsDestroying()) return false;
    bool ownSorting = false;
    if (!isCanvasNode)
        node.ForEach<Canvas>([&](Canvas& nested) {
            ownSorting = Usable(nested) && nested.OverrideSorting();
            return !ownSorting;
        });
    if (ownSorting) return false;
    node.ForEach<CanvasGroup>([&](CanvasGroup& group) {
        if (!Usable(group)) return true;
        if (group.IgnoreParentGroups()) state = {};
        state.Alpha *= group.Alpha();
        state.Interactable = state.Interactable && group.Interactable();
        state.BlocksRaycasts = state.BlocksRaycasts && group.BlocksRaycasts();
        return true;
    });
    mask = nullptr;
    node.ForEach<RectMask>([&](RectMask& rectMask) {
        if (Usable(rectMask)) mask = &rectMask;
        return true;
    });
    return true;
}

// Visitor: Visit(Graphic&, const WalkState&), PushClip(const Canvas&, const RectTransform&, glm::vec4 padding),
// PopClip(); and, when it has one, ClipsAway(): true right after a PushClip whose rectangle leaves nothing below
// for it (a hit test outside the mask), so that the children are not walked.
template <class Visitor>
void WalkNode(const Canvas& canvas, Node& node, WalkState state, Visitor& visitor, bool isCanvasNode) {
    const RectMask* mask = nullptr;
    if (!Enter(node, isCanvasNode, state, mask)) return;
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

// The same walk from the front: children last to first, each before its node's own graphics, so that what is
// drawn later comes first. Visit returns whether it found what it looks for; the walk stops at the first graphic
// (or the last of one node's) that it did. The visitor also has ClipsAway.
template <class Visitor>
bool WalkNodeFromFront(const Canvas& canvas, Node& node, WalkState state, Visitor& visitor, bool isCanvasNode) {
    const RectMask* mask = nullptr;
    if (!Enter(node, isCanvasNode, state, mask)) return false;
    if (node.ChildCount() > 0) {
        if (mask) visitor.PushClip(canvas, RectTransform::Of(node), mask->Padding);
        bool found = false;
        if (!mask || !visitor.ClipsAway())
            for (size_t i = node.ChildCount(); i-- > 0 && !found;)
                found = WalkNodeFromFront(canvas, node.Child(i), state, visitor, false);
        if (mask) visitor.PopClip();
        if (found) return true;
    }
    // Of one node's graphics the last is drawn in front: each is offered in order, and a later find replaces an
    // earlier one.
    bool found = false;
    node.ForEach<Graphic>([&](Graphic& graphic) {
        if (Usable(graphic) && visitor.Visit(graphic, state)) found = true;
        return true;
    });
    return found;
}

// Groups above a nested canvas still fade and switch it.
inline WalkState StateAbove(const Node& canvasNode) {
    WalkState state;
    if (Node* parent = canvasNode.Parent()) {
        const CanvasGroup::State above = CanvasGroup::For(*parent);
        state = {above.Alpha, above.Interactable, above.BlocksRaycasts};
    }
    return state;
}

} // namespace detail

template <class Visitor>
void WalkCanvas(const Canvas& canvas, Visitor& visitor) {
    Node& node = canvas.GetNode();
    if (!node.ActiveInHierarchy()) return;
    detail::WalkNode(canvas, node, detail::StateAbove(node), visitor, true);
}

// Walks the canvas from the front (see detail::WalkNodeFromFront); true when the visitor found what it looks for.
template <class Visitor>
bool WalkCanvasFromFront(const Canvas& canvas, Visitor& visitor) {
    Node& node = canvas.GetNode();
    if (!node.ActiveInHierarchy()) return false;
    return detail::WalkNodeFromFront(canvas, node, detail::StateAbove(node), visitor, true);
}

} // namespace engine::ui
