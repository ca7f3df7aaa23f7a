/*
 * Keeps an optional vector of offers, in which "no list" and "empty list" are different states.
 * Edits go by position, and key lookups serve to find a position or refuse a duplicate. Appending
 * does not check its own rules, so CanAppend has to be asked first. Every removal shifts the later
 * entries up by one, and indices held from before are then out of date.
 */
#include "battlebag/pick_offer_queue.h"

#include <algorithm>

#include "battlebag/battle_bag_item_so.h"

namespace marlow {

namespace {
// Lives as long as the program, so Items can return a reference even when there is no list.
const std::vector<BattleBagItemRef> NoOffers;

bool IsRoomKey(const BattleBagItemData* item) {
    const BattleBagItemSO* definition = item ? item->Config() : nullptr;
    return definition && definition->IsRoomKey();
}
} // namespace

const std::vector<BattleBagItemRef>& PickOfferQueue::Items() const { return offers_ ? *offers_ : NoOffers; }

void PickOfferQueue::Replace(const std::vector<BattleBagItemRef>* offers) {
    if (offers)
        offers_ = *offers;
    else
        offers_.reset();
}

// Entries that are null never match a key or count as a room key, so they do not block a new
// offer.
bool PickOfferQueue::CanAppend(const BattleBagItemData* offer) const {
    if (!offer || !offer->Config()) return false;
    if (IndexOfKey(offer->itemKeyConfig()) >= 0) return false;
    return !(IsRoomKey(offer) && HasRoomKey());
}

// Creates the list if there is none yet, so Exists turns true with the first offer.
void PickOfferQueue::Append(BattleBagItemRef offer) {
    if (!offers_) offers_.emplace();
    offers_->push_back(std::move(offer));
}

bool PickOfferQueue::RemovePlaced(int rowIndex, const std::string& key) {
    if (!offers_ || key.empty()) return false;
    // A valid row decides alone and its key is not compared; this way the right one of two entries
    // with equal keys leaves. The key is searched only when the row is out of range, such as -1.
    if (rowIndex >= 0 && rowIndex < Count()) return RemoveAt(rowIndex);
    const int first = IndexOfKey(key);
    return first >= 0 && RemoveAt(first);
}

bool PickOfferQueue::RemoveAt(int index) {
    if (!offers_ || index < 0 || index >= Count()) return false;
    offers_->erase(offers_->begin() + index);
    return true;
}

bool PickOfferQueue::ReplaceAt(int index, BattleBagItemRef offer) {
    if (!offers_ || index < 0 || index >= Count()) return false;
    (*offers_)[size_t(index)] = std::move(offer);
    return true;
}

// Both indices refer to the list before the call. In A, B, C, D, dragging 1 onto 3 removes B,
// which moves D to 2, and the result is A, C, merged. Dragging 3 onto 1 leaves the peer at 1.
bool PickOfferQueue::MergeEntries(int draggedIndex, int peerIndex, BattleBagItemRef merged) {
    if (draggedIndex == peerIndex || !RemoveAt(draggedIndex)) return false;
    // The peer moved up by one when the dragged entry stood before it.
    return ReplaceAt(draggedIndex < peerIndex ? peerIndex - 1 : peerIndex, std::move(merged));
}

int PickOfferQueue::RemoveAllOfKey(const std::string& key) {
    if (!offers_ || key.empty()) return 0;
    int removed = 0;
    // Walking from the back means an erase moves only entries that were already visited, so none
    // is skipped.
    for (int i = Count() - 1; i >= 0; --i) {
        const BattleBagItemRef& offer = (*offers_)[size_t(i)];
        if (offer && offer->itemKeyConfig() == key) {
            RemoveAt(i);
            ++removed;
        }
    }
    return removed;
}

std::vector<std::string> PickOfferQueue::DropEntriesWithoutDefinition() {
    std::vector<std::string> dropped;
    if (!offers_) return dropped;
    for (int i = Count() - 1; i >= 0; --i) {
        const BattleBagItemRef& offer = (*offers_)[size_t(i)];
        if (offer && offer->Config()) continue;
        // The key is copied before the removal because `offer` refers to the slot being erased. A
        // null entry is dropped too and reported as an empty key.
        dropped.push_back(offer ? offer->itemKeyConfig() : std::string());
        RemoveAt(i);
    }
    return dropped;
}

// Gives the lowest matching index, or -1 when there is no list or no match.
int PickOfferQueue::IndexOfKey(const std::string& key) const {
    const auto& items = Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->itemKeyConfig() == key) return int(i);
    return -1;
}

bool PickOfferQueue::HasRoomKey() const {
    const auto& items = Items();
    return std::any_of(items.begin(), items.end(), [](const BattleBagItemRef& item) { return IsRoomKey(item.get()); });
}

} // namespace marlow
