/*
 * Checks how a player record starts out, is written to the save file, is read back, and is brought
 * forward from older saves. Most tests write a small JSON record, restore it through SavingSystem,
 * and look at the fields that the migrations leave behind. Some migrations need configuration
 * documents, so these are set before the restore, and a Documents object stands for the length of
 * the test. Done-flags in the record keep a migration from running twice, and tests set them in
 * the JSON to skip steps that are not under test.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "platform/atomic_file.h"
#include "profile_fixture.h"
#include "support/expect_log.h"

namespace marlow {
namespace {

using namespace std::chrono_literals;
using testing::Documents;
using testing::SmallCampaign;

// Reads a stored player record ("Obj" of "PlayerData") into a fresh record and restores it.
struct Restored {
    // Must be declared before data: members are built in order and data receives its address.
    // Destruction runs in reverse, so the record goes first.
    SavingSystem saving;
    PlayerData data{&saving};
    // The text is the inner object alone; the envelope with the type name is added here. Fields
    // left out keep the defaults of a new record, so a test lists only what matters to it.
    explicit Restored(const std::string& obj) {
        EXPECT_TRUE(
            platform::WriteFileAtomic(SavingSystem::GetGameSavePath(),
                                      R"({"PlayerData": {"TypeObj": "marlow::PlayerData", "Obj": )" + obj + "}}"));
        saving.RestoreState(saving.LoadFile());
    }
};

TEST(PlayerData, ANewRecordHasItsDefaults) {
    // A record can stand alone, without a saving system.
    PlayerData data;
    EXPECT_EQ(data.userAlias, "Default");
    EXPECT_EQ(data.itemInventory.size(), 100u);
    EXPECT_EQ(data.battleChestSlots.size(), 4u);
    EXPECT_EQ(data.MissionIDActives.size(), 3u);
    EXPECT_EQ(data.CurrentLevelInChapter, 1);
    EXPECT_EQ(data.HighestCampaignLevelStarted, -1);
    EXPECT_EQ(data.maxSizeInventory, 1);
    EXPECT_EQ(data.Coin.resourceType, GameResourceType::Coin);
    EXPECT_EQ(data.Hammer.resourceType, GameResourceType::Hammer);
    // The run is a free-form JSON value that stays null until something is written to it.
    EXPECT_TRUE(data.InProgressRun.Read().IsNull());
    EXPECT_FALSE(data.ChestKeyPerChestMigrated);
}

TEST(PlayerData, ANewRecordHasAStateForEachChestTypeAndNullMissionSlotsAndOlderSavesStillRead) {
    Documents documents; // the chest types chest_gear, chest_epic and chest_free
    {
        SavingSystem saving;
        PlayerData data{&saving};
        std::vector<std::string> types;
        for (const auto& [type, state] : data.ChestDatas)
            types.push_back(type);
        // The order is that of the chest documents, not alphabetical, so the container must keep
        // the order of insertion.
        EXPECT_EQ(types, (std::vector<std::string>{"chest_gear", "chest_epic", "chest_free"}));
        // Three slots without a value, which is different from three empty strings.
        EXPECT_EQ(data.MissionIDActives, std::vector<std::optional<std::string>>(3));
        saving.Save();
    }
    engine::json::Value file;
    ASSERT_TRUE(engine::json::Parse(platform::ReadFile(SavingSystem::GetGameSavePath()).value(), file).Ok());
    const engine::json::View stored = file.Read().Find("PlayerData").Find("Obj");
    EXPECT_TRUE(stored.Find("ChestDatas").Find("chest_free").IsObject());
    const engine::json::View slots = stored.Find("MissionIDActives");
    // Asserted before the loop, so that a list of another length cannot pass by checking fewer
    // slots.
    ASSERT_EQ(slots.Size(), 3u);
    for (size_t i = 0; i < slots.Size(); ++i)
        EXPECT_TRUE(slots.At(i).IsNull()) << slots.Dump();

    // A file written before: empty texts for empty slots and no chest states at all.
    Restored older(R"({"MissionIDActives": ["", "m1", ""], "ChestDatas": {}})");
    // Empty strings are not turned into null slots, so code that looks for a free slot meets both
    // forms.
    EXPECT_EQ(older.data.MissionIDActives, (std::vector<std::optional<std::string>>{"", "m1", ""}));
    // The stored empty map replaces the three default states; they are not filled in again by the
    // restore.
    EXPECT_TRUE(older.data.ChestDatas.empty());
}

TEST(PlayerData, SavesUnderItsMembersNamesAndReadsThemBack) {
    auto& clock = engine::Clock::Main();
    // A fixed time of 10:00 makes the saved stamp predictable: after the jump of five minutes it
    // must read 10:05:00Z.
    clock.UseVirtualUtc(std::chrono::sys_days{std::chrono::year{2025} / 3 / 4} + 10h);
    {
        SavingSystem saving;
        PlayerData data{&saving};
        data.Coin.Value = 12.5f;
        data.userProfile.userName = "Ada";
        data.itemInventory[1] = std::make_shared<ItemData>("Sword_1", 1, Rarity::Rare, 3);
        data.EquippedItems[EquipmentType::Boots] = std::make_shared<ItemData>("Boots_1");
        data.GearSlotLevels[EquipmentType::Weapon] = 4;
        data.GearSlotUpgradeSystemMigrated = true; // else the slot levels come from the items again
        data.GearBlueprints.ChangeAmount(EquipmentType::Gloves, 3);
        data.TutData[TutorialId::TUT_EnterGame] = true;
        data.ChapterRunStats["Chapter_A"] = std::make_shared<ChapterRunStatsData>(ChapterRunStatsData{.WinCount = 2});
        data.CampaignMapPoolData.ChapterNextRunBagSizes["Chapter_A"] = {7, 5};
        data.PlayCountSinceLastCampaignLevelChange = 6;
        // One entry instead of the default three, to show after loading that a stored list is not
        // merged with the default.
        data.MissionIDActives = {"m1"};
        data.UnlockedMainTabs = {TabButtonEnum::Talent};
        data.InProgressRun.Write().Member("ChapterId").SetString("Chapter_A");
        data.afkPendingItemRewards.push_back(RewardData{RewardType::Item, "Sword_1", Rarity::Rare, 2, 1});
        clock.JumpUtc(5min);
        saving.Save();
        EXPECT_EQ(data.lastLoginTime, clock.UtcNow()); // stamped by the capture
    }
    const std::string text = platform::ReadFile(SavingSystem::GetGameSavePath()).value();
    // Names in the file are part of the save format and may differ from the member's name:
    // PlayCountSinceLastCampaignLevelChange, set to 6 above, is stored as
    // PlayCountSinceLastRankingTierChange. Changing a stored name would lose that value from
    // existing saves.
    for (const char* name :
         {"\"ZoneProgress\"", "\"ZoneBuildingSizePoolData\"", "\"PlayCountSinceLastRankingTierChange\": 6",
          "\"TypeObj\": \"marlow::PlayerData\"", "\"IsChanged\"", "\"TUT_EnterGame\": true", "\"Boots\"",
          "\"lastLoginTime\": \"2025-03-04T10:05:00Z\""})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // Fields are also written in a fixed order, of which these two lines check three points.
    EXPECT_LT(text.find("\"userAlias\""), text.find("\"PendingChestOpens\""));
    EXPECT_LT(text.find("\"PendingChestOpens\""), text.find("\"PlayCountSinceLastRankingTierChange\""));

    // The first record and its saving system ended with the block above, so the values below can
    // only come from the file.
    SavingSystem saving;
    PlayerData data{&saving};
    saving.RestoreState(saving.LoadFile());
    EXPECT_FLOAT_EQ(data.Coin.Value, 12.5f);
    EXPECT_EQ(data.userProfile.userName, "Ada");
    ASSERT_EQ(data.itemInventory.size(), 100u);
    // Empty places are stored too; otherwise the sword would move from index 1 to index 0.
    EXPECT_EQ(data.itemInventory[0], nullptr);
    ASSERT_NE(data.itemInventory[1], nullptr);
    EXPECT_EQ(data.itemInventory[1]->level, 3);
    EXPECT_EQ(data.itemInventory[1]->rarity, Rarity::Rare);
    EXPECT_EQ(data.EquippedItems.at(EquipmentType::Boots)->codeItem, "Boots_1");
    EXPECT_EQ(data.GearSlotLevels.at(EquipmentType::Weapon), 4);
    EXPECT_FLOAT_EQ(data.GearBlueprints.GetAmount(EquipmentType::Gloves), 3);
    EXPECT_TRUE(data.TutData.at(TutorialId::TUT_EnterGame));
    EXPECT_EQ(data.ChapterRunStats.at("Chapter_A")->WinCount, 2);
    EXPECT_EQ(data.CampaignMapPoolData.ChapterNextRunBagSizes.at("Chapter_A").Width, 7);
    EXPECT_EQ(data.PlayCountSinceLastCampaignLevelChange, 6);
    EXPECT_EQ(data.MissionIDActives,
              std::vector<std::optional<std::string>>{"m1"}); // stored lists replace the defaults
    EXPECT_EQ(data.UnlockedMainTabs, std::vector<TabButtonEnum>{TabButtonEnum::Talent});
    EXPECT_EQ(data.InProgressRun.Read().Find("ChapterId").String(), "Chapter_A");
    ASSERT_EQ(data.afkPendingItemRewards.size(), 1u);
    EXPECT_EQ(data.afkPendingItemRewards[0].CodeReward, "Sword_1");
    // The clock is shared, so the time is set back to the present for later tests.
    clock.SetUtcNow(std::chrono::system_clock::now());
}

TEST(PlayerData, AnAmountBeyondAFloatIsReportedAndTheWalletKeepsWhatItHad) {
    // Held as an infinity, it would be saved as null and lost at the next start.
    PlayerData data;
    engine::json::Value stored;
    // 3.4e38 is just under the largest float, about 3.4028e38, and must pass. -1e308 is a valid
    // double but far outside a float's range.
    ASSERT_TRUE(engine::json::Parse(R"({"Coin": {"Value": 3.4e38}, "Hammer": {"Value": -1e308}})", stored));
    const engine::json::Status status = data.PopulateState(stored, "marlow_save.json");
    // The message gives the path of the field, so a bad amount can be found in a large save.
    EXPECT_NE(status.Message().find("Hammer.Value: -1e+308 does not fit a float"), std::string::npos)
        << status.Message();
    // One refused field does not stop the others from being read.
    EXPECT_FLOAT_EQ(data.Coin.Value, 3.4e38f);
    EXPECT_EQ(data.Hammer.Value, 0);
}

TEST(PlayerData, TheOneTimeMigrationsOfAnOlderFile) {
    Documents documents;
    ProfileDocuments::SetCampaign(nullptr); // the chapter step waits for the campaign document
    Restored restored(R"({
        "Shard": {"Value": 12, "resourceType": 4},
        "Energy": 5, "BonusEnergy": 3,
        "afkAccumulateStartUtc": "2024-01-05T07:00:00Z",
        "afkRollsProcessed": {"Blueprint": 1}, "afkBlueprintRollsProcessed": 4, "afkEquipmentRollsProcessed": 2,
        "afkQuickAdsUsedToday": 2, "afkQuickEnergyUsedToday": 0,
        "MaxRankingReached": 3,
        "ChestKeyCounts": {"chest_gear": 5}
    })");
    PlayerData& data = restored.data;
    // The 12 shards are shared evenly among the six equipment types, 12 / 6 = 2 blueprints each,
    // and the balance drops to zero.
    for (EquipmentType type : {EquipmentType::Weapon, EquipmentType::Armor, EquipmentType::Artifact,
                               EquipmentType::Helmet, EquipmentType::Gloves, EquipmentType::Boots})
        EXPECT_FLOAT_EQ(data.GearBlueprints.GetAmount(type), 2);
    EXPECT_FLOAT_EQ(data.Shard.Value, 0);
    // Bonus energy is folded into the main amount: 5 + 3 = 8.
    EXPECT_EQ(data.Energy, 8);
    EXPECT_EQ(data.BonusEnergy, 0);
    EXPECT_TRUE(data.EnergyBonusSplitMigrated && data.EnergyUnifiedMigrated);
    // The file has no claim time, so the start of accumulation is taken for it.
    EXPECT_EQ(data.afkLastClaimUtc, data.afkAccumulateStartUtc);
    EXPECT_EQ(data.afkRollsProcessed.size(), 1u); // a map that holds entries is left alone
    // Only the use count above zero is carried over: Ads with 2, while the energy count of 0 makes
    // no entry.
    EXPECT_EQ(data.afkQuickUsesToday.size(), 1u);
    EXPECT_EQ(data.afkQuickUsesToday.at("Ads"), 2);
    // The level is one above the rank reached, 3 + 1 = 4, and the highest level started is again
    // one below that, 3.
    EXPECT_EQ(data.CurrentCampaignLevel, 4); // from rank 3
    EXPECT_EQ(data.MaxCampaignLevelReached, 4);
    EXPECT_TRUE(data.TutorialFirstPlayCompleted);
    EXPECT_EQ(data.HighestCampaignLevelStarted, 3);
    EXPECT_TRUE(data.ChestKeyCounts.empty());
    // Without a campaign the step cannot run, so its flag stays false and a later restore can
    // still do it.
    EXPECT_FALSE(data.ChapterStructureMigrated);

    // A second restore of the migrated record changes nothing further.
    data.ChestKeyCounts["chest_gear"] = 2;
    data.Shard.Value = 6;
    data.RestoreState();
    EXPECT_EQ(data.ChestKeyCounts.at("chest_gear"), 2);
    EXPECT_FLOAT_EQ(data.Shard.Value, 6);
    EXPECT_EQ(data.Energy, 8);
}

TEST(PlayerData, SmallShardBalancesAndFreshStampsStayAsTheyAre) {
    Documents documents;
    Restored restored(R"({"Shard": {"Value": 0.00005}, "MaxCampaignLevelReached": 1, "CampaignProgressMigrated": true,
                          "CurrentCampaignLevel": 1})");
    EXPECT_FLOAT_EQ(restored.data.Shard.Value, 0.00005f);
    // The balance is too small to convert, yet the step counts as done, so shards earned later are
    // not converted either.
    EXPECT_TRUE(restored.data.ShardConvertedToBlueprints);
    // Level 1 as the highest reached gives 1 - 1 = 0 started, which also leaves the tutorial play
    // unfinished.
    EXPECT_EQ(restored.data.HighestCampaignLevelStarted, 0);
    EXPECT_FALSE(restored.data.TutorialFirstPlayCompleted);
}

// The older five-chapter campaign placed the first twelve global levels by hand.
TEST(PlayerData, AFlatCampaignLevelBecomesAChapterAndLevel) {
    Documents documents;
    ProfileDocuments::SetCampaign(SmallCampaign({{"Chapter_Apartment", 10},
                                                 {"Chapter_Hospital", 10},
                                                 {"Chapter_Office", 10},
                                                 {"Chapter_PoliceStation", 10},
                                                 {"Chapter_School", 10}}));
    struct Case {
        int level;
        const char* chapter;
        int inChapter;
    };
    // Levels up to 12 follow the fixed placement, so 8 lands in Chapter_School and 4 in
    // Chapter_Office. From 13 on the levels are counted through the chapters in order: 13 less the
    // 10 of the first chapter is level 3 of Chapter_Hospital.
    for (const Case& c : {Case{8, "Chapter_School", 3}, Case{4, "Chapter_Office", 5}, Case{12, "Chapter_School", 10},
                          Case{13, "Chapter_Hospital", 3}, Case{1, "Chapter_Apartment", 1}}) {
        Restored restored(R"({"CampaignProgressMigrated": true, "CurrentCampaignLevel": )" + std::to_string(c.level) +
                          R"(, "ClaimedChapterMilestoneRewards": [10, 11]})");
        EXPECT_EQ(restored.data.CurrentChapterId, c.chapter) << c.level;
        EXPECT_EQ(restored.data.CurrentLevelInChapter, c.inChapter) << c.level;
        EXPECT_EQ(restored.data.MaxChapterIdReached, c.chapter) << c.level;
        EXPECT_TRUE(restored.data.ChapterStructureMigrated);
        // The claimed numbers become chapter ids, with the same result whichever level the record
        // was on.
        EXPECT_EQ(restored.data.ClaimedChapterMilestoneRewardIds,
                  (std::vector<std::string>{"Chapter_Apartment", "Chapter_Hospital"}));
    }
}

TEST(PlayerData, OlderZoneMissionsMoveIntoTheChapterProgress) {
    Documents documents;
    auto campaign = SmallCampaign({{"Chapter_A", 3}, {"Chapter_B", 3}});
    // The theme is what ties Chapter_B to the older id Zone_Office; without it those missions
    // would have no chapter to go to.
    campaign->Chapters.at("Chapter_B").Levels.at("1").ThemeType = ThemeType::Office;
    ProfileDocuments::SetCampaign(campaign);
    // Chapter_A has mission data in both the older and the newer structure, which shows which side
    // is kept when they meet.
    Restored restored(R"({
        "CampaignProgressMigrated": true, "CurrentCampaignLevel": 2,
        "ZoneProgress": {
            "Chapter_A": {"ActiveMissionCodeNames": ["a1"], "ActiveMissionSetIndex": 2,
                          "ChapterMissionDataLegacy": {"a1": {"MissionID": "a1", "StartValue": 4}}},
            "Zone_Office": {"ActiveMissionCodeNames": ["b1", "b2"], "ActiveMissionSetIndex": 1}
        },
        "ChapterProgress": {"Chapter_A": {"MissionData": {"kept": {"MissionID": "kept"}}}}
    })");
    const PlayerData& data = restored.data;
    EXPECT_EQ(data.CurrentChapterId, "Chapter_A");
    // Level 2 still falls within the three levels of the first chapter, so the level is unchanged.
    EXPECT_EQ(data.CurrentLevelInChapter, 2);
    const ChapterProgressData& a = data.ChapterProgress.at("Chapter_A");
    EXPECT_EQ(a.ActiveMissionCodeNames, std::vector<std::string>{"a1"});
    EXPECT_EQ(a.MissionData.size(), 1u); // entries of its own stay; only the set index is copied
    EXPECT_TRUE(a.MissionData.contains("kept"));
    EXPECT_EQ(a.ActiveMissionSetIndex, 2);
    const ChapterProgressData& b = data.ChapterProgress.at("Chapter_B"); // found under the older zone id
    EXPECT_EQ(b.ActiveMissionCodeNames, (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(b.ActiveMissionSetIndex, 1);
}

TEST(PlayerData, StartingEnergyIsGrantedOnceTheEnergyDocumentIsThere) {
    Documents documents;
    auto energy = std::make_shared<EnergyConfig>();
    energy->StartingEnergy = 60;
    energy->EnergyMaxCap = 45;
    // The document must be set before the restore, because that is when the grant is made.
    ProfileDocuments::SetEnergy(energy);
    Restored restored(R"({"Energy": 0})");
    // The grant of 60 is held to the cap: min(60, 45) = 45.
    EXPECT_EQ(restored.data.Energy, 45);
    EXPECT_TRUE(restored.data.EnergyDataInitialized);
    EXPECT_NE(restored.data.EnergyRegenAnchorUtc, PlayerData::UtcTime{});

    // With the flag already set there is no grant, so the player's 3 stays although it is below
    // the starting amount.
    Restored initialised(R"({"Energy": 3, "EnergyDataInitialized": true})");
    EXPECT_EQ(initialised.data.Energy, 3);
    EXPECT_NE(initialised.data.EnergyRegenAnchorUtc, PlayerData::UtcTime{}); // a zero anchor is set to now
}

} // namespace
} // namespace marlow
