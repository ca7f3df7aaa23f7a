/*
 * Checks how the campaign numbers its levels across chapters, completes what a document leaves
 * out, and answers lookups. Configs are either built in code or read from JSON text with Populate;
 * reading completes the data by itself, while a chapter filled by hand needs NormalizeAfterLoad
 * before it is asked for levels. The level and chapter lookups return pointers that are null when
 * nothing matches. Each test builds its own config, so the tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "campaign/model/campaign_config.h"
#include "campaign_fixture.h"
#include "engine/json/json.h"

namespace marlow {
namespace {

using testing::SmallCampaign;

TEST(CampaignConfig, GlobalLevelIndexCountsEarlierChaptersAndTenForAChapterWithoutLevels) {
    // Chapter_A takes the global numbers 1 to 3. Chapter_B has no levels but counts as ten, so it
    // takes 4 to 13, and its level 2 is 3 + 2 = 5, hence the key "Lv5".
    auto campaign = SmallCampaign({{"Chapter_A", 3}, {"Chapter_B", 0}});
    EXPECT_EQ(campaign->ToGlobalLevelIndex("Chapter_B", 1), 4);
    EXPECT_EQ(campaign->ToGlobalLevelIndex("Chapter_A", 7), 3); // clamped into its chapter
    EXPECT_EQ(campaign->ToGlobalLevelIndex("Chapter_Tutorial", 1), 13);
    EXPECT_EQ(campaign->GetTotalLevelCount(), 13);
    EXPECT_EQ(campaign->ToChestProgressKey("Chapter_B", 2), "Lv5");

    struct Case {
        int global;
        std::string chapter;
        int level;
    };
    // Numbers outside the campaign are clamped: 20 becomes 13, which is level 13 - 3 = 10 of
    // Chapter_B, and 0 becomes the very first level. 3 and 4 test both sides of the border between
    // the chapters.
    for (const Case& c :
         {Case{20, "Chapter_B", 10}, Case{0, "Chapter_A", 1}, Case{4, "Chapter_B", 1}, Case{3, "Chapter_A", 3}}) {
        std::string chapter;
        int level = 0;
        ASSERT_TRUE(campaign->TryFromGlobalLevelIndex(c.global, chapter, level)) << c.global;
        EXPECT_EQ(chapter, c.chapter) << c.global;
        EXPECT_EQ(level, c.level) << c.global;
    }
    std::string chapter;
    int level = 0;
    // Without chapters there is nothing to clamp to, so the lookup fails.
    EXPECT_FALSE(CampaignConfig{}.TryFromGlobalLevelIndex(1, chapter, level));
}

TEST(CampaignConfig, NearestLevelTakesTheHighestNumberNotAboveElseTheLowest) {
    CampaignChapter chapter;
    for (const char* key : {"1", "2", "5"})
        chapter.Levels[key] = CampaignLevel{};
    // The levels above were stored without a number. This call gives them one from their keys, and
    // the lookups below depend on it.
    chapter.NormalizeAfterLoad();
    // 4 lies in the gap between 2 and 5 and goes down to 2. Nothing lies at or below 0, so the
    // lowest level is taken. The exact lookup of 4 gives null instead, and the count is the number
    // of levels, 3, not the highest number, 5.
    EXPECT_EQ(chapter.GetNearestLevel(4)->LevelInChapter, 2);
    EXPECT_EQ(chapter.GetNearestLevel(0)->LevelInChapter, 1);
    EXPECT_EQ(chapter.GetNearestLevel(9)->LevelInChapter, 5);
    EXPECT_EQ(chapter.GetLevel(4), nullptr);
    EXPECT_EQ(chapter.GetLevelCount(), 3);
}

TEST(CampaignConfig, ReadingCompletesIdsThemesMissionsAndTheTutorialLevel) {
    CampaignConfig config;
    const char* text = R"({
        "Chapters": {
            "Chapter_Office": {
                "ChapterId": "Elsewhere",
                "Missions": {"b": {"TriggerID": "Win_Times"}, "a": {"MissionCode": "", "TriggerID": "Play_Times"}},
                "Levels": {
                    "1": {"ZoneId": "Zone_Hospital", "MapPreset": null, "ProceduralMultiple": 0},
                    "2": {"ZoneId": "Garage", "ThemeType": "School", "BuildingLayoutId": "kept only for authored"}
                }
            }
        }
    })";
    ASSERT_TRUE(engine::json::Populate(config, text, "CampaignConfig.json"));
    const CampaignChapter* chapter = config.GetChapterById("Chapter_Office");
    ASSERT_NE(chapter, nullptr);
    // The key in the document wins over the id written inside the chapter, so "Elsewhere" is
    // replaced.
    EXPECT_EQ(chapter->ChapterId, "Chapter_Office");
    // The document lists "b" first, but the order comes out sorted by key. An empty mission code
    // is filled in from the key as well.
    EXPECT_EQ(chapter->MissionOrder, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(chapter->FindMissionDef("a")->MissionCode, "a");

    const CampaignLevel* hospital = chapter->GetLevel(1);
    // No theme is written for this level, so it comes from "Zone_Hospital", and the zone id is
    // then brought into its chapter form. The multiple of 0 is raised to 1.
    EXPECT_EQ(hospital->ThemeType, ThemeType::Hospital);
    EXPECT_EQ(hospital->ZoneId, "Chapter_Hospital");
    EXPECT_FALSE(hospital->MapPreset.has_value()); // null stays null
    EXPECT_EQ(hospital->ProceduralMultiple, 1);
    const CampaignLevel* school = chapter->GetLevel(2);
    // "Garage" names no theme, so the written theme decides and the zone id is rewritten from it.
    // The layout id is dropped because the level is not an authored one.
    EXPECT_EQ(school->ThemeType, ThemeType::School);
    EXPECT_EQ(school->ZoneId, "Chapter_School");
    EXPECT_TRUE(school->BuildingLayoutId.empty());

    // The text has no tutorial level, and reading adds one.
    ASSERT_TRUE(config.TutorialLevel.has_value());
    EXPECT_EQ(config.TutorialLevel->DisplayName, "Tutorial");
}

TEST(CampaignConfig, NullChaptersAndLevelsAreSkippedAndShiftNoIndex) {
    CampaignConfig config;
    const char* text = R"({
        "Chapters": {
            "Chapter_A": {"SortOrder": 1, "Levels": {"1": {}, "2": null, "3": {}}},
            "Chapter_Gone": null,
            "Chapter_B": {"SortOrder": 2, "Levels": {"1": {}}}
        }
    })";
    ASSERT_TRUE(engine::json::Populate(config, text, "CampaignConfig.json"));
    EXPECT_EQ(config.GetChapterById("Chapter_Gone"), nullptr);
    EXPECT_EQ(config.GetChaptersOrdered().size(), 2u);
    const CampaignChapter* first = config.GetChapterById("Chapter_A");
    // The null level leaves two, and number 2 is not found although 3 exists. Chapter_B therefore
    // starts at global number 2 + 1 = 3: what counts is the levels present, not their numbers.
    EXPECT_EQ(first->GetLevelCount(), 2);
    EXPECT_EQ(first->GetLevel(2), nullptr);
    EXPECT_EQ(config.ToGlobalLevelIndex("Chapter_B", 1), 3);
    EXPECT_EQ(config.GetTotalLevelCount(), 3);
}

TEST(CampaignConfig, TheExactLookupGivesTheLevelTheNumberAskedFor) {
    CampaignChapter chapter;
    chapter.ChapterId = "Chapter_A";
    chapter.Levels["0"] = CampaignLevel{.LevelInChapter = 4};
    chapter.NormalizeAfterLoad(); // a key of 0 or below keeps the document's number
    // The stored number is checked before the lookup, so the 0 seen afterwards can only come from
    // GetLevel, which reports the number asked for.
    ASSERT_EQ(chapter.Levels["0"].LevelInChapter, 4);
    const CampaignLevel* level = chapter.GetLevel(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->LevelInChapter, 0);
    EXPECT_EQ(level->GetDisplayName(&chapter), "Chapter_A Lv.0");
}

TEST(CampaignConfig, ThemeIdsConvertBetweenTheirForms) {
    struct Case {
        const char* id;
        const char* chapter;
    };
    // A "Zone_" prefix is exchanged, a "Chapter_" id passes unchanged even if no theme has that
    // name, and a bare theme name or its number gets the prefix. The comparison minds case, so
    // "zone_school" gives an empty id, as unknown names do.
    for (const Case& c : {Case{"Zone_School", "Chapter_School"}, Case{"Chapter_Anything", "Chapter_Anything"},
                          Case{"Hospital", "Chapter_Hospital"}, Case{"3", "Chapter_PoliceStation"}, Case{"Garage", ""},
                          Case{"zone_school", ""}, Case{"", ""}})
        EXPECT_EQ(CampaignThemeIds::ZoneIdToChapterId(c.id), c.chapter) << c.id;
}

TEST(CampaignConfig, SizeLabelsColoursAndShapeMultipliers) {
    // Only the text inside the tags is kept, so " map" after the closing tag is dropped. Text
    // without tags comes back whole.
    EXPECT_EQ(CampaignConfig::StripRichTextTags("<color=#ff0>Large</color> map"), "Large");
    EXPECT_EQ(CampaignConfig::StripRichTextTags("plain"), "plain");
    EXPECT_EQ(CampaignConfig::NormalizeHexColor("00FF00"), "#00FF00");

    CampaignConfig config;
    config.GlobalDefaults.BuildingShapeSizeMultipliers["LShape"] = 1.5f;
    config.GlobalDefaults.BuildingShapeSizeMultipliers["TShape"] = -2;
    int width = 5, height = 3;
    config.ApplyBuildingShapeSizeMultiplier(BuildingShapeType::LShape, width, height);
    EXPECT_EQ(width, 8); // 7.5 and 4.5 round half to even
    EXPECT_EQ(height, 4);
    // A negative multiplier is ignored in favour of 1, so a bad entry leaves the size as it was.
    EXPECT_EQ(config.GetBuildingShapeSizeMultiplier(BuildingShapeType::TShape), 1);

    CampaignLevel level;
    level.MapPreset = BuildingSizePreset{};
    level.MapPreset->MinSizeMapWidth = 7;
    level.MapPreset->MaxSizeMapWidth = 9;
    level.MapPreset->MinSizeMapHeight = 6;
    level.MapPreset->MaxSizeMapHeight = 8;
    EXPECT_EQ(level.GetMapSizeLabel(), "7-9x6-8");
}

TEST(CampaignConfig, ASizePresetIsCompletedFromTheLevelWithoutChangingIt) {
    CampaignLevel level;
    level.BagWidth = 0;
    level.BagHeight = 5;
    level.MapPreset = BuildingSizePreset{};
    level.MapPreset->MinSizeMapWidth = 0;
    level.MapPreset->MaxSizeMapWidth = 0;
    level.MapPreset->RequiredTurnsBeforeRescue = {14, 21};
    // The bag's missing width becomes 6 while its height of 5 is kept, the map's width of 0
    // becomes 7, and the empty boss list gets one default boss. The turns that were set pass
    // through unchanged.
    const BuildingSizePreset preset = level.ResolveBuildingSizePreset();
    ASSERT_EQ(preset.BagSizeOptions.size(), 1u);
    EXPECT_EQ(preset.BagSizeOptions[0].Width, 6);
    EXPECT_EQ(preset.BagSizeOptions[0].Height, 5);
    EXPECT_EQ(preset.MinSizeMapWidth, 7);
    EXPECT_EQ(preset.MaxSizeMapWidth, 7);
    ASSERT_EQ(preset.BossConfigs.size(), 1u);
    EXPECT_EQ(preset.BossConfigs[0].BossUnitId, "Enemy_Boss");
    EXPECT_EQ(preset.RequiredTurnsBeforeRescue, (std::vector<int32_t>{14, 21}));
    // The completed preset is a copy: the level still has its empty list and its 0, so resolving
    // again starts from the same data.
    EXPECT_TRUE(level.MapPreset->BossConfigs.empty());
    EXPECT_EQ(level.MapPreset->MinSizeMapWidth, 0);
}

TEST(CampaignConfig, AMechanicIsLockedUntilTheUnlockTableListsItAndTheLevelIsReached) {
    CampaignConfig config;
    config.SpecialRoomMechanicUnlocks.push_back({"Rescue", 5});
    // The unlock level itself counts as reached: 4 is too early and 5 is enough. A mechanic that
    // is not in the table stays locked even at level 1000, so leaving out an entry switches it
    // off.
    EXPECT_FALSE(config.IsSpecialRoomMechanicUnlocked("Rescue", 4));
    EXPECT_TRUE(config.IsSpecialRoomMechanicUnlocked("Rescue", 5));
    EXPECT_FALSE(config.IsSpecialRoomMechanicUnlocked("HealRoom", 1000));
}

} // namespace
} // namespace marlow
