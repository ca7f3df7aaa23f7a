/*
 * Works out UI sizes and positions in passes over a node tree. A change ends up in
 * LayoutRebuilder::MarkDirty, which climbs the unbroken chain of groups above the node and queues
 * its top once; RebuildDirty or ForceRebuild then runs Rebuild. For x and then for y, Rebuild
 * gathers sizes from the children upwards and afterwards lets the controllers set rectangles from
 * the root downwards. Totals are kept between these two passes, so a linear group's SetLayout
 * counts on CalculateLayoutInput having run for the same axis. While a rebuild runs, new marks are
 * dropped.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// Nodes queued for a rebuild, each once. An entry can turn empty while it waits, so readers test
// it before use.
std::vector<Ref<Node>>& DirtyRoots() {
    static std::vector<Ref<Node>> roots;
    return roots;
}
// A depth rather than a flag, so a ForceRebuild called from inside a rebuild does not lift the
// block on marks when it returns.
int rebuilding = 0;

bool Takes(const Component& component) { return component.Alive() && !component.IsDestroying() && component.Enabled(); }

template <class T>
void ForEach(const Node& node, auto&& f) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (!Takes(component)) continue;
        // Casts sideways: the layout interfaces do not derive from Component, they sit beside it
        // in classes such as LayoutElement.
        if (T* found = dynamic_cast<T*>(&component)) f(*found);
    }
}

// The winning opinion of the node's sources on one property, or `fallback` when none has one.
float Opinion(const Node& node, float (LayoutSource::*get)(int) const, int axis, float fallback) {
    int priority = std::numeric_limits<int>::min();
    float value = fallback;
    ForEach<LayoutSource>(node, [&](LayoutSource& source) {
        const float v = (source.*get)(axis);
        // Dropped before priorities are compared, so a high-priority source without an opinion
        // does not hide a lower one. A label preferring 120 (priority 0) beside an element saying
        // 80 (priority 1) gives 80; if the element says -1, the 120 stands.
        if (v < 0) return;
        if (source.LayoutPriority() > priority) {
            priority = source.LayoutPriority();
            value = v;
        } else if (source.LayoutPriority() == priority && v > value) {
            value = v;
        }
    });
    return value;
}

// Groups only: a fitter does not count, so MarkDirty stops climbing at a parent that has just a
// fitter.
bool IsLayoutGroupNode(const Node& node) {
    bool found = false;
    ForEach<LayoutGroup>(node, [&](LayoutGroup&) { found = true; });
    return found;
}

bool HasController(const Node& node) {
    bool found = false;
    ForEach<LayoutController>(node, [&](LayoutController&) { found = true; });
    return found;
}

// Children go first because a group's totals are built from what its children report. An inactive
// node ends the descent and keeps its old totals.
void CalculateInputs(Node& node, int axis) {
    if (!node.ActiveInHierarchy()) return;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        CalculateInputs(node.Child(i), axis);
    ForEach<LayoutSource>(node, [&](LayoutSource& source) { source.CalculateLayoutInput(axis); });
}

// Goes parent first, since a group places its children from its own size, which its parent may
// have just set. A node without a RectTransform ends the descent, so nothing below it is placed.
void Control(Node& node, int axis) {
    if (!node.ActiveInHierarchy() || !node.Get<RectTransform>()) return;
    ForEach<LayoutController>(node, [&](LayoutController& c) {
        if (c.ControlsSelf()) c.SetLayout(axis);
    });
    ForEach<LayoutController>(node, [&](LayoutController& c) {
        if (!c.ControlsSelf()) c.SetLayout(axis);
    });
    for (size_t i = 0; i < node.ChildCount(); ++i)
        Control(node.Child(i), axis);
}

void Rebuild(Node& root) {
    ++rebuilding;
    // The x axis is finished for the whole tree before y starts: the height of wrapped text or of
    // a flexible grid depends on the final width.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        Control(root, axis);
    }
    --rebuilding;
}

} // namespace

// ---- sizes

float LayoutSizes::Min(const Node& node, int axis) { return Opinion(node, &LayoutSource::MinSize, axis, 0); }
// Never below the minimum: a minimum of 50 with a preferred size of 30 gives 50.
float LayoutSizes::Preferred(const Node& node, int axis) {
    return std::max(Min(node, axis), Opinion(node, &LayoutSource::PreferredSize, axis, 0));
}
float LayoutSizes::Flexible(const Node& node, int axis) { return Opinion(node, &LayoutSource::FlexibleSize, axis, 0); }

void LayoutElement::MarkDirty() { LayoutRebuilder::MarkDirty(GetNode()); }

// ---- groups

void LayoutGroup::SetPadding(Padding padding) {
    padding_ = padding;
    MarkDirty();
}
void LayoutGroup::SetChildAlignment(Alignment alignment) {
    alignment_ = alignment;
    MarkDirty();
}
void LayoutGroup::MarkDirty() { LayoutRebuilder::MarkDirty(GetNode()); }

void LayoutGroup::LateUpdate() {
    // A cheap fingerprint of which children take part; a change means the layout must run again.
    uint64_t signature = 1469598103934665603ull;
    const Node& node = GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = node.Child(i);
        // Multiplying between the steps makes the result depend on order, so children that swap
        // places count as a change too. Sizes are not part of it; a child that is resized has to
        // be marked by other means.
        signature = (signature ^ child.InstanceId()) * 1099511628211ull;
        signature = (signature ^ (child.ActiveSelf() ? 1u : 2u)) * 1099511628211ull;
    }
    // The stored value starts at 0 while the hash of no children is the non-zero seed, so even an
    // empty group marks itself on its first LateUpdate.
    if (signature != childSignature_) {
        childSignature_ = signature;
        MarkDirty();
    }
}

RectTransform& LayoutGroup::Self() const { return RectTransform::Of(GetNode()); }

// Refills the raw pointers at the start of a pass, in child order, which is also the order of
// placement. One source that ignores layout is enough to leave a child out, whatever its priority.
void LayoutGroup::CollectChildren() {
    children_.clear();
    const Node& node = GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = node.Child(i);
        if (!child.ActiveInHierarchy() || child.IsDestroying()) continue;
        RectTransform* rect = child.Get<RectTransform>();
        if (!rect) continue;
        bool ignored = false;
        ForEach<LayoutSource>(child, [&](LayoutSource& source) { ignored = ignored || source.IgnoresLayout(); });
        if (!ignored) children_.push_back(rect);
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The enum runs row by row through a 3 by 3 table, so its order matters here. MiddleRight is
    // 5: 5 % 3 = 2 gives 1.0 on x, and 5 / 3 = 1 gives 0.5 on y.
    const int index = int(alignment_);
    return axis == 0 ? float(index % 3) * 0.5f : float(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float available = Self().Size()[axis];
    // With a width of 500, paddings of 20 and 10, and content of 200, centering gives 20 + (500 -
    // 230) * 0.5 = 155. Content that is too large makes the difference negative, so it sticks out
    // according to the alignment.
    return (axis == 0 ? padding_.Left : padding_.Top) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    glm::vec2 anchorMin = child.AnchorMin();
    glm::vec2 anchorMax = child.AnchorMax();
    glm::vec2 sizeDelta = child.SizeDelta();
    glm::vec2 anchored = child.AnchoredPosition();
    // Anchored to the left edge (x) or the top edge (y).
    const float edge = axis == 0 ? 0.0f : 1.0f;
    // With both anchors on the same edge the size delta is the size itself, which the lines below
    // rely on.
    anchorMin[axis] = anchorMax[axis] = edge;
    if (size >= 0) sizeDelta[axis] = size;
    const float s = sizeDelta[axis];
    const float pivot = child.Pivot()[axis];
    // Turns the distance of the child's near edge into that of its pivot. Position 10, size 100
    // and pivot 0.5 give 60 on x and -60 on y, where positions grow upwards but layouts measure
    // down.
    anchored[axis] = axis == 0 ? position + s * pivot : -position - s * (1 - pivot);
    // Each setter runs only when its value differs, so a layout that has settled leaves its
    // children untouched.
    if (anchorMin != child.AnchorMin() || anchorMax != child.AnchorMax()) child.SetAnchors(anchorMin, anchorMax);
    if (sizeDelta != child.SizeDelta()) child.SetSizeDelta(sizeDelta);
    if (anchored != child.AnchoredPosition()) child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetInput(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// ---- linear

void LinearLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    MarkDirty();
}
void LinearLayoutGroup::SetChildControl(bool width, bool height) {
    controlSize_[0] = width;
    controlSize_[1] = height;
    MarkDirty();
}
void LinearLayoutGroup::SetChildForceExpand(bool width, bool height) {
    forceExpand_[0] = width;
    forceExpand_[1] = height;
    MarkDirty();
}

void LinearLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                   float& flexible) const {
    if (!controlSize_[axis]) {
        // An uncontrolled child counts with the size it has. Minimum and preferred are equal, so
        // squeezing the group does not shrink its share.
        min = preferred = child.SizeDelta()[axis];
        flexible = 0;
    } else {
        const Node& node = child.GetNode();
        min = LayoutSizes::Min(node, axis);
        preferred = LayoutSizes::Preferred(node, axis);
        flexible = LayoutSizes::Flexible(node, axis);
    }
    // Applies to uncontrolled children as well: their slot grows with the spare space, and they
    // are aligned inside it without being resized.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void LinearLayoutGroup::CalculateLayoutInput(int axis) {
    // The list made for x is used again for y, so axis 0 has to come first.
    if (axis == 0) CollectChildren();
    const float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // Across the group's direction each child takes the whole inner size.
    const bool across = vertical_ != (axis == 1);
    for (RectTransform* child : children_) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after every child, one too many: three children of 100 with spacing 10
    // come to 330, then 320. Without children there is no gap to take back.
    if (!across && !children_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetInput(totalMin, totalPreferred, totalFlexible, axis);
}

void LinearLayoutGroup::SetLayout(int axis) {
    if (axis == 0) CollectChildren();
    const float size = Self().Size()[axis];
    const float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    if (across) {
        const float inner = size - padding;
        for (RectTransform* child : children_) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // The slot is the inner size, held between the child's minimum and its limit. With an
            // inner size of 260, a child of minimum 50 and preferred 100 gets 100 if it is not
            // flexible and 260 if it is.
            const float required = std::clamp(inner, min, flexible > 0 ? size : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (controlSize_[axis])
                SetChildAlongAxis(*child, axis, start, required);
            else
                SetChildAlongAxis(*child, axis, start + (required - child->SizeDelta()[axis]) * alignment);
        }
        return;
    }
    float position = axis == 0 ? padding_.Left : padding_.Top;
    float flexibleMultiplier = 0;
    // The totals include the padding, so they are compared with the full size.
    const float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // Nobody takes the spare space, so the children are aligned as one block. StartOffset adds
        // the padding itself, hence the subtraction.
        if (totalFlexible_[axis] == 0)
            position = StartOffset(axis, totalPreferred_[axis] - padding);
        else
            flexibleMultiplier = surplus / totalFlexible_[axis];
    }
    float lerp = 0;
    // Between minimum and preferred, the children all go the same fraction of the way: totals of
    // 200 and 320 in a size of 260 give 0.5. Below the minimum the fraction stays 0 and the
    // children run past the end. Equal totals would divide by zero.
    if (totalMin_[axis] != totalPreferred_[axis])
        lerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
    for (RectTransform* child : children_) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        // Flexible space is only added when there is a surplus: 180 spare units over a total
        // flexibility of 3 give a child of flexibility 2 another 120.
        const float childSize = min + (preferred - min) * lerp + flexible * flexibleMultiplier;
        if (controlSize_[axis])
            SetChildAlongAxis(*child, axis, position, childSize);
        else
            SetChildAlongAxis(*child, axis, position + (childSize - child->SizeDelta()[axis]) * alignment);
        // Advances by the slot, not by the child's own size, which may differ when the group does
        // not control it.
        position += childSize + spacing_;
    }
}

// ---- grid

void GridLayoutGroup::SetCellSize(glm::vec2 size) {
    cellSize_ = size;
    MarkDirty();
}
void GridLayoutGroup::SetSpacing(glm::vec2 spacing) {
    spacing_ = spacing;
    MarkDirty();
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
    startCorner_ = corner;
    MarkDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
    startAxis_ = axis;
    MarkDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    constraint_ = constraint;
    // A count of zero or less becomes 1, since the grid divides by it.
    constraintCount_ = std::max(1, count);
    MarkDirty();
}

namespace {
// Rounds up, so a partly filled line counts: 7 by 3 gives 3.
int CeilDiv(int count, int by) { return by <= 0 ? count : (count + by - 1) / by; }
// How many cells of `cell` with `spacing` fit in `space`, at least one.
int CellsThatFit(float space, float cell, float spacing) {
    if (cell + spacing <= 0) return std::numeric_limits<int>::max();
    // The last cell needs no spacing after it, so one is added to the space: 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a cell that
    // fits exactly.
    return std::max(1, int(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}
} // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    const int count = int(children_.size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint_ == Constraint::FixedColumnCount)
            minColumns = preferredColumns = constraintCount_;
        else if (constraint_ == Constraint::FixedRowCount)
            minColumns = preferredColumns = CeilDiv(count, constraintCount_);
        else
            preferredColumns = int(std::ceil(std::sqrt(float(count))));
        const float width = cellSize_.x + spacing_.x;
        SetInput(padding_.Horizontal() + width * float(minColumns) - spacing_.x,
                 padding_.Horizontal() + width * float(preferredColumns) - spacing_.x, -1, 0);
        return;
    }
    // The flexible case reads the node's width, which the x pass has already set. A flexible size
    // of -1 means no opinion.
    int rows;
    if (constraint_ == Constraint::FixedColumnCount)
        rows = CeilDiv(count, constraintCount_);
    else if (constraint_ == Constraint::FixedRowCount)
        rows = constraintCount_;
    else
        rows = CeilDiv(count, CellsThatFit(Self().Size().x - padding_.Horizontal(), cellSize_.x, spacing_.x));
    const float space = padding_.Vertical() + (cellSize_.y + spacing_.y) * float(rows) - spacing_.y;
    SetInput(space, space, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed in the second pass, once the width is known.
    if (axis == 0) return;
    CollectChildren();
    const int count = int(children_.size());
    // The clamps below need at least one child, or their upper bound would fall under the lower
    // one.
    if (count == 0) return;
    const glm::vec2 size = Self().Size();
    int columns, rows;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = CeilDiv(count, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(size.x - padding_.Horizontal(), cellSize_.x, spacing_.x);
        rows = CellsThatFit(size.y - padding_.Vertical(), cellSize_.y, spacing_.y);
    }
    // The corners are numbered so that odd ones are on the right and the last two at the bottom.
    const int cornerX = int(startCorner_) % 2;
    const int cornerY = int(startCorner_) / 2;
    int perMainAxis, actualColumns, actualRows;
    // Lines are filled up to perMainAxis, but the block is measured by the cells in use: 2
    // children in a grid of 3 columns are aligned as a block two cells wide.
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = columns;
        actualColumns = std::clamp(columns, 1, count);
        actualRows = std::clamp(rows, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = rows;
        actualRows = std::clamp(rows, 1, count);
        actualColumns = std::clamp(columns, 1, CeilDiv(count, perMainAxis));
    }
    const glm::vec2 required(float(actualColumns) * cellSize_.x + float(actualColumns - 1) * spacing_.x,
                             float(actualRows) * cellSize_.y + float(actualRows - 1) * spacing_.y);
    const glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the cell within the block: of 3 columns, 0 becomes 2, so filling starts at the
        // far side.
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        SetChildAlongAxis(*children_[size_t(i)], 0, start.x + (cellSize_.x + spacing_.x) * float(x), cellSize_.x);
        SetChildAlongAxis(*children_[size_t(i)], 1, start.y + (cellSize_.y + spacing_.y) * float(y), cellSize_.y);
    }
}

// ---- fitter

void ContentSizeFitter::SetFit(Fit horizontal, Fit vertical) {
    fit_[0] = horizontal;
    fit_[1] = vertical;
    LayoutRebuilder::MarkDirty(GetNode());
}

void ContentSizeFitter::OnEnable() { LayoutRebuilder::MarkDirty(GetNode()); }

void ContentSizeFitter::SetLayout(int axis) {
    if (fit_[axis] == Fit::Unconstrained) return;
    const Node& node = GetNode();
    const float size = fit_[axis] == Fit::MinSize ? LayoutSizes::Min(node, axis) : LayoutSizes::Preferred(node, axis);
    RectTransform& rect = RectTransform::Of(GetNode());
    // The tolerance keeps rounding differences from setting the same size again.
    if (std::abs(rect.Size()[axis] - size) > 1e-4f) rect.SetSizeWithCurrentAnchors(axis, size);
}

// ---- rebuilder

void LayoutRebuilder::MarkDirty(Node& node) {
    if (rebuilding > 0) return;
    Node* root = &node;
    // Climbs while the parent is a group, because a child's new size can change every group above
    // it. The first parent that is not a group ends the chain.
    for (Node* parent = node.Parent(); parent && IsLayoutGroupNode(*parent); parent = parent->Parent())
        root = parent;
    if (!HasController(*root)) {
        // A child whose size a group reads but that is itself no group: its parent's group is the root.
        Node* parent = root->Parent();
        // Reached only when the loop did not climb, as a group is itself a controller. What can
        // still be queued is a parent with another controller, such as a fitter; otherwise no
        // layout is affected.
        if (!parent || !HasController(*parent)) return;
        root = parent;
    }
    auto& roots = DirtyRoots();
    for (const Ref<Node>& existing : roots)
        if (existing.Get() == root) return;
    roots.push_back(Ref<Node>(root));
}

void LayoutRebuilder::ForceRebuild(Node& node) {
    Rebuild(node);
    // The node and the marked roots below it are now up to date. A marked root above it stays
    // queued, since only this subtree was laid out.
    std::erase_if(DirtyRoots(),
                  [&](const Ref<Node>& root) { return !root || root.Get() == &node || root->IsChildOf(node); });
}

void LayoutRebuilder::RebuildDirty() {
    auto& roots = DirtyRoots();
    // A root inside another root is rebuilt with it: take the outer ones, each once.
    std::vector<Ref<Node>> pending;
    // Empties the queue before any layout runs, so the loops work on a list that does not change.
    // Roots that are skipped as inactive are not kept; groups and fitters mark themselves again in
    // OnEnable.
    pending.swap(roots);
    for (const Ref<Node>& root : pending) {
        if (!root || root->IsDestroying() || !root->ActiveInHierarchy()) continue;
        bool inner = false;
        for (const Ref<Node>& other : pending)
            if (other && other.Get() != root.Get() && root->IsChildOf(*other) && other->ActiveInHierarchy())
                inner = true;
        if (!inner) Rebuild(*root);
    }
}

bool LayoutRebuilder::Rebuilding() { return rebuilding > 0; }

size_t LayoutRebuilder::DirtyCount() { return DirtyRoots().size(); }

} // namespace engine::ui
