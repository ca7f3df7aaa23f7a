/*
 * Checks how the map's settings are read and what is computed from them: theme lookup, camera
 * angles, the health bar's document and the rivals' timings. Some tests write a small document
 * into a temporary resource store, while others work on default-constructed settings or on the
 * shipped document. Loaded settings are cached for the whole process, so a test that loads them
 * resets the cache before its first load and again at its end.
 */
#include <gtest/gtest.h>

#include "map/battle_camera_config.h"
#include "map/environment_building_config.h"
#include "map/realtime_map_ai_config.h"
#include "run/view/hp_bar_delayed_fill_config.h"
#include "support/temp_resources.h"

using marlow::ThemeType;

namespace {

TEST(MapConfigs, ThemesAreLookedUpByNameAndSkinNamesAreTrimmed) {
    testsupport::TempResources resources;
    // School's skin name is only blanks, so trimming leaves nothing and the lookup must fail just
    // as it does for Apartment, which has no entry at all.
    resources.Write("EnvironmentBuildingConfig.json", R"({"themes": {
        "Office": {"RoomPrefabsSpan2": ["Rooms/Office2"], "EnemySpineSkinName": "  suit \t"},
        "School": {"EnemySpineSkinName": "   "}}})");
    marlow::EnvironmentBuildingConfig::ResetCache();
    auto config = marlow::EnvironmentBuildingConfig::Load();
    ASSERT_TRUE(config);

    std::shared_ptr<const marlow::EnvironmentBuildingThemeData> theme;
    ASSERT_TRUE(config->TryGetTheme(ThemeType::Office, theme));
    EXPECT_EQ(theme->RoomPrefabsSpan2, std::vector<std::string>{"Rooms/Office2"});
    EXPECT_FALSE(config->TryGetTheme(ThemeType::Hospital, theme));

    std::string skin;
    EXPECT_TRUE(config->TryGetEnemySpineSkinName(ThemeType::Office, skin));
    EXPECT_EQ(skin, "suit");
    EXPECT_FALSE(config->TryGetEnemySpineSkinName(ThemeType::School, skin));
    EXPECT_FALSE(config->TryGetEnemySpineSkinName(ThemeType::Apartment, skin));
    marlow::EnvironmentBuildingConfig::ResetCache();
}

TEST(MapConfigs, HorizontalFieldsOfViewFollowTheDesignAspect) {
    marlow::BattleCameraConfig camera;
    // 58.7 degrees vertical on a 9:16 screen is about 35.1 degrees across.
    EXPECT_NEAR(camera.HorizontalFieldOfView(), 35.10f, 0.01f);
    // Without a config the conversion falls back to the same aspect as the default settings.
    EXPECT_FLOAT_EQ(marlow::BattleCameraConfig::VerticalAtDesignToHorizontal(58.7f, nullptr),
                    camera.HorizontalFieldOfView());
    // The limits are given the wrong way round, 80 over 70, and must still come out in ascending
    // order.
    camera.exploreMinVerticalFieldOfView = 80;
    camera.exploreMaxVerticalFieldOfView = 70;
    EXPECT_LT(camera.ExploreMinHorizontalFieldOfView(), camera.ExploreMaxHorizontalFieldOfView());
    // A height of zero must not divide: it counts as 1, which leaves the design width of 1080 as
    // the aspect.
    camera.designReferenceHeight = 0;
    EXPECT_FLOAT_EQ(camera.DesignAspect(), 1080.0f);
}

TEST(MapConfigs, AMissingHpBarSettingsDocumentIsLookedForAgain) {
    testsupport::TempResources resources;
    marlow::HpBarDelayedFillConfig::ResetCache();
    // A failed load must not be remembered. The second Load finds the new document with no
    // ResetCache in between.
    EXPECT_FALSE(marlow::HpBarDelayedFillConfig::Load());
    resources.Write("HpBarDelayedFillConfig.json", R"({"delay": 0.2})");
    auto config = marlow::HpBarDelayedFillConfig::Load();
    ASSERT_TRUE(config);
    EXPECT_FLOAT_EQ(config->Delay(), 0.2f);
    EXPECT_EQ(config->GetHpColor(true), glm::vec4(1, 0, 0, 1));
    marlow::HpBarDelayedFillConfig::ResetCache();
}

TEST(MapConfigs, RivalsThinkLongerWithFullerBagsAndFightLongestAgainstAnEqual) {
    marlow::RealtimeMapAIConfig::ResetCache();
    // No temporary store is set up here, so this reads the document the game ships.
    auto shipped = marlow::RealtimeMapAIConfig::Load();
    ASSERT_TRUE(shipped) << "the game ships its realtime settings";
    EXPECT_TRUE(shipped->UseRealtimeMapAI());
    EXPECT_LE(shipped->battleTimeMin, shipped->battleTimeMax);

    // The exact sums use the defaults, so tuning the shipped document can't break them.
    const marlow::RealtimeMapAIConfig config; // thinking 2..4 s, fights 1.5..3 s
    struct Case {
        int occupied, total;
        float seconds;
    };
    // Thinking time is 2 s plus 2 s times the filled share of the bag: 5 of 10 gives 3. The share
    // stops at 1, so 20 of 10 gives 4, and a bag without slots counts as empty.
    for (const Case& c : {Case{0, 0, 2}, Case{5, 0, 2}, Case{0, 10, 2}, Case{5, 10, 3}, Case{20, 10, 4}})
        EXPECT_FLOAT_EQ(config.GetPlayerThinkingTime(c.occupied, c.total), c.seconds) << c.occupied << "/" << c.total;
    // A fight lasts 1.5 s plus 1.5 s times the weaker power over the stronger, whichever side is
    // weaker: 100 against 400 gives 1.875. Two zero powers give the minimum.
    EXPECT_FLOAT_EQ(config.GetBattleTimeFromCombatPower(500, 500), 3);
    EXPECT_FLOAT_EQ(config.GetBattleTimeFromCombatPower(100, 400), 1.5f + 1.5f * 0.25f);
    EXPECT_FLOAT_EQ(config.GetBattleTimeFromCombatPower(400, 100), 1.5f + 1.5f * 0.25f);
    EXPECT_FLOAT_EQ(config.GetBattleTimeFromCombatPower(0, 0), 1.5f);
    // The boss time is random, so repeated draws are checked against its range and not a value.
    for (int i = 0; i < 20; ++i) {
        const float boss = config.GetRandomBossBattleTime();
        EXPECT_GE(boss, 2);
        EXPECT_LE(boss, 4);
    }
    marlow::RealtimeMapAIConfig::ResetCache();
}

} // namespace
