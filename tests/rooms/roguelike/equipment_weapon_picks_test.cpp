// The run's picks on the hero's gear weapon, where the weapon inventory lets them apply: a weapon stat pick that
// names the gear weapon goes on it, and the perk values of the perk pipeline only while a pick with a weapon perk is
// in use.
#include <gtest/gtest.h>

#include "campaign/model/weapon_inventory_config.h"
#include "combat/perks/weapon_perk_codes.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/weapons/equipment_weapon.h"
#include "combat/weapons/weapon.h"
#include "foundation/core/spawn.h"
#include "roguelike_fixture.h"

namespace {

using namespace roguelikeTest;
using marlow::StatType;
using marlow::WeaponPerkResolver;

constexpr const char* ProxyPath = "Test/Roguelike/GearWeapon";

class GearWeaponPicks : public RoguelikeScene {
protected:
    GearWeaponPicks() {
        engine::World::RegisterTemplate(ProxyPath,
                                        [](engine::Node& root) { root.Add<marlow::Weapon>().UnitID = "Pistol"; });
        proxy = marlow::Spawn(ProxyPath, glm::vec3(0))->Get<marlow::Weapon>();
        hero->BindEquipmentWeapon(std::make_shared<marlow::EquipmentWeaponBehaviour>(
            hero, proxy, marlow::EquipmentWeaponLoadout{"Pistol", ""}, false));
        // After the binding, which reads the shipped documents for the weapon's profile.
        previousInventory = marlow::ConfigManager::WeaponInventoryConfig();
        auto inventory = std::make_shared<marlow::WeaponInventoryConfig>();
        inventory->RoguelikeAppliesToEquipmentWeapon = true;
        marlow::ConfigManager::SetWeaponInventoryConfig(inventory);
    }
    ~GearWeaponPicks() override {
        hero->UnbindEquipmentWeapon();
        WeaponPerkResolver::SetPlayerPerkLookup(nullptr);
        marlow::WeaponPerkPipeline::ClearAll();
        marlow::ConfigManager::SetWeaponInventoryConfig(previousInventory);
    }
    float Modifier(StatType type) { return proxy->GetStat(type)->GetModifier(); }

    marlow::Weapon* proxy = nullptr;
    std::shared_ptr<marlow::WeaponInventoryConfig> previousInventory;
};

TEST_F(GearWeaponPicks, PerkValuesGoOnTheGearWeaponOnlyWhileAWeaponPerkPickIsInUse) {
    auto damage = PowerUp(PowerUpType::Buff_Weapon, {Tier(Rarity::Common, 4)});
    damage->statType = StatType::Damage;
    damage->TargetBuff = "Pistol";
    auto perk = PowerUp(PowerUpType::Buff_Weapon, {Tier(Rarity::Rare, 0.3f)});
    perk->WeaponPerkCodeName = std::string(marlow::WeaponPerkCode::CritDmgBoost);
    perk->Beneficiaries = {"All"};
    Catalogue({{"Damage", damage}, {"Perk", perk}});
    Roguelike().ApplyPowerUp({"Damage", 1});
    // The perk pipeline has a crit damage value for the squad from wherever it takes them.
    WeaponPerkResolver::SetPlayerPerkLookup([](marlow::GroupUnit&, std::string_view code) {
        return code == marlow::WeaponPerkCode::CritDmgBoost ? 0.5f : 0.0f;
    });
    const float critDamage = Modifier(StatType::CritDamage);

    hero->EquipmentWeapon()->RebuildRoguelikeModifiers();
    EXPECT_FLOAT_EQ(Modifier(StatType::Damage), 4) << "the stat pick that names the gear weapon";
    EXPECT_FLOAT_EQ(Modifier(StatType::CritDamage), critDamage) << "no weapon perk pick in use: no perk values";

    Roguelike().ApplyPowerUp({"Perk", 1});
    hero->EquipmentWeapon()->RebuildRoguelikeModifiers();
    EXPECT_FLOAT_EQ(Modifier(StatType::Damage), 4);
    EXPECT_FLOAT_EQ(Modifier(StatType::CritDamage), critDamage + 0.5f);
}

} // namespace
