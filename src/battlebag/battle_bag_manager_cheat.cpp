// The developer's auto-arrange: the most valuable selection of a bag's items and some offers, packed greedily,
// merging pairs and dropping the cheapest item until everything fits.
#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "engine/core/log.h"

namespace marlow {
namespace {

// Returns 0 for a null item or one without a definition, so callers can compare sizes without
// testing for either.
size_t FootprintSize(const BattleBagItemRef& item) {
    const BattleBagItemSO* definition = item ? item->Config() : nullptr;
    return definition ? definition->GetShapeCopy().size() : 0;
}

} // namespace

// The uid test keeps an item from being paired with itself. Both share item id and level by the
// time the merge result is looked up, so asking for one of them is enough; a null result means no
// merge.
bool BattleBagManager::CheatCanMergePairForCheat(const BattleBagItemData* a, const BattleBagItemData* b) {
    if (!a || !b || a->uid == b->uid || a->itemId != b->itemId || a->level != b->level) return false;
    return GetMergeResultConfig(a) != nullptr;
}

// Sort order for packing: larger shapes first, since they are hardest to fit once cells are taken,
// then higher price, then item id and level as fixed tie-breakers. A 4-cell item priced 10 goes
// before a 2-cell one priced 50.
bool BattleBagManager::CheatCompareAtomsForGreedyPack(const BattleBagItemRef& a, const BattleBagItemRef& b) {
    const size_t sizeA = FootprintSize(a), sizeB = FootprintSize(b);
    if (sizeA != sizeB) return sizeA > sizeB;
    const int priceA = a->GetPriceItem(), priceB = b->GetPriceItem();
    if (priceA != priceB) return priceA > priceB;
    if (a->itemId != b->itemId) return a->itemId < b->itemId;
    return a->level < b->level;
}

std::vector<BattleBagItemRef>
BattleBagManager::CheatBuildAtomsFromSourcesUnmerged(const std::vector<BattleBagItemRef>& sources) {
    std::vector<BattleBagItemRef> atoms;
    for (const BattleBagItemRef& source : sources)
        atoms.push_back(BattleBagItemData::CloneForGridPlacement(source, {0, 0}, 0));
    return atoms;
}

// Gives each atom, in the order received, the first placement the scratch grid accepts and leaves
// that cell in the atom. It never goes back to move an earlier atom, so false says that this order
// failed, not that no layout exists. Atoms placed before a failure stay in scratch.
bool BattleBagManager::CheatTryGreedyPlaceAll(BattleBagGrid& scratch, const std::vector<BattleBagItemRef>& ordered) {
    for (const BattleBagItemRef& atom : ordered) {
        std::vector<std::pair<BagCell, int>> placements;
        scratch.AppendAllPlacements(atom->Config(), &placements);
        bool placed = false;
        for (const auto& [anchor, rotation] : placements) {
            atom->gridPosition = anchor;
            atom->rotation = rotation;
            if (scratch.TryPlace(atom)) {
                placed = true;
                break;
            }
        }
        if (!placed) return false;
    }
    return true;
}

bool BattleBagManager::CheatTryFindPackedLayoutDeterministic(const BattleBagData& layout,
                                                             const std::vector<BattleBagItemRef>& atoms,
                                                             std::vector<BagCell>& anchors) {
    anchors.clear();
    // Copies the references, not the atoms: positions written while packing the sorted list show
    // up through atoms, which keeps its own order. That is why anchors[i] belongs to atoms[i] and
    // not to the i-th item packed.
    std::vector<BattleBagItemRef> ordered = atoms;
    std::stable_sort(ordered.begin(), ordered.end(), CheatCompareAtomsForGreedyPack);
    BattleBagGrid scratch(layout.CloneLayout());
    if (!CheatTryGreedyPlaceAll(scratch, ordered)) return false;
    for (const BattleBagItemRef& atom : atoms)
        anchors.push_back(atom->gridPosition);
    return true;
}

bool BattleBagManager::CheatTryForceLowestTierMergeOnAtoms(std::vector<BattleBagItemRef>& atoms) {
    std::optional<std::pair<size_t, size_t>> best;
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (!atoms[i]->Config() || !GetMergeResultConfig(atoms[i].get())) continue;
        for (size_t j = i + 1; j < atoms.size(); ++j) {
            if (!CheatCanMergePairForCheat(atoms[i].get(), atoms[j].get())) continue;
            // Lowest level wins, then the smaller item id; the strict comparisons keep the first
            // pair found on a tie.
            if (!best || atoms[i]->level < atoms[best->first]->level ||
                (atoms[i]->level == atoms[best->first]->level && atoms[i]->itemId < atoms[best->first]->itemId))
                best = {i, j};
        }
    }
    if (!best) return false;
    const BattleBagItemRef a = atoms[best->first];
    const BattleBagItemRef b = atoms[best->second];
    const BattleBagItemRef& target = a->uid < b->uid ? a : b;
    const BattleBagItemRef& lifted = a->uid < b->uid ? b : a;
    BattleBagItemRef merged = BattleBagItemData::CloneMergedFrom(lifted, target, {0, 0}, 0);
    // The higher index goes first so the lower one stays valid: for the pair {1, 3} of five atoms,
    // erasing 3 leaves 1 in place, and with the merged item added four remain.
    atoms.erase(atoms.begin() + ptrdiff_t(best->second));
    atoms.erase(atoms.begin() + ptrdiff_t(best->first));
    atoms.push_back(std::move(merged));
    return true;
}

