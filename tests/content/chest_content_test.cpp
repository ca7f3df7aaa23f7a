// The shipped chest table keeps the rules the game relies on: the shop chests and their keys, an entry and a slot
// picture for every battle chest, complete rank tables, a first battle chest that holds gear and opens in seconds,
// first-chapter chests that pay the blueprints of their gear's first upgrade, and an opening clip that reaches the
// moment the chest counts as open.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/campaign_config.h"
#include "engine/anim/clip.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/player/profile_documents.h"
#include "foundation/save/saving_system.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "offers/chests/chest_config.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/chest_type.h"
#include "offers/chests/view/chest_views.h"
#include "offers/shop/shop_reward_processor.h"
#include "platform/resource_store.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

using namespace marlow;

// Rank keys run from "Lv1" to "Lv12" inclusive, so raising this number demands another row in each
// rank table that is not empty.
constexpr int RankLevels = 12;
// This is matched in both directions against BuyByAdsMax: a listed chest must have a limit above
// zero, and an unlisted one must not.
const std::set<std::string> DailyShopChests{"Gear_Great", "Gear_Epic"};

// Gives the tests one way into the loaded chest table. The accessors are public because
// HoldsGearAtFirstRank is a free function that takes the fixture and calls Find on it.
class ShippedChests : public ::testing::Test {
protected:
    // The fatal assertion here keeps a test body from running without a table, which is why
    // Table() can dereference the pointer unchecked.
    void SetUp() override {
        ConfigManager::Instance().ReadLocalConfigs();
        ASSERT_NE(ConfigManager::ChestConfigs(), nullptr) << "Configs/ChestConfigs ships";
    }

public:
    const ChestConfigTable& Table() const { return *ConfigManager::ChestConfigs(); }
    // Returns null for an unknown id, otherwise a pointer into the table itself, so it must not
    // outlive the loaded table.
    const ChestConfig* Find(const std::string& id) const {
        const auto found = Table().find(id);
        return found == Table().end() ? nullptr : &found->second;
    }
};

// The shop sells a chest only when whatever it may roll can be delivered: every shipped chest passes that check.
TEST_F(ShippedChests, EveryChestCanDeliverWhatItMayRoll) {
    // Compares addresses, not contents: both accessors must hand out the same table object, so the
    // ids walked below are also the ones that ProfileDocuments offers.
    ASSERT_EQ(ProfileDocuments::Chests(), ConfigManager::ChestConfigs().get());
    for (const auto& [id, chest] : Table())
        EXPECT_TRUE(ShopRewardProcessor::CanDeliver({.RewardType = RewardType::Chest, .CodeReward = id})) << id;
}

TEST_F(ShippedChests, TheShopChestsHaveTheirAdsKeysAndGuaranteedTiers) {
    // Fatal, because the banner chest is dereferenced from Find below without another check.
    for (const char* id : {"Gear_Great", "Gear_Epic", "Gear_Legendary"})
        ASSERT_NE(Find(id), nullptr) << id;
    // Both sides are booleans, so this fails for a daily chest with a limit of 0 as well as for
    // any other chest with a limit of 1.
    for (const auto& [id, chest] : Table())
        EXPECT_EQ(chest.BuyByAdsMax > 0, DailyShopChests.contains(id)) << id << ": only the daily chests have ads";

    const ChestConfig& banner = *Find("Gear_Legendary");
    EXPECT_TRUE(banner.GuaranteedConfigs.contains("Epic"));
    EXPECT_TRUE(banner.GuaranteedConfigs.contains("S_Epic"));
    ASSERT_TRUE(banner.RarityMapping.contains("S_Epic"));
    EXPECT_EQ(banner.RarityMapping.at("S_Epic"), "Epic");
    // The tier must exist before at() reads it, since at() throws on a missing key.
    ASSERT_TRUE(banner.RateItemConfigs.contains("S_Epic"));
    for (const RateItem& entry : banner.RateItemConfigs.at("S_Epic")) {
        ASSERT_TRUE(entry.RewardData);
        const ItemConfig* item = ItemConfigManager::GetConfig(entry.RewardData->CodeReward);
        // The cast gives null both for a null item and for an item of another kind, so an unknown
        // code fails with this message instead of crashing.
        EXPECT_TRUE(dynamic_cast<const ItemEquipmentConfig*>(item) && item->SpecialItem)
            << entry.RewardData->CodeReward << " is no special gear";
    }

    std::set<std::string> keys;
    for (const auto& [id, chest] : Table()) {
        const std::string& key = chest.KeyResourceCode;
        // Chests without a key are skipped; otherwise the second of them would count as a
        // duplicate of the empty string.
        if (key.empty()) continue;
        EXPECT_TRUE(key == "ChestKey" || key.starts_with("ChestKey_")) << id << ": " << key;
        // insert() reports false in second when the key is already in the set, which is how two
        // chests sharing one key are caught.
        EXPECT_TRUE(keys.insert(key).second) << key << " opens two chests";
        const ItemConfig* item = ItemConfigManager::GetConfig(key);
        ASSERT_NE(item, nullptr) << key << " has no resource item";
        EXPECT_FALSE(SpriteStoreConfig::GetInlineSprite(item->IconId).empty()) << key << ": no inline sprite";
    }
    EXPECT_EQ(keys.size(), 3u);
}

