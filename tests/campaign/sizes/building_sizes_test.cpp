// Building size presets and tiers, the authored layout catalog, and resolving a level's building.
#include <gtest/gtest.h>

#include <set>

#include "../../support/expect_log.h"
#include "../../support/temp_resources.h"
#include "../campaign_fixture.h"
#include "campaign/model/building_size_preset.h"
#include "campaign/model/rolled_map_settings.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "campaign/sizes/building_size_catalog.h"
#include "campaign/sizes/campaign_building_layout_resolver.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/model/building_layout.h"

using namespace marlow;

namespace {

// A seeded generator whose first draw from [0, total) is r.
SeededRandom SeedDrawing(int r, int total) {
    // The search has no upper limit, so r must lie in [0, total) and be reachable, or the loop
    // never finds a seed to return.
    for (int seed = 0;; ++seed) {
        SeededRandom probe(seed);
        // The probe has already spent its first draw, so a new generator is built from the same
        // seed. The caller's first draw then repeats r.
        if (probe.Next(0, total) == r) return SeededRandom(seed);
    }
}

// The weights are 0, 2 and 1, three in total. Draws 0 and 1 belong to 6x4 and draw 2 to 7x5, while
// 5x4 takes up no draw at all.
TEST(BuildingSizePreset, BagSizesAreDrawnByWeightOverTheValidOptions) {
    BuildingSizePreset preset;
    preset.BagSizeOptions = {{5, 4, 0}, {6, 4, 2}, {7, 5, 1}};
    struct Case {
        int r;
        int width;
        int height;
    };
    for (const Case& c : {Case{0, 6, 4}, Case{1, 6, 4}, Case{2, 7, 5}}) {
        // The total given here must equal the sum of the positive weights. With any other total,
        // the seed would be picked for a different range from the one the roll draws over, and the
        // expected sizes would no longer follow from r.
        SeededRandom rng = SeedDrawing(c.r, 3);
        int width = 0, height = 0;
        preset.RollBagSize(width, height, &rng);
        EXPECT_EQ(width, c.width) << c.r;
        EXPECT_EQ(height, c.height) << c.r;
    }
    EXPECT_FALSE(preset.ContainsBagSize(5, 4)) << "a weight of 0 is not an option";
    EXPECT_TRUE(preset.ContainsBagSize(7, 5));

    BuildingSizePreset empty;
    int width = 0, height = 0;
    // With no options there is nothing to draw, so a null generator is accepted and the size falls
    // back to 5x4. ContainsBagSize agrees with that fallback, so a bag rolled from an empty preset
    // still counts as one of its sizes.
    empty.RollBagSize(width, height, nullptr);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
    EXPECT_TRUE(empty.ContainsBagSize(5, 4));
    // A width range of 0 to 0 is lifted to 1 to 1 when it is read through GetSizeMapRange. The
    // height range is not set here and is not checked.
    empty.MinSizeMapWidth = empty.MaxSizeMapWidth = 0;
    int minW = 0, maxW = 0, minH = 0, maxH = 0;
    empty.GetSizeMapRange(minW, maxW, minH, maxH);
    EXPECT_EQ(minW, 1);
    EXPECT_EQ(maxW, 1);
}

TEST(BuildingSizePreset, BossDrawsReportTurnOneAndFallBackWhenNoOptionCanBeDrawn) {
    // The fields are the unit id, the first turn, the graph distance and the weight. The turn of
    // 20 is there to show that it is not passed on: the roll reports turn 1 even when it uses the
    // fallback.
    const BossConfigOption fallback{"Enemy_Boss", 20, 3, 1};
    BuildingSizePreset preset;
    preset.BossConfigs = {{"", 19, 2, 1}, {"Enemy_BigBoss", 19, 4, 0}};
    RolledBossConfig boss;
    preset.RollBossConfig(boss.BossUnitId, boss.BossFirstAppearTurn, boss.BossSpawnMinGraphDistance, &fallback,
                          nullptr);
    EXPECT_EQ(boss.BossUnitId, "Enemy_Boss") << "no option is valid: the fallback's";
    EXPECT_EQ(boss.BossSpawnMinGraphDistance, 3);
    EXPECT_EQ(boss.BossFirstAppearTurn, 1);

    // Both options carry turn 19 and both can be drawn, so the assertion inside the loop shows
    // that the turn is reported as 1 for drawn options as well as for the fallback.
    preset.BossConfigs = {{"Enemy_A", 19, 2, 3}, {"Enemy_B", 19, 5, 1}};
    int first = 0;
    for (int i = 0; i < 400; ++i) {
        preset.RollBossConfig(boss.BossUnitId, boss.BossFirstAppearTurn, boss.BossSpawnMinGraphDistance, &fallback,
                              nullptr);
        first += boss.BossUnitId == "Enemy_A";
        ASSERT_EQ(boss.BossFirstAppearTurn, 1);
    }
    // Weights 3 and 1 give Enemy_A three quarters of 400 draws, which is 300. The standard
    // deviation is about 8.7, so a margin of 45 is over five deviations and chance alone should
    // hardly ever fail the test.
    EXPECT_NEAR(first, 300, 45) << "weights 3 and 1";
    // The boss still holds the last roll, with turn 1 where its option says 19. It must count as
    // contained all the same, so the check cannot demand that the turns match.
    EXPECT_TRUE(preset.ContainsBossConfig(&boss));
    RolledBossConfig stranger{"Enemy_C", 1, 2};
    EXPECT_FALSE(preset.ContainsBossConfig(&stranger));
}

TEST(BuildingSizeCatalog, TierNamesLabelsAndColours) {
    EXPECT_EQ(BuildingSizeCatalog::GetDefaultTypeDefs().size(), 5u);
    EXPECT_EQ(BuildingSizeCatalog::GetDefaultTypeDefs()[3].DisplayName, "Extra Large");
    // A label that names no tier comes back unchanged, while a tier id such as ExtraLarge is
    // turned into its display name.
    EXPECT_EQ(BuildingSizeTierDisplay::GetLabel("7x7"), "7x7");
    EXPECT_EQ(BuildingSizeTierDisplay::GetLabel("ExtraLarge"), "Extra Large");
    EXPECT_EQ(BuildingSizeTierDisplay::GetColor("Tower"), "#FFEB3B");
    EXPECT_EQ(BuildingSizeTierDisplay::GetColor(""), "#FFFFFF");
    BuildingSizeTier tier{};
    // Numbers in text form are accepted as tiers and count from zero: 2 is Large here, and 4
    // becomes Huge further down. Reordering the tiers would change what such stored numbers mean.
    EXPECT_TRUE(BuildingSizeCatalog::TryToTier("2", tier));
    EXPECT_EQ(tier, BuildingSizeTier::Large);
    EXPECT_FALSE(BuildingSizeCatalog::TryToTier("medium", tier)) << "tier names are case-sensitive";
    std::string normalized;
    EXPECT_TRUE(BuildingSizeCatalog::TryNormalizeSizeId("4", normalized));
    EXPECT_EQ(normalized, "Huge");
}

// Connections name cells, not room ids. In Flat_Small, room 0 covers columns 0 and 1 of row 0, and
// room 1 covers columns 2 and 3. The link from column 1 to column 2 therefore joins rooms 0 and 1,
// and the link from row 0 to row 1 at column 0 joins rooms 0 and 2. The second entry leaves out
// its connections altogether.
constexpr const char* Catalog = R"({ "layouts": [
  { "Name": "Flat_Small", "Layout": { "LayoutId": "", "Width": 4, "Height": 2,
    "Rooms": [ { "Id": 0, "Row": 0, "StartCol": 0, "Span": 2, "IsExit": true },
               { "Id": 1, "Row": 0, "StartCol": 2, "Span": 2, "IsExit": true },
               { "Id": 2, "Row": 1, "StartCol": 0, "Span": 4 } ],
    "Connections": [ { "FromCol": 1, "FromRow": 0, "ToCol": 2, "ToRow": 0 },
                     { "FromCol": 0, "FromRow": 0, "ToCol": 0, "ToRow": 1 } ] } },
  { "Name": "Ignored", "Layout": { "LayoutId": "Tower_1", "Width": 2, "Height": 1,
    "Rooms": [ { "Id": 0, "Row": 0, "StartCol": 0, "Span": 2, "IsExit": true } ] } }
] })";

