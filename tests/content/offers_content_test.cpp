// The shipped offer documents keep the rules the game relies on: chapter chests on levels the campaign has, with
// pictures and grantable rewards; chapter packs named by feature ids the campaign opens, with their pictures; a
// starter pack whose gear can be chosen for every slot; a growth fund of three equal lines on rising levels inside
// the campaign, with its two tiers and a price for every row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "campaign/model/campaign_config.h"
#include "foundation/config/config_manager.h"
#include "items/config/item_config.h"
#include "items/rewards/reward_data_factory.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/growthfund/growth_fund_game_config.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/starterpack/starter_pack_config.h"
#include "progression/features/feature_unlock_system.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

using namespace marlow;

// Checks the offer documents against the data they refer to: campaign chapters and levels, feature
// unlocks, sprites and gear. Offers mostly hold ids, so the tests resolve each one through the
// lookup that owns it and fail where nothing is found. SetUp reads the configs anew for each test,
// and a null campaign stops the test before its body, which lets Campaign() return a plain
// reference.
class ShippedOffers : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigManager::Instance().ReadLocalConfigs();
        ASSERT_NE(ConfigManager::CampaignConfig(), nullptr);
    }
    const CampaignConfig& Campaign() const { return *ConfigManager::CampaignConfig(); }
};

TEST_F(ShippedOffers, ChapterChestsSitOnLevelsOfTheCampaignWithAPictureAndNoChest) {
    const auto& entries = ConfigManager::ChapterRewardConfig()->Entries;
    ASSERT_FALSE(entries.empty());
    std::set<std::string> ids;
    for (const auto& entry : entries) {
        ASSERT_NE(entry, nullptr);
        // insert() reports false in second when the id is already in the set, so a duplicate is
        // caught at its second entry.
        EXPECT_TRUE(ids.insert(entry->Id).second) << entry->Id << " twice";
        const CampaignChapter* chapter = Campaign().GetChapterById(entry->ChapterId);
        ASSERT_NE(chapter, nullptr) << entry->Id;
        // The last level of a chapter is allowed: with 10 levels, 10 passes and 11 fails. The
        // chapter has to be resolved first, as the limit is its own.
        EXPECT_LE(entry->Level, chapter->GetLevelCount()) << entry->Id;
        EXPECT_FALSE(SpriteStoreConfig::TryGetItemIcon(entry->BagIconId).empty()) << entry->Id;
        ASSERT_FALSE(entry->Rewards.empty()) << entry->Id;
        for (const RewardData& reward : entry->Rewards) {
            EXPECT_NE(reward.RewardType, RewardType::Chest) << entry->Id;
            EXPECT_TRUE(RewardDataFactory::IsValidGrantConfig(&reward)) << entry->Id;
        }
    }
}

TEST_F(ShippedOffers, ChapterPacksAreOpenedByTheCampaignAndHaveTheirPictures) {
    const auto& packs = ConfigManager::ChapterPackConfig()->Packs;
    ASSERT_FALSE(packs.empty());
    for (const auto& pack : packs) {
        // Both are output arguments the lookup requires; only whether a requirement was found
        // matters here. The pack's Id serves as feature id and as key for both pictures, so
        // renaming a pack means changing the campaign and the sprite store with it.
        std::string chapter;
        int level = 0;
        EXPECT_TRUE(FeatureUnlockSystem::TryGetFeatureUnlockRequirement(&Campaign(), pack->Id, chapter, level))
            << pack->Id << " is opened by no chapter or level";
        EXPECT_FALSE(SpriteStoreConfig::TryGetChapterPackArt(pack->Id).empty()) << pack->Id;
        EXPECT_FALSE(SpriteStoreConfig::TryGetChapterPackBanner(pack->Id).empty()) << pack->Id;
        EXPECT_FALSE(pack->Rewards.empty()) << pack->Id;
    }
}

TEST_F(ShippedOffers, TheStarterPackCanChooseGearForEverySlot) {
    const StarterPackConfig& config = *ConfigManager::StarterPackConfig();
    EXPECT_LE(config.SubRewards.size(), StarterPackConfig::MaxSubRewards);
    EXPECT_FALSE(config.SubRewards.empty());
    ASSERT_NE(config.DefaultMainReward, nullptr);
    // Gear collapses into (slot, special) pairs, so ten normal helmets count the same as one.
    // Passing takes all 12 pairs: six slots, each normal and special.
    std::set<std::pair<EquipmentType, bool>> kinds;
    for (const auto& [code, gear] : ConfigManager::GearItemConfigs())
        if (gear) kinds.emplace(gear->EquipmentType, gear->SpecialItem);
    // The slots are written out by hand, so a new EquipmentType is not covered until it is added
    // to this list.
    for (EquipmentType slot : {EquipmentType::Weapon, EquipmentType::Armor, EquipmentType::Artifact,
                               EquipmentType::Helmet, EquipmentType::Gloves, EquipmentType::Boots})
        for (bool special : {false, true})
            EXPECT_TRUE(kinds.contains({slot, special}))
                << engine::EnumName(slot) << (special ? " has no special gear" : " has no normal gear");
}

TEST_F(ShippedOffers, TheGrowthFundHasThreeEqualLinesOnRisingLevelsAndAPriceARow) {
    const GrowthFundGameConfig& fund = *ConfigManager::GrowthFundConfig();
    // Asserted before Lines[0] is read, which would be out of range on an empty fund.
    ASSERT_EQ(fund.Lines.size(), 3u);
    // The first line sets the row count that the other lines and the row prices are measured
    // against.
    const size_t rows = fund.Lines[0]->Rewards.size();
    ASSERT_GT(rows, 0u);
    for (const auto& line : fund.Lines) {
        ASSERT_EQ(line->Rewards.size(), rows) << line->CodeName;
        // Restarts for each line, so lines may repeat each other's levels but not their own: 5,
        // 10, 10 fails at the third row. Starting from 0 makes 1 the lowest level allowed.
        int previous = 0;
        for (const auto& reward : line->Rewards) {
            EXPECT_GT(reward->UnlockLevel, previous) << line->CodeName;
            // Strictly below the total: in a campaign of 50 levels the highest unlock is 49.
            EXPECT_LT(reward->UnlockLevel, Campaign().GetTotalLevelCount()) << line->CodeName;
            ASSERT_NE(reward->Reward, nullptr);
            EXPECT_TRUE(RewardDataFactory::IsValidGrantConfig(reward->Reward.get())) << line->CodeName;
            previous = reward->UnlockLevel;
        }
    }
    std::set<int> tiers;
    for (const auto& tier : fund.Tiers)
        tiers.insert(tier->Tier);
    // Comparing whole sets fails on a missing tier as well as on an extra one.
    EXPECT_EQ(tiers, (std::set<int>{2, 3}));
    // A price covers a row across the lines, not a single reward: three lines of 10 rows need 10
    // unlocks, not 30.
    ASSERT_EQ(fund.RowUnlocks.size(), rows);
    for (const auto& unlock : fund.RowUnlocks)
        EXPECT_TRUE(unlock->Price > 0 && unlock->ItemCodeName == "Gem");
}

} // namespace
