// The chapter reward track: won levels recorded once, when an entry can be claimed, the older level fields, chests
// rolled into their contents, a reward that cannot be granted, and the popup's claim button and selection.
#include <memory>

#include "../chests/chest_fixture.h"
#include "engine/json/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/chapterreward/chapter_reward_manager.h"
#include "offers/chapterreward/view/popup_chapter_reward.h"
#include "offers/chapterreward/view/ui_chapter_reward_arc_scroller.h"
#include "support/expect_log.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow::chesttest {
namespace {

// Tests here set the player's place straight on Data() and go through ChapterRewardManager for the
// rest. A fatal failure in SetUp keeps the test body from running, so the bodies use Manager()
// without a null check.
class ChapterRewards : public ChestScene {
protected:
    void SetUp() override {
        ChestScene::SetUp();
        ASSERT_NE(Manager(), nullptr);
    }
    ChapterRewardManager* Manager() const { return ChapterRewardManager::Instance(); }
    // Installs a track as a loaded one would be: NormalizeAfterLoad has to run before the config
    // is handed over, because the manager then reads the entries as they are.
    void UseTrack(const char* json) {
        auto config = std::make_shared<ChapterRewardConfig>();
        ASSERT_TRUE(engine::json::Populate(*config, json));
        config->NormalizeAfterLoad();
        ConfigManager::SetChapterRewardConfig(config);
    }
    // Gives a pointer into the current config, so it must not be kept across another UseTrack. The
    // null check on the entry is needed because Track holds a null on purpose; an unknown id gives
    // nullptr.
    const ChapterRewardEntry* Entry(const std::string& id) const {
        for (const auto& entry : ChapterRewardManager::Config().Entries)
            if (entry && entry->Id == id) return entry.get();
        return nullptr;
    }
    // Moves the campaign without recording a win in ChapterLevelsWon, which lets a test separate
    // "won" from "reached".
    void At(const char* chapter, int level) {
        Data().CurrentChapterId = chapter;
        Data().CurrentLevelInChapter = level;
    }
};

// The order matters: the two entries without an Id stand at indexes 3 and 4, counted from zero,
// and are later looked up as entry_3 and entry_4.
const char* Track = R"({"Entries": [
  {"Id": "a3", "ChapterId": "Chapter_Apartment", "Level": 3,
   "Rewards": [{"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 100}]},
  {"Id": "a5", "ChapterId": "Chapter_Apartment", "Level": 5,
   "Rewards": [{"RewardType": "Resource", "CodeReward": "Gem", "RewardValue": 5}]},
  {"Id": "h2", "ChapterId": "Chapter_Hospital", "Level": 2,
   "Rewards": [{"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 7}]},
  {"ChapterId": "Chapter_Apartment", "Level": 0, "LevelFrom": 4},
  {"ChapterId": "Chapter_Apartment", "Level": 0, "LevelFrom": 0},
  {"Id": "too_far", "ChapterId": "Chapter_Apartment", "Level": 11},
  null
]})";

TEST_F(ChapterRewards, TheTrackLoadsWithItsOlderLevelFieldsAndLeavesOutLevelsPastTheChapter) {
    UseTrack(Track);
    ASSERT_NE(Entry("entry_3"), nullptr);
    EXPECT_EQ(Entry("entry_3")->Level, 4) << "Level 0 takes LevelFrom";
    EXPECT_EQ(Entry("entry_4")->Level, 1) << "both 0: level 1";
    const auto ordered = Manager()->GetAllEntriesOrdered();
    std::vector<std::string> ids;
    for (const auto* entry : ordered)
        ids.push_back(entry->Id);
    // Chapters come first and levels second: levels 1, 3, 4 and 5 of the apartment, then h2,
    // although its level is only 2. Neither too_far nor the null is listed.
    EXPECT_EQ(ids, (std::vector<std::string>{"entry_4", "a3", "entry_3", "a5", "h2"}));
}

TEST_F(ChapterRewards, AWinIsRecordedOnceAndAnEntryOpensWhenItsLevelIsWonAndReached) {
    UseTrack(Track);
    At("Chapter_Apartment", 2);
    int updates = 0;
    Manager()->OnUpdate.Add([&] { ++updates; });
    Manager()->RecordLevelWin("Chapter_Apartment", 3);
    Manager()->RecordLevelWin("Chapter_Apartment", 3);
    // The second, identical win must not raise OnUpdate again.
    EXPECT_EQ(updates, 1);
    // A win is stored as the chapter id, an underscore and the level.
    EXPECT_EQ(std::ranges::count(Data().ChapterLevelsWon, "Chapter_Apartment_3"), 1);
    EXPECT_FALSE(Manager()->CanClaim(Entry("a3"))) << "won but the campaign stands at level 2";
    At("Chapter_Apartment", 3);
    EXPECT_TRUE(Manager()->CanClaim(Entry("a3")));
    EXPECT_FALSE(Manager()->CanClaim(Entry("a5")));

    // An older profile never recorded its wins: everything before the current place counts as won.
    At("Chapter_Hospital", 3);
    // Only level 3 of the apartment was recorded, so a5 can be claimed here solely because its
    // chapter lies before the hospital. In the same way h2 is due because level 2 lies before
    // level 3.
    EXPECT_TRUE(Manager()->CanClaim(Entry("a5")));
    EXPECT_TRUE(Manager()->CanClaim(Entry("h2")));
}

TEST_F(ChapterRewards, AClaimGrantsOnceAndAClaimThatIsNotDueSendsNothing) {
    UseTrack(Track);
    // Level 3 lies before level 4 and counts as won with nothing recorded, while level 5 is still
    // ahead. One place therefore serves both the granted and the refused claim.
    At("Chapter_Apartment", 4);
    std::vector<RewardData> granted;
    EXPECT_FALSE(Manager()->TryClaim(Entry("a5"), granted));
    EXPECT_TRUE(granted.empty());
    const float coins = CoinsHeld();
    ASSERT_TRUE(Manager()->TryClaim(Entry("a3"), granted));
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 100);
    EXPECT_TRUE(Manager()->IsClaimed("a3"));
    EXPECT_FALSE(Manager()->TryClaim(Entry("a3"), granted)) << "claimed is final";
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 100);
}

TEST_F(ChapterRewards, AChestIsRolledIntoItsContentsAndABadRewardDoesNotKeepTheEntryOpen) {
    ChestConfigTable chests;
    chests["Bag"] = FixedChest({Coins(40), Gear("Weapon_1_Bat", Rarity::Rare)});
    UseChests(chests);
    // The entry "bad" puts the unknown resource first, so the coins and blueprints behind it
    // arrive only if the claim carries on after a failed reward.
    UseTrack(R"({"Entries": [
      {"Id": "chest", "ChapterId": "Chapter_Apartment", "Level": 1,
       "Rewards": [{"RewardType": "Chest", "CodeReward": "Bag"}]},
      {"Id": "bad", "ChapterId": "Chapter_Apartment", "Level": 1,
       "Rewards": [{"RewardType": "Resource", "CodeReward": "NoSuchThing", "RewardValue": 3},
                   {"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 9},
                   {"RewardType": "BlueprintRandom", "RewardValue": 2},
                   {"RewardType": "BlueprintRandom", "RewardValue": 2}]}]})");
    // Both entries ask for level 1, which is already behind the player at level 2.
    At("Chapter_Apartment", 2);
    const float coins = CoinsHeld();
    const int bats = Model()->InventoryPlayer.GetNumberItem("Weapon_1_Bat");
    std::vector<RewardData> granted;
    ASSERT_TRUE(Manager()->TryClaim(Entry("chest"), granted));
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 40) << "the chest's coins, not an item called Bag";
    // The granted list must name what came out of the chest, since the chest itself is never
    // handed over as a reward.
    for (const RewardData& reward : granted)
        EXPECT_NE(reward.CodeReward, "Bag");
    EXPECT_EQ(Model()->InventoryPlayer.GetNumberItem("Weapon_1_Bat"), bats + 1);

