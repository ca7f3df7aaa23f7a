// A vertical list of many rows of one height that makes only the rows in view: as the list scrolls, rows that leave
// the view are taken back and bound to the entries coming in. Sits on a node with a scroll view whose content it
// sizes; rows are built once by a builder and filled by a bind callback.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

class ListView : public Component {
public:
    float RowHeight = 160; // units
    float Spacing = 0;
    float PaddingTop = 0;
    float PaddingBottom = 0;
    // Builds one row's content under its node (a fresh node, already sized as a row).
    std::function<void(Node& row)> BuildRow;
    // Fills a row for an entry; called whenever a row comes into view for another entry, and on Refresh.
    std::function<void(Node& row, int index)> BindRow;
    // Called for a row that left the view, before it is put away for another entry.
    std::function<void(Node& row)> OnRowReleased;

    int Count() const { return count_; }
    void SetCount(int count);
    // Binds the rows in view again (the entries changed but not their number).
    void Refresh();
    // Scrolls so that the entry's row sits at the top of the view (as far as the list allows).
    void ScrollToIndex(int index);

    // The rows in use now, by entry; for tests and for code that updates one row in place.
    Node* RowFor(int index) const;
    int BoundRowCount() const;
    int FirstVisible() const { return first_; }
    int LastVisible() const { return last_; }

    ScrollView& Scroll() const;
    // After the scroll view has moved the content this frame, so that rows never lag behind it.
    int ExecutionOrder() const override { return 10; }
    // Lays the rows out for the current scroll position now (the list does it every frame).
    void UpdateRows();

protected:
    void Start() override { UpdateRows(); }
    void LateUpdate() override { UpdateRows(); }

private:
    struct Row {
        Ref<Node> Node;
        int Index = -1; // -1: free
    };
    RectTransform* ContentRect() const;
    void SizeContent();
    void Place(Row& row, int index);

    int count_ = 0;
    int first_ = 0;
    int last_ = -1;
    bool rebindAll_ = false;
    std::vector<Row> rows_;
};

} // namespace engine::ui
