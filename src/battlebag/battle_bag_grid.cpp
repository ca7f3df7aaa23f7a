/*
 * Keeps a BattleBagData record as the one source of truth and answers placement questions from
 * lookups derived from it. The occupancy map stores positions in the item list, not uids, so code
 * that adds or erases items rebuilds the map before reading it again. CanPlace is the shared test
 * for whether a footprint fits, and it reads both the enabled set and the occupancy map. The
 * compound moves take the blocking item out, try new positions through TryPlace and put the old
 * layout back when nothing fits. Listeners are called in the middle of those sequences, so they
 * can see intermediate layouts.
 */
#include "battlebag/battle_bag_grid.h"

#include <algorithm>
#include <stdexcept>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/rotation.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace marlow {

// Straight neighbours come before diagonals, so a sideways or vertical step is preferred when both
// would work.
const std::vector<BagCell> BattleBagGrid::NudgeCellOffsets = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                              {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// The enabled set has to be built first, because the skill map leaves out entries whose cell is
// not usable and asks that set.
BattleBagGrid::BattleBagGrid(std::shared_ptr<BattleBagData> data) : _data(std::move(data)) {
    if (!_data) throw std::invalid_argument("data");
    RebuildEnabledCellSet();
    RebuildOccupancyMap();
    RebuildSkillCellBuffMap();
}

// ---- queries

int BattleBagGrid::BaseWidth() const { return _data->baseWidth >= 1 ? _data->baseWidth : _data->gridWidth; }
// A base size below 1 counts as not set and the canvas size stands in: baseHeight 0 with
// gridHeight 6 gives 6.
int BattleBagGrid::BaseHeight() const { return _data->baseHeight >= 1 ? _data->baseHeight : _data->gridHeight; }

// Origin (1,2) with size 3 x 2 checks x 1 to 3 and y 2 to 3. A width or height of zero or less
// checks no cell and gives true.
bool BattleBagGrid::IsBaseRectFullyEnabled(int originX, int originY, int width, int height) const {
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (!IsCellEnabled({originX + i, originY + j})) return false;
    return true;
}

// Tests the canvas rectangle only; a cell can lie inside it and still be disabled, which is why
// IsUsableCell asks both.
bool BattleBagGrid::IsInside(BagCell cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < _data->gridWidth && cell.y < _data->gridHeight;
}

SkillCellBuffType BattleBagGrid::GetSkillCellBuff(BagCell cell) const {
    auto found = _skillCellBuffs.find(cell);
    return found == _skillCellBuffs.end() ? SkillCellBuffType::None : found->second;
}

// A cell without a skill gives 1, so the result can be multiplied in without a check.
float BattleBagGrid::GetSkillCellMultiplier(BagCell cell) const {
    auto found = _skillCellMultipliers.find(cell);
    return found == _skillCellMultipliers.end() ? 1.0f : found->second;
}

bool BattleBagGrid::TryGetSkillCellForBuffType(SkillCellBuffType buffType, BagCell& cell, float& multiplier) const {
    cell = {0, 0};
    multiplier = 1;
    if (buffType == SkillCellBuffType::None) return false;
    // Walks the record's list rather than the map, so the first usable entry in list order wins.
    for (const BattleBagSkillCellBuffEntry& entry : _data->skillCellBuffs) {
        if (entry.buffType != buffType || !IsUsableCell(entry.cell)) continue;
        cell = entry.cell;
        multiplier = std::max(entry.multiplier, 1.0f);
        return true;
    }
    return false;
}

// Counts covered cells, not items: an item over three cells adds 3, and a cell where two items
// overlap adds 1.
int BattleBagGrid::CountOccupiedCells() const {
    return int(std::count_if(_occupancy.begin(), _occupancy.end(), [](int32_t index) { return index >= 0; }));
}

BattleBagItemRef BattleBagGrid::GetItemData(const std::string& uid) const {
    for (const BattleBagItemRef& item : _data->items)
        if (item && item->uid == uid) return item;
    return nullptr;
}

// Checks against the size the map had when it was last built, not gridWidth, since the record's
// size can change before the next rebuild and the index must match the stored row length.
std::string BattleBagGrid::GetOccupantUid(BagCell cell) const {
    if (cell.x < 0 || cell.y < 0 || cell.x >= occupancyWidth_ || cell.y >= occupancyHeight_) return {};
    const int32_t index = _occupancy[size_t(cell.x) + size_t(cell.y) * size_t(occupancyWidth_)];
    // Guards against an index that no longer points at an item in the list.
    if (index < 0 || size_t(index) >= _data->items.size() || !_data->items[size_t(index)]) return {};
    return _data->items[size_t(index)]->uid;
}

std::string BattleBagGrid::OneOccupantUnder(const BattleBagItemSO* cfg, BagCell position, int rotation,
                                            bool freeCellsAllowed) const {
    if (!cfg) return {};
    const std::vector<BagCell> cells = GetWorldCells(cfg, position, rotation);
    if (cells.empty()) return {};
    std::string single;
    for (BagCell cell : cells) {
        // One unusable cell rejects the whole footprint, even if a single item covers the rest.
        if (!IsUsableCell(cell)) return {};
        const std::string uid = GetOccupantUid(cell);
        if (uid.empty()) {
            if (!freeCellsAllowed) return {};
            continue;
        }
        // The first uid met is remembered; a different one later means two items are in the way,
        // and the answer is empty. With free cells allowed, cells reading A, free, A give A, while
        // A, free, B give nothing.
        if (single.empty())
            single = uid;
        else if (single != uid)
            return {};
    }
    return single;
}

std::string BattleBagGrid::GetSingleOccupantUid(const BattleBagItemSO* cfg, BagCell position, int rotation) const {
    return OneOccupantUnder(cfg, position, rotation, false);
}

std::string BattleBagGrid::GetUniqueOccupantUidUnderFootprint(const BattleBagItemSO* cfg, BagCell position,
                                                              int rotation) const {
    return OneOccupantUnder(cfg, position, rotation, true);
}

std::vector<BagCell> BattleBagGrid::GetWorldCells(const BattleBagItemSO* cfg, BagCell position, int rotation) const {
    if (!cfg) return {};
    // The shape turns in its own coordinates before it is moved to the anchor; turning after the
    // move would swing it around the canvas origin instead.
    std::vector<BagCell> cells = GetRotatedShape(cfg->GetShapeCopy(), rotation);
    for (BagCell& cell : cells)
        cell = cell + position;
    return cells;
}

bool BattleBagGrid::CanPlace(const BattleBagItemSO* cfg, BagCell position, int rotation,
                             const std::string& ignoreUid) const {
    if (!cfg) return false;
    for (BagCell cell : GetWorldCells(cfg, position, rotation)) {
        if (!IsUsableCell(cell)) return false;
        const std::string uid = GetOccupantUid(cell);
        // Cells covered by ignoreUid pass as if free, so an item can be tested against a spot that
        // overlaps its own. With an empty ignoreUid, any occupant blocks.
        if (!uid.empty() && (ignoreUid.empty() || uid != ignoreUid)) return false;
    }
    return true;
}

// On failure the outputs stay at (0,0) and 0, which is also a valid placement, so callers must
// look at the return value.
bool BattleBagGrid::TryFindFirstPlacement(const BattleBagItemSO* cfg, BagCell& position, int& rotation) const {
    position = {0, 0};
    rotation = 0;
    if (!cfg) return false;
    for (BagCell anchor : _enabledCells) {
        if (CanPlace(cfg, anchor, 0)) {
            position = anchor;
            return true;
        }
    }
    return false;
}

// Appends without clearing, so results of several calls can gather in one buffer. Only rotation 0
// is tried, as in TryFindFirstPlacement.
void BattleBagGrid::AppendAllPlacements(const BattleBagItemSO* cfg,
                                        std::vector<std::pair<BagCell, int>>* buffer) const {
    if (!cfg || !buffer) return;
    for (BagCell anchor : _enabledCells)
        if (CanPlace(cfg, anchor, 0)) buffer->emplace_back(anchor, 0);
}

BagCell BattleBagGrid::RotateCell(BagCell c) { return BagRotation::RotateCell(c); }

std::vector<BagCell> BattleBagGrid::GetRotatedShape(const std::vector<BagCell>& shape, int rotation) {
    return BagRotation::GetRotatedShape(shape, rotation);
}

// ---- rebuilding

void BattleBagGrid::RebuildEnabledCellSet() {
    _enabledCells.clear();
    if (!_data->enabledCells.empty()) {
        for (BagCell cell : _data->enabledCells)
            _enabledCells.insert(cell);
        return;
    }
    // An empty list means the whole base rectangle (at (0,0); the base origin is not used here).
    for (BagCell cell : BattleBagData::CreateFilledRectangle(BaseWidth(), BaseHeight())) {
        // The rectangle is also written into the record. If the list stayed empty, the first cell
        // added by an expansion would make it non-empty, and the next rebuild would enable that
        // cell alone.
        _data->enabledCells.push_back(cell);
        _enabledCells.insert(cell);
    }
}

void BattleBagGrid::RebuildOccupancyMap() {
    occupancyWidth_ = std::max(_data->gridWidth, 0);
    occupancyHeight_ = std::max(_data->gridHeight, 0);
    // Cells are stored row by row: on a canvas 4 wide, cell (1,2) sits at 1 + 2 * 4 = 9. A
    // negative size becomes 0 and gives an empty map.
    _occupancy.assign(size_t(occupancyWidth_) * size_t(occupancyHeight_), -1);
    // Where two items overlap, the later one in the list owns the cell.
    for (size_t index = 0; index < _data->items.size(); ++index) {
        const BattleBagItemRef& item = _data->items[index];
        // Skipped records keep their place in the list, so the stored index still matches the
        // position in the items. They cover no cell and block nobody.
        if (!item || item->uid.empty() || !item->Config()) continue;
        for (BagCell cell : item->GetOccupiedCells())
            if (cell.x >= 0 && cell.y >= 0 && cell.x < occupancyWidth_ && cell.y < occupancyHeight_)
                _occupancy[size_t(cell.x) + size_t(cell.y) * size_t(occupancyWidth_)] = int32_t(index);
    }
}

void BattleBagGrid::RebuildSkillCellBuffMap() {
    _skillCellBuffs.clear();
    _skillCellMultipliers.clear();
    for (const BattleBagSkillCellBuffEntry& entry : _data->skillCellBuffs) {
        if (entry.buffType == SkillCellBuffType::None || !IsUsableCell(entry.cell)) continue;
        // Both maps are filled together, so a cell has a type exactly when it has a multiplier. If
        // two entries name the same cell, the later one wins.
        _skillCellBuffs[entry.cell] = entry.buffType;
        _skillCellMultipliers[entry.cell] = std::max(entry.multiplier, 1.0f);
    }
}

// ---- changes

bool BattleBagGrid::Placeable(const BattleBagItemRef& item) { return item && !item->uid.empty() && item->Config(); }

void BattleBagGrid::ClearAllItems() {
    _data->items.clear();
    RebuildOccupancyMap();
    Changed();
}

void BattleBagGrid::Remove(const std::string& uid) {
    if (uid.empty()) return;
    auto& items = _data->items;
    // The index is unsigned, so it is tested before it is decremented; the loop ends after
    // position 0 without wrapping round.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i] && items[i]->uid == uid) {
            items.erase(items.begin() + ptrdiff_t(i));
            break;
        }
    }
    RebuildOccupancyMap();
    Changed();
}

