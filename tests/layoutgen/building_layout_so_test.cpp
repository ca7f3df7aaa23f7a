/*
 * Checks authored building layouts: parsing them from JSON, validating them, and turning them into
 * the runtime BuildingLayout that the game plays. Two kinds of validation are covered,
 * ValidateLayout for the grid and rooms and ValidateRoomGameplay for the lists that give rooms
 * their roles. ToRuntime copies the asset, clamps values and decides what becomes of null entries,
 * while the asset keeps what was authored. The generator can also write into an asset, and a
 * failed run must leave the asset as it was.
 */
#include "layoutgen/authored/building_layout_so.h"

#include <gtest/gtest.h>

#include "engine/json/json.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "layoutgen/authored/building_layout_assets.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/model/building_layout.h"
#include "support/test_paths.h"

namespace {

using namespace marlow;

// Every call parses the file again, so a test may damage its asset without affecting the next one.
std::shared_ptr<BuildingLayoutSO> SmallLayout() {
    std::ifstream file(TestsDir() / "layoutgen" / "small_authored_layout.json");
    std::stringstream text;
    text << file.rdbuf();
    return BuildingLayoutAssets::Parse(text.str(), "small_authored_layout.json");
}

TEST(BuildingLayoutSO, AnAuthoredLayoutPlaysThroughTheSameModel) {
    auto asset = SmallLayout();
    ASSERT_TRUE(asset);
    EXPECT_TRUE(asset->ValidateLayout(false).empty());
    auto layout = asset->ToRuntime();
    ASSERT_TRUE(layout);
    // The flat mask runs column by column: its last entry is the top cell of the last column.
    EXPECT_FALSE(layout->IsCellValid(3, 2));
    // The cells to the left and below are open, so the mask closes the corner alone and not a
    // whole row or column.
    EXPECT_TRUE(layout->IsCellValid(2, 2));
    EXPECT_TRUE(layout->IsCellValid(3, 1));
    EXPECT_EQ(layout->UnderGroundHeight(), 1);
    EXPECT_EQ(asset->GetExitRoomIds(), std::vector<int32_t>{1});
    std::vector<int32_t> path;
    // The path holds both ends and follows the links, not the ids: from 2 to 4 it passes through 1
    // and then 3.
    ASSERT_TRUE(asset->TryFindRoomPath(2, 4, path));
    EXPECT_EQ(path, (std::vector<int32_t>{2, 1, 3, 4}));
}

// A mask that does not match the grid is dropped as a whole, not padded or read in part. Cell
// (3,2), closed by the full mask, therefore becomes valid once a single entry is missing.
TEST(BuildingLayoutSO, AMaskOfTheWrongLengthMeansEveryCellIsValid) {
    auto asset = SmallLayout();
    asset->ValidCellsFlat->pop_back();
    EXPECT_EQ(asset->GetValidCells(), nullptr);
    EXPECT_TRUE(asset->ToRuntime()->IsCellValid(3, 2));
}

// The BuildingLayout constructor throws when given no columns, so ToRuntime has to check the size
// first and return null. Callers must test the result before using it.
TEST(BuildingLayoutSO, AnAssetWithoutCellsIsReportedNotThrown) {
    auto asset = SmallLayout();
    asset->Height = 0;
    EXPECT_EQ(asset->ToRuntime(), nullptr);
    EXPECT_EQ(asset->ValidateLayout(false), std::vector<std::string>{"Width and height must be positive."});
}

// Applying to an asset replaces its rooms and mask but not its LayoutId. A null asset is refused
// with a message and not dereferenced.
TEST(BuildingLayoutSO, GeneratingIntoAnAssetWritesTheBuildingAndItsMask) {
    std::vector<std::string> errors;
    RoomLayoutGeneratorParams p(8, 8, 1.0f, 2, 11, 8, 5, 1);
    p.ShapeType = BuildingShapeType::LShape;
    EXPECT_FALSE(RoomLayoutGenerator::TryApplyToLayoutAsset(nullptr, p, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"BuildingLayoutSO is null."});

    BuildingLayoutSO asset;
    asset.LayoutId = "Kept";
    // The errors vector still holds the message from the null call; a successful run has to empty
    // it.
    ASSERT_TRUE(RoomLayoutGenerator::TryApplyToLayoutAsset(&asset, p, errors));
    EXPECT_TRUE(errors.empty());
    // Generating again with the same parameters must give the same building, so the comparison
    // also relies on the generator being repeatable for a fixed seed.
    std::shared_ptr<BuildingLayout> generated;
    ASSERT_TRUE(RoomLayoutGenerator::TryGenerate(p, generated, errors));
    EXPECT_EQ(asset.LayoutId, "Kept");
    EXPECT_EQ(asset.Rooms, generated->Rooms());
    EXPECT_EQ(*asset.GetValidCells(), *generated->ValidCells());
    EXPECT_TRUE(asset.ValidateLayout(false).empty());

    RoomLayoutGeneratorParams failing = p;
    // With no attempts allowed, generation must fail. The rooms are compared with a copy to show
    // that nothing is written before the generator has succeeded.
    failing.MaxAttempts = 0;
    const auto before = asset.Rooms;
    EXPECT_FALSE(RoomLayoutGenerator::TryApplyToLayoutAsset(&asset, failing, errors));
    EXPECT_EQ(asset.Rooms, before);
}

} // namespace

