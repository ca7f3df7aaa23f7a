#include "layoutgen/authored/building_layout_so.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layoutgen/authored/building_layout_assets.h"
#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/model/building_layout.h"

namespace {

using namespace marlow;

std::shared_ptr<BuildingLayoutSO> SmallLayout() {
    std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "small_authored_layout.json");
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
    EXPECT_TRUE(layout->IsCellValid(2, 2));
    EXPECT_TRUE(layout->IsCellValid(3, 1));
    EXPECT_EQ(layout->UnderGroundHeight(), 1);
    EXPECT_EQ(asset->GetExitRoomIds(), std::vector<int32_t>{1});
    std::vector<int32_t> path;
    ASSERT_TRUE(asset->TryFindRoomPath(2, 4, path));
    EXPECT_EQ(path, (std::vector<int32_t>{2, 1, 3, 4}));
}

TEST(BuildingLayoutSO, AMaskOfTheWrongLengthMeansEveryCellIsValid) {
    auto asset = SmallLayout();
    asset->ValidCellsFlat->pop_back();
    EXPECT_EQ(asset->GetValidCells(), nullptr);
    EXPECT_TRUE(asset->ToRuntime()->IsCellValid(3, 2));
}

TEST(BuildingLayoutSO, AnAssetWithoutCellsIsReportedNotThrown) {
    auto asset = SmallLayout();
    asset->Height = 0;
    EXPECT_EQ(asset->ToRuntime(), nullptr);
    EXPECT_EQ(asset->ValidateLayout(false), std::vector<std::string>{"Width and height must be positive."});
}

TEST(BuildingLayoutSO, GeneratingIntoAnAssetWritesTheBuildingAndItsMask) {
    std::vector<std::string> errors;
    RoomLayoutGeneratorParams p(8, 8, 1.0f, 2, 11, 8, 5, 1);
    p.ShapeType = BuildingShapeType::LShape;
    EXPECT_FALSE(RoomLayoutGenerator::TryApplyToLayoutAsset(nullptr, p, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"BuildingLayoutSO is null."});

    BuildingLayoutSO asset;
    asset.LayoutId = "Kept";
    ASSERT_TRUE(RoomLayoutGenerator::TryApplyToLayoutAsset(&asset, p, errors));
    EXPECT_TRUE(errors.empty());
    std::shared_ptr<BuildingLayout> generated;
    ASSERT_TRUE(RoomLayoutGenerator::TryGenerate(p, generated, errors));
    EXPECT_EQ(asset.LayoutId, "Kept");
    EXPECT_EQ(asset.Rooms, generated->Rooms());
    EXPECT_EQ(*asset.GetValidCells(), *generated->ValidCells());
    EXPECT_TRUE(asset.ValidateLayout(false).empty());

    RoomLayoutGeneratorParams failing = p;
    failing.MaxAttempts = 0;
    const auto before = asset.Rooms;
    EXPECT_FALSE(RoomLayoutGenerator::TryApplyToLayoutAsset(&asset, failing, errors));
    EXPECT_EQ(asset.Rooms, before);
}

} // namespace
