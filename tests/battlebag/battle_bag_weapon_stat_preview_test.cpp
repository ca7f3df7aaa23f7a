// The numbers the item info panel shows for a weapon: the scaled attack and speed, their formats, and the heal
// line of heal items.
#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "battlebag/battle_bag_weapon_stat_preview.h"
#include "battlebag/view/ui_battle_bag_drag_info_panel.h"
#include "combat/weapons/weapon.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"
#include "run/player_instance.h"

using namespace marlow;

namespace {

TEST(WeaponStatPreviewTest, SpeedsShowAsHundredthsWithoutTrailingZeros) {
    const std::pair<float, const char*> cases[] = {
        {1.5f, "150"}, {0.9f, "90"}, {1.234f, "123.4"}, {0.01234f, "1.23"}, {0, "0"}};
    for (const auto& [speed, text] : cases)
        EXPECT_EQ(BattleBagWeaponStatPreview::FormatDisplaySpeed(speed), text) << speed;
}

TEST(WeaponStatPreviewTest, WithoutBuffsAWeaponShowsItsScaledAttackAndItsOwnSpeed) {
    auto weapon = bagtest::Def("Rifle_1");
    weapon->attack = 10;
    weapon->attackSpeed = 1.5f;
    float attack = 0, speed = 0;
    BattleBagWeaponStatPreview::Compute(weapon.get(), 1, attack, speed);
    EXPECT_FLOAT_EQ(attack, WeaponOwnerDamageScaling::ScaleConfigAttack(10, nullptr));
    EXPECT_FLOAT_EQ(speed, 1.5f);

    // Nothing to fight with: the configured values as they stand.
    auto charm = bagtest::Def("Charm_1");
    BattleBagWeaponStatPreview::Compute(charm.get(), 1, attack, speed);
    EXPECT_EQ(attack, 0);
    EXPECT_EQ(speed, 0);
    BattleBagWeaponStatPreview::Compute(nullptr, 1, attack, speed);
    EXPECT_EQ(attack, 0);

    // A shield's speed alone is not scaled like an attack.
    auto shield = bagtest::Def("Door_1");
    shield->attackSpeed = 0.5f;
    BattleBagWeaponStatPreview::Compute(shield.get(), 1, attack, speed);
    EXPECT_EQ(attack, 0);
    EXPECT_FLOAT_EQ(speed, 0.5f);
}

// Weapon-store swings cut a weapon's damage for the run; cuts that add up past 100 % leave it at no damage, as in the
// fight, never at a negative attack.
TEST(WeaponStatPreviewTest, WeaponStoreCutsPastAHundredPercentLeaveTheWeaponAtNoDamage) {
    ConfigManager::Instance().ReadLocalConfigs();
    engine::World world;
    auto& squad = world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
    auto weapon = bagtest::Def("Knife_1");
    weapon->attack = 10;
    weapon->attackSpeed = 1;
    const std::string weaponId = BattleBagWeaponStatPreview::ResolveWeaponId(weapon.get());
    ASSERT_FALSE(weaponId.empty());
    const float plain = WeaponOwnerDamageScaling::ScaleConfigAttack(10, nullptr);
    for (const auto& [cuts, attack] : {std::pair{1, plain * 0.4f}, {2, 0.0f}, {3, 0.0f}}) {
        squad.ClearWeaponStoreDamageModifiers();
        for (int i = 0; i < cuts; ++i)
            squad.ApplyWeaponStoreSwing("", weaponId, 0, 60);
        EXPECT_NEAR(BattleBagWeaponStatPreview::GetDisplayAttack(weapon.get(), 1, &squad), attack, 1e-4)
            << cuts << " cuts of 60 %";
    }
}

TEST(WeaponStatPreviewTest, HealItemsNameTheirAmountAndThreshold) {
    LocalizationManager::Instance().Load();
    struct Case {
        float flat, percent, threshold;
        std::optional<std::string> line;
    };
    const std::string heal = UI_BattleBagDragInfoPanel::HealingIconPrefix;
    const Case cases[] = {
        {20, 0.1f, 0.5f, heal + "Heals 20 + 10% below 50% HP"},
        {12.5f, 0, 0, heal + "Heals 12.5"},
        {0, 0.25f, 0, heal + "Heals 25%"},
        {0, 0, 0.5f, std::nullopt},
    };
    for (const Case& c : cases) {
        auto definition = bagtest::Def("Bandage_1");
        definition->boostItemType = BoostItemType::RoomMoveHeal;
        definition->roomMoveHealFlat = c.flat;
        definition->roomMoveHealPercent = c.percent;
        definition->roomMoveHealHpThresholdPercent = c.threshold;
        BattleBagItemSO::UseDefinitions({definition});
        EXPECT_EQ(UI_BattleBagDragInfoPanel::FormatHealingStatsLine(bagtest::Item("Bandage").get()), c.line)
            << c.flat << " + " << c.percent;
    }
    // Only heal items have the line.
    BattleBagItemSO::UseDefinitions({bagtest::Def("Dot_1")});
    EXPECT_EQ(UI_BattleBagDragInfoPanel::FormatHealingStatsLine(bagtest::Item("Dot").get()), std::nullopt);
}

} // namespace