namespace {

using namespace marlow;

// Compares whole messages, so the wording, the index and the room id all have to match.
bool Has(const std::vector<std::string>& messages, const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

// A building of four rooms, 1 to 4, with nothing authored yet.
BuildingLayoutSO FourRooms() {
    // The ids are 1, 2, 3 and 7. Rooms 1 to 3 stand side by side on floor 0 in columns 0–1, 2–3
    // and 4–5, and room 7 lies above room 1. Each entry gives id, row, start column and span, and
    // the flag marks room 1 as the exit.
    BuildingLayoutSO asset;
    asset.Width = 8;
    asset.Height = 2;
    asset.Rooms = {{1, 0, 0, 2, true}, {2, 0, 2, 2}, {3, 0, 4, 2}, {7, 1, 0, 2}};
    return asset;
}

// One asset breaks many rules at once, and each expected message must be among the results.
// Checking goes on after a problem, so an author sees all of these in one pass.
TEST(BuildingLayoutSO, TheGameplayListsAreChecked) {
    BuildingLayoutSO asset = FourRooms();
    asset.PlayerSpawnRooms = {{2}, {9}};
    asset.GiftRooms = {LayoutGiftRoomConfig{.RoomId = 7}};
    // Room 7 is a gift room whose event is a merchant, which sets off the gift message. Room 3
    // appears twice, once without a type.
    asset.EventRooms = {{7, TypeEventRoom::MerchantRoom}, {3, TypeEventRoom::None}, {3, TypeEventRoom::GiftRoom}};
    // The first entry is complete, since pool index 0 counts as set. The second names no enemies
    // and has a multiple of 0, so it is reported twice, and together they make two boss rooms.
    asset.EnemyConfigs = {LayoutRoomEnemyConfig{.RoomId = 2, .IsBossRoom = true, .EnemyPoolEntryIndex = 0},
                          LayoutRoomEnemyConfig{.RoomId = 3, .IsBossRoom = true, .ManualMultiple = 0}};
    asset.LootConfigs = {LayoutRoomLootConfig{.RoomId = 5}};
    const std::vector<std::string> messages = asset.ValidateRoomGameplay();
    for (const char* expected : {
             "PlayerSpawnRooms has 2 entries; at most 1 allowed.",
             "PlayerSpawnRooms[1]: RoomId 9 is not in Rooms list.",
             "EventRooms[1]: Type is required (cannot be None).",
             "EventRooms: duplicate RoomId 3.",
             "GiftRooms[0] room 7: must have EventRooms entry with Type GiftRoom.",
             "EnemyConfigs[1] room 3: set CustomEnemies or EnemyPoolEntryIndex >= 0.",
             "EnemyConfigs[1] room 3: ManualMultiple must be > 0.",
             "EnemyConfigs has 2 boss rooms; at most one IsBossRoom is recommended.",
             "LootConfigs[0]: RoomId 5 is not in Rooms list.",
             "LootConfigs[0] room 5: add at least one reward.",
         })
        EXPECT_TRUE(Has(messages, expected)) << expected;
    // Room ids are looked up in Rooms and not compared with the number of rooms, so 7 is valid
    // among four.
    EXPECT_FALSE(Has(messages, "EventRooms[0]: RoomId 7 is not in Rooms list."));

    asset.EventRooms[0].Type = TypeEventRoom::GiftRoom;
    EXPECT_FALSE(
        Has(asset.ValidateRoomGameplay(), "GiftRooms[0] room 7: must have EventRooms entry with Type GiftRoom."));
}

// JSON null is kept as an absent entry. If it were read as a default object, it would pass for a
// role in room 0.
TEST(BuildingLayoutSO, ANullEntryIsReportedAsSuchAndNeverActedOn) {
    BuildingLayoutSO asset = FourRooms();
    ASSERT_TRUE(engine::json::Populate(asset, R"({
        "HealRooms": [null, {"RoomId": 2}],
        "GiftRooms": [null],
        "EnemyConfigs": [null, {"RoomId": 3, "EnemyPoolEntryIndex": 0}],
        "LootConfigs": [null],
        "RoomVisualConfigs": [null]
    })",
                                       "Layout.json")
                    .Ok());
    const std::vector<std::string> messages = asset.ValidateRoomGameplay();
    EXPECT_TRUE(Has(messages, "HealRooms[0]: entry is null."));
    EXPECT_TRUE(Has(messages, "GiftRooms[0]: entry is null."));
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("RoomId 0"), std::string::npos) << "a null entry is no entry for room 0: " << message;
    const auto layout = asset.ToRuntime();
    ASSERT_TRUE(layout && layout->RoomGameplay());
    const auto& gameplay = *layout->RoomGameplay();
    // Heal and gift lists lose their null entries on the way to the runtime: null and room 2 leave
    // one entry.
    ASSERT_EQ(gameplay.HealRooms.size(), 1u);
    EXPECT_EQ(gameplay.HealRooms[0].RoomId, 2);
    EXPECT_TRUE(gameplay.GiftRooms.empty());
    // Absent enemy, loot and visual entries keep their place in the run's copy, and nothing acts on them.
    ASSERT_EQ(gameplay.EnemyConfigs.size(), 2u);
    EXPECT_FALSE(gameplay.EnemyConfigs[0]);
    EXPECT_EQ(gameplay.EnemyConfigs[1]->RoomId, 3);
    EXPECT_EQ(gameplay.LootConfigs.size(), 1u);
    EXPECT_FALSE(gameplay.LootConfigs[0]);
    EXPECT_EQ(gameplay.RoomVisualConfigs.size(), 1u);
    EXPECT_TRUE(gameplay.HasAnyAuthoredContent());
    // The result is compared by address: the lookup skips the null in front and points into the
    // list itself, so it is valid no longer than that list.
    EXPECT_EQ(LayoutRoomGameplayRules::FindEnemyConfig(&gameplay, 3), &*gameplay.EnemyConfigs[1]);
    EXPECT_EQ(LayoutRoomGameplayRules::FindEnemyConfig(&gameplay, 0), nullptr);
    EXPECT_EQ(LayoutRoomGameplayRules::CollectReferencedRoomIds(&gameplay), (std::vector<int>{2, 3}));
    // The checkpoint's copy keeps them too.
    const BuildingLayoutRoomGameplayConfig clone = gameplay.Clone();
    EXPECT_EQ(clone.EnemyConfigs.size(), 2u);
    EXPECT_FALSE(clone.EnemyConfigs[0]);
    // Writing the copy to JSON and reading it back must give null again, not an entry filled with
    // defaults.
    BuildingLayoutRoomGameplayConfig read;
    ASSERT_TRUE(engine::json::Populate(read, engine::json::ToText(clone)).Ok());
    ASSERT_EQ(read.LootConfigs.size(), 1u);
    EXPECT_FALSE(read.LootConfigs[0]);
}