// Puts a small authored catalog in place for each test. The catalog class keeps a static cache
// that outlives a single test, so it is reset on both sides.
class AuthoredLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is written before the cache is reset, so the first lookup of a test reads this
        // catalog and not one left by an earlier test.
        files.Write("Configs/BuildingLayoutCatalog.json", Catalog);
        BuildingLayoutCatalogSO::ResetCache();
    }
    // Without this reset, later tests in the same process could still find Flat_Small and the
    // other layouts made up here.
    void TearDown() override { BuildingLayoutCatalogSO::ResetCache(); }
    testsupport::TempResources files;
};

TEST_F(AuthoredLayouts, LayoutsAreFoundByIdOrByAssetNameInAnyLetterCase) {
    std::shared_ptr<const NamedBuildingLayout> found;
    EXPECT_TRUE(BuildingLayoutCatalogSO::TryGetLayout("flat_SMALL", found));
    EXPECT_EQ(found->Name, "Flat_Small");
    EXPECT_TRUE(BuildingLayoutCatalogSO::TryGetLayout("TOWER_1", found));
    EXPECT_EQ(found->Name, "Ignored");
    // An id that differs from the entry's LayoutId still finds it by the asset's name.
    EXPECT_TRUE(BuildingLayoutCatalogSO::TryGetLayout("iGNORED", found));
    EXPECT_EQ(found->Name, "Ignored");
    EXPECT_FALSE(BuildingLayoutCatalogSO::TryGetLayout("Tower_2", found));
    EXPECT_FALSE(BuildingLayoutCatalogSO::TryGetLayout("", found));
}

