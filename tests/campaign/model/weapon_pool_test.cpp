/*
 * Covers the weapons offered to a run: which ones a roll may draw, how each chapter's next three
 * are stored and repaired, and how item ids and reward placeholders map back to weapons. The
 * fixture installs an inventory and rebuilds the singleton pool from it, after the test has set
 * its campaign. Rolls depend on what was looted, and the stored lists answer the zone check until
 * a running map brings its own weapons. The resolver test at the end needs no fixture and works on
 * plain lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "campaign/model/map_info.h"
#include "campaign/model/room_reward_weapon_resolver.h"
#include "campaign/model/weapon_pool_save_data.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign_fixture.h"
#include "engine/core/random.h"
#include "items/reward_data.h"
#include "run/game_play_manager.h"
#include "support/expect_log.h"

namespace marlow {
namespace {

class WeaponPool : public testing::CampaignFixture {
protected:
    // Replaces the whole inventory. The rebuild must come last: the pool is a singleton that lives
    // on between tests and could otherwise still hold the weapons of an earlier inventory.
    void Weapons(std::vector<std::string> ids, std::vector<std::string> defaults = {}) {
        auto config = std::make_shared<WeaponInventoryConfig>();
        for (const std::string& id : ids)
            config->Weapons[id] = WeaponInventoryEntry{id, 1};
        config->DefaultUsedWeaponIds = std::move(defaults);
        ConfigManager::SetWeaponInventoryConfig(config);
        pool.RebuildUnlockedPool();
    }
    WeaponPoolSystem& pool = WeaponPoolSystem::Instance();
};

// Counts slots, not distinct ids, so a weapon repeated in the roll counts each time.
int CountOf(const std::vector<std::string>& roll, const std::set<std::string>& ids) {
    return static_cast<int>(std::count_if(roll.begin(), roll.end(), [&](const auto& id) { return ids.contains(id); }));
}

// A is a starting weapon and B is looted, which leaves C and D as never looted. Each roll of three
// is then A, B and one of C or D.
TEST_F(WeaponPool, ARollHoldsAtMostOneNeverLootedWeaponOnceTheStartingOnesAreKnown) {
    Use(testing::SmallCampaign({{"Chapter_A", 1}}));
    Weapons({"A", "B", "C", "D"}, {"A"});
    pool.OnWeaponLooted("B");
    pool.OnWeaponLooted("Knife_3"); // not a weapon of the inventory: ignored
    EXPECT_FALSE(data->WeaponPoolData.UsedFlags.contains("Knife_3"));
    engine::Random::Seed(11);
    for (int i = 0; i < 50; ++i) {
        const auto roll = pool.RollZoneWeapons();
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_EQ(CountOf(roll, {"C", "D"}), 1);
        EXPECT_EQ(CountOf(roll, {"A", "B"}), 2);
    }
}

// With no defaults and no loot the limit of one new weapon doesn't apply: X and Y both appear, and
// the third slot repeats one of them.
TEST_F(WeaponPool, WithNothingLootedTwoWeaponsFillThreeSlotsWithARepeat) {
    Use(testing::SmallCampaign({{"Chapter_A", 1}}));
    Weapons({"X", "Y"});
    engine::Random::Seed(5);
    const auto roll = pool.RollZoneWeapons();
    ASSERT_EQ(roll.size(), 3u);
    EXPECT_EQ(std::set<std::string>(roll.begin(), roll.end()), (std::set<std::string>{"X", "Y"}));
    // An empty inventory still yields three slots, each holding an empty string.
    Weapons({});
    EXPECT_EQ(pool.RollZoneWeapons(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(WeaponPool, AChaptersListIsKeptWhileValidAndRepairedOnLoad) {
    Use(testing::SmallCampaign({{"Chapter_Apartment", 1}, {"Chapter_Office", 1}}));
    Weapons({"A", "B", "C"});
    // The first request fixes the list; the second, under the other spelling of the chapter, must
    // return the same one.
    const auto first = pool.GetChapterNextRunWeapons("Zone_Apartment");
    EXPECT_EQ(pool.GetChapterNextRunWeapons("Chapter_Apartment"), first);

    WeaponPoolSaveData& saved = data->WeaponPoolData;
    // Clearing this flag makes the save look older, so the migration throws away the used flags,
    // here the one for A.
    saved.LootFlagsMigrated = false;
    saved.UsedFlags["A"] = true;
    saved.ChapterNextRunWeapons.clear();
    // Of the three stored lists only Office survives, moved to its Chapter_ key. Hospital has an
    // empty slot, School has two weapons instead of three, and neither chapter is in this
    // campaign.
    saved.ChapterNextRunWeapons["Zone_Office"] = {"A", "B", "C"};
    saved.ChapterNextRunWeapons["Chapter_Hospital"] = {"A", "", "C"};
    saved.ChapterNextRunWeapons["Chapter_School"] = {"A", "B"};
    pool.MigrateSaveData();
    EXPECT_TRUE(saved.UsedFlags.empty());
    EXPECT_EQ(saved.ChapterNextRunWeapons["Chapter_Office"], (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(saved.ChapterNextRunWeapons.contains("Zone_Office"));
    EXPECT_FALSE(saved.ChapterNextRunWeapons.contains("Chapter_Hospital"));
    EXPECT_FALSE(saved.ChapterNextRunWeapons.contains("Chapter_School"));
    EXPECT_TRUE(pool.HasValidChapterWeapons("Chapter_Apartment")); // rolled for the chapter that had none
}

TEST_F(WeaponPool, BagIdsMapToWeaponIdsAndHighlightsAreAnnouncedOnce) {
    CampaignConfig& config = Use(testing::SmallCampaign({{"Chapter_A", 2}}));
    Weapons({"Rifle", "SMG"});
    struct Case {
        const char* id;
        const char* weapon;
    };
    // An id is either a weapon's own id or that id, an underscore and a number: Rifle_10 gives
    // Rifle. A missing or non-numeric suffix, a missing name or a weapon outside the inventory
    // gives an empty string.
    for (const Case& c : {Case{"Rifle", "Rifle"}, Case{"Rifle_10", "Rifle"}, Case{"Rifle_", ""}, Case{"_1", ""},
                          Case{"Rifle_x", ""}, Case{"Bat_1", ""}, Case{"", ""}})
        EXPECT_EQ(WeaponInventoryIdHelper::ResolveInventoryId(c.id), c.weapon) << c.id;

    config.Chapters["Chapter_A"].Levels["2"].WeaponHighlight = {"", "Rifle", "SMG"};
    // The list is walked in order past empty ids and weapons already shown; an empty result means
    // nothing is left to announce.
    EXPECT_EQ(pool.ResolveNewWeaponPopupWeaponId("Chapter_A", 2, nullptr), "Rifle");
    pool.MarkNewWeaponPopupShown("Rifle");
    pool.MarkNewWeaponPopupShown("Rifle");
    EXPECT_EQ(data->WeaponPoolData.ShownNewWeaponPopupIds.size(), 1u);
    EXPECT_EQ(pool.ResolveNewWeaponPopupWeaponId("Chapter_A", 2, nullptr), "SMG");
    pool.MarkNewWeaponPopupShown("SMG");
    EXPECT_TRUE(pool.ResolveNewWeaponPopupWeaponId("Chapter_A", 2, nullptr).empty());
}

TEST_F(WeaponPool, AZonesPoolIsTheRunningMapsWeaponsElseTheChaptersNextRun) {
    Use(testing::SmallCampaign({{"Chapter_A", 1}}));
    Weapons({"A", "B", "C", "D"});
    struct Case {
        const char* weapon;
        const char* zone;
        bool inPool;
    };
    // Outside a run the chapter's stored next-run weapons decide.
    const std::vector<std::string> nextRun = pool.GetChapterNextRunWeapons("Chapter_A");
    ASSERT_EQ(nextRun.size(), 3u);
    for (const std::string& id : nextRun)
        EXPECT_TRUE(WeaponInventoryIdHelper::IsInZonePool(id, "Chapter_A")) << id;
    // An empty weapon id passes, and an empty zone accepts even an unknown weapon. Only when both
    // are given is Zzz refused.
    for (const Case& c : {Case{"", "Chapter_A", true}, Case{"Zzz", "", true}, Case{"Zzz", "Chapter_A", false}})
        EXPECT_EQ(WeaponInventoryIdHelper::IsInZonePool(c.weapon, c.zone), c.inPool) << c.weapon << "/" << c.zone;

    // A running run's map names its own weapons, and they win over the chapter's.
    auto& run = world.ActiveScene().CreateNode("Run").Add<GamePlayManager>();
    auto map = std::make_shared<MapInfo>();
    // D is the map's whole list, so A is refused below whether or not the chapter's stored list
    // holds it.
    map->LevelWeaponIds = {"D"};
    run.SetCurrMapInfor(map);
    EXPECT_TRUE(WeaponInventoryIdHelper::IsInZonePool("D", "Chapter_A"));
    EXPECT_FALSE(WeaponInventoryIdHelper::IsInZonePool("A", "Chapter_A"));
    EXPECT_TRUE(WeaponInventoryIdHelper::IsInPlayerBag(nullptr, "")) << "no weapon asked for is always held";
    EXPECT_FALSE(WeaponInventoryIdHelper::IsInPlayerBag(nullptr, "D"));
}

} // namespace
} // namespace marlow

namespace marlow {
namespace {

// Placeholder numbers count from 1, so Weapon_2 takes B, and the leading zero of Weapon_02 changes
// nothing. Weapon_0 is dropped here, unlike in a merged pool, where it stays as a code. Weapon_x
// has no number and passes through like Coin.
TEST(RoomRewardWeaponResolver, PlaceholdersTakeTheRunsWeaponAtTheirSlot) {
    const std::vector<std::string> weapons = {"A", "B", "C"};
    auto authored = [](const char* code) {
        RewardData reward;
        reward.RewardType = RewardType::Pickable;
        reward.CodeReward = code;
        reward.Level = 2;
        return reward;
    };
    const std::vector<RewardData> loot = {authored("Weapon_2"), authored("Weapon_02"), authored("Weapon_0"),
                                          authored("Weapon_x"), authored("Coin")};
    const auto resolved = RoomRewardWeaponResolver::ResolveAuthoredRewards(&loot, &weapons);
    std::vector<std::string> codes;
    for (const RewardData& reward : resolved)
        codes.push_back(reward.CodeReward);
    EXPECT_EQ(codes, (std::vector<std::string>{"B", "B", "Weapon_x", "Coin"}));
    EXPECT_EQ(resolved[0].Level, 2);

    // Slot 4 lies past the three weapons: no reward comes back and a warning is logged.
    RewardData missing = authored("Weapon_4");
    EXPECT_FALSE(RoomRewardWeaponResolver::ResolveAuthoredReward(&missing, &weapons));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "no zone weapon for slot 4"));
}

} // namespace
} // namespace marlow
