// The collection: tiers found from the run's bag (once, loot offers and unknown tiers left out), claimed once for
// their gems with the profile written, and the categories the detail popup sorts bag items into.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../support/expect_log.h"
#include "../current_profile.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "foundation/config/config_manager.h"
#include "foundation/save/saving_system.h"
#include "progression/collection/collection_config.h"
#include "progression/collection/collection_manager.h"
#include "progression/collection/collection_save_data.h"
#include "progression/collection/view/popup_collection_list.h"

using namespace marlow;

namespace {

// Follows a tier from locked through claimable to claimed, and the gems paid on the way. The
// fixture swaps the shared config for one with three items and counts change announcements, while
// the profile holds the found tiers and the gem balance. Tests record tiers from a whole bag or
// one at a time and then claim them. The others check the config's clean-up after loading, the bit
// masks that store tiers, and the detail popup's sorting and heal texts.
struct Collection {
    marlow::testing::CurrentProfile profile;
    // Initialised before the constructor body, so it keeps the config that was in force before the
    // swap, for the destructor to put back.
    std::shared_ptr<CollectionConfig> previous = ConfigManager::CollectionConfig();
    int changes = 0;
    engine::ListenerToken listener;

    Collection() {
        auto config = std::make_shared<CollectionConfig>();
        config->Weapons.push_back({"Sword", {5, 10}});
        // The sixth value lies past the five tiers, so a tier 6 Cash is refused for its tier
        // number and not for lack of a gem value.
        config->Valuables.push_back({"Cash", {1, 2, 3, 4, 5, 6}});
        config->PassiveGears.push_back({"Vest", {-4, 0, 0, 0, 8}});
        ConfigManager::SetCollectionConfig(config);
        listener = CollectionManager::OnChanged().Add([this] { ++changes; });
    }
    ~Collection() {
        // The listener captured this object's address, so it must be gone before the object is.
        CollectionManager::OnChanged().Remove(listener);
        ConfigManager::SetCollectionConfig(previous);
    }
    float Gems() { return profile.Model().GetResourceValue(GameResourceType::Gem); }
};

// Builds one bag item; reward marks it as a loot offer, which RecordBag leaves out.
BattleBagItemRef BagItem(std::string id, int level, bool reward = false) {
    auto item = std::make_shared<BattleBagItemData>(std::move(id), BagCell{}, 0, level);
    item->isReward = reward;
    return item;
}

TEST(CollectionConfig, GemRewardsArePaddedToFiveTiersAndDuplicatesKeepTheFirst) {
    CollectionConfig config;
    config.Weapons.push_back({"Sword", {5, 10}});
    // Weapons win over Valuables here: this second Sword is the duplicate, and its 99 gems are
    // ignored.
    config.Valuables.push_back({"Sword", {99}});
    config.Valuables.push_back({"", {}});
    // Stands ahead of NormalizeAfterLoad, since that call is what logs the error.
    testsupport::AllowLoggedError("Duplicate code name in CollectionConfig: Sword");
    config.NormalizeAfterLoad();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Duplicate code name in CollectionConfig: Sword"));
    const CollectionConfig::ItemEntry* entry = nullptr;
    CollectionItemCategory category = CollectionItemCategory::None;
    ASSERT_TRUE(config.TryGetItem("Sword", entry, category));
    EXPECT_EQ(category, CollectionItemCategory::Weapon);
    // Two given values are kept in place and three zeros fill the list up to five.
    EXPECT_EQ(entry->GemRewards, (std::vector<int32_t>{5, 10, 0, 0, 0}));
    EXPECT_FALSE(config.TryGetItem("", entry, category));
    EXPECT_EQ(config.Valuables.size(), 2u) << "an entry without a code stays in its list";
}

TEST(CollectionManager, ABagRecordsEachNewTierOnceAndLeavesLootOffersAndUnknownTiersOut) {
    Collection collection;
    BattleBagData bag;
    // One tier out of six entries is recorded: the second Sword repeats the first, one Cash is a
    // loot offer, the other has tier 6, Stone is not in the config, and the last entry is null.
    bag.items = {BagItem("Sword", 2), BagItem("Sword", 2), BagItem("Cash", 1, true),
                 BagItem("Cash", 6),  BagItem("Stone", 1), nullptr};
    CollectionManager::RecordBag(&bag);
    EXPECT_EQ(CollectionManager::GetTierState("Sword", 2), CollectionTierState::Claimable);
    EXPECT_EQ(CollectionManager::GetTierState("Sword", 1), CollectionTierState::Locked);
    EXPECT_EQ(CollectionManager::GetTierState("Cash", 1), CollectionTierState::Locked) << "a loot offer in the bag";
    EXPECT_EQ(collection.profile.Model().CollectionSaveData.FoundTiers.at("Sword"), 2) << "tier 2 is bit 1";
    EXPECT_FALSE(collection.profile.Model().CollectionSaveData.FoundTiers.contains("Cash"));
    EXPECT_EQ(collection.changes, 1) << "one announcement for the whole bag";
    CollectionManager::RecordBag(&bag);
    EXPECT_EQ(collection.changes, 1) << "nothing new, nothing announced";
    // A null bag is accepted; the call only has to return.
    CollectionManager::RecordBag(nullptr);
}

TEST(CollectionManager, ATierIsClaimedOnceForItsGems) {
    Collection collection;
    // Tier 3 is recorded too although Sword has gem values for tiers 1 and 2 alone, which sets up
    // the claim worth nothing.
    for (int tier : {1, 2, 3})
        ASSERT_TRUE(CollectionManager::RecordFound("Sword", tier, false));
    const float gems = collection.Gems();
    // Starting at -1 shows that TryClaim writes the value even when it refuses: a 0 afterwards can
    // only come from the call.
    int gem = -1;
    EXPECT_FALSE(CollectionManager::TryClaim("Sword", 4, gem)) << "not found";
    EXPECT_EQ(gem, 0);
    EXPECT_TRUE(CollectionManager::TryClaim("Sword", 2, gem));
    EXPECT_EQ(gem, 10);
    EXPECT_FALSE(CollectionManager::TryClaim("Sword", 2, gem)) << "claimed already";
    EXPECT_EQ(gem, 0);
    EXPECT_TRUE(CollectionManager::TryClaim("Sword", 3, gem)) << "a tier worth nothing is still marked";
    EXPECT_EQ(gem, 0);
    EXPECT_EQ(CollectionManager::GetTierState("Sword", 3), CollectionTierState::Claimed);
    // Tier 2 paid 10 and tier 3 paid 0; the two refused claims paid nothing.
    EXPECT_FLOAT_EQ(collection.Gems(), gems + 10);
    // The two successful claims are the two changes. Recording with false as the last argument
    // announced nothing, and neither did the refused claims.
    EXPECT_EQ(collection.changes, 2);
}

TEST(CollectionManager, AnyClaimableTierOfAnyCategoryCounts) {
    Collection collection;
    EXPECT_FALSE(CollectionManager::HasClaimable());
    // Vest's first tier is configured as -4, so this also prepares the check on negative rewards.
    ASSERT_TRUE(CollectionManager::RecordFound("Vest", 1, false));
    EXPECT_TRUE(CollectionManager::HasClaimable());
    EXPECT_TRUE(CollectionManager::HasClaimable(CollectionItemCategory::PassiveGear));
    EXPECT_FALSE(CollectionManager::HasClaimable(CollectionItemCategory::Weapon));
    int gem = -1;
    // The claim succeeds although it pays nothing; otherwise the tier would stay claimable and
    // HasClaimable would never turn false.
    ASSERT_TRUE(CollectionManager::TryClaim("Vest", 1, gem));
    EXPECT_EQ(gem, 0) << "a negative reward counts as 0";
    EXPECT_FALSE(CollectionManager::HasClaimable());
}

// Tier n is stored as bit n - 1, so tier 5 is 1 << 4 = 16 and tier 31 is bit 30. Numbers outside 1
// to 31 give an empty mask, and AddTier refuses a tier such as 40.
TEST(CollectionSaveData, TierBits) {
    EXPECT_EQ(CollectionSaveData::TierBit(1), 1);
    EXPECT_EQ(CollectionSaveData::TierBit(5), 16);
    EXPECT_EQ(CollectionSaveData::TierBit(31), 1 << 30);
    EXPECT_EQ(CollectionSaveData::TierBit(0), 0);
    EXPECT_EQ(CollectionSaveData::TierBit(32), 0);
    CollectionSaveData::TierMasks masks;
    EXPECT_TRUE(CollectionSaveData::AddTier(masks, "A", 3));
    // AddTier answers whether the tier is new, so repeating the same one returns false.
    EXPECT_FALSE(CollectionSaveData::AddTier(masks, "A", 3));
    EXPECT_FALSE(CollectionSaveData::AddTier(masks, "", 1));
    EXPECT_FALSE(CollectionSaveData::AddTier(masks, "A", 40));
    EXPECT_TRUE(CollectionSaveData::HasTier(masks, "A", 3));
    EXPECT_FALSE(CollectionSaveData::HasTier(masks, "A", 2));
}

TEST(PopupCollectionDetail, ItemsSortIntoCategoriesAndHealTexts) {
    auto item = [](auto set) {
        auto definition = std::make_shared<BattleBagItemSO>();
        set(*definition);
        return definition;
    };
    // Rifle and vest carry a coin value as well, so they would land in Valuable if coins were
    // looked at before attack and damage resistance.
    const auto rifle = item([](BattleBagItemSO& i) {
        i.attack = 18;
        i.coinValue = 10;
    });
    const auto vest = item([](BattleBagItemSO& i) {
        i.damageResistance = 0.03f;
        i.coinValue = 8;
    });
    const auto cash = item([](BattleBagItemSO& i) { i.coinValue = 10; });
    const auto stone = item([](BattleBagItemSO&) {});
    // Food has no attack, resistance or coin value; its healing boost alone makes it a passive
    // gear.
    const auto food = item([](BattleBagItemSO& i) {
        i.boostItemType = BoostItemType::RoomMoveHeal;
        i.roomMoveHealFlat = 5;
        i.roomMoveHealPercent = 0.1f;
    });
    EXPECT_EQ(PopupCollectionDetail::ResolveCategory(rifle.get()), CollectionItemCategory::Weapon);
    EXPECT_EQ(PopupCollectionDetail::ResolveCategory(vest.get()), CollectionItemCategory::PassiveGear);
    EXPECT_EQ(PopupCollectionDetail::ResolveCategory(food.get()), CollectionItemCategory::PassiveGear);
    EXPECT_EQ(PopupCollectionDetail::ResolveCategory(cash.get()), CollectionItemCategory::Valuable);
    EXPECT_EQ(PopupCollectionDetail::ResolveCategory(stone.get()), CollectionItemCategory::None);
    EXPECT_EQ(PopupCollectionDetail::ResolveCategory(nullptr), CollectionItemCategory::None);
    // The percent is stored as a fraction, so 0.1 reads as 10%, written after the flat amount.
    EXPECT_EQ(PopupCollectionDetail::HealText(food.get()), "5 + 10%");
    food->roomMoveHealPercent = 0;
    EXPECT_EQ(PopupCollectionDetail::HealText(food.get()), "5");
    // A part that is zero drops out together with the plus sign, and 0.125 keeps its one decimal
    // as 12.5%.
    food->roomMoveHealFlat = 0;
    food->roomMoveHealPercent = 0.125f;
    EXPECT_EQ(PopupCollectionDetail::HealText(food.get()), "12.5%");
    EXPECT_EQ(PopupCollectionDetail::HealText(cash.get()), "");
}

} // namespace
