#include "layoutgen/generator/room_layout_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/core/seeded_random.h"
#include "layoutgen/generator/building_shape_template.h"
#include "layoutgen/generator/exit_assignment.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/graph/room_connection_graph.h"
#include "layoutgen/layout_text.h"
#include "layoutgen/model/building_layout.h"

namespace {

using namespace marlow;

// The parameters the game's callers build: the whole building filled, the game configuration's exits and spans.
RoomLayoutGeneratorParams GameParams(int32_t width, int32_t height, int32_t seed, BuildingShapeType shape) {
    RoomLayoutGeneratorParams p(width, height, 1.0f, 2, seed, 8, 5, 1);
    p.MinExitRoomGraphDistance = 3;
    p.ShapeType = shape;
    return p;
}

std::shared_ptr<BuildingLayout> Generate(const RoomLayoutGeneratorParams& p) {
    std::shared_ptr<BuildingLayout> layout;
    std::vector<std::string> errors;
    if (!RoomLayoutGenerator::TryGenerate(p, layout, errors)) {
        ADD_FAILURE() << "seed " << p.RandomSeed << ": " << (errors.empty() ? "" : errors[0]);
        return nullptr;
    }
    return layout;
}

// Every room of a handed-out building reaches an exit over the building's own links.
void ExpectPlayable(const BuildingLayout& layout, int32_t exitCount, const std::string& what) {
    EXPECT_TRUE(layout.Validate(false, true).empty()) << what << "\n" << layouttest::Render(layout);
    const std::vector<int32_t> exits = layout.GetExitRoomIds();
    ASSERT_EQ(static_cast<int32_t>(exits.size()), exitCount) << what << "\n" << layouttest::Render(layout);
    const RoomAdjacency graph = layout.BuildRoomAdjacency(true);
    const std::set<int32_t> exitSet(exits.begin(), exits.end());
    EXPECT_TRUE(ExitAssignment::AllReachExit(layout.Rooms(), graph, exitSet)) << what << "\n"
                                                                              << layouttest::Render(layout);
    // Every room can be walked to from the spawn room too: the rooms form one connected building.
    const auto hops = RoomConnectionGraph::BuildHopDistancesFrom(exits[0], graph);
    EXPECT_EQ(hops.size(), layout.Rooms().size()) << what << "\n" << layouttest::Render(layout);
}

TEST(RoomLayoutGenerator, EveryShapeGivesPlayableBuildingsForManySeeds) {
    struct Case {
        BuildingShapeType Shape;
        int32_t Width, Height;
    };
    const Case cases[] = {
        {BuildingShapeType::Rectangle, 6, 6}, {BuildingShapeType::LShape, 8, 8},
        {BuildingShapeType::TShape, 8, 8},    {BuildingShapeType::UShape, 8, 8},
        {BuildingShapeType::PlusShape, 9, 9}, {BuildingShapeType::Rectangle, 10, 12},
    };
    for (const Case& c : cases)
        for (int32_t seed = 1; seed <= 2000; ++seed) {
            auto layout = Generate(GameParams(c.Width, c.Height, seed, c.Shape));
            if (!layout) continue;
            ExpectPlayable(*layout, 2, fmt::format("{} seed {}", engine::EnumName(c.Shape), seed));
        }
}

TEST(RoomLayoutGenerator, CompoundBuildingsArePlayableForManySeeds) {
    auto compound = std::make_shared<CompoundBuildingConfig>();
    for (int32_t seed = 1; seed <= 2000; ++seed) {
        RoomLayoutGeneratorParams p = GameParams(8, 8, seed, BuildingShapeType::Rectangle);
        p.CompoundConfig = compound;
        p.NonNeighborLinkCount = 2;
        auto layout = Generate(p);
        if (!layout) continue;
        EXPECT_GE(layout->Width(), 10);
        EXPECT_LE(layout->Width(), 14);
        ExpectPlayable(*layout, 2, fmt::format("compound seed {}", seed));
    }
}

TEST(RoomLayoutGenerator, TheSameSeedGivesTheSameBuildingAndAnotherSeedAnother) {
    for (BuildingShapeType shape : {BuildingShapeType::Rectangle, BuildingShapeType::LShape, BuildingShapeType::TShape,
                                    BuildingShapeType::UShape, BuildingShapeType::PlusShape}) {
        auto first = Generate(GameParams(8, 8, 77, shape));
        auto again = Generate(GameParams(8, 8, 77, shape));
        auto other = Generate(GameParams(8, 8, 78, shape));
        ASSERT_TRUE(first && again && other);
        EXPECT_EQ(layouttest::Render(*first), layouttest::Render(*again));
        EXPECT_NE(layouttest::Render(*first), layouttest::Render(*other));
    }
}

// Recorded buildings: a change in the order of draws anywhere in the generator changes one of these.
TEST(RoomLayoutGenerator, RecordedBuildingsStayTheSame) {
    struct Case {
        BuildingShapeType Shape;
        int32_t Width, Height, Seed, ShaftBudget;
    };
    const Case cases[] = {
        {BuildingShapeType::Rectangle, 6, 6, 1, 0},  {BuildingShapeType::LShape, 8, 8, 20, 0},
        {BuildingShapeType::TShape, 8, 8, 300, 2},   {BuildingShapeType::UShape, 8, 8, 4000, 2},
        {BuildingShapeType::PlusShape, 9, 9, -5, 1},
    };
    std::string rendered;
    for (const Case& c : cases) {
        RoomLayoutGeneratorParams p = GameParams(c.Width, c.Height, c.Seed, c.Shape);
        p.NonNeighborLinkCount = c.ShaftBudget;
        auto layout = Generate(p);
        ASSERT_TRUE(layout);
        rendered += fmt::format("{} seed {}\n", engine::EnumName(c.Shape), c.Seed) + layouttest::Render(*layout) + "\n";
    }
    const auto path = std::filesystem::path(__FILE__).parent_path() / "recorded_buildings.txt";
    std::ifstream file(path);
    if (!file) {
        std::ofstream(path.string() + ".new") << rendered;
        FAIL() << "no recorded buildings at " << path << "; wrote " << path << ".new";
    }
    std::stringstream recorded;
    recorded << file.rdbuf();
    if (recorded.str() != rendered) std::ofstream(path.string() + ".new") << rendered;
    EXPECT_EQ(recorded.str(), rendered) << "the buildings changed; the new ones are in " << path << ".new";
}

} // namespace
