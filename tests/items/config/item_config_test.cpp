/*
 * Covers the lookup tables behind items: the registry of item configs, the gear document,
 * blueprint codes, cost texts, slot upgrade costs and the rarity ladder. The registry and the
 * upgrade table are static and filled by Init, so what a test loads stays until the next Init or
 * Clear. Lookups answer a bad code or level with a neutral value such as null, 0, None or an empty
 * text, and the tests pin which one. They also pin where letter case matters, because that differs
 * from function to function.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/game_resource_type_display.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/item_registry_fixture.h"
#include "items/rarity_set_up.h"
#include "support/expect_log.h"

using namespace marlow;

namespace {
// Adds nothing to the shared fixture, which supplies the resource table and a filled registry. The
// subclass gives these tests their own suite name.
class ItemConfigTest : public testsupport::ItemRegistryTest {};
} // namespace

TEST_F(ItemConfigTest, RegistryPrefersGearAndMatchesCodesExactly) {
    const ItemConfig* potion = ItemConfigManager::GetConfig("Potion");
    ASSERT_NE(potion, nullptr);
    // Potion resolves to the gear entry, which does not stack.
    EXPECT_EQ(potion->ItemType, ItemType::Equipment);
    EXPECT_FALSE(potion->Stackable);
    EXPECT_EQ(potion->CodeItem, "Potion");
    EXPECT_NE(ItemConfigManager::GetEquipmentConfig("Potion"), nullptr);

    // Letter case counts here: "gem" finds nothing although "Gem" exists. An empty code is an
    // ordinary miss.
    EXPECT_EQ(ItemConfigManager::GetConfig("gem"), nullptr);
    EXPECT_EQ(ItemConfigManager::GetConfig("Missing"), nullptr);
    EXPECT_EQ(ItemConfigManager::GetConfig(""), nullptr);
    EXPECT_EQ(ItemConfigManager::GetConfig("Gem")->ItemType, ItemType::Resource);
    // An unknown code reads as Common, so this answer cannot tell a missing item from a common
    // one.
    EXPECT_EQ(ItemConfigManager::GetRarityBase("Nothing"), Rarity::Common);
    EXPECT_TRUE(RaritySetUp::IsEquipmentItem("Helmet_Cap"));
    EXPECT_FALSE(RaritySetUp::IsEquipmentItem("Gem"));

    std::string code = ItemConfigManager::GetRandomEquipmentCode();
    // The pick is random, so each of the three gear codes is accepted. A failure prints the code
    // that came.
    EXPECT_TRUE(code == "Weapon_2_Shotgun" || code == "Helmet_Cap" || code == "Potion") << code;

    // A second Init replaces the gear of the first instead of adding to it. With no gear the
    // random code is empty, although the resources are still loaded.
    ItemConfigManager::Init(resources, GearItemsConfig{});
    EXPECT_EQ(ItemConfigManager::GetRandomEquipmentCode(), "");
    ItemConfigManager::Clear();
    EXPECT_EQ(ItemConfigManager::GetRandomConfig(), nullptr);
}

TEST_F(ItemConfigTest, TheEquipmentDocumentReadsByMemberNames) {
    GearItemsFileConfig document;
    // Enum keys such as "Rare" or "Health" are read by name. "Buff_Player" and "Buff_Bag" fill
    // BuffPlayer and BuffBag, so the document's spelling differs from the members there. A null
    // item is valid: it stays in the map as an empty pointer.
    auto status = engine::json::Populate(document, R"({
        "SlotUpgrade": {"Weapon": {"CostCoinUpgrade": [100, 200], "CostBlueprintUpgrade": [2, 4]}},
        "TierStatMultipliers": {"Epic": 1.5},
        "Items": {"Axe": {"EquipmentType": "Weapon", "WeaponType": "Melee", "SpineAttackAnim": "Knife",
                          "StatModifiers": {"Damage": [10, 12]},
                          "StatModifiersByRarity": {"Rare": {"Buff_Player": {"Health": 5}, "Buff_Bag": {"BagSlot": 1}}}},
                  "Gone": null}
    })",
                                         "Configs/ItemConfig/EquipmentItems.json");
    ASSERT_TRUE(status.Ok()) << status.Message();
    ASSERT_TRUE(document.Items.at("Axe"));
    const auto& axe = *document.Items.at("Axe");
    EXPECT_EQ(axe.SpineAttackAnim, SpineWeaponType::Knife);
    EXPECT_FLOAT_EQ(axe.StatModifiers.at(StatType::Damage).at(1), 12);
    EXPECT_FLOAT_EQ(axe.StatModifiersByRarity.at(Rarity::Rare).BuffPlayer.at(StatType::Health), 5);
    EXPECT_FLOAT_EQ(axe.StatModifiersByRarity.at(Rarity::Rare).BuffBag.at(GearBagSkillType::BagSlot), 1);
    EXPECT_FLOAT_EQ(document.TierStatMultipliers.at(Rarity::Epic), 1.5f);

    // Init has to skip the empty pointer under "Gone", which then looks like any unknown code.
    ItemConfigManager::Init(resources, document.Items);
    EXPECT_EQ(ItemConfigManager::GetConfig("Gone"), nullptr);
    EXPECT_EQ(ItemConfigManager::GetEquipmentConfig("Axe")->EquipmentType, EquipmentType::Weapon);
}

TEST_F(ItemConfigTest, BlueprintCodes) {
    // Starts as a slot that the first call doesn't give, so the check proves that the call wrote
    // it.
    EquipmentType type = EquipmentType::Boots;
    EXPECT_TRUE(GearBlueprintCatalog::TryGetEquipmentType("BlueprintHelmet", type));
    EXPECT_EQ(type, EquipmentType::Helmet);
    // The underscore is optional and the slot name may be in any case, but the prefix must be
    // spelled "Blueprint".
    EXPECT_TRUE(GearBlueprintCatalog::TryGetEquipmentType("Blueprint_helmet", type));
    EXPECT_EQ(type, EquipmentType::Helmet);
    EXPECT_FALSE(GearBlueprintCatalog::TryGetEquipmentType("blueprintHelmet", type));
    // A failed call overwrites the output with Weapon instead of leaving Helmet in it. Callers
    // must look at the returned bool, since Weapon is also a real answer.
    EXPECT_EQ(type, EquipmentType::Weapon);
    // A number outside the slots, a word that names no slot, and a missing slot name are all
    // refused.
    for (const char* code : {"Blueprint7", "Blueprint-1", "BlueprintRandom", "Blueprint", "Blueprint_", ""})
        EXPECT_FALSE(GearBlueprintCatalog::EquipmentTypeOf(code)) << code;
    // Digits are read as the enum's value, and 5 is Boots. Reordering EquipmentType would change
    // what such codes mean.
    EXPECT_EQ(GearBlueprintCatalog::EquipmentTypeOf("Blueprint5"), EquipmentType::Boots);
    EXPECT_EQ(GearBlueprintCatalog::NormalizeBlueprintCode("Blueprint_Armor"), "BlueprintArmor");
    // A code without the exact prefix comes back unchanged, underscore included.
    EXPECT_EQ(GearBlueprintCatalog::NormalizeBlueprintCode("blueprint_Armor"), "blueprint_Armor");
    EXPECT_EQ(GearBlueprintCatalog::GetBlueprintCode(EquipmentType::Gloves), "BlueprintGloves");
}

TEST_F(ItemConfigTest, CostTexts) {
    // Helmet has a sprite name of its own, while Boots uses its blueprint code.
    EXPECT_EQ(GearBlueprintCatalog::GetBlueprintTmpSpriteName(EquipmentType::Helmet), "BpHelmet");
    EXPECT_EQ(GearBlueprintCatalog::GetBlueprintTmpSpriteName(EquipmentType::Boots), "BlueprintBoots");
    // The arguments are the two costs with the slot between the second cost and the owned amounts,
    // but the text shows owned before cost. 500 of 12000 coins is too little and turns red; 9 of 5
    // blueprints is enough and turns green. Two spaces separate the parts.
    EXPECT_EQ(GearBlueprintCatalog::FormatGearUpgradeCostText(12000, 5, EquipmentType::Helmet, 500, 9),
              "<sprite name=\"Coin\"> <color=#FF0000>500</color>/12K  "
              "<sprite name=\"BpHelmet\"> <color=#66FF66>9</color>/5");
    EXPECT_EQ(GearBlueprintCatalog::FormatTmpCostSpriteByName("Gem", 30, false),
              "<sprite name=\"Gem\"> <color=#FF0000>30</color>");
    // With true the number comes back bare, without a colour tag.
    EXPECT_EQ(GearBlueprintCatalog::FormatAmount(30, true), "30");

    // Hammer and Gold are drawn with the sprites of other names. Shard uses its own, and a value
    // outside the enum becomes its number.
    EXPECT_EQ(GameResourceTypeDisplay::GetTmpSpriteName(GameResourceType::Hammer), "Trophy");
    EXPECT_EQ(GameResourceTypeDisplay::GetTmpSpriteName(GameResourceType::Gold), "Coin");
    EXPECT_EQ(GameResourceTypeDisplay::GetTmpSpriteName(GameResourceType::Shard), "Shard");
    EXPECT_EQ(GameResourceTypeDisplay::GetTmpSpriteName(static_cast<GameResourceType>(42)), "42");
    // These tags have no quotes around the name, unlike the gear cost text above. The entries keep
    // their order and are joined by a space.
    EXPECT_EQ(GameResourceTypeDisplay::FormatPriceText({{GameResourceType::Gem, 100}, {GameResourceType::Energy, 5}}),
              "<sprite name=Gem> 100 <sprite name=Energy> 5");
    EXPECT_EQ(GameResourceTypeDisplay::FormatPriceText(GameResourceType::Coin, 25000), "<sprite name=Coin> 25K");
    EXPECT_EQ(GameResourceTypeDisplay::FormatPriceText({}), "");
    EXPECT_TRUE(GameResourceTypeDisplay::IsGoldCode("gOLD"));
    EXPECT_FALSE(GameResourceTypeDisplay::IsGoldCode("Gem"));

    // Empty and unknown names both fall back to Coin, and the unknown one is logged. Case is
    // ignored here, unlike in the registry.
    EXPECT_EQ(GameResourceTypeDisplay::ParseResourceType(""), GameResourceType::Coin);
    EXPECT_EQ(GameResourceTypeDisplay::ParseResourceType("gem"), GameResourceType::Gem);
    EXPECT_EQ(GameResourceTypeDisplay::ParseResourceType("Wood"), GameResourceType::Coin);
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Warning, "[TalentBuff] Unknown resource type 'Wood', using Coin."));
}

TEST(GearSlotUpgradeConfigTable, CostsByLevel) {
    tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts> slots;
    // Weapon has coin costs but no blueprint list, so its blueprint costs are derived. Armor has
    // both, with the blueprint list one entry shorter.
    slots["Weapon"].CostCoinUpgrade = {30, 45, 19, 0, 500};
    slots["Armor"].CostCoinUpgrade = {100, 200, 300};
    slots["Armor"].CostBlueprintUpgrade = {3, 6};
    GearSlotUpgradeConfigTable::Init(&slots);

    EXPECT_EQ(GearSlotUpgradeConfigTable::GetMaxSlotLevel(EquipmentType::Weapon), 5);
    // Levels count from 1, so level 1 reads the first entry. Levels 0 and 6 lie outside the five
    // entries and cost 0, the same answer as a free level.
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetCostCoin(EquipmentType::Weapon, 1), 30);
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetCostCoin(EquipmentType::Weapon, 6), 0);
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetCostCoin(EquipmentType::Weapon, 0), 0);
    // Without a blueprint list: a twentieth of the coins, at least 1, and 0 when the coins are free.
    std::vector<int> derived;
    for (int level = 1; level <= 4; ++level)
        derived.push_back(GearSlotUpgradeConfigTable::GetCostBlueprint(EquipmentType::Weapon, level));
    // The division drops the fraction: 30 / 20 gives 1 and 45 / 20 gives 2. 19 / 20 would give 0
    // and is raised to 1, while 0 coins stay at 0.
    EXPECT_EQ(derived, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetCostBlueprint(EquipmentType::Armor, 2), 6);
    // Once a list exists, nothing is derived from the coins: level 3 costs 300 coins, yet its
    // blueprint cost is 0 and not 15.
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetCostBlueprint(EquipmentType::Armor, 3), 0); // past a short list
    // A slot missing from the table has no levels and no costs, so callers of GetCosts must expect
    // null.
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetMaxSlotLevel(EquipmentType::Boots), 0);
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetCosts(EquipmentType::Boots), nullptr);
    // A null table is allowed and makes the slots answer as if they had no entry.
    GearSlotUpgradeConfigTable::Init(nullptr);
    EXPECT_EQ(GearSlotUpgradeConfigTable::GetMaxSlotLevel(EquipmentType::Weapon), 0);
}

TEST(RaritySetUp, LadderAndNames) {
    EXPECT_EQ(RaritySetUp::NextGearTier(Rarity::Rare), Rarity::Epic);
    // The plus steps are rungs of their own between Epic and Legendary.
    EXPECT_EQ(RaritySetUp::NextGearTier(Rarity::Epic), Rarity::EpicPlus1);
    EXPECT_EQ(RaritySetUp::NextGearTier(Rarity::EpicPlus2), Rarity::Legendary);
    // None marks the end of the ladder. Mythical has no next tier, and LegendaryPlus3 does not
    // lead to it.
    for (Rarity end : {Rarity::LegendaryPlus3, Rarity::Mythical, Rarity::None})
        EXPECT_EQ(RaritySetUp::NextGearTier(end), Rarity::None);
    // Levels outside the range are clamped to the nearest end, so -3 gives Common and 99 gives
    // Mythical.
    EXPECT_EQ(RaritySetUp::FromTierLevel(-3), Rarity::Common);
    EXPECT_EQ(RaritySetUp::FromTierLevel(4), Rarity::Legendary);
    EXPECT_EQ(RaritySetUp::FromTierLevel(99), Rarity::Mythical);
    // Spaces around the key are ignored; an unknown or empty key gives None.
    EXPECT_EQ(RaritySetUp::FromFrameColorKey(" Yellow "), Rarity::Legendary);
    EXPECT_EQ(RaritySetUp::FromFrameColorKey("red"), Rarity::None);
    EXPECT_EQ(RaritySetUp::FromFrameColorKey(""), Rarity::None);
    // The shown name can differ from the enum name, as with Uncommon. Plus tiers get a number
    // after the base name, and a value without a name is shown as its number.
    EXPECT_EQ(RaritySetUp::GetGearDisplayName(Rarity::Uncommon), "Great");
    EXPECT_EQ(RaritySetUp::GetGearDisplayName(Rarity::Rare), "Rare");
    EXPECT_EQ(RaritySetUp::GetGearDisplayName(Rarity::LegendaryPlus2), "Legendary +2");
    EXPECT_EQ(RaritySetUp::GetGearDisplayName(static_cast<Rarity>(5)), "5");
    EXPECT_EQ(RaritySetUp::GetPlusTier(Rarity::LegendaryPlus3), 3);
    // The visual rarity folds a plus tier into its base, so EpicPlus2 looks like Epic.
    EXPECT_EQ(RaritySetUp::GetVisualRarity(Rarity::EpicPlus2), Rarity::Epic);
    EXPECT_EQ(RaritySetUp::GetVisualRarity(Rarity::Mythical), Rarity::Mythical);
}
