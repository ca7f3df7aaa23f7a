/*
 * Turns anchors, pivot, anchored position and size delta into a node's local position, top-down
 * through the tree. Setters store their value and go through Changed, which bumps the version,
 * rewrites the node with its rectangle descendants, and marks layouts dirty if a size may have
 * changed. New or reparented rectangles queue in one static list instead, until ApplyWaitingUnder
 * writes those that reach the given root. The last written position is remembered, so a node moved
 * from outside is noticed and the difference is folded into the anchored position.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/layout.h"

namespace engine::ui {

namespace {

// Rectangles made or moved to another parent since the last refresh: nothing has written them within their new
// parent yet. Every other rectangle is written by its setters as it changes.
std::vector<Ref<RectTransform>>& Waiting() {
    static std::vector<Ref<RectTransform>> waiting;
    return waiting;
}

} // namespace

// Made by Node::Add, which attaches it before anything can refresh.
RectTransform::RectTransform() {
    Waiting().push_back(Ref<RectTransform>(*this));
    waiting_ = true;
}

void RectTransform::OnParentChanged() {
    // The flag keeps a rectangle to one entry. A second move before the refresh needs no other,
    // because ApplyWaitingUnder looks at the parents as they are when it runs.
    if (waiting_) return;
    Waiting().push_back(Ref<RectTransform>(*this));
    waiting_ = true;
}

void RectTransform::ApplyWaitingUnder(const Node& root) {
    auto& waiting = Waiting();
    // Writing a rectangle may make others (a layout reacting to a size); those are handled in a later refresh.
    std::vector<Ref<RectTransform>> pending;
    // Swapping empties the shared list first, so rectangles queued while this loop runs cannot
    // disturb the iteration.
    pending.swap(waiting);
    for (Ref<RectTransform>& entry : pending) {
        RectTransform* rect = entry.Get();
        if (!rect || rect->IsDestroying()) continue;
        // The canvas writes down through children with rectangles only.
        const Node* at = &rect->GetNode();
        // Climbs until it meets the root or a parent without a rectangle, which ends the chain
        // with null. The root needs a rectangle too, unless it is the entry's own node.
        while (at && at != &root) {
            const Node* parent = at->Parent();
            at = parent && parent->Get<RectTransform>() ? parent : nullptr;
        }
        if (!at) {
            // Not under this root: the entry stays queued, with its flag still set, for a refresh
            // of another root.
            waiting.push_back(std::move(entry));
            continue;
        }
        // Cleared before writing, so that a change of parent caused by the write can queue the
        // rectangle again.
        rect->waiting_ = false;
        rect->ApplyTree();
    }
}

void RectTransform::ForgetWaiting() {
    // The flags must be reset along with the list: one left set would make OnParentChanged return
    // early and the rectangle would not be queued again.
    for (const Ref<RectTransform>& entry : Waiting())
        if (RectTransform* rect = entry.Get()) rect->waiting_ = false;
    Waiting().clear();
}

void RectTransform::TakeInDirectMove() const {
    // Before the first write there is no position to compare with, so the node's own position does
    // not count as a move.
    if (!wroteOnce_) return;
    const glm::vec2 local(GetNode().LocalPosition());
    if (local == written_) return;
    anchoredPosition_ += local - written_;
    written_ = local;
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    anchorMin_ = anchor;
    Changed();
}
void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    anchorMax_ = anchor;
    Changed();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(glm::vec2 pivot) {
    pivot_ = pivot;
    Changed();
}
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Apply(); // takes in any direct move of the node first, so that this value wins
    anchoredPosition_ = position;
    // A move changes no size: the layouts that read this node need not run again.
    Changed(false);
}
void RectTransform::SetSizeDelta(glm::vec2 size) {
    sizeDelta_ = size;
    Changed();
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5 and width 100,
    // raising the offset by 20 gives width 80 and moves the pivot by 10.
    const glm::vec2 change = offset - OffsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += change * (glm::vec2(1) - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 change = offset - OffsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += change * pivot_;
    Changed();
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    Changed();
}

void RectTransform::Stretch(glm::vec4 margins) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    // Margins of 10 left and 30 right give a size delta of -40 and an anchored x of -10.
    sizeDelta_ = {-(margins.x + margins.z), -(margins.y + margins.w)};
    anchoredPosition_ = {(margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f};
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const glm::vec2 parent = ParentRect().Size;
    // Takes off what the anchors already span: 250 units in a parent 400 wide with anchors 0 and 1
    // stores -150.
    sizeDelta_[axis] = size - parent[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    Changed();
}

Rect RectTransform::ParentRect() const {
    Node* parent = GetNode().Parent();
    if (parent)
        if (const RectTransform* rect = parent->Get<RectTransform>()) return rect->LocalRect();
    return {};
}

glm::vec2 RectTransform::Size() const { return ParentRect().Size * (anchorMax_ - anchorMin_) + sizeDelta_; }

Rect RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    return {-pivot_ * size, size};
}

Rect RectTransform::RectInParent() const {
    const Rect parent = ParentRect();
    const glm::vec2 size = parent.Size * (anchorMax_ - anchorMin_) + sizeDelta_;
    const glm::vec2 pivotAt = parent.Min + parent.Size * glm::mix(anchorMin_, anchorMax_, pivot_) + AnchoredPosition();
    return {pivotAt - pivot_ * size, size};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const Rect rect = LocalRect();
    const Node& node = GetNode();
    const glm::vec2 min = rect.Min;
    const glm::vec2 max = rect.Max();
    return {node.TransformPoint({min.x, min.y, 0}), node.TransformPoint({min.x, max.y, 0}),
            node.TransformPoint({max.x, max.y, 0}), node.TransformPoint({max.x, min.y, 0})};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    return glm::vec2(GetNode().InverseTransformPoint({screen.x, screen.y, 0}));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const { return LocalRect().Contains(ScreenToLocal(screen)); }

void RectTransform::Apply() { ApplyWithin(ParentRect()); }

void RectTransform::ApplyWithin(const Rect& parent) {
    Node& node = GetNode();
    const glm::vec3 local = node.LocalPosition();
    // Someone moved the node itself: the anchored position follows, as if it had been set.
    if (wroteOnce_ && glm::vec2(local) != written_) anchoredPosition_ += glm::vec2(local) - written_;
    // The pivot's fraction is taken between the anchors: a parent from -200 to 200, anchors 0 and
    // 0.5 and pivot 0.5 give -100 before the anchored position is added.
    const glm::vec2 at = parent.Min + parent.Size * glm::mix(anchorMin_, anchorMax_, pivot_) + anchoredPosition_;
    written_ = at;
    wroteOnce_ = true;
    // Only x and y are driven; the node keeps its own z.
    if (glm::vec2(local) != at) node.SetLocalPosition({at.x, at.y, local.z});
}

void RectTransform::ApplyTree() { ApplyTreeWithin(ParentRect()); }

void RectTransform::ApplyTreeWithin(const Rect& parent) {
    ApplyWithin(parent);
    const glm::vec2 size = parent.Size * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect own{-pivot_ * size, size};
    Node& node = GetNode();
    // A child without a rectangle ends the descent, so rectangles below it are not written from
    // here.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (RectTransform* child = node.Child(i).Get<RectTransform>()) child->ApplyTreeWithin(own);
}

void RectTransform::Changed(bool sizeMayChange) {
    ++version_;
    ApplyTree();
    if (sizeMayChange) LayoutRebuilder::MarkDirty(GetNode());
}

RectTransform& RectTransform::Of(Node& node) { return node.GetOrAdd<RectTransform>(); }

} // namespace engine::ui
