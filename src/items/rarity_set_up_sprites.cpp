// The rarity table's pictures and colours, read from the sprite store.
#include "items/rarity_set_up.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace {

// None is answered here without asking the store, so callers need a single null check for both no
// rarity and no record.
const RarityInfo* RecordOf(Rarity rarity) {
    return rarity == Rarity::None ? nullptr : SpriteStoreConfig::GetRarityInfo(rarity);
}

} // namespace

std::string RaritySetUp::GetRarityHexColor(Rarity rarity) {
    const RarityInfo* info = RecordOf(rarity);
    return info ? info->HexColor : "FFFFFF";
}

glm::vec4 RaritySetUp::GetRarityColor(Rarity rarity) {
    const RarityInfo* info = RecordOf(rarity);
    // The fallback sets all four components to 1, which is opaque white.
    return info ? glm::vec4(info->Color) : glm::vec4(1);
}

std::string RaritySetUp::GetRarityFrame(Rarity rarity) {
    const RarityInfo* info = RecordOf(rarity);
    return info ? info->Frame : std::string();
}

std::string RaritySetUp::GetRarityBG(Rarity rarity) {
    const RarityInfo* info = RecordOf(rarity);
    return info ? info->BGPowerUp : std::string();
}

std::string RaritySetUp::GetInventoryLevelFrame(Rarity rarity) {
    const RarityInfo* info = RecordOf(rarity);
    return info ? info->LevelFrame : std::string();
}

std::string RaritySetUp::GetInventoryTypeFrame(Rarity rarity) {
    const RarityInfo* info = RecordOf(rarity);
    return info ? info->TypeFrame : std::string();
}

std::string RaritySetUp::GetInventoryGearBox(Rarity rarity) {
    // Must precede the lookup: RecordOf gives null for None, which would turn the empty-slot box
    // into an empty path.
    if (rarity == Rarity::None) return SpriteStoreConfig::GetInventoryEmptySlotBox();
    const RarityInfo* info = RecordOf(rarity);
    return info ? info->InventoryBox : std::string();
}

std::string RaritySetUp::GetAfkRewardFrame(Rarity rarity) {
    // The rarity goes to the store as it is, None included, without the RecordOf check.
    return SpriteStoreConfig::TryGetAfkRewardTierFrame(rarity);
}

std::string RaritySetUp::GetRewardItemFrame(Rarity rarity, bool isEquipment) {
    if (!isEquipment) return SpriteStoreConfig::TryGetGeneralTierFrame(rarity);
    // None is kept out because GetInventoryGearBox would answer it with the empty-slot box, and a
    // reward would look like a vacant slot. An empty box path also moves on to Common.
    if (rarity != Rarity::None)
        if (std::string box = GetInventoryGearBox(rarity); !box.empty()) return box;
    // The last resort can still be empty, when Common has no record or no box.
    const RarityInfo* common = SpriteStoreConfig::GetRarityInfo(Rarity::Common);
    return common ? common->InventoryBox : std::string();
}

} // namespace marlow