    ASSERT_TRUE(Manager()->TryClaim(Entry("bad"), granted));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "NoSuchThing"));
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 40 + 9) << "the rewards after the bad one still come";
    EXPECT_TRUE(Manager()->IsClaimed("bad")) << "and the entry is not claimable again";
    // Adding up the values makes the check independent of how the units are split over list items:
    // 2 + 2 gives 4. The unknown resource must not be listed, or its 3 would raise the sum to 7.
    float blueprints = 0;
    for (const RewardData& reward : granted)
        if (reward.CodeReward != "Coin") blueprints += reward.RewardValue;
    EXPECT_FLOAT_EQ(blueprints, 4) << "two random blueprint rewards rolled unit by unit";
}

TEST_F(ChapterRewards, ThePopupClaimsTheFirstClaimableEntryAndMovesOn) {
    UseTrack(Track);
    // At level 6 the four apartment entries are due, and h2 is the only one that is not.
    At("Chapter_Apartment", 6);
    Manager()->ShowPopup();
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupChapterReward>();
    ASSERT_NE(popup, nullptr);
    Run(0.5);
    ASSERT_EQ(popup->Entries().size(), 5u);
    EXPECT_EQ(popup->SelectedEntry()->Id, "entry_4") << "the first unclaimed entry";
    // Index 3 in the ordered list is a5. Moving the selection away from the first claimable entry
    // is what lets the click below show which of the two is claimed.
    popup->arcScroller->SelectIndex(3, false);
    EXPECT_EQ(popup->SelectedEntry()->Id, "a5");
    EXPECT_TRUE(popup->btnClaim->GetNode().ActiveSelf());
    EXPECT_EQ(popup->RewardPreviewCount(), 1u);

    popup->OnClickClaim();
    EXPECT_TRUE(Manager()->IsClaimed("entry_4")) << "the first claimable, not the one in the middle";
    EXPECT_FALSE(Manager()->IsClaimed("a5"));
    EXPECT_EQ(popup->SelectedEntry()->Id, "a3") << "on to the next unclaimed entry";
    // The three clicks take a3, entry_3 and a5 in turn. That leaves h2 as the only unclaimed
    // entry, and because it is not due, the requirement text shows and the claim button goes.
    for (int i = 0; i < 3; ++i)
        popup->OnClickClaim();
    EXPECT_TRUE(Manager()->IsClaimed("a5"));
    EXPECT_FALSE(popup->btnClaim->GetNode().ActiveSelf()) << "nothing left to claim";
    EXPECT_EQ(popup->SelectedEntry()->Id, "h2");
    EXPECT_TRUE(popup->textRequirement->GetNode().ActiveSelf());
    auto* rewards = PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(rewards->IsShowing());
}

} // namespace
} // namespace marlow::chesttest
