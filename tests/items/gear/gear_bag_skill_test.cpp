// Bag skills of gear: an item has, for each skill, the value of the highest ladder tier up to its own that names
// it; the worn items' grants come in slot order; each skill describes itself with its whole number; without a bag
// every application answers no and is still logged.
#include <gtest/gtest.h>

#include "../../progression/current_profile.h"
#include "engine/scene/scene.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_bag_skill_system.h"
#include "run/player_instance.h"
#include "support/expect_log.h"

namespace marlow {
namespace {

using Grants = std::vector<GearBagSkillGrant>;

// The Pack's ladder is arranged to tell the rules apart: one skill is named once at Rare, another
// is named at Epic and again with a higher value at Legendary, and a third stands only in the
// Mythical row. The Vest names a cell at Common, so two worn items can grant the same skill.
class BagSkills : public ::testing::Test {
protected:
    BagSkills() {
        // The description tests compare with localized texts, so these must be loaded before a
        // description is built.
        LocalizationManager::Instance().Load();
        auto pack = std::make_shared<ItemWeaponConfig>();
        pack->EquipmentType = EquipmentType::Artifact;
        pack->RarityBase = Rarity::Common;
        // A multiplier, unlike the BagSlot values, which are counts: 1.3 is described as 30
        // percent more.
        pack->StatModifiersByRarity[Rarity::Rare].BuffBag[GearBagSkillType::BagCellGold] = 1.3f;
        pack->StatModifiersByRarity[Rarity::Epic].BuffBag[GearBagSkillType::BagSlot] = 1;
        pack->StatModifiersByRarity[Rarity::Legendary].BuffBag[GearBagSkillType::BagSlot] = 2;
        // A marker: if this row were read, the Mythical case below would return three grants
        // instead of two.
        pack->StatModifiersByRarity[Rarity::Mythical].BuffBag[GearBagSkillType::BagCellAttack] = 9;
        gear.insert_or_assign("Pack", pack);
        auto vest = std::make_shared<ItemWeaponConfig>();
        vest->EquipmentType = EquipmentType::Armor;
        vest->StatModifiersByRarity[Rarity::Common].BuffBag[GearBagSkillType::BagSlot] = 1;
        gear.insert_or_assign("Vest", vest);
        ItemConfigManager::Init({}, gear);
    }
    ~BagSkills() override { ItemConfigManager::Clear(); }
    // Asks for the grants of a definition at a given rarity directly, with no item, profile or
    // worn gear involved.
    static Grants Of(Rarity rarity) {
        Grants grants;
        GearBagSkillSystem::CollectGrants(ItemConfigManager::GetEquipmentConfig("Pack"), rarity, "Pack", grants);
        return grants;
    }
    // Returns the first BagSlot grant, or 0 when there is none. Each skill occurs at most once per
    // item, so the first is the only one.
    static int Cells(const Grants& grants) {
        for (const GearBagSkillGrant& grant : grants)
            if (grant.Type == GearBagSkillType::BagSlot) return static_cast<int>(grant.Value);
        return 0;
    }
    GearItemsConfig gear;
};

TEST_F(BagSkills, TheHighestTierUpToTheItemsOwnDecidesEachSkill) {
    struct Case {
        Rarity rarity;
        int cells;
        size_t grants;
    };
    // At Epic the Rare row's gold skill is still there and BagSlot 1 joins it, which makes two
    // grants. At Legendary BagSlot is 2 and not 1 + 2: a higher tier replaces the value. A plus
    // tier without its own row uses the nearest one below, and Uncommon lies below the first row.
    for (const Case& c : {Case{Rarity::Rare, 0, 1}, Case{Rarity::Epic, 1, 2}, Case{Rarity::EpicPlus2, 1, 2},
                          Case{Rarity::Legendary, 2, 2}, Case{Rarity::LegendaryPlus1, 2, 2},
                          Case{Rarity::Mythical, 2, 2} /* the Mythical row itself is never read */,
                          Case{Rarity::Uncommon, 0, 0}, Case{Rarity::None, 0, 0}}) {
        const Grants grants = Of(c.rarity);
        EXPECT_EQ(Cells(grants), c.cells) << engine::EnumName(c.rarity);
        EXPECT_EQ(grants.size(), c.grants) << engine::EnumName(c.rarity);
    }
    const Grants legendary = Of(Rarity::Legendary);
    EXPECT_EQ(legendary[0].Type, GearBagSkillType::BagCellGold) << "in the order the tiers first name them";
    EXPECT_EQ(legendary[0].CodeItem, "Pack");
    Grants none;
    // Neither a missing definition nor an item that is no gear adds a grant, so both calls can
    // share one list.
    GearBagSkillSystem::CollectGrants(nullptr, Rarity::Epic, "Pack", none);
    ItemData resource("Gem");
    GearBagSkillSystem::CollectItemGrants(&resource, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(BagSkills, TheWornItemsGrantInSlotOrderAndEachApplicationIsLogged) {
    // CollectEquippedGrants takes no equipment argument. It finds the worn items through the
    // current profile, which this object provides.
    testing::CurrentProfile profile;
    Equipment& worn = profile.Model().EquipmentPlayer;
    worn.Equip(EquipmentType::Armor, ItemData::Create("Vest"));
    worn.Equip(EquipmentType::Artifact, ItemData::Create("Pack", 1, Rarity::Epic));
    Grants grants;
    GearBagSkillSystem::CollectEquippedGrants(grants);
    // One from the Vest and two from the Pack, whose Epic tier also takes in the Rare row.
    ASSERT_EQ(grants.size(), 3u);
    EXPECT_EQ(grants[0].CodeItem, "Vest");
    EXPECT_EQ(grants[1].Type, GearBagSkillType::BagCellGold);

    // No run, so no bag: nothing takes effect, and the log says so for each grant.
    GearBagSkillSystem::ApplyAtRunStart(nullptr);
    // Has to be checked before the call with a squad, because the lines which that call writes
    // would make it fail.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Info, "[GearBagSkill]")) << "no owner, nothing to do";
    engine::World world;
    auto& squad = world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
    GearBagSkillSystem::ApplyAtRunStart(&squad);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[GearBagSkill] Vest BagSlot=1 applied=False"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[GearBagSkill] Pack BagSlot=1 applied=False"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[GearBagSkill] Pack BagCellGold=1.3 applied=False"));
}

TEST_F(BagSkills, EachSkillDescribesItsWholeNumber) {
    const IGearBagSkill* slot = nullptr;
    const IGearBagSkill* attack = nullptr;
    const IGearBagSkill* gold = nullptr;
    ASSERT_TRUE(GearBagSkillCatalog::TryGet(GearBagSkillType::BagSlot, slot));
    ASSERT_TRUE(GearBagSkillCatalog::TryGet(GearBagSkillType::BagCellAttack, attack));
    ASSERT_TRUE(GearBagSkillCatalog::TryGet(GearBagSkillType::BagCellGold, gold));
    // The share above 1 is shown as a percentage: (1.25 - 1) x 100 = 25.
    EXPECT_EQ(attack->GetDescription(1.25f), Loc::F(GearBagSkillCatalog::CellAttackDescriptionKey, 25));
    EXPECT_EQ(gold->GetDescription(1.3f), Loc::F(GearBagSkillCatalog::CellGoldDescriptionKey, 30))
        << "29.999996 rounds to 30";
    // The cell skill shows its value as a count, without taking 1 off or multiplying by 100.
    EXPECT_EQ(slot->GetDescription(2.5f), Loc::F(GearBagSlotSkill::DescriptionKey, 2)) << "half to even";
    EXPECT_NE(slot->GetDescription(2).find('2'), std::string::npos);
    // Looks for a piece of the key in the result, so that a bare key does not pass for a
    // description.
    EXPECT_EQ(slot->GetDescription(2).find("gear_bag_skill"), std::string::npos) << "the text exists";

    EquipmentRarityStatModifiers tier;
    EXPECT_EQ(GearBagSkillSystem::BuildDescription(&tier), "");
    EXPECT_EQ(GearBagSkillSystem::BuildDescription(nullptr), "");
    tier.BuffBag[GearBagSkillType::BagSlot] = 1;
    tier.BuffBag[GearBagSkillType::BagCellGold] = 1.3f;
    // The descriptions are joined as they are, with no separator added between them.
    EXPECT_EQ(GearBagSkillSystem::BuildDescription(&tier), slot->GetDescription(1) + gold->GetDescription(1.3f));

    // Without a bag manager nothing takes effect; a count that rounds to 0 never asks.
    EXPECT_FALSE(slot->Apply(nullptr, 2));
    // 0.4 rounds to 0 cells, so there is nothing to ask a bag for, whether or not one exists.
    EXPECT_FALSE(slot->Apply(nullptr, 0.4f));
    EXPECT_FALSE(gold->Apply(nullptr, 1.3f));
}

} // namespace
} // namespace marlow
