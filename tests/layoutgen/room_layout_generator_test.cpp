/*
 * Builds layouts from fixed parameters and checks three things: that they can be played, that they
 * can be repeated, and that a refused request gives its reason. Generate turns parameters into a
 * building or a recorded failure, and ExpectPlayable then checks the exits and the links between
 * rooms. The sweeps send thousands of seeds through that pair, while the recorded test compares
 * rendered text with a file on disk. The remaining tests call the generator's list form, its
 * ground row choice and the shaft alignment directly, with small inputs worked out by hand.
 */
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
#include "support/test_paths.h"

namespace {

using namespace marlow;

// The parameters the game's callers build: the whole building filled, the game configuration's exits and spans.
RoomLayoutGeneratorParams GameParams(int32_t width, int32_t height, int32_t seed, BuildingShapeType shape) {
    // The fourth argument, 2, is the exit count that the sweeps hand to ExpectPlayable, so the two
    // must change together.
    RoomLayoutGeneratorParams p(width, height, 1.0f, 2, seed, 8, 5, 1);
    p.MinExitRoomGraphDistance = 3;
    p.ShapeType = shape;
    return p;
}

// A null result has already been reported through ADD_FAILURE, which doesn't end the test. Callers
// therefore skip that seed and go on with the next one.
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
    // This must be a fatal check, because exits[0] is read below and would be out of range on an
    // empty list. It returns from this helper only, so a sweep still goes on to its next seed.
    ASSERT_EQ(static_cast<int32_t>(exits.size()), exitCount) << what << "\n" << layouttest::Render(layout);
    const RoomAdjacency graph = layout.BuildRoomAdjacency(true);
    const std::set<int32_t> exitSet(exits.begin(), exits.end());
    EXPECT_TRUE(ExitAssignment::AllReachExit(layout.Rooms(), graph, exitSet)) << what << "\n"
                                                                              << layouttest::Render(layout);
    // Every room can be walked to from the spawn room too: the rooms form one connected building.
    const auto hops = RoomConnectionGraph::BuildHopDistancesFrom(exits[0], graph);
    // The map holds one entry for each room reached, so comparing sizes is enough: 9 entries for
    // 10 rooms means that one room is cut off from the first exit.
    EXPECT_EQ(hops.size(), layout.Rooms().size()) << what << "\n" << layouttest::Render(layout);
}

struct SweepCase {
    BuildingShapeType Shape;
    int32_t Width, Height;
};

class GeneratorSweep : public testing::TestWithParam<SweepCase> {};

