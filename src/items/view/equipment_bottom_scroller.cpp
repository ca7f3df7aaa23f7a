/*
 * Shows a list of items as a grid: a virtual list of rows, each row a fixed number of cards.
 * SetData copies and sorts the items, then Reload gives the list its row count; the list calls
 * back into BindRow, which points a row's EquipmentCellView at the shared item list and its first
 * index. Awake must have installed those callbacks before rows can be built. Rows hold a pointer
 * to the scroller's own list, so a refresh shows its current contents without copying items into
 * each row.
 */
#include "items/view/equipment_bottom_scroller.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/inventory/inventory.h"
#include "items/profile_access.h"
#include "items/reward_data.h"
#include "items/view/tab_merge.h"
#include "items/view/ui_card_item.h"

namespace marlow {

namespace {

// The item's own rarity, else its definition's; None without a definition.
Rarity SortRarity(const ItemDataPtr& item) {
    if (!item) return Rarity::None;
    if (item->rarity != Rarity::None) return item->rarity;
    const ItemConfig* config = item->ConfigItem();
    return config ? config->RarityBase : Rarity::None;
}

// The order a reader expects of names: signs before digits before letters, letters alike in either case, and only
// between names equal but for case the lower-case letter first.
int CharacterClass(unsigned char c) { return std::isalpha(c) ? 2 : std::isdigit(c) ? 1 : 0; }

// Compares character by character, so "Item10" comes before "Item2" because '1' is less than '2'.
// When one name begins with the other, ignoring case, the shorter comes first. Case decides only
// in the last loop, once the lengths are known to be equal: "gun" comes before "Gun".
bool NameBefore(const std::string& a, const std::string& b) {
    const size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        // The cast to unsigned char is required: the character functions are undefined for
        // negative values, which a plain char may hold for non-ASCII bytes.
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (CharacterClass(ca) != CharacterClass(cb)) return CharacterClass(ca) < CharacterClass(cb);
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    return false;
}

} // namespace

// ---- a row

Tab_Merge* EquipmentCellView::GetOpenMergeTab() { return Tab_Merge::OpenTab(); }

void EquipmentCellView::SetData(const std::vector<ItemDataPtr>* data, int startingIndex) {
    // Only the pointer is kept, so the vector must outlive this row or be replaced by another
    // SetData call.
    _boundData = data;
    _startingIndex = startingIndex;
    RefreshCellView();
}

void EquipmentCellView::RefreshCellView() {
    if (!_boundData) return;
    Tab_Merge* mergeTab = GetOpenMergeTab();
    for (size_t i = 0; i < rowCellViews.size(); ++i) {
        UI_CardItem* card = rowCellViews[i].Get();
        if (!card) continue;
        // A row starting at 10 shows items 10, 11, 12 and so on. Indexes past the end give a null
        // item, which takes the spare-card branch below, as does a null entry in the list.
        const size_t index = static_cast<size_t>(_startingIndex) + i;
        const ItemDataPtr item = index < _boundData->size() ? (*_boundData)[index] : nullptr;
        if (item) {
            card->GetNode().SetActive(true);
            card->SetData(item, true);
            // Cards are reused for different items, so the merge marking is either applied again
            // or cleared on each refresh; otherwise a card would keep the state of the item it
            // showed before.
            if (mergeTab)
                mergeTab->ApplyMergeListCardVisual(*card);
            else
                card->ClearMergeListSelectionState();
        } else {
            // A spare card of the last row: filled with no reward, which hides it and names no code.
            card->SetData(RewardData{});
            card->ClearMergeListSelectionState();
            card->GetNode().SetActive(false);
        }
    }
    engine::ui::LayoutRebuilder::ForceRebuild(GetNode());
}

// ---- the grid

void EquipmentBottomScroller::Awake() {
    engine::ui::ListView* list = scroller.Get();
    if (!list) return;
    list->RowHeight = RowHeight;
    // The callbacks capture this object, so it must stay alive for as long as the list may call
    // them. They are set before the first SetCount.
    list->BuildRow = [this](engine::Node& row) {
        if (cellViewPrefab) cellViewPrefab(row);
    };
    list->BindRow = [this](engine::Node& row, int index) { BindRow(row, index); };
    list->SetCount(0);
}

void EquipmentBottomScroller::BindRow(engine::Node& row, int dataIndex) {
    // With 5 cards per row, row 2 starts at item 10 and is named "Cell 10 to 14".
    const int first = dataIndex * numberOfCellsPerRow;
    row.SetName("Cell " + std::to_string(first) + " to " + std::to_string(first + numberOfCellsPerRow - 1));
    if (auto* cells = row.GetInChildren<EquipmentCellView>(true)) cells->SetData(&_data, first);
}

void EquipmentBottomScroller::SetData(const std::vector<ItemDataPtr>& data, bool useMergeTabSort, bool preserveOrder) {
    _data = data;
    if (!preserveOrder) {
        PlayerModel* model = CurrentPlayerModel();
        // Without a player model the merge order is not available, and the list falls back to
        // rarity order.
        if (useMergeTabSort && model)
            model->InventoryPlayer.SortEquipmentForMergeTab(_data);
        else
            OrderByRarity(_data);
    }
    Reload();
}

void EquipmentBottomScroller::OrderByRarity(std::vector<ItemDataPtr>& items) {
    // Higher rarity values come first, then names by NameBefore. Null entries are compared as
    // rarity None with an empty name. std::sort is not stable, so items with the same rarity and
    // code may end up in any order among themselves.
    std::sort(items.begin(), items.end(), [](const ItemDataPtr& a, const ItemDataPtr& b) {
        const Rarity ra = SortRarity(a);
        const Rarity rb = SortRarity(b);
        if (ra != rb) return static_cast<int>(ra) > static_cast<int>(rb);
        static const std::string none;
        return NameBefore(a ? a->codeItem : none, b ? b->codeItem : none);
    });
}

int EquipmentBottomScroller::GetNumberOfCells() const {
    if (numberOfCellsPerRow <= 0) return 0;
    // Division rounded up: with 5 per row, 10 items give 14 / 5 = 2 rows and 11 give 15 / 5 = 3.
    // The check above prevents a division by zero.
    return (static_cast<int>(_data.size()) + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

// Sends the list back to its first row, so use RefreshVisibleRows when only the look of the cards
// has changed.
void EquipmentBottomScroller::Reload() {
    engine::ui::ListView* list = scroller.Get();
    if (!list) return;
    list->SetCount(GetNumberOfCells());
    list->Refresh();
    list->ScrollToIndex(0);
    list->UpdateRows();
}

void EquipmentBottomScroller::ScrollToItem(const ItemData* item) {
    if (!item || numberOfCellsPerRow <= 0) return;
    // Matched with AreSameItem and not by pointer, so the caller may pass another object that
    // stands for the same item.
    const auto found = std::ranges::find_if(
        _data, [item](const ItemDataPtr& entry) { return entry && ItemData::AreSameItem(entry.get(), item); });
    if (found == _data.end()) return;
    engine::ui::ListView* list = scroller.Get();
    if (!list) return;
    const int row = static_cast<int>(found - _data.begin()) / numberOfCellsPerRow;
    // At once, the row's middle at the view's middle, as far as the list allows.
    list->ScrollToIndex(row);
    engine::ui::RectTransform* content = list->Scroll().Content.Get();
    if (!content) return;
    const float view = list->Scroll().ViewBounds().Size.y;
    // Kept at zero or more when the content is shorter than the view, because std::clamp requires
    // its lower bound not to exceed the upper one.
    const float most = std::max(0.0f, content->Size().y - view);
    const float rowMiddle =
        list->PaddingTop + static_cast<float>(row) * (list->RowHeight + list->Spacing) + list->RowHeight * 0.5f;
    // For example, with padding 10, row height 100, spacing 10 and a view of 400, row 3 has its
    // middle at 10 + 330 + 50 = 390 and the offset is 190. Row 0 would give 60 - 200 = -140, which
    // is clamped to 0.
    const float offset = std::clamp(rowMiddle - view * 0.5f, 0.0f, most);
    content->SetAnchoredPosition({content->AnchoredPosition().x, offset});
    // The content was moved directly, so the list is told to update its rows for the new offset.
    list->UpdateRows();
}

void EquipmentBottomScroller::RefreshVisibleRows() {
    if (engine::ui::ListView* list = scroller.Get()) list->Refresh();
}

void EquipmentBottomScroller::ForEachVisibleCard(const std::function<void(UI_CardItem&)>& visit) const {
    const engine::ui::ListView* list = scroller.Get();
    if (!visit || !list) return;
    for (int index = 0; index < list->Count(); ++index) {
        engine::Node* row = list->RowFor(index);
        // Indexes for which the list has no row node are passed over, and so are inactive cards,
        // such as the spare ones of the last row.
        if (!row) continue;
        auto* cells = row->GetInChildren<EquipmentCellView>(true);
        if (!cells) continue;
        for (const auto& card : cells->rowCellViews)
            if (card && card->GetNode().ActiveInHierarchy()) visit(*card);
    }
}

void EquipmentBottomScroller::ForEachCard(const std::function<void(UI_CardItem&)>& visit) const {
    const engine::ui::ListView* list = scroller.Get();
    if (!visit || !list) return;
    std::vector<EquipmentCellView*> rows;
    // Collects the rows from the node tree and not by index, and does not test whether a card is
    // active, so hidden spare cards are visited too. A visitor must not assume that a card holds
    // an item.
    list->GetNode().GetAllInChildren<EquipmentCellView>(rows, true);
    for (EquipmentCellView* cells : rows)
        for (const auto& card : cells->rowCellViews)
            if (card) visit(*card);
}

} // namespace marlow