TEST_F(ShippedChests, EveryBattleChestHasAnEntryAndASlotPicture) {
    // Ids are gathered from three sources: the enum's names, the bag items that are chests, and
    // the chapters' milestone tables. The set drops repeats, so each id is checked once.
    std::set<std::string> battle;
    for (const auto& entry : engine::EnumEntries<ChestType>())
        battle.insert(std::string(entry.Name));
    // The cache is filled before All() is walked, so the loop does not depend on an earlier test
    // having loaded the items.
    BattleBagItemSO::EnsureCache();
    for (const BattleBagItemSO* item : BattleBagItemSO::All())
        if (item->Chest()) battle.insert(engine::EnumName(item->BattleChestType()));
    const auto& campaign = ConfigManager::CampaignConfig();
    ASSERT_NE(campaign, nullptr);
    // Weights are ignored here: a chest listed with weight 0 still needs its entry and picture,
    // while the first-chest tests below skip such rows.
    for (const auto& chapter : campaign->GetChaptersOrdered())
        for (const auto* weights : {&chapter->ChestRewardOneMilestone, &chapter->ChestRewardTwoMilestone})
            for (const auto& [id, weight] : *weights)
                battle.insert(id);
    for (const std::string& id : battle) {
        EXPECT_NE(Find(id), nullptr) << id << " has no chest entry";
        EXPECT_NE(BattleBagItemSO::GetPresentationForChestTypeId(id), nullptr) << id << " has no slot picture";
    }
}

TEST_F(ShippedChests, RankTablesCoverEveryLevelAndEveryRewardIsGrantable) {
    for (const auto& [id, chest] : Table()) {
        for (int level = 1; level <= RankLevels; ++level) {
            const std::string key = "Lv" + std::to_string(level);
            // A chest may leave a rank table out entirely, but once it has a single row it needs
            // them all: a table with Lv1 to Lv11 fails on Lv12.
            if (!chest.RankRewardListConfigs.empty())
                EXPECT_TRUE(chest.RankRewardListConfigs.contains(key)) << id << " lacks " << key;
            if (!chest.RankRateRarityConfigs.empty())
                EXPECT_TRUE(chest.RankRateRarityConfigs.contains(key)) << id << " lacks " << key;
        }
        // Combo parts are ids into this same table, so each one must resolve to a chest entry.
        for (const std::string& part : chest.ListChestCombo)
            EXPECT_NE(Find(part), nullptr) << id << ": " << part;
        for (const auto& [tier, entries] : chest.RateItemConfigs) {
            // Sums the tier's rates. Rates of 0 and 0.5 pass, while a tier whose rates are all 0,
            // or that has no entries, stays at 0 and fails below.
            float total = 0;
            for (const RateItem& entry : entries) {
                EXPECT_TRUE(entry.RewardData) << id << "." << tier << ": an entry without a reward";
                // The check above is not fatal, so the reward is tested again before use. Only
                // Item rewards are looked up in the item table; other types pass through.
                if (entry.RewardData && entry.RewardData->RewardType == RewardType::Item)
                    EXPECT_NE(ItemConfigManager::GetConfig(entry.RewardData->CodeReward), nullptr)
                        << id << ": " << entry.RewardData->CodeReward;
                total += entry.Rate;
            }
            EXPECT_GT(total, 0) << id << "." << tier << " can never be drawn";
        }
    }
}

