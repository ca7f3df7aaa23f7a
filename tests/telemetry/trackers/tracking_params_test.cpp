/*
 * Pins the exact names and numbers used for telemetry: clock hours, level ids, economy sources,
 * rarities and ad placements. The name checks call static functions and compare their results
 * directly. The run level and the campaign config outlive a single call, so the tests that use
 * them put them in a known state first. The offer test instead starts a telemetry world and counts
 * the events that reach it.
 */
#include <gtest/gtest.h>

#include "../../campaign/campaign_fixture.h"
#include "telemetry/telemetry_fixture.h"
#include "telemetry/trackers/ads_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace {

using marlow::AdsTracker;
using marlow::Rarity;
using marlow::TrackingParams;

TEST(TrackingParams, NamesLevelsClocksAndRarities) {
    EXPECT_FLOAT_EQ(TrackingParams::ToClockTimerHours(0), 12);
    // The argument is minutes from noon, wrapped into a 24-hour day: 720 minutes make 12 + 12 =
    // 24, which reads as 0, and 90 make 12 + 1.5 = 13.5.
    EXPECT_FLOAT_EQ(TrackingParams::ToClockTimerHours(720), 0);
    EXPECT_FLOAT_EQ(TrackingParams::ToClockTimerHours(-60), 11);
    EXPECT_FLOAT_EQ(TrackingParams::ToClockTimerHours(90), 13.5f);
    EXPECT_EQ(TrackingParams::GetCampaignEconomySource({"2-5", 14}), "Level_2_5");
    EXPECT_EQ(TrackingParams::GetChapterRewardEconomySource("2-5"), "Chapterreward2_5");
    EXPECT_EQ(TrackingParams::FormatArray({3, 0, -12}), "3,0,-12");
    EXPECT_EQ(TrackingParams::GetSideModeName(marlow::SideModeType::FarmGold), "farm_gold");
    EXPECT_EQ(TrackingParams::GetSideModeName(marlow::SideModeType::FarmBP), "farm_bp");
    EXPECT_EQ(TrackingParams::GetGearRarityName(Rarity::EpicPlus1), "epic+1");
    EXPECT_EQ(TrackingParams::GetGearRarityName(Rarity::LegendaryPlus3), "legendary+3");
    EXPECT_EQ(TrackingParams::GetGearRarityName(Rarity::Uncommon), "uncommon");
    EXPECT_EQ(TrackingParams::GetGearRarityName(Rarity::None), "");
    EXPECT_EQ(TrackingParams::GetPlayMode(), "campaign");
}

TEST(TrackingParams, TheLevelIdCountsChaptersAsTheCampaignDoes) {
    {
        marlow::testing::SmallCampaign campaign;
        EXPECT_EQ(TrackingParams::FormatLevelId("Chapter_Hospital", 5), "2-5");
        EXPECT_EQ(TrackingParams::FormatLevelId("Chapter_Nowhere", 3), "1-3") << "a chapter the campaign lacks is 1";
    }
    // Set after the block has destroyed the campaign, so the next check meets a null config; the
    // chapter falls back to 1 and the level number is kept.
    marlow::ConfigManager::SetCampaignConfig(nullptr);
    EXPECT_EQ(TrackingParams::FormatLevelId("Chapter_Hospital", 2), "1-2") << "without a campaign";
}

TEST(TrackingParams, TheRunLevelStaysFromTheRunsStartUntilTheMenu) {
    // The run level is static, so one left by an earlier test could otherwise decide the result.
    TrackingParams::ClearRunLevel();
    const auto current = TrackingParams::GetCurrentLevel();
    TrackingParams::MarkRunLevel();
    EXPECT_EQ(TrackingParams::GetRunLevel(), current);
    TrackingParams::ClearRunLevel();
    EXPECT_EQ(TrackingParams::GetRunLevelId(), TrackingParams::GetCurrentLevelId());
}

TEST(AdsTracker, PlacementNamesForChestsAndDoubling) {
    EXPECT_EQ(AdsTracker::OpenChest("Chest_Shop_Epic"), "open_chest_epic");
    EXPECT_EQ(AdsTracker::OpenChest("Legendary"), "open_chest_legendary");
    EXPECT_EQ(AdsTracker::OpenChest(""), "open_chest_");
    EXPECT_EQ(AdsTracker::ClaimX2("DailyReward"), "claimx2_DailyReward");
}

TEST(AdsShowSession, EachOfferIsReportedOncePerOpening) {
    testsupport::TelemetryWorld sdk;
    sdk.StartAnalytics(false);
    marlow::AdsShowSession session;
    session.Show("claimx2_run_end");
    session.Show("claimx2_run_end");
    // An empty placement adds no event, so the count stays at 1 until Reset lets the same
    // placement count again.
    session.Show("");
    EXPECT_EQ(sdk.Named("ads_show").size(), 1u);
    session.Reset();
    session.Show("claimx2_run_end");
    EXPECT_EQ(sdk.Named("ads_show").size(), 2u);
    EXPECT_EQ(testsupport::KSValueText(sdk.Named("ads_show")[0].Parameters.at("placement")), "claimx2_run_end");
}

} // namespace