// The first-play building is the catalog's last resort for an id, whatever its own option says; a building that
// matches but cannot be built is refused where it would be played.
TEST_F(AuthoredLayouts, TheFirstPlayBuildingIsFoundQuietlyAndRefusedWhereItCannotBeBuilt) {
    // The layout is 0 by 0, so it can be matched by name but not turned into a building. It is
    // written before the first lookup of the test, while nothing has been cached since SetUp.
    files.Write("Configs/TutorialFirstPlayBuildingConfig.json", R"({ "OptionUsingBuildingSetup": false,
        "FixedLayout": { "Name": "First_Play", "Layout": { "LayoutId": "", "Width": 0, "Height": 0 } } })");
    std::shared_ptr<const NamedBuildingLayout> found;
    // This id matches neither a catalog entry nor the first-play building, so the lookup runs
    // through every source before it fails.
    EXPECT_FALSE(BuildingLayoutCatalogSO::TryGetLayout("Elsewhere", found));
    EXPECT_FALSE(testsupport::Logged(engine::LogLevel::Warning, "TutorialFirstPlayBuildingConfig"))
        << "a miss is quiet";
    ASSERT_TRUE(BuildingLayoutCatalogSO::TryGetLayout("first_play", found));
    EXPECT_EQ(found->Name, "First_Play");
    EXPECT_FALSE(testsupport::Logged(engine::LogLevel::Warning, "TutorialFirstPlayBuildingConfig"))
        << "its checks are the player's to log";

    marlow::testing::SmallCampaign game;
    CampaignLevel& level = game.Level("Chapter_Apartment", 1);
    // The level must be switched to authored layouts, or the id on the next line would not decide
    // which building is used.
    level.BuildingLayoutSource = BuildingLayoutSource::BuildingLayoutSO;
    level.BuildingLayoutId = "First_Play";
    // The chapter pointer and the level reference both point into the campaign owned by game, so
    // game has to stay alive for as long as they are used.
    const CampaignChapter* chapter = &game.campaign->Chapters.at("Chapter_Apartment");
    std::shared_ptr<BuildingLayout> layout;
    std::string error;
    // An authored building that cannot be used is not a failure of the resolver. It still returns
    // true, logs a warning and hands back a generated building.
    ASSERT_TRUE(CampaignBuildingLayoutResolver::TryResolve(chapter, &level, 9, layout, error)) << error;
    // The conversion gives no reason of its own: the warning carries an empty one.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning,
                                    "[CampaignBuildingLayoutResolver]  Falling back to procedural layout."));
    ASSERT_NE(layout, nullptr);
    // The authored width is 0, so a positive width can only come from the generated replacement.
    EXPECT_GT(layout->Width(), 0) << "a generated building is played instead";
}

