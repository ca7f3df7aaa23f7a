/*
 * Holds one process-wide registry of item definitions, keyed by item code, which Init builds from
 * the resource and gear documents and static lookups read. Lookups hand out raw pointers that the
 * registry owns, so these must not be kept across a later Init or Clear. Until Init has run,
 * lookups find nothing and return their null, empty or Common fallback.
 */
#include "items/config/item_config_manager.h"

#include <tsl/ordered_map.h>

#include "engine/core/random.h"
#include "foundation/core/random_helper.h"

namespace marlow {

namespace {
struct Registry {
    tsl::ordered_map<std::string, std::shared_ptr<ItemConfig>> ByCode;
};
Registry& State() {
    static Registry registry;
    return registry;
}
} // namespace

ItemConfigManager& ItemConfigManager::Instance() {
    static ItemConfigManager instance;
    return instance;
}

void ItemConfigManager::Init(const ResourceItemsConfig& resourceItems, const GearItemsConfig& gearItems) {
    tsl::ordered_map<std::string, std::shared_ptr<ItemConfig>> byCode;
    for (const auto& [code, definition] : resourceItems) {
        if (!definition) continue;
        // The fields set below go into a copy, which leaves the caller's document unchanged.
        auto copy = std::make_shared<ItemConfig>(*definition);
        copy->CodeItem = code;
        copy->ItemType = ItemType::Resource;
        byCode.insert_or_assign(code, std::move(copy));
    }
    for (const auto& [code, definition] : gearItems) {
        if (!definition) continue;
        // Copied as the full weapon form: a plain ItemConfig copy would lose the gear fields and
        // make the cast in GetEquipmentConfig fail.
        auto copy = std::make_shared<ItemWeaponConfig>(*definition);
        copy->CodeItem = code;
        copy->ItemType = ItemType::Equipment;
        copy->Stackable = false;
        // Gear is added after resources, so a code found in both documents ends up as gear.
        byCode.insert_or_assign(code, std::move(copy));
    }
    // The finished table replaces the old one in a single step, dropping codes that are absent
    // from the new documents.
    State().ByCode = std::move(byCode);
}

void ItemConfigManager::Clear() { State().ByCode.clear(); }

const ItemConfig* ItemConfigManager::GetConfig(std::string_view codeItem) {
    if (codeItem.empty()) return nullptr;
    auto& byCode = State().ByCode;
    auto found = byCode.find(std::string(codeItem));
    return found == byCode.end() ? nullptr : found->second.get();
}

const ItemEquipmentConfig* ItemConfigManager::GetEquipmentConfig(std::string_view codeItem) {
    // Yields null for an unknown code and also for a known item that is not gear.
    return dynamic_cast<const ItemEquipmentConfig*>(GetConfig(codeItem));
}

const ItemConfig* ItemConfigManager::GetRandomConfig() {
    auto& byCode = State().ByCode;
    if (byCode.empty()) return nullptr;
    int index = engine::Random::Range(0, static_cast<int>(byCode.size()));
    // The ordered map's iterators allow direct jumps, so the index picks an entry by its insertion
    // position.
    return (byCode.begin() + index)->second.get();
}

std::string ItemConfigManager::GetRandomEquipmentCode() {
    std::vector<std::string> codes;
    for (const auto& [code, definition] : State().ByCode)
        if (definition->ItemType == ItemType::Equipment) codes.push_back(code);
    // Without any gear the result is an empty string, for which GetConfig returns null.
    if (codes.empty()) return {};
    return RandomHelper::PickRandom(codes);
}

Rarity ItemConfigManager::GetRarityBase(std::string_view codeItem) {
    // An unknown code gives Common, which a caller cannot tell from an item whose base rarity is
    // Common.
    const ItemConfig* config = GetConfig(codeItem);
    return config ? config->RarityBase : Rarity::Common;
}

std::vector<std::string> ItemConfigManager::Codes() {
    std::vector<std::string> codes;
    for (const auto& [code, definition] : State().ByCode)
        codes.push_back(code);
    return codes;
}

} // namespace marlow