// The chest lesson waits on the home screen while the first chest unlocks, then teaches wearing its gear.
constexpr int FirstChestMostSeconds = 60;

// A chest of the lowest rank draws at least one equipment piece.
bool HoldsGearAtFirstRank(const ShippedChests& test, const ChestConfig& chest) {
    // The path is combo part, then its Lv1 tier weights, then the entries of each tier with a
    // positive weight. Gear listed on the chest itself does not count, so an empty combo list
    // gives false.
    for (const std::string& part : chest.ListChestCombo) {
        const ChestConfig* piece = test.Find(part);
        // An unknown part is passed over here, because the rank table test already reports it by
        // name.
        if (!piece || !piece->RankRateRarityConfigs.contains("Lv1")) continue;
        for (const auto& [tier, weight] : piece->RankRateRarityConfigs.at("Lv1")) {
            if (weight <= 0 || !piece->RateItemConfigs.contains(tier)) continue;
            for (const RateItem& entry : piece->RateItemConfigs.at(tier))
                if (entry.RewardData && dynamic_cast<const ItemEquipmentConfig*>(
                                            ItemConfigManager::GetConfig(entry.RewardData->CodeReward)))
                    return true;
        }
    }
    return false;
}

// The first battle chest is won by the tutorial's run, or else in the first chapter's levels before the rival comes,
// which can only meet one milestone: every chest drawn there opens within a minute and holds gear.
TEST_F(ShippedChests, TheFirstBattleChestHoldsGearAndUnlocksInSeconds) {
    const auto& campaign = ConfigManager::CampaignConfig();
    ASSERT_NE(campaign, nullptr);
    ASSERT_NE(campaign->TutorialMapInfo, nullptr);
    const auto chapters = campaign->GetChaptersOrdered();
    // front() on an empty list is undefined, so this must come before the sources are built.
    ASSERT_FALSE(chapters.empty());
    // Holds pointers into the campaign's own tables, with a label for the failure message. Nothing
    // is copied, so the campaign and the chapters must stay alive through the loop.
    const std::pair<const char*, const tsl::ordered_map<std::string, int32_t>*> sources[] = {
        {"the tutorial, one milestone", &campaign->TutorialMapInfo->ChestRewardOneMilestone},
        {"the tutorial, both milestones", &campaign->TutorialMapInfo->ChestRewardTwoMilestone},
        {"the first chapter, one milestone", &chapters.front()->ChestRewardOneMilestone},
    };
    for (const auto& [where, weights] : sources) {
        // Counts the rows with a positive weight. Without it, an empty table or one of zero
        // weights would pass, as the loop would have checked nothing.
        int drawable = 0;
        for (const auto& [id, weight] : *weights) {
            if (weight <= 0) continue;
            ++drawable;
            const ChestConfig* chest = Find(id);
            ASSERT_NE(chest, nullptr) << where << ": " << id;
            // The limit is inclusive: 60 seconds passes and 61 fails.
            EXPECT_LE(chest->UnlockDurationSeconds, FirstChestMostSeconds) << where << ": " << id;
            EXPECT_TRUE(HoldsGearAtFirstRank(*this, *chest)) << where << ": " << id << " must hold equipment";
        }
        EXPECT_GT(drawable, 0) << where << " wins no chest";
    }
}

