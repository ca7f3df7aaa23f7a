/*
 * Shows a long list with only as many row nodes as the view needs. SetCount, Refresh and
 * ScrollToIndex all end in UpdateRows, which sizes the content, works out the visible range of
 * entries, frees the rows outside it and hands them to entries that came into view. A row with
 * Index -1 is hidden and spare; rebindAll_ makes the next update bind every visible row again.
 */
#include "engine/ui/list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine::ui {

// Adds the scroll view when the node has none, so even a const query can change the node.
ScrollView& ListView::Scroll() const { return GetNode().GetOrAdd<ScrollView>(); }

RectTransform* ListView::ContentRect() const { return Scroll().Content.Get(); }

void ListView::SetCount(int count) {
    count_ = std::max(0, count);
    rebindAll_ = true;
    SizeContent();
    // A shorter list keeps the view inside it rather than showing the empty space past its end.
    if (RectTransform* content = ContentRect()) {
        // The offset grows as the list scrolls down, so content of 465 in a view of 200 can go to
        // 265 at most.
        const float most = std::max(0.0f, content->Size().y - Scroll().ViewBounds().Size.y);
        const glm::vec2 at = content->AnchoredPosition();
        if (at.y > most) content->SetAnchoredPosition({at.x, most});
    }
    UpdateRows();
}

void ListView::Refresh() {
    rebindAll_ = true;
    UpdateRows();
}

void ListView::SizeContent() {
    RectTransform* content = ContentRect();
    if (!content) return;
    // Ten rows of 40 with spacing 5 and paddings of 10 give 20 + 400 + 45 = 465.
    const float height =
        PaddingTop + PaddingBottom + float(count_) * RowHeight + float(std::max(0, count_ - 1)) * Spacing;
    // Hangs from the top of the view, as wide as it.
    if (content->AnchorMin() != glm::vec2(0, 1) || content->AnchorMax() != glm::vec2(1, 1))
        content->SetAnchors({0, 1}, {1, 1});
    // With the pivot at the top, a change of height moves only the bottom edge and the scroll
    // offset stays valid.
    if (content->Pivot() != glm::vec2(0.5f, 1)) content->SetPivot({0.5f, 1});
    if (content->SizeDelta() != glm::vec2(0, height)) content->SetSizeDelta({0, height});
}

void ListView::ScrollToIndex(int index) {
    RectTransform* content = ContentRect();
    if (!content || count_ == 0) return;
    SizeContent();
    index = std::clamp(index, 0, count_ - 1);
    const float view = Scroll().ViewBounds().Size.y;
    const float most = std::max(0.0f, content->Size().y - view);
    // Brings the row's top to the view's top; entries near the end stop at the last full view and
    // sit lower.
    const float y = std::clamp(PaddingTop + float(index) * (RowHeight + Spacing), 0.0f, most);
    Scroll().StopMovement();
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
    UpdateRows();
}

// Null for an entry outside the visible range, as it has no row.
Node* ListView::RowFor(int index) const {
    for (const Row& row : rows_)
        if (row.Index == index && row.Node) return row.Node.Get();
    return nullptr;
}

int ListView::BoundRowCount() const {
    return int(std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.Index >= 0 && row.Node; }));
}

void ListView::Place(Row& row, int index) {
    RectTransform& rect = RectTransform::Of(*row.Node);
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, RowHeight});
    rect.SetAnchoredPosition({0, -(PaddingTop + float(index) * (RowHeight + Spacing))});
}

void ListView::UpdateRows() {
    RectTransform* content = ContentRect();
    if (!content) return;
    SizeContent();
    // Rows whose node was destroyed go first, because the code below uses the nodes unchecked.
    std::erase_if(rows_, [](const Row& row) { return !row.Node; });

    // The entries whose rows overlap the view: the content's top is `scrolled` units above the view's top.
    const float scrolled = content->AnchoredPosition().y;
    const float view = Scroll().ViewBounds().Size.y;
    const float pitch = RowHeight + Spacing;
    // This empty range stands for an empty list: every row is freed and none bound.
    int first = 0, last = -1;
    if (count_ > 0 && pitch > 0) {
        // With an offset of 100, padding 10, pitch 45 and a view of 200, the range is 90 / 45 = 2
        // to 290 / 45, rounded down to 6.
        first = std::clamp(int(std::floor((scrolled - PaddingTop) / pitch)), 0, count_ - 1);
        last = std::clamp(int(std::floor((scrolled + view - PaddingTop) / pitch)), 0, count_ - 1);
        // A row whose top lies at the view's bottom edge shows nothing.
        if (last > first && PaddingTop + float(last) * pitch >= scrolled + view) --last;
    }
    first_ = first;
    last_ = last;

    // Free the rows that left the view, then give each entry in view a row.
    for (Row& row : rows_)
        if (row.Index >= 0 && (row.Index < first || row.Index > last)) {
            // Called while the row is still active and still has its index.
            if (OnRowReleased) OnRowReleased(*row.Node);
            row.Index = -1;
            row.Node->SetActive(false);
        }
    for (int index = first; index <= last; ++index) {
        auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.Index == index; });
        bool bind = rebindAll_;
        if (found == rows_.end()) {
            found = std::find_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.Index < 0; });
            if (found == rows_.end()) {
                Node& node = content->GetNode().AddChild("Row");
                rows_.push_back({Ref<Node>(node), -1});
                Place(rows_.back(), index);
                if (BuildRow) BuildRow(node);
                // Adding to the vector may move its elements, so the iterator is taken anew.
                found = rows_.end() - 1;
            }
            found->Index = index;
            found->Node->SetActive(true);
            bind = true;
        }
        // Placing again on a rebind lets Refresh pick up a changed row height or spacing.
        if (bind) Place(*found, index);
        if (bind && BindRow) {
            // One failing entry is logged and the rest still bind. It keeps its row, so it is not
            // tried again until the next rebind.
            try {
                BindRow(*found->Node, index);
            } catch (const std::exception& error) {
                Log::Error("[UI] binding row {} of {} failed: {}", index, GetNode().Path(), error.what());
            }
        }
    }
    rebindAll_ = false;
}

} // namespace engine::ui
