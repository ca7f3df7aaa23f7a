/*
 * Checks how the special-room settings read from JSON and how their values resolve. The unlock and
 * defaults tests populate fresh objects from short documents, so what a document leaves out shows
 * its default. The last test applies level overrides and looks up shape multipliers without JSON.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "rooms/config/special_room_mechanics_config.h"

namespace {

using namespace marlow;

TEST(SpecialRoomMechanicsConfig, UnlockRowsReadEitherFormAndTheLaterOneWins) {
    // A rank counts from zero and a level from one, so UnlockRank 2 gives level 3 and "Rank_0"
    // gives 1. Member names match in any case, as unlocklevel shows.
    const struct {
        const char* Document;
        int Level;
    } cases[] = {
        {R"({"MechanicId":"Rescue","UnlockRank":2})", 3},
        {R"({"MechanicId":"Rescue","UnlockLevel":7,"UnlockRank":"Rank_0"})", 1},
        {R"({"MechanicId":"Rescue","UnlockRank":4,"unlocklevel":9})", 9},
        {R"({"MechanicId":"Rescue"})", 1},
    };
    for (const auto& c : cases) {
        SpecialRoomMechanicUnlockDef row;
        ASSERT_TRUE(engine::json::Populate(row, c.Document)) << c.Document;
        EXPECT_EQ(row.MechanicId, "Rescue");
        EXPECT_EQ(row.UnlockLevel, c.Level) << c.Document;
    }
    SpecialRoomMechanicUnlockDef row;
    row.MechanicId = "Rescue";
    // Level 20 would be rank 19 but stops at Rank_11, and -3 stops at Rank_0. Only the derived
    // rank is clamped: the text written out still holds -3.
    row.UnlockLevel = 20;
    EXPECT_EQ(row.UnlockRank(), RankingType::Rank_11);
    row.UnlockLevel = -3;
    EXPECT_EQ(row.UnlockRank(), RankingType::Rank_0);
    EXPECT_EQ(engine::json::ToText(row, engine::json::Style::Compact), R"({"MechanicId":"Rescue","UnlockLevel":-3})");
}

TEST(SpecialRoomMechanicsConfig, MissingMembersKeepTheirDefaults) {
    SpecialRoomMechanicsConfig config;
    ASSERT_TRUE(
        engine::json::Populate(config, R"({"KeyLockRoom":{"Enabled":true},"GiftRoom":{"ShowRoomIcons":false}})"));
    EXPECT_TRUE(config.KeyLockRoom.IsEnabled());
    EXPECT_EQ(config.KeyLockRoom.KeyItemCode, "RoomKey");
    EXPECT_EQ(config.KeyLockRoom.MaxLockRoomDepthFromKey, 4);
    EXPECT_EQ(config.GiftRoom.ItemLevelWeights, (std::vector<float>{0, 50, 30, 15, 5}));
    EXPECT_EQ(config.Rescue.MaxRescueRooms, 3);
    EXPECT_FLOAT_EQ(config.HealRoom.HealPercentOfMaxHp, 0.25f);

    GiftRoomMechanicConfig copy = config.GiftRoom.Copy();
    copy.ItemLevelWeights->at(0) = 99;
    EXPECT_FLOAT_EQ(config.GiftRoom.ItemLevelWeights->at(0), 0); // the weights are not shared
}

TEST(SpecialRoomMechanicsConfig, LevelOverridesAndShapeMultipliers) {
    // A negative override leaves the setting alone, while zero is a real value: -1 keeps three
    // rooms, 0 allows none.
    RescueMechanicConfig rescue;
    LevelRescueProceduralConfig{-1, 4}.ApplyTo(&rescue);
    EXPECT_EQ(rescue.MaxRescueRooms, 3);
    EXPECT_EQ(rescue.MinRoomDepth, 4);
    LevelRescueProceduralConfig{0, -1}.ApplyTo(&rescue);
    EXPECT_EQ(rescue.MaxRescueRooms, 0);
    LevelRescueProceduralConfig{}.ApplyTo(nullptr);

    ZoneGlobalDefaults defaults;
    // Multipliers of zero or less, and shapes without an entry, count as 1.
    defaults.BuildingShapeSizeMultipliers = {{"LShape", -2}, {"TShape", 0}, {"Cross", 1.5f}};
    EXPECT_FLOAT_EQ(defaults.GetBuildingShapeSizeMultiplier("LShape"), 1);
    EXPECT_FLOAT_EQ(defaults.GetBuildingShapeSizeMultiplier("TShape"), 1);
    EXPECT_FLOAT_EQ(defaults.GetBuildingShapeSizeMultiplier("Cross"), 1.5f);
    EXPECT_FLOAT_EQ(defaults.GetBuildingShapeSizeMultiplier("Rectangle"), 1);
}

} // namespace