// The chest lesson ends on the upgrade of the slot that the chest's gear went to. The first chest is won in the first
// chapter, on one of its two milestones: whatever gear such a chest holds, the same chest pays that slot's first
// upgrade in blueprints.
TEST_F(ShippedChests, EveryChestOfTheFirstChapterPaysTheBlueprintsOfItsGearsFirstUpgrade) {
    const auto& campaign = ConfigManager::CampaignConfig();
    ASSERT_NE(campaign, nullptr);
    const auto chapters = campaign->GetChaptersOrdered();
    ASSERT_FALSE(chapters.empty());
    // A chest drawn on both milestones is kept once, and rows with no weight are left out because
    // they cannot be won.
    std::set<std::string> firstChests;
    for (const auto* weights : {&chapters.front()->ChestRewardOneMilestone, &chapters.front()->ChestRewardTwoMilestone})
        for (const auto& [id, weight] : *weights)
            if (weight > 0) firstChests.insert(id);
    ASSERT_TRUE(firstChests.contains("CHEST_1"));

    for (const std::string& id : firstChests) {
        const ChestConfig* chest = Find(id);
        ASSERT_NE(chest, nullptr) << id;
        // Collects the slots of all gear listed in the tiers that Lv1 can draw, not just of the
        // gear that the roll below happens to give. The blueprints must suffice whichever piece
        // comes out.
        std::set<EquipmentType> slots;
        for (const std::string& part : chest->ListChestCombo) {
            const ChestConfig* piece = Find(part);
            ASSERT_NE(piece, nullptr) << part;
            if (!piece->RankRateRarityConfigs.contains("Lv1")) continue;
            for (const auto& [tier, weight] : piece->RankRateRarityConfigs.at("Lv1")) {
                if (weight <= 0 || !piece->RateItemConfigs.contains(tier)) continue;
                for (const RateItem& entry : piece->RateItemConfigs.at(tier))
                    if (const ItemEquipmentConfig* gear =
                            ItemConfigManager::GetEquipmentConfig(entry.RewardData->CodeReward))
                        slots.insert(gear->EquipmentType);
            }
        }
        // With no slots the last loop would have nothing to compare and the chest would pass
        // unchecked.
        ASSERT_FALSE(slots.empty()) << id << " holds no gear";

        // Built anew for each chest, so blueprints added for one chest do not help the next. The
        // saving system comes first because the model is constructed from it and must be destroyed
        // before it.
        SavingSystem saving;
        PlayerModel model{saving};
        // Rolls one chest at the lowest rank together with its combo parts, the same rank whose
        // tiers were walked above.
        const auto rolled = ChestSystem::Instance().RollRewardChestIncludingCombo(id, 1, "Lv1");
        ASSERT_TRUE(rolled) << id;
        // Only Resource rewards go into the model; the blueprint amounts compared below come from
        // these.
        for (const RewardData& reward : *rolled)
            if (reward.RewardType == RewardType::Resource) model.AddRewardItem(reward);
        // Each slot is compared on its own. If two slots cost 5 each, 5 blueprints for both pass,
        // while 10 for one and none for the other fail.
        for (EquipmentType slot : slots)
            EXPECT_GE(model.GetBlueprintAmount(slot), GearSlotUpgradeConfigTable::GetCostBlueprint(slot, 1))
                << id << ", " << engine::EnumName(slot) << ": the lesson's upgrade would be dead";
    }
}

TEST(ShippedChestClips, TheOpeningClipReachesTheMomentTheChestCountsAsOpen) {
    engine::ClipLibrary library;
    // The library gets its text through this reader, so it is set before the first Get and the
    // clips come from the shipped resources.
    library.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    const auto action = library.Get(ChestActionClipPath);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->Loop);
    // The clip may end exactly at that moment or later; a shorter one would stop before the chest
    // counts as open.
    EXPECT_GE(action->Duration, ChestDurationCompleteAction);
    // The idle and opened clips only have to load; nothing is asked of their length or looping.
    for (const char* path : {ChestIdleClipPath, ChestOpenedClipPath})
        EXPECT_NE(library.Get(path), nullptr) << path;
}

} // namespace