// An item without a definition goes at once; otherwise the lowest price, and among equal prices
// the larger shape, which frees more cells. With prices 5, 3 and 3 and shapes of 1, 2 and 4 cells,
// the third goes.
bool BattleBagManager::CheatRemoveWorstSourceItem(std::vector<BattleBagItemRef>& sources) {
    if (sources.empty()) return false;
    size_t worst = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i]->Config()) {
            worst = i;
            break;
        }
        if (!sources[worst]->Config()) continue;
        const int price = sources[i]->GetPriceItem(), worstPrice = sources[worst]->GetPriceItem();
        if (price < worstPrice || (price == worstPrice && FootprintSize(sources[i]) > FootprintSize(sources[worst])))
            worst = i;
    }
    sources.erase(sources.begin() + ptrdiff_t(worst));
    return true;
}

bool BattleBagManager::CheatAutoArrangeBagMaxCoin(BagOwner* owner, const std::vector<BattleBagItemRef>& rewardOffers) {
    BattleBagGridRef grid = GetOrCreateGrid(owner);
    if (!grid) return false;
    std::vector<BattleBagItemRef> sources;
    for (const BattleBagItemRef& item : grid->Data().items)
        if (item && item->Config()) sources.push_back(BattleBagItemData::CloneForGridPlacement(item, {0, 0}, 0));
    for (const BattleBagItemRef& offer : rewardOffers)
        if (offer && offer->Config()) sources.push_back(BattleBagItemData::CloneForPickListOffer(offer));
    if (sources.empty()) {
        grid->ClearAllItems();
        return true;
    }
    // Each round clones the sources afresh, so merges tried before a drop are undone and the
    // smaller set is first tried unmerged. Every merge removes one atom and every round one
    // source, so both loops end.
    while (!sources.empty()) {
        std::vector<BattleBagItemRef> atoms = CheatBuildAtomsFromSourcesUnmerged(sources);
        for (;;) {
            std::vector<BagCell> anchors;
            if (CheatTryFindPackedLayoutDeterministic(grid->Data(), atoms, anchors)) {
                // The live grid is changed only once a full layout is known; until here the search
                // ran on scratch grids and clones.
                grid->ClearAllItems();
                for (size_t i = 0; i < atoms.size(); ++i) {
                    atoms[i]->gridPosition = anchors[i];
                    atoms[i]->rotation = 0;
                    if (!grid->TryPlace(atoms[i])) {
                        engine::Log::Warning("[BattleBag] CheatAutoArrangeBagMaxCoin: TryPlace failed for '{}'.",
                                             atoms[i]->itemKeyConfig());
                        return false;
                    }
                }
                return true;
            }
            if (!CheatTryForceLowestTierMergeOnAtoms(atoms)) break;
        }
        CheatRemoveWorstSourceItem(sources);
    }
    return false;
}

} // namespace marlow
