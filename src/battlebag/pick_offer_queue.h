// The offers of the loot pick popup still waiting in its list, in display order. The list's rows are paired with
// the entries by position: row i shows entry i. Rows and entries are compared by item key, never by uid (each row
// shows its own clone of the offer), so every operation that follows a row addresses the entry by the row's index.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battlebag/battle_bag_item_data.h"

namespace marlow {

class PickOfferQueue {
public:
    // No list yet: before the first offers arrive.
    bool Exists() const { return offers_.has_value(); }
    bool Empty() const { return !offers_ || offers_->empty(); }
    int Count() const { return offers_ ? int(offers_->size()) : 0; }
    // The entries, or an empty list when there is none.
    const std::vector<BattleBagItemRef>& Items() const;
    const BattleBagItemRef& At(int index) const { return offers_->at(size_t(index)); }

    // A copy of the list (none stays none).
    void Replace(const std::vector<BattleBagItemRef>* offers);
    void Drop() { offers_.reset(); }
    void Clear() {
        if (offers_) offers_->clear();
    }
    // Whether an offer may join: it has a definition, no entry has its key, and it is not a second room key.
    bool CanAppend(const BattleBagItemData* offer) const;
    void Append(BattleBagItemRef offer);
    // Removes the entry of an offer that left the list from row `rowIndex`; without a row, the first entry of the
    // key. False when nothing matched.
    bool RemovePlaced(int rowIndex, const std::string& key);
    bool RemoveAt(int index);
    bool ReplaceAt(int index, BattleBagItemRef offer);
    // Two offers of the list became one: the dragged entry leaves and the merged record takes the peer's place.
    bool MergeEntries(int draggedIndex, int peerIndex, BattleBagItemRef merged);
    // Removes every entry of the key (walking from the back); the number removed.
    int RemoveAllOfKey(const std::string& key);
    // Removes, from the back, every entry without a definition; their keys in removal order.
    std::vector<std::string> DropEntriesWithoutDefinition();
    int IndexOfKey(const std::string& key) const;
    bool HasRoomKey() const;

private:
    std::optional<std::vector<BattleBagItemRef>> offers_;
};

} // namespace marlow