// A cost of 3 is not reported, because the room does not override the zone defaults, but the
// runtime copy still brings it down to 1.
TEST(BuildingLayoutSO, TheRuntimeLayoutGetsAClampedCopyOfTheRoles) {
    BuildingLayoutSO asset = FourRooms();
    asset.TradeOffRooms = {LayoutTradeOffRoomConfig{.RoomId = 2, .OverrideZoneDefaults = false, .HpCostPercent = 3}};
    asset.EventRooms = {{2, TypeEventRoom::TradeOffRoom}};
    asset.PlayerSpawnRooms = {{3}};
    const auto messages = asset.ValidateRoomGameplay();
    EXPECT_FALSE(Has(messages, "TradeOffRooms[0] room 2: HpCostPercent must be 0..1."));
    const auto layout = asset.ToRuntime();
    ASSERT_TRUE(layout && layout->RoomGameplay());
    EXPECT_EQ(layout->RoomGameplay()->TradeOffRooms[0].HpCostPercent, 1);
    EXPECT_EQ(asset.TradeOffRooms[0]->HpCostPercent, 3) << "the asset keeps what was authored";

    // The links join cells (1,0)–(2,0) and (3,0)–(4,0), so rooms 1, 2 and 3 form a chain. Depth is
    // counted from the authored spawn room 3, not from exit room 1, which gives 0 for room 3, 1
    // for room 2 and 2 for room 1.
    asset.Connections = {{1, 0, 2, 0}, {3, 0, 4, 0}};
    // Room 7 has no link, so it has no depth.
    EXPECT_EQ(asset.BuildRoomDepthFromSpawn(), (std::map<int32_t, int32_t>{{1, 2}, {2, 1}, {3, 0}}));
}

} // namespace
