/*
 * Builds owned items, resolves their definition and rarity, and compares them by two identities:
 * the numeric instance id and the text guiID. Create and EnsureInstanceId leave the numbering to
 * ItemInstanceIdService; the constructor alone leaves the id at 0. Comparison prefers the numeric
 * ids and turns to guiID where either is missing.
 */
#include "items/item_data.h"

#include "engine/core/random.h"
#include "items/config/item_config_manager.h"
#include "items/inventory/item_instance_id_service.h"
#include "items/profile_access.h"

namespace marlow {

ItemData::ItemData(std::string code, int32_t quantity, marlow::Rarity rarity, int32_t level)
    : codeItem(std::move(code)), quantity(quantity), level(level), rarity(rarity) {}

Rarity ItemData::Rarity() const {
    if (rarity != Rarity::None) return rarity;
    const ItemConfig* config = ConfigItem();
    return config ? config->RarityBase : Rarity::None;
}

const ItemConfig* ItemData::ConfigItem() const { return ItemConfigManager::GetConfig(codeItem); }

// Switches on the raw number because the enum has no members for 4, 5 and 6. The results (3, 9 and
// 13) match no case, so a second run changes nothing.
void ItemData::AfterRead() {
    switch (static_cast<int32_t>(rarity)) {
    case 4:
        rarity = Rarity::Epic;
        break;
    case 5:
        rarity = Rarity::Legendary;
        break;
    case 6:
        rarity = Rarity::Mythical;
        break;
    default:
        break;
    }
}

std::shared_ptr<ItemData> ItemData::Create(std::string code, int32_t quantity, marlow::Rarity rarity, int32_t level) {
    auto item = std::make_shared<ItemData>(std::move(code), quantity, rarity, level);
    ItemInstanceIdService::AssignOnCreate(item.get());
    return item;
}

void ItemData::EnsureInstanceId() { ItemInstanceIdService::EnsureInstanceId(this, CurrentPlayerData()); }

void ItemData::EnsureLegacyGuiIdFallback() {
    if (itemInstanceId > 0)
        guiID = std::to_string(itemInstanceId);
    else if (guiID.empty())
        guiID = engine::Random::Uuid();
}

bool ItemData::AreSameItem(const ItemData* a, const ItemData* b) {
    if (a == b) return a != nullptr;
    if (!a || !b) return false;
    // Both ids must be positive to decide here: an item with id 7 and one with id 0 go on to
    // compare guiID.
    if (a->itemInstanceId > 0 && b->itemInstanceId > 0) return a->itemInstanceId == b->itemInstanceId;
    if (!a->guiID.empty() && !b->guiID.empty()) return a->guiID == b->guiID;
    return false;
}

} // namespace marlow
