// A small item registry for tests: a few resources and gear, cleared again when the test ends.
#pragma once

#include <gtest/gtest.h>

#include "items/config/item_config_manager.h"

namespace testsupport {

// An empty icon id is the default; pass one when the test looks at icons.
inline std::shared_ptr<marlow::ItemConfig> Resource(marlow::Rarity rarity, std::string icon = {},
                                                    bool stackable = true) {
    auto config = std::make_shared<marlow::ItemConfig>();
    config->RarityBase = rarity;
    config->IconId = std::move(icon);
    config->Stackable = stackable;
    return config;
}

inline std::shared_ptr<marlow::ItemWeaponConfig> Gear(marlow::EquipmentType type, marlow::Rarity rarity,
                                                      bool special = false) {
    auto config = std::make_shared<marlow::ItemWeaponConfig>();
    config->EquipmentType = type;
    config->RarityBase = rarity;
    config->SpecialItem = special;
    return config;
}

// The registry is reached through static calls and outlives a single test, so SetUp fills it and
// TearDown clears it to keep definitions from leaking into the next test. A derived fixture that
// overrides either method must call this one too.
class ItemRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        resources.insert_or_assign("Gem", Resource(marlow::Rarity::Epic));
        resources.insert_or_assign("Coin", Resource(marlow::Rarity::Common));
        resources.insert_or_assign("BlueprintHelmet", Resource(marlow::Rarity::Rare, "BpHelmet"));
        resources.insert_or_assign("Potion", Resource(marlow::Rarity::Uncommon));
        // A code registered with a null definition, so Init has to cope with such an entry.
        resources.insert_or_assign("Missing", nullptr);
        gear.Items.insert_or_assign("Weapon_2_Shotgun", Gear(marlow::EquipmentType::Weapon, marlow::Rarity::Uncommon));
        gear.Items.insert_or_assign("Helmet_Cap", Gear(marlow::EquipmentType::Helmet, marlow::Rarity::Common, true));
        // The same code as a resource above, with another rarity, so tests can tell which
        // definition wins when both exist.
        gear.Items.insert_or_assign("Potion", Gear(marlow::EquipmentType::Boots, marlow::Rarity::Rare));
        marlow::ItemConfigManager::Init(resources, gear.Items);
    }
    void TearDown() override { marlow::ItemConfigManager::Clear(); }

    // Kept as members so a test can still reach the maps that were passed to Init.
    marlow::ResourceItemsConfig resources;
    marlow::GearItemsFileConfig gear;
};

} // namespace testsupport