// Hands the record back with its anchor and rotation unchanged, so the caller can return it with
// TryPlace. Unlike Remove, an unknown uid causes no rebuild and no event.
BattleBagItemRef BattleBagGrid::Lift(const std::string& uid) {
    if (uid.empty()) return nullptr;
    auto& items = _data->items;
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i] && items[i]->uid == uid) {
            BattleBagItemRef lifted = items[i];
            items.erase(items.begin() + ptrdiff_t(i));
            RebuildOccupancyMap();
            Changed();
            return lifted;
        }
    }
    return nullptr;
}

bool BattleBagGrid::TryPlace(const BattleBagItemRef& itemIn) {
    // A copy: the caller may pass an element of the item list, which this call rearranges.
    const BattleBagItemRef item = itemIn;
    if (!Placeable(item)) return false;
    auto& items = _data->items;
    // A uid should occur once; every copy goes before placing, and the earlier one comes back on failure.
    BattleBagItemRef earlier;
    for (const BattleBagItemRef& existing : items)
        if (existing && existing->uid == item->uid) {
            earlier = existing;
            break;
        }
    const size_t before = items.size();
    // The item's own old record leaves too, so its former cells cannot block the new position when
    // it is placed again.
    std::erase_if(items, [&](const BattleBagItemRef& existing) { return existing && existing->uid == item->uid; });
    // Going from 5 items to 4 is an ordinary re-placement; going from 5 to 3 means the uid was
    // there twice and is logged.
    if (before - items.size() >= 2)
        engine::Log::Warning("[BattleBag] Multiple items shared the same uid; removed all before place.");
    RebuildOccupancyMap();
    if (CanPlace(item->Config(), item->gridPosition, item->rotation)) {
        // Placed items go to the end of the list, so placing again changes an item's list
        // position.
        items.push_back(item);
        RebuildOccupancyMap();
        Changed();
        return true;
    }
    if (earlier) items.push_back(earlier);
    RebuildOccupancyMap();
    Changed();
    return false;
}

