// The grid of gear cards under the equipment screen (and the merge tab): a recycling list whose rows hold a fixed
// number of cards. The grid keeps its own sorted copy of the items; only the rows in view are bound.
//
//     scroller.SetData(inventory.GetListEquipmentNotEquipped(), false, false);   // highest rarity first
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/item_data.h"

namespace engine {
class Node;
}
namespace engine::ui {
class ListView;
}

namespace marlow {

class Tab_Merge;
class UI_CardItem;

// One row of the grid: its card views, bound to a stretch of the grid's list.
class EquipmentCellView : public engine::Component {
public:
    // The row's cards, left to right (fixed by the row template).
    std::vector<engine::Ref<UI_CardItem>> rowCellViews;

    void SetData(const std::vector<ItemDataPtr>* data, int startingIndex);
    // Fills the row again from its binding.
    void RefreshCellView();
    int StartingIndex() const { return _startingIndex; }
    // The equipment screen's merge tab while it is open, else null.
    static Tab_Merge* GetOpenMergeTab();

private:
    const std::vector<ItemDataPtr>* _boundData = nullptr;
    int _startingIndex = 0;
};

class EquipmentBottomScroller : public engine::Component {
public:
    static constexpr int DefaultCellsPerRow = 5;
    static constexpr float RowHeight = 200;

    engine::Ref<engine::ui::ListView> scroller;
    // Builds one row under its node: the cards and an EquipmentCellView.
    std::function<void(engine::Node& row)> cellViewPrefab;
    int numberOfCellsPerRow = DefaultCellsPerRow;

    // Copies the list; unless preserveOrder, sorts it (by the merge tab's order, or by rarity); back to the top.
    void SetData(const std::vector<ItemDataPtr>& data, bool useMergeTabSort, bool preserveOrder);
    const std::vector<ItemDataPtr>& Data() const { return _data; }
    // Rarity descending, ties by item code (a missing code first).
    static void OrderByRarity(std::vector<ItemDataPtr>& items);

    int GetNumberOfCells() const;
    float GetCellViewSize(int /*dataIndex*/) const { return RowHeight; }
    // Jumps to the row holding the item and centres it in the view (as far as the list allows); nothing for an item
    // the grid does not hold.
    void ScrollToItem(const ItemData* item);
    void RefreshVisibleRows();
    // Every active card on the rows in view.
    void ForEachVisibleCard(const std::function<void(UI_CardItem&)>& visit) const;
    // Every card on every row the list has made, shown or not.
    void ForEachCard(const std::function<void(UI_CardItem&)>& visit) const;

protected:
    void Awake() override;

private:
    void BindRow(engine::Node& row, int dataIndex);
    void Reload();

    std::vector<ItemDataPtr> _data;
};

} // namespace marlow
