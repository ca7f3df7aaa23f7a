// Feature unlocks: what a reached chapter or level opens, the earliest requirement of an id, recording ids and their
// tabs, and the rebuild at load.
#include <gtest/gtest.h>

#include "../../campaign/campaign_fixture.h"
#include "../../support/expect_log.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"

using namespace marlow;

namespace {

// Checks what a campaign position opens when feature ids are attached to chapters and to levels.
// The fixture writes those ids into a small campaign before each test. Tests then move the player,
// ask for the earliest place that grants an id, or store ids in the profile and rebuild them from
// the config. The last test needs no campaign and covers the mapping between tabs and ids and the
// reading of level texts.
class FeatureUnlocks : public ::testing::Test {
protected:
    void SetUp() override {
        game.campaign->Chapters.at("Chapter_Apartment").UnlockFeatures = {"Main"};
        game.Level("Chapter_Apartment", 3).UnlockFeatures = {"TalentTree", "Shop"};
        // AFK is granted in two places, and the later one is written first, so the earliest can
        // only be found by campaign order and not by the order of these lines.
        game.Level("Chapter_Hospital", 2).UnlockFeatures = {"AFK"};
        game.Level("Chapter_Apartment", 2).UnlockFeatures = {"AFK"};
        // Shop already comes at apartment level 3, so this second grant must not become its
        // requirement. Ids on a chapter itself count as level 1 of that chapter, which is why
        // Collection is expected at hospital level 1.
        game.campaign->Chapters.at("Chapter_Hospital").UnlockFeatures = {"Shop", "Collection"};
    }
    marlow::testing::SmallCampaign game;
};

TEST_F(FeatureUnlocks, AReachedLevelOpensItsIdsBeforeItIsWon) {
    EXPECT_TRUE(FeatureUnlockSystem::IsFeatureUnlocked("Main"));
    EXPECT_FALSE(FeatureUnlockSystem::IsFeatureUnlocked("TalentTree"));
    EXPECT_FALSE(FeatureUnlockSystem::IsFeatureUnlocked(""));
    game.StandOn("Chapter_Apartment", 3);
    EXPECT_TRUE(FeatureUnlockSystem::IsFeatureUnlocked("TalentTree"));
    EXPECT_FALSE(FeatureUnlockSystem::IsFeatureUnlocked("Collection"));
}

TEST_F(FeatureUnlocks, TheRequirementIsTheEarliestPlaceInCampaignOrder) {
    struct Case {
        const char* id;
        const char* chapter;
        int level;
    };
    for (const Case& c : {Case{"Main", "Chapter_Apartment", 1}, Case{"AFK", "Chapter_Apartment", 2},
                          Case{"Shop", "Chapter_Apartment", 3}, Case{"Collection", "Chapter_Hospital", 1}}) {
        // Declared afresh for each case, so an answer left from the previous id cannot pass for
        // this one.
        std::string chapter;
        int level = 0;
        ASSERT_TRUE(FeatureUnlockSystem::TryGetFeatureUnlockRequirement(c.id, chapter, level)) << c.id;
        EXPECT_EQ(chapter, c.chapter) << c.id;
        EXPECT_EQ(level, c.level) << c.id;
    }
    std::string chapter;
    int level = 0;
    // No chapter or level grants PremiumCard, so there is no requirement to find and the message
    // is empty.
    EXPECT_FALSE(FeatureUnlockSystem::TryGetFeatureUnlockRequirement("PremiumCard", chapter, level));
    EXPECT_EQ(FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage("PremiumCard"), "");
    EXPECT_FALSE(FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage("Shop").empty());
    // A finished run is judged at its own position, whatever the save holds.
    EXPECT_FALSE(FeatureUnlockSystem::IsFeatureUnlockedAtCampaignLevel("Chapter_Apartment", 1, "AFK"));
    // Level 2 itself is enough, while level 1 just before it is not; the player is never moved in
    // this test.
    EXPECT_TRUE(FeatureUnlockSystem::IsFeatureUnlockedAtCampaignLevel("Chapter_Apartment", 2, "AFK"));
}

TEST_F(FeatureUnlocks, RecordingIsOncePerIdWithItsTabAndTheLoadRebuildDropsWhatNothingGrants) {
    FeatureUnlockSystem::PersistUnlockedFeature("TalentTree");
    FeatureUnlockSystem::PersistUnlockedFeature("TalentTree");
    PlayerData& data = game.profile.Data();
    // Comparing the whole list shows that the second call added no duplicate.
    EXPECT_EQ(data.UnlockedFeatures, std::vector<std::string>{"TalentTree"});
    EXPECT_EQ(data.UnlockedMainTabs, std::vector<TabButtonEnum>{TabButtonEnum::Talent});
    // The player still stands at the start, where the config does not grant TalentTree, so the
    // saved list is what opens it.
    EXPECT_TRUE(FeatureUnlockSystem::IsFeatureUnlocked("TalentTree")) << "saved ids stay open";

    data.UnlockedFeatures.push_back("OldEvent");
    // At the starting position the config grants only Main. TalentTree needs level 3 and OldEvent
    // is granted nowhere, so both are dropped, and the Talent tab goes with its id.
    FeatureUnlockSystem::RefreshUnlockedFeaturesFromConfig();
    EXPECT_EQ(data.UnlockedFeatures, std::vector<std::string>{"Main"});
    EXPECT_EQ(data.UnlockedMainTabs, std::vector<TabButtonEnum>{TabButtonEnum::Main});
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info,
                                    "[FeatureUnlock] Refresh from config: +[Main] -[TalentTree, OldEvent]"));
}

TEST(FeatureIds, TabsMapToTheirIdsAndBack) {
    EXPECT_EQ(TabFeatureMapping::GetFeatureId(TabButtonEnum::Talent), "TalentTree");
    EXPECT_EQ(TabFeatureMapping::GetTabForFeature("LeaderBoard"), TabButtonEnum::LeaderBoard);
    // AFK has no main tab, so the result is empty.
    EXPECT_FALSE(TabFeatureMapping::GetTabForFeature("AFK"));
    // With a null chapter a number is still read as the level, while a text that is not a number
    // gives 0.
    EXPECT_EQ(FeatureUnlockSystem::ResolveLevelInChapter("5", nullptr), 5);
    EXPECT_EQ(FeatureUnlockSystem::ResolveLevelInChapter("five", nullptr), 0);
}

} // namespace