bool BattleBagGrid::TryMove(const std::string& uid, BagCell newPos, int newRotation) {
    BattleBagItemRef item = GetItemData(uid);
    if (!item || !item->Config()) return false;
    const BagCell oldPos = item->gridPosition;
    const int oldRotation = item->rotation;
    // The item is taken out first so that its own cells do not count as occupied. This raises one
    // event with the item absent, and a second follows below once it is back.
    Remove(uid);
    item->gridPosition = newPos;
    item->rotation = newRotation;
    const bool fits = CanPlace(item->Config(), newPos, newRotation);
    if (!fits) {
        item->gridPosition = oldPos;
        item->rotation = oldRotation;
    }
    // The record returns on success and on failure alike, with either the new or the restored
    // anchor, so a refused move does not lose the item.
    _data->items.push_back(item);
    RebuildOccupancyMap();
    Changed();
    return fits;
}

bool BattleBagGrid::TryNudgeUniqueOccupantThenPlace(const BattleBagItemRef& itemIn, BagCell destAnchor,
                                                    int destRotation) {
    const BattleBagItemRef itemToPlace = itemIn;
    // The incoming item must not be in the bag yet; otherwise it could turn up as its own
    // obstacle.
    if (!Placeable(itemToPlace) || Contains(itemToPlace->uid)) return false;
    const std::string occupantUid = GetUniqueOccupantUidUnderFootprint(itemToPlace->Config(), destAnchor, destRotation);
    if (occupantUid.empty() || occupantUid == itemToPlace->uid) return false;
    BattleBagItemRef occupant = GetItemData(occupantUid);
    if (!occupant) return false;
    const BagCell occupantPos = occupant->gridPosition;
    const int occupantRotation = occupant->rotation;
    Remove(occupantUid);
    for (BagCell offset : NudgeCellOffsets) {
        // Offsets are added to the saved position, not to the last try: an occupant at (2,1) is
        // tried at (3,1), then (1,1), then (2,2).
        occupant->gridPosition = occupantPos + offset;
        occupant->rotation = occupantRotation;
        if (TryPlace(occupant)) {
            itemToPlace->gridPosition = destAnchor;
            itemToPlace->rotation = destRotation;
            // The occupant fitting at its new spot is not enough, as after one step it may still
            // overlap the target footprint. Both are then taken out before the next offset.
            if (TryPlace(itemToPlace)) return true;
            Remove(itemToPlace->uid);
            Remove(occupant->uid);
        }
    }
    // No offset worked, so the occupant returns to its saved anchor and rotation while the new
    // item stays out of the bag.
    occupant->gridPosition = occupantPos;
    occupant->rotation = occupantRotation;
    TryPlace(occupant);
    return false;
}

