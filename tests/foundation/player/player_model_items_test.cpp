/*
 * Checks how rewards reach a player's record through PlayerModel. Items go into the inventory, as
 * separate pieces or as one stack depending on the item, while energy is handed to an EnergySystem
 * found in the running scene. That system works on the same record through a profile source, so
 * amounts read from the model show what it did.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "items/energy/energy_system.h"
#include "items/item_registry_fixture.h"
#include "profile_fixture.h"

namespace marlow {
namespace {

RewardData Reward(RewardType type, std::string code, float value) {
    RewardData reward;
    reward.RewardType = type;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    return reward;
}

// Order matters: the documents are in place before the model builds its record, and the saving
// system must outlive the model that refers to it.
struct PlayerModelItems : testsupport::ItemRegistryTest {
    testing::Documents documents;
    SavingSystem saving;
    PlayerModel model{saving};
};

TEST_F(PlayerModelItems, GearArrivesPieceByPieceAndStackablesInOneStack) {
    model.AddRewardItem(Reward(RewardType::Item, "Weapon_2_Shotgun", 3));
    model.AddRewardItem(Reward(RewardType::Item, "Gem", 3));
    // Half a piece rounds to zero, so the count of shotguns below stays at three.
    model.AddRewardItem(Reward(RewardType::Item, "Weapon_2_Shotgun", 0.5f)); // rounds to none
    std::vector<ItemDataPtr> shotguns, gems;
    for (const ItemDataPtr& item : model.playerData.itemInventory) {
        if (!item) continue;
        EXPECT_TRUE(item->isNewItem);
        (item->codeItem == "Gem" ? gems : shotguns).push_back(item);
    }
    ASSERT_EQ(shotguns.size(), 3u);
    for (const ItemDataPtr& shotgun : shotguns)
        EXPECT_EQ(shotgun->quantity, 1);
    // Each piece has its own instance id, so equal items can be told apart.
    EXPECT_NE(shotguns[0]->itemInstanceId, shotguns[1]->itemInstanceId);
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->quantity, 3);
}

TEST_F(PlayerModelItems, EnergyGoesThroughTheEnergySystemAndARefusedSpendIsNotReported) {
    engine::World world;
    EnergySystem& energy = world.ActiveScene().CreateNode("EnergySystem").Add<EnergySystem>();
    energy.SetProfileSource([this] { return &model.playerData; });
    model.playerData.Energy = 4;
    // The flag prevents a starting grant and the anchor of now leaves no time to regenerate, so
    // only the calls below change the 4.
    model.playerData.EnergyDataInitialized = true;
    model.playerData.EnergyRegenAnchorUtc = engine::Clock::Main().UtcNow();

    std::vector<float> heard;
    model.OnResourceChanged.Add([&](GameResourceType type, float value) {
        if (type == GameResourceType::Energy) heard.push_back(value);
    });
    model.ChangeResource(GameResourceType::Energy, -10); // more than is held: refused
    EXPECT_EQ(model.playerData.Energy, 4);
    EXPECT_TRUE(heard.empty());
    model.ChangeResource(GameResourceType::Energy, -2.5f); // a whole 2, ties to even
    model.AddRewardItem(Reward(RewardType::Resource, "Energy", 3));
    // 4 - 2 + 3 = 5; the refused spend of 10 left nothing behind.
    EXPECT_FLOAT_EQ(model.GetResourceValue(GameResourceType::Energy), 5);
    // Listeners hear the amount as requested, -2.5, not the whole 2 that was taken.
    EXPECT_EQ(heard, (std::vector<float>{-2.5f, 3}));
}

} // namespace
} // namespace marlow