// Each case is its own test, so that the runner spreads the sweeps over processes.
TEST_P(GeneratorSweep, EveryBuildingHandedOutIsPlayable) {
    const SweepCase c = GetParam();
    // The seeds run in a fixed order and each one is named in its failure text, so a broken
    // building can be generated again on its own.
    for (int32_t seed = 1; seed <= 2000; ++seed) {
        auto layout = Generate(GameParams(c.Width, c.Height, seed, c.Shape));
        if (!layout) continue;
        ExpectPlayable(*layout, 2, fmt::format("{} seed {}", engine::EnumName(c.Shape), seed));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratorSweep,
    testing::Values(SweepCase{BuildingShapeType::Rectangle, 6, 6}, SweepCase{BuildingShapeType::LShape, 8, 8},
                    SweepCase{BuildingShapeType::TShape, 8, 8}, SweepCase{BuildingShapeType::UShape, 8, 8},
                    SweepCase{BuildingShapeType::PlusShape, 9, 9}, SweepCase{BuildingShapeType::Rectangle, 10, 12}),
    [](const testing::TestParamInfo<SweepCase>& info) {
        // GoogleTest needs unique test names, and Rectangle appears twice among the cases. The
        // size keeps them apart: one name ends in 6x6, the other in 10x12.
        return fmt::format("{}{}x{}", engine::EnumName(info.param.Shape), info.param.Width, info.param.Height);
    });
// The sizes and shapes of the shipped levels are swept through the campaign in tests/campaign/sizes/.

TEST(RoomLayoutGenerator, CompoundBuildingsArePlayableForManySeeds) {
    auto compound = std::make_shared<CompoundBuildingConfig>();
    for (int32_t seed = 1; seed <= 2000; ++seed) {
        RoomLayoutGeneratorParams p = GameParams(8, 8, seed, BuildingShapeType::Rectangle);
        p.CompoundConfig = compound;
        // This is an upper limit on column-shaft links, not a number that has to be reached.
        p.NonNeighborLinkCount = 2;
        auto layout = Generate(p);
        if (!layout) continue;
        // The requested size was 8 by 8, yet the width must lie between 10 and 14: with a compound
        // configuration the building's width doesn't follow the requested one.
        EXPECT_GE(layout->Width(), 10);
        EXPECT_LE(layout->Width(), 14);
        ExpectPlayable(*layout, 2, fmt::format("compound seed {}", seed));
    }
}

TEST(RoomLayoutGenerator, TheSameSeedGivesTheSameBuildingAndAnotherSeedAnother) {
    for (BuildingShapeType shape : {BuildingShapeType::Rectangle, BuildingShapeType::LShape, BuildingShapeType::TShape,
                                    BuildingShapeType::UShape, BuildingShapeType::PlusShape}) {
        // Buildings are compared by their rendered text, so a difference that Render doesn't draw
        // would go unnoticed here. Seeds 77 and 78 are neighbours, which also shows that a step of
        // one is enough to change the result.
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
    // Compound comes last and has a default, so the plain rows can leave it out.
    struct Case {
        BuildingShapeType Shape;
        int32_t Width, Height, Seed, ShaftBudget;
        bool Compound = false;
    };
    const Case cases[] = {
        {BuildingShapeType::Rectangle, 6, 6, 1, 0},  {BuildingShapeType::LShape, 8, 8, 20, 0},
        {BuildingShapeType::TShape, 8, 8, 300, 2},   {BuildingShapeType::UShape, 8, 8, 4000, 2},
        {BuildingShapeType::PlusShape, 9, 9, -5, 1}, {BuildingShapeType::LShape, 8, 8, 64, 2, true},
    };
    std::string rendered;
    for (const Case& c : cases) {
        // A compound case uses its shape twice: as the ordinary shape here and as the shape of the
        // zones in the configuration below.
        RoomLayoutGeneratorParams p = GameParams(c.Width, c.Height, c.Seed, c.Shape);
        p.NonNeighborLinkCount = c.ShaftBudget;
        if (c.Compound)
            p.CompoundConfig =
                std::make_shared<CompoundBuildingConfig>(CompoundBuildingConfig{.ZoneShapeType = c.Shape});
        auto layout = Generate(p);
        // Stopping here keeps an incomplete text from being compared with the recording or written
        // out as a new one.
        ASSERT_TRUE(layout);
        rendered += fmt::format("{}{} seed {}\n", c.Compound ? "compound of " : "", engine::EnumName(c.Shape), c.Seed) +
                    layouttest::Render(*layout) + "\n";
    }
    const auto path = TestsDir() / "layoutgen" / "recorded_buildings.txt";
    std::ifstream file(path);
    // A missing recording fails the test instead of being accepted. The text goes to a .new file,
    // which has to be renamed by hand before the test can pass.
    if (!file) {
        std::ofstream(path.string() + ".new") << rendered;
        FAIL() << "no recorded buildings at " << path << "; wrote " << path << ".new";
    }
    std::stringstream recorded;
    recorded << file.rdbuf();
    // The recording itself is never overwritten, so an intended change in the generator also needs
    // the .new file to be put in its place.
    if (recorded.str() != rendered) std::ofstream(path.string() + ".new") << rendered;
    EXPECT_EQ(recorded.str(), rendered) << "the buildings changed; the new ones are in " << path << ".new";
}

TEST(RoomLayoutGenerator, FailuresSayWhy) {
    struct Case {
        const char* What;
        RoomLayoutGeneratorParams Params;
        std::string Message;
    };
    // Each row starts from the same 6 by 6 request and changes a single field, so its message can
    // be put down to that field. With a shaft budget of -1, for instance, even a building with 0
    // shaft links is over the limit.
    const auto with = [](auto change) {
        RoomLayoutGeneratorParams p(6, 6, 1.0f, 1, 9, 8, 5, 1);
        change(p);
        return p;
    };
    const Case cases[] = {
        {"no width", with([](auto& p) { p.Width = 0; }), "Width and height must be positive."},
        {"nothing to fill", with([](auto& p) { p.TargetFillRate = 0; }),
         "Target fill rate rounds to zero occupied cells; need at least one cell for a valid layout."},
        {"no attempts", with([](auto& p) { p.MaxAttempts = 0; }), "RoomLayoutGenerator: failed after 0 attempts."},
        {"one column", with([](auto& p) { p.Width = 1; }), "Could not place the first room."},
        {"a negative shaft budget", with([](auto& p) { p.NonNeighborLinkCount = -1; }),
         "Column-shaft link count 0 exceeds max -1."},
        {"no exits", with([](auto& p) { p.ExitCount = 0; }),
         "Could not repair exit reachability without exceeding column-shaft link budget."},
        {"more exits than edge rooms", with([](auto& p) { p.ExitCount = 40; }), "Not enough perimeter-touching rooms"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<BuildingLayout> layout;
        std::vector<std::string> errors;
        // A failure must leave the layout null and give exactly one message, however many attempts
        // were made.
        EXPECT_FALSE(RoomLayoutGenerator::TryGenerate(c.Params, layout, errors)) << c.What;
        EXPECT_EQ(layout, nullptr);
        ASSERT_EQ(errors.size(), 1u) << c.What;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A message may go on with details after the expected words.
        EXPECT_EQ(errors[0].rfind(c.Message, 0), 0u) << c.What << ": " << errors[0];
    }
}

TEST(RoomLayoutGenerator, TheListFormHandsOutTheMaskEvenWhenNoAttemptRuns) {
    RoomLayoutGeneratorParams p(6, 6, 1.0f, 1, 9, 8, 5, 1);
    p.MaxAttempts = 0;
    std::vector<RoomDef> rooms;
    std::vector<CellConnection> links;
    int32_t ground = -1;
    std::shared_ptr<const CellMask> mask;
    std::vector<std::string> errors;
    EXPECT_FALSE(RoomLayoutGenerator::TryGenerate(p, rooms, links, ground, mask, errors));
    // The mask has to be handed out before the attempts begin, since with MaxAttempts at 0 nothing
    // later could fill it.
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Width(), 6);
    EXPECT_TRUE(rooms.empty());
}

TEST(RoomLayoutGenerator, TheListFormKeepsToTheRoomCountTheLayoutFormIgnores) {
    RoomLayoutGeneratorParams p(8, 8, 0.5f, 2, 31, 8, 5, 1);
    std::shared_ptr<BuildingLayout> layout;
    std::vector<std::string> errors;
    ASSERT_TRUE(RoomLayoutGenerator::TryGenerate(p, layout, errors));
    // The first attempt's building is off the target, so the list form must go on to a later attempt.
    p.TargetRoomCount = static_cast<int32_t>(layout->Rooms().size()) + 1;
    // With no tolerance, a first building of 9 rooms would set the target to 10 and so be refused
    // itself.
    p.RoomCountTolerance = 0;
    std::vector<RoomDef> rooms;
    std::vector<CellConnection> links;
    int32_t ground = 0;
    // The text after << is evaluated only when the assertion fails, so errors[0] isn't read from
    // an empty list on success.
    ASSERT_TRUE(RoomLayoutGenerator::TryGenerate(p, rooms, links, ground, errors)) << errors[0];
    EXPECT_LE(std::abs(static_cast<int32_t>(rooms.size()) - p.TargetRoomCount), 0);
    EXPECT_TRUE(RoomLayoutGenerator::TryGenerate(p, layout, errors));
}

TEST(RoomLayoutGenerator, GroundRow) {
    SeededRandom rng(1);
    RoomLayoutGeneratorParams p;
    p.TargetUnderGroundHeight = 7;
    // A wanted height of 7 doesn't fit into 5 rows and is cut down to the top row, 4, as rows
    // count from 0.
    EXPECT_EQ(RoomLayoutGenerator::ResolveUnderGroundHeight(&p, 5, rng, nullptr, BuildingShapeType::Rectangle, 5), 4);
    // A target of -1 leaves the row to the random draw, which for 10 rows has to land on one of
    // the two middle ones.
    p.TargetUnderGroundHeight = -1;
    for (int32_t seed = 0; seed < 50; ++seed) {
        SeededRandom draws(seed);
        const int32_t row =
            RoomLayoutGenerator::ResolveUnderGroundHeight(&p, 10, draws, nullptr, BuildingShapeType::Rectangle, 10);
        EXPECT_TRUE(row == 4 || row == 5) << row;
    }
    // An L whose two lowest rows are narrower than the rows above: the ground sits just above the cut or one higher.
    CellMask l = BuildingShapeTemplate::MakeFullMask(6, 6);
    // With rows 0 and 1 cut, row 2 is the first at full width, hence the accepted rows 2 and 3.
    BuildingShapeTemplate::ClearRect(l, 0, 2, 0, 1);
    for (int32_t seed = 0; seed < 50; ++seed) {
        SeededRandom draws(seed);
        const int32_t row =
            RoomLayoutGenerator::ResolveUnderGroundHeight(&p, 6, draws, &l, BuildingShapeType::LShape, 6);
        EXPECT_TRUE(row == 2 || row == 3) << row;
    }
}

TEST(ExitAssignment, TheLinksOfOneShaftMoveIntoOneColumn) {
    // Rooms on floors 0, 3 and 6 over columns 2-5, 2-4 and 2-5: columns 2 to 4 are common, and only column 2 is an
    // end of all three rooms.
    const std::vector<RoomDef> rooms{{1, 0, 2, 4}, {2, 3, 2, 3}, {3, 6, 2, 4}};
    // Both links touch room 2, one from below in column 4 and one from above in column 3, so they
    // count as one shaft and must end up in the same column.
    std::vector<CellConnection> links{{4, 0, 4, 3}, {3, 3, 3, 6}};
    SeededRandom rng(5), twin(5);
    ExitAssignment::AlignAllVerticalConnectionsToOneColumnPerShaftComponent(rooms, links, rng);
    EXPECT_EQ(links, (std::vector<CellConnection>{{2, 0, 2, 3}, {2, 3, 2, 6}}));
    // The twin has the same seed and makes one draw by hand. If the next numbers agree, the
    // alignment drew exactly once; skipping the draw for a single candidate would shift all later
    // draws of a seed.
    twin.Next(1);
    EXPECT_EQ(rng.NextDouble(), twin.NextDouble()) << "one draw, though one column was left";

    // Rooms with no column in common keep their shaft where it stands.
    const std::vector<RoomDef> apart{{1, 0, 0, 3}, {2, 3, 2, 2}, {3, 6, 3, 3}};
    // The rooms cover columns 0-2, 2-3 and 3-5. Each pair of neighbours shares a column, 2 and
    // then 3, but no column lies in all three.
    std::vector<CellConnection> kept{{2, 0, 2, 3}, {3, 3, 3, 6}};
    const auto before = kept;
    ExitAssignment::AlignAllVerticalConnectionsToOneColumnPerShaftComponent(apart, kept, rng);
    EXPECT_EQ(kept, before);
}

} // namespace