bool BattleBagGrid::TrySwapLiftedWithOccupantAt(const BattleBagItemRef& liftedIn, BagCell targetAnchor,
                                                BagCell liftedOriginalAnchor, int liftedOriginalRotation,
                                                int liftedCommitRotation) {
    const BattleBagItemRef lifted = liftedIn;
    if (!Placeable(lifted) || Contains(lifted->uid)) return false;
    const std::string occupantUid =
        GetUniqueOccupantUidUnderFootprint(lifted->Config(), targetAnchor, liftedCommitRotation);
    if (occupantUid.empty() || occupantUid == lifted->uid) return false;
    BattleBagItemRef occupant = GetItemData(occupantUid);
    if (!occupant) return false;
    const BagCell a = occupant->gridPosition;
    const int r = occupant->rotation;
    // Puts the occupant back in the bag but resets only the fields of the lifted item, which stays
    // out and in the caller's hands. It runs between the attempts as well as after the last, so
    // both start from the same layout.
    const auto restoreOccupant = [&] {
        occupant->gridPosition = a;
        occupant->rotation = r;
        TryPlace(occupant);
        lifted->gridPosition = liftedOriginalAnchor;
        lifted->rotation = liftedOriginalRotation;
    };
    // Each attempt: the lifted item at `anchor`, then the occupant where the lifted one came from.
    const auto attempt = [&](BagCell anchor, int rotation) {
        Remove(occupantUid);
        lifted->gridPosition = anchor;
        lifted->rotation = rotation;
        if (TryPlace(lifted)) {
            occupant->gridPosition = liftedOriginalAnchor;
            occupant->rotation = liftedOriginalRotation;
            if (TryPlace(occupant)) return true;
            // The occupant did not fit at the lifted item's old place, so the lifted item leaves
            // again; otherwise it would hold the cells the occupant has to return to.
            Remove(lifted->uid);
        }
        return false;
    };
    if (attempt(targetAnchor, liftedCommitRotation)) return true; // drop where the finger is
    restoreOccupant();
    // Takes over the occupant's own anchor and rotation. With the lifted item from (0,0), dropped
    // at (2,1) on an occupant at (3,1), the first attempt uses (2,1) and this one (3,1); the
    // occupant goes to (0,0) in both.
    if (attempt(a, r)) return true; // an exact exchange
    restoreOccupant();
    return false;
}

