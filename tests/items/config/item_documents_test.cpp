// The shipped item and energy documents read cleanly, and every code they name has its picture.
#include <gtest/gtest.h>

#include <set>

#include "engine/json/json.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_config.h"
#include "items/game_resource_type.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/rewards/reward_data_factory.h"
#include "platform/resource_store.h"

using namespace marlow;

namespace {

// Reads a JSON document from the resource store and fills a T from it. The checks are EXPECT
// because ASSERT returns without a value and would not compile here. After a missing file the
// caller gets a default T, and the test goes on, already marked as failed.
template <class T>
T Load(const std::string& path) {
    T document{};
    auto text = platform::ResourceStore::Main().ReadText(path, {".json"});
    EXPECT_TRUE(text) << path;
    if (!text) return document;
    auto status = engine::json::Populate(document, *text, path);
    EXPECT_TRUE(status.Ok()) << status.Message();
    return document;
}

// The name goes into the path unchanged, so a picture must be named exactly like its code or icon
// id.
bool HasPicture(const std::string& name) { return platform::ResourceStore::Main().Exists("items/" + name + ".svg"); }

} // namespace

TEST(ItemDocuments, EveryResourceBlueprintKeyAndTicketIsDefinedWithItsPicture) {
    auto resources = Load<ResourceItemsConfig>("Configs/ItemConfig/ResourceItems");
    auto equipment = Load<GearItemsFileConfig>("Configs/ItemConfig/EquipmentItems");
    // The registry is filled first because the lookups below go through it, not through the loaded
    // documents.
    ItemConfigManager::Init(resources, equipment.Items);

    std::vector<std::string> codes;
    // The codes come from the enums, so a new resource type or gear slot fails here until it has
    // an item entry and its pictures. The list further down adds codes that belong to neither
    // enum.
    for (const auto& entry : engine::EnumEntries<GameResourceType>())
        codes.emplace_back(entry.Name);
    for (const auto& entry : engine::EnumEntries<EquipmentType>())
        codes.push_back(GearBlueprintCatalog::GetBlueprintCode(entry.Value));
    for (const char* code : {"BlueprintRandom", "ChestKey", "ChestKey_Gear_Great", "ChestKey_Gear_Epic",
                             "ChestKey_Gear_Legendary", "SideModeTicket_DivuRavi", "SideModeTicket_VedidazuvUvuvi"})
        codes.emplace_back(code);
    for (const auto& code : codes) {
        const ItemConfig* config = ItemConfigManager::GetConfig(code);
        // Stops the test on an undefined code, since the next lines read through the pointer.
        ASSERT_NE(config, nullptr) << code;
        EXPECT_FALSE(config->IconId.empty()) << code;
        EXPECT_TRUE(HasPicture(code)) << code;
        EXPECT_TRUE(HasPicture(config->IconId)) << config->IconId;
    }
    // Resource icons are the inline sprite names of rich text.
    EXPECT_EQ(ItemConfigManager::GetConfig("Hammer")->IconId, "Trophy");
    EXPECT_EQ(ItemConfigManager::GetConfig("Gold")->IconId, "Coin");

    // The item an item reward without a code grants is real gear, and every gear piece has its picture.
    ASSERT_NE(ItemConfigManager::GetEquipmentConfig(RewardDataFactory::DefaultItemId), nullptr);
    // GetMaxSlotLevel below reads this table, so it must be set before the loop.
    GearSlotUpgradeConfigTable::Init(&equipment.SlotUpgrade);
    std::set<EquipmentType> slots;
    for (const auto& [code, definition] : equipment.Items) {
        ASSERT_TRUE(definition) << code;
        EXPECT_TRUE(HasPicture(code)) << code;
        slots.insert(definition->EquipmentType);
        // A gear piece needs one value per level of its slot. Adding a level to the slot's costs
        // therefore means extending the stat lists of all its gear.
        for (const auto& [stat, values] : definition->StatModifiers)
            EXPECT_EQ(static_cast<int>(values.size()),
                      GearSlotUpgradeConfigTable::GetMaxSlotLevel(definition->EquipmentType))
                << code << " has a value for every slot level";
    }
    // The set holds distinct slots, so six means that each of six slots has at least one piece.
    EXPECT_EQ(slots.size(), 6u);
    // The registry is static, and its content would otherwise carry over into later tests.
    ItemConfigManager::Clear();
}

// Pins numbers of the shipped document, so a deliberate change of the capacity or the interval has
// to be made here too.
TEST(ItemDocuments, TheEnergyDocumentIsTheTuning) {
    auto config = Load<EnergyConfig>("Configs/EnergyConfig");
    EXPECT_EQ(config.EnergyMaxCap, 45);
    EXPECT_FLOAT_EQ(config.EnergyRegenTime, 600);
    EXPECT_LT(config.EnergyAdsGrant, config.EnergyGemPurchaseGrant);
}
