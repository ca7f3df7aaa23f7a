/*
 * Swaps an earlier copy of the profile's inventory, gear and next item id into the profile, and
 * later puts the live values back. Capture takes the copy; a token built from it moves the live
 * containers into itself and gives the profile fresh clones. Dispose, run by hand, by move
 * assignment or by the destructor, moves the live ones back, and holdsLive_ tells whether that
 * return is still owed.
 */
#include "tutorial/inventory_save_baseline_token.h"

#include "engine/json/json.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"

namespace marlow {

namespace {

// A value written to JSON and read back: a copy that shares no item with the source.
template <class T>
T CloneThroughJson(const T& source) {
    // Copying the container alone would copy its pointers, so the text round trip is what builds
    // new items. A failure is logged, not reported to the caller.
    T copy{};
    if (engine::json::Status status = engine::json::Populate(copy, engine::json::ToText(source), "save baseline");
        !status)
        status.Log();
    return copy;
}

} // namespace

std::vector<ItemDataPtr> InventorySaveBaseline::CloneItemArray(const std::vector<ItemDataPtr>& source) {
    return CloneThroughJson(source);
}

tsl::ordered_map<EquipmentType, ItemDataPtr>
InventorySaveBaseline::CloneEquippedItems(const tsl::ordered_map<EquipmentType, ItemDataPtr>& source) {
    return CloneThroughJson(source);
}

InventorySaveBaseline InventorySaveBaseline::Capture(const PlayerData& profile) {
    return {CloneItemArray(profile.itemInventory), CloneEquippedItems(profile.EquippedItems),
            profile.nextItemInstanceId};
}

InventorySaveBaselineToken::InventorySaveBaselineToken(const engine::Object& owner, PlayerData& profile,
                                                       const InventorySaveBaseline& baseline)
    : owner_(owner) {
    // Moved, not cloned, so the very same item objects return later. With a live next id of 12 and
    // a baseline of 9, the profile shows 9 until Dispose writes 12 back.
    _liveInventory = std::move(profile.itemInventory);
    _liveEquipped = std::move(profile.EquippedItems);
    _liveNextItemInstanceId = profile.nextItemInstanceId;
    // Cloned once more, so changes made to the profile's items meanwhile do not reach the
    // baseline, which can serve another token.
    profile.itemInventory = InventorySaveBaseline::CloneItemArray(baseline.Inventory);
    profile.EquippedItems = InventorySaveBaseline::CloneEquippedItems(baseline.Equipped);
    profile.nextItemInstanceId = baseline.NextItemInstanceId;
    holdsLive_ = true;
}

InventorySaveBaselineToken::InventorySaveBaselineToken(InventorySaveBaselineToken&& other) noexcept {
    *this = std::move(other);
}

InventorySaveBaselineToken& InventorySaveBaselineToken::operator=(InventorySaveBaselineToken&& other) noexcept {
    if (this == &other) return *this;
    // Gives back this token's own live values before the moves below overwrite them.
    Dispose();
    owner_ = std::move(other.owner_);
    // Leaves the source empty, so that its destructor does not restore a second time.
    holdsLive_ = std::exchange(other.holdsLive_, false);
    _liveInventory = std::move(other._liveInventory);
    _liveEquipped = std::move(other._liveEquipped);
    _liveNextItemInstanceId = other._liveNextItemInstanceId;
    return *this;
}

void InventorySaveBaselineToken::Dispose() {
    if (!holdsLive_) return;
    holdsLive_ = false;
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    // The lesson that captured the baseline is gone, or the profile with it.
    if (!owner_ || !model) return;
    PlayerData* profile = &model->playerData;
    // Whatever was written to these three fields while the token held them is overwritten here.
    profile->itemInventory = std::move(_liveInventory);
    profile->EquippedItems = std::move(_liveEquipped);
    profile->nextItemInstanceId = _liveNextItemInstanceId;
}

} // namespace marlow