bool BattleBagGrid::TryPlaceDisplacingOccupants(const BattleBagItemRef& itemIn,
                                                std::vector<BattleBagItemRef>* displaced,
                                                const std::function<bool(const BattleBagItemRef&)>& canDisplace) {
    const BattleBagItemRef itemToPlace = itemIn;
    if (!Placeable(itemToPlace) || !displaced || Contains(itemToPlace->uid)) return false;
    const std::vector<BagCell> footprint = itemToPlace->GetOccupiedCells();
    if (footprint.empty()) return false;
    std::vector<BattleBagItemRef> collected;
    // All checks, including the caller's veto through canDisplace, run before anything is changed,
    // so a refusal here leaves the bag untouched and raises no event.
    for (BagCell cell : footprint) {
        if (!IsUsableCell(cell)) return false;
        const std::string uid = GetOccupantUid(cell);
        if (uid.empty()) continue;
        // An item under several footprint cells is collected, and canDisplace asked about it, only
        // once.
        if (std::any_of(collected.begin(), collected.end(), [&](const auto& c) { return c->uid == uid; })) continue;
        BattleBagItemRef record = GetItemData(uid);
        if (!record) return false;
        if (canDisplace && !canDisplace(record)) return false;
        collected.push_back(record);
    }
    if (collected.empty()) return false;
    auto& items = _data->items;
    std::erase_if(items, [&](const BattleBagItemRef& existing) {
        return std::find(collected.begin(), collected.end(), existing) != collected.end();
    });
    RebuildOccupancyMap();
    if (CanPlace(itemToPlace->Config(), itemToPlace->gridPosition, itemToPlace->rotation)) {
        items.push_back(itemToPlace);
        RebuildOccupancyMap();
        // Listeners run before `displaced` is filled, so they cannot yet find the removed items
        // there. The new ones are appended, keeping what the caller already had in it.
        Changed();
        displaced->insert(displaced->end(), collected.begin(), collected.end());
        return true;
    }
    // The collected records were never modified, so adding them back restores their positions on
    // the grid, though they now stand at the end of the list.
    items.insert(items.end(), collected.begin(), collected.end());
    RebuildOccupancyMap();
    Changed();
    return false;
}

// ---- skill cells

void BattleBagGrid::SetSkillCellBuff(BagCell cell, SkillCellBuffType buffType, float multiplier) {
    if (!IsUsableCell(cell)) return;
    auto& entries = _data->skillCellBuffs;
    // Erasing before adding keeps a single entry per cell, and it is also how None clears one. A
    // multiplier of 0.5 is stored as 1, so a skill cell cannot weaken an item.
    std::erase_if(entries, [&](const BattleBagSkillCellBuffEntry& entry) { return entry.cell == cell; });
    if (buffType != SkillCellBuffType::None) entries.push_back({cell, buffType, std::max(multiplier, 1.0f)});
    RebuildSkillCellBuffMap();
    Changed();
}

std::vector<BagCell> BattleBagGrid::CollectCellsWithoutAnySkillBuff() const {
    std::vector<BagCell> free;
    for (BagCell cell : _enabledCells)
        if (GetSkillCellBuff(cell) == SkillCellBuffType::None) free.push_back(cell);
    return free;
}

bool BattleBagGrid::ApplyOrUpgradeSkillCellBuff(SkillCellBuffType buffType, float multiplier, BagCell& cell,
                                                bool& isNewCell) {
    cell = {0, 0};
    isNewCell = false;
    if (buffType == SkillCellBuffType::None) return false;
    const std::vector<BagCell> free = CollectCellsWithoutAnySkillBuff();
    // With no free cell left the call fails and changes nothing; cell stays (0,0), which is not a
    // result.
    if (free.empty()) return false;
    cell = free[size_t(engine::Random::Range(0, int(free.size())))];
    isNewCell = true;
    SetSkillCellBuff(cell, buffType, std::max(multiplier, 1.0f));
    return true;
}

} // namespace marlow