TEST_F(AuthoredLayouts, ALevelPlaysItsAuthoredLayoutAndFallsBackToAGeneratedOneWhenItIsMissing) {
    marlow::testing::SmallCampaign game;
    CampaignLevel& level = game.Level("Chapter_Apartment", 1);
    level.BuildingLayoutSource = BuildingLayoutSource::BuildingLayoutSO;
    level.BuildingLayoutId = "Flat_Small";
    const CampaignChapter* chapter = &game.campaign->Chapters.at("Chapter_Apartment");
    std::shared_ptr<BuildingLayout> layout;
    std::string error;
    ASSERT_TRUE(CampaignBuildingLayoutResolver::TryResolve(chapter, &level, 9, layout, error)) << error;
    // A width of 4 and three rooms are exactly what Flat_Small holds, so these two checks tell the
    // authored building from a generated one.
    EXPECT_EQ(layout->Width(), 4);
    EXPECT_EQ(layout->Rooms().size(), 3u);

    level.BuildingLayoutId = "Missing";
    ASSERT_TRUE(CampaignBuildingLayoutResolver::TryResolve(chapter, &level, 9, layout, error)) << error;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning,
                                    "[CampaignBuildingLayoutResolver] BuildingLayoutSO 'Missing' "
                                    "was not found. Falling back to procedural layout."));
    // The same layout variable is passed again and held three rooms before the call. More than
    // three shows that it was replaced and not left as it was.
    EXPECT_GT(layout->Rooms().size(), 3u);

    // A missing layout has a fallback, but a missing level does not: the call returns false and
    // gives its reason in the error text.
    EXPECT_FALSE(CampaignBuildingLayoutResolver::TryResolve(chapter, nullptr, 9, layout, error));
    EXPECT_EQ(error, "CampaignLevel is null.");
}

// Each seed is resolved twice and both results are compared room by room and link by link.
// Anything random that did not come from the seed would show up as a difference between the two.
TEST(ProceduralLayouts, TheSameLevelAndSeedGiveTheSameBuildingAndTheSizeFollowsThePreset) {
    marlow::testing::SmallCampaign game;
    CampaignLevel& level = game.Level("Chapter_Hospital", 1);
    level.MapPreset->MinSizeMapWidth = 7;
    level.MapPreset->MaxSizeMapWidth = 9;
    // Height has equal ends and must come out as 8 for each seed, while width may be 7, 8 or 9.
    // That shows the two ranges are read separately.
    level.MapPreset->MinSizeMapHeight = level.MapPreset->MaxSizeMapHeight = 8;
    const CampaignChapter* chapter = &game.campaign->Chapters.at("Chapter_Hospital");
    std::set<int> widths;
    for (int seed = 1; seed <= 12; ++seed) {
        std::shared_ptr<BuildingLayout> a, b;
        std::string error;
        ASSERT_TRUE(CampaignBuildingLayoutResolver::TryResolveProceduralLayout(chapter, &level, seed, a, error))
            << error;
        ASSERT_TRUE(CampaignBuildingLayoutResolver::TryResolveProceduralLayout(chapter, &level, seed, b, error));
        EXPECT_EQ(a->Rooms(), b->Rooms());
        EXPECT_EQ(a->Connections(), b->Connections());
        EXPECT_EQ(a->Height(), 8);
        widths.insert(a->Width());
    }
    // Twelve seeds share three possible widths, so a single width would mean that the seed has no
    // effect on the size.
    EXPECT_GT(widths.size(), 1u) << "the width is drawn from the preset's range";
    for (int width : widths) {
        EXPECT_GE(width, 7);
        EXPECT_LE(width, 9);
    }
}

} // namespace
