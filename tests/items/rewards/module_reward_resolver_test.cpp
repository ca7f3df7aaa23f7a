/*
 * Checks which reward codes and records can be granted, which icon a code shows and which concrete
 * rewards come out of it, then checks the blueprint wallet on its own. The support checks take a
 * bare code or a RewardData record and explain a refusal in text that is compared word for word.
 * Chests, sprites and chest items are set through static calls, so a test puts its data in place
 * before it asks the resolver.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"

#include "battlebag/battle_bag_item_so.h"
#include "foundation/player/profile_documents.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/blueprints/gear_blueprint_wallet.h"
#include "items/item_registry_fixture.h"
#include "items/rewards/module_reward_resolver.h"
#include "offers/chests/chest_config.h"
#include "support/expect_log.h"
#include "ui/sprites/sprite_store_config.h"

using namespace marlow;

namespace {
class ModuleRewardResolverTest : public testsupport::ItemRegistryTest {};

// Rarity and Level stay at their defaults; a test that depends on them sets them afterwards.
RewardData Make(RewardType type, std::string code, float value = 1) {
    RewardData reward;
    reward.RewardType = type;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    return reward;
}
} // namespace

TEST_F(ModuleRewardResolverTest, OnlyCodesTheGrantingPathCanGrantAreSupported) {
    std::string reason;
    // A resource may be named in lower case or given by its number, as "coin" and "2" are, and a
    // blueprint slot may follow an underscore.
    for (const char* code :
         {"Gem", "coin", "2", "BlueprintHelmet", "Blueprint_Boots", "Shard", "BlueprintRandom", "Helmet_Cap"})
        EXPECT_TRUE(ModuleRewardResolver::IsSupported(code, false, reason)) << code << ": " << reason;
    // "99" names no resource, "Blueprint7" no slot, and no chest uses these keys yet.
    for (const char* code : {"99", "Blueprint7", "ChestKey_x", "ChestKey", "Sword"}) {
        EXPECT_FALSE(ModuleRewardResolver::IsSupported(code, false, reason)) << code;
        EXPECT_EQ(reason, "'" + std::string(code) + "' is not a GameResourceType / Blueprint / ChestKey / item id");
    }
    EXPECT_FALSE(ModuleRewardResolver::IsSupported("", false, reason));
    EXPECT_EQ(reason, "empty CodeName");

    RewardData resource = Make(RewardType::Resource, "99");
    EXPECT_FALSE(ModuleRewardResolver::IsSupported(&resource, reason));
    RewardData nameless = Make(RewardType::Resource, "");
    EXPECT_FALSE(ModuleRewardResolver::IsSupported(&nameless, reason));
    EXPECT_EQ(reason, "Resource reward without CodeReward");
    // The record form checks by RewardType, so "Sword" is refused here as a missing item and not
    // with the bare code's general reason.
    RewardData item = Make(RewardType::Item, "Sword");
    EXPECT_FALSE(ModuleRewardResolver::IsSupported(&item, reason));
    EXPECT_EQ(reason, "item 'Sword' not found in ItemConfig");
    RewardData shop = Make(RewardType::ShopDaily, "daily_1");
    EXPECT_FALSE(ModuleRewardResolver::IsSupported(&shop, reason));
    EXPECT_EQ(reason, "RewardType ShopDaily is not supported");
    // This kind needs no code, unlike a Resource, because the slots are drawn when the reward is
    // built.
    RewardData random = Make(RewardType::BlueprintRandom, "");
    EXPECT_TRUE(ModuleRewardResolver::IsSupported(&random, reason));
    // A resource of the random-blueprint code is granted as random blueprints.
    RewardData randomByCode = Make(RewardType::Resource, "blueprintrandom", 3);
    EXPECT_TRUE(ModuleRewardResolver::IsSupported(&randomByCode, reason)) << reason;
    EXPECT_FALSE(ModuleRewardResolver::IsSupported(nullptr, reason));
    EXPECT_EQ(reason, "empty Reward");
}

TEST_F(ModuleRewardResolverTest, AChestsKeyIsSupportedOnceAChestUsesIt) {
    auto chests = std::make_shared<ChestConfigTable>();
    (*chests)["chest_gear"].KeyResourceCode = "ChestKey";
    // The chest table is what makes a key code valid: without a chest that names it in
    // KeyResourceCode, "ChestKey" is refused.
    ProfileDocuments::SetChests(chests);
    std::string reason;
    EXPECT_TRUE(ModuleRewardResolver::IsSupported("ChestKey", false, reason)) << reason;
    RewardData key = Make(RewardType::Resource, "ChestKey", 2);
    EXPECT_TRUE(ModuleRewardResolver::IsSupported(&key, reason)) << reason;
    EXPECT_FALSE(ModuleRewardResolver::IsSupported("ChestKey_x", false, reason)); // no chest opens with it
    // The table is static state; left in place, it would keep "ChestKey" supported for tests that
    // expect a refusal.
    ProfileDocuments::SetChests(nullptr);
}

TEST_F(ModuleRewardResolverTest, IconsComeFromTheResourceThenTheChestTypeThenTheItem) {
    auto store = std::make_shared<SpriteStoreConfig>();
    // ItemIcons holds no map until emplace makes one, and the two lines below dereference it.
    store->ItemIcons.emplace();
    (*store->ItemIcons)["Coin"].Sprite = "items/Coin.svg";
    (*store->ItemIcons)["Potion"].Sprite = "items/Trophy.svg";
    SpriteStoreConfig::Set(store);
    auto chest = std::make_shared<BattleBagItemSO>();
    chest->itemId = "Chest_2";
    chest->chest = true;
    // The lookup goes by this type and not by itemId: "silver" finds the icon although the item is
    // called Chest_2.
    chest->battleChestType = ChestType::SILVER;
    chest->icon = "items/ChestKey.svg";
    BattleBagItemSO::UseDefinitions({chest});

    EXPECT_EQ(ModuleRewardResolver::GetIcon("gold"), "items/Coin.svg"); // the resource Gold shows as coins
    EXPECT_EQ(ModuleRewardResolver::GetIcon("silver"), "items/ChestKey.svg");
    EXPECT_EQ(ModuleRewardResolver::GetIcon("Gold_Chest"), "");
    EXPECT_EQ(ModuleRewardResolver::GetIcon("Potion"), "items/Trophy.svg");
    EXPECT_EQ(ModuleRewardResolver::GetIcon(""), "");
    SpriteStoreConfig::Unload();
}

TEST_F(ModuleRewardResolverTest, BuildsConcreteGrantLists) {
    std::vector<RewardData> output;
    EXPECT_TRUE(ModuleRewardResolver::TryAddGameRewards("Gem", 25, false, output));
    EXPECT_TRUE(ModuleRewardResolver::TryAddGameRewards("Gem", 5, false, output)); // appended, not merged
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0].RewardType, RewardType::Resource);
    EXPECT_FLOAT_EQ(output[0].RewardValue, 25);
    EXPECT_FALSE(ModuleRewardResolver::TryAddGameRewards("", 1, false, output));
    // A chest the chest table lacks rolls nothing (the lookup says so).
    testsupport::AllowLoggedError("Chest config for Gear_Epic not found.");
    EXPECT_FALSE(ModuleRewardResolver::TryAddGameRewards("Gear_Epic", 1, true, output));

    output.clear();
    RewardData random = Make(RewardType::BlueprintRandom, "", 1);
    random.Rarity = Rarity::Epic;
    // An amount of 3 on a record worth 1 gives 3 units. Their slots are random and one may come up
    // twice, so 2 + 1 is as good as 1 + 1 + 1; hence the checks on the sum and on an upper bound
    // rather than on single entries.
    EXPECT_TRUE(ModuleRewardResolver::TryAddGameReward(&random, 3, output));
    float units = 0;
    for (const auto& reward : output) {
        EXPECT_TRUE(GearBlueprintCatalog::EquipmentTypeOf(reward.CodeReward));
        units += reward.RewardValue;
    }
    EXPECT_FLOAT_EQ(units, 3);
    EXPECT_LE(output.size(), 3u);

    output.clear();
    RewardData gear = Make(RewardType::Item, "Helmet_Cap");
    gear.Level = 6;
    // Gear keeps the record's level, while the rarity that Make left unset is filled in as Common.
    EXPECT_TRUE(ModuleRewardResolver::TryAddGameReward(&gear, 2, output));
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].Level, 6);
    EXPECT_EQ(output[0].Rarity, Rarity::Common);
    EXPECT_FALSE(ModuleRewardResolver::TryAddGameReward(nullptr, 1, output));
}

TEST_F(ModuleRewardResolverTest, GrantWithoutAPlayerModelGrantsNothingAndSaysSo) {
    // The tag passed in starts the logged line, so the log shows which caller's grant failed.
    EXPECT_FALSE(ModuleRewardResolver::Grant({Make(RewardType::Resource, "Gem", 5)}, "[DailyReward]"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[DailyReward] Grant failed: PlayerModel is null"));
}

TEST(GearBlueprintWallet, AmountsNeverGoBelowZeroAndObserversHear) {
    // The counter is declared before the wallet and so destroyed after it, which keeps the
    // wallet's observer alive throughout.
    struct Counter : IObserver {
        int Heard = 0;
        void OnObjectChanged(Observable&) override { ++Heard; }
    } counter;
    GearBlueprintWallet wallet;
    wallet.AddObserver(counter);
    EXPECT_FLOAT_EQ(wallet.GetAmount(EquipmentType::Helmet), 0);
    wallet.ChangeAmount(EquipmentType::Helmet, 3);
    // 3 - 5 would be -2, but the amount stops at 0.
    wallet.ChangeAmount(EquipmentType::Helmet, -5);
    EXPECT_FLOAT_EQ(wallet.GetAmount(EquipmentType::Helmet), 0);
    wallet.ChangeAmount(EquipmentType::Boots, 2.5f);
    // The three ChangeAmount calls notify once apiece, the clamped one included; reading an amount
    // does not.
    EXPECT_EQ(counter.Heard, 3);
    // A slot that has fallen back to 0 is still written, while untouched slots are left out.
    EXPECT_EQ(engine::json::ToText(wallet, engine::json::Style::Compact), R"({"Amounts":{"Helmet":0.0,"Boots":2.5}})");
    wallet.RemoveObserver(counter);
}
