/*
 * Checks how a room's template and floor props are drawn from a seeded random stream. The results
 * matter, and so does the number of draws, since later draws from the same stream shift if one is
 * added or dropped. The tests therefore run a twin stream from the same seed and compare the next
 * number of both.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/core/seeded_random.h"
#include "map/room_decoration_plan.h"

using marlow::FloorPropPlacement;
using marlow::RoomDecorationPlan;
using marlow::SeededRandom;

namespace {

// The empty name is a slot that must never become a prop; the plans below are checked for empty
// prefabs.
const std::vector<std::string> OneCell{"", "Chair", "Lamp"};
const std::vector<std::string> TwoCell{"Sofa"};

TEST(RoomDecorationPlan, EmptySlotsAreRedrawnOnTheSharedStream) {
    const std::vector<std::string> span2{"", "Room_B", ""};
    SeededRandom stream(17), twin(17);
    bool picked = false;
    int index = -1;
    EXPECT_EQ(RoomDecorationPlan::PickRoomTemplate(&span2, stream, picked, index), "Room_B");
    EXPECT_TRUE(picked);
    EXPECT_EQ(index, 1);
    // Every miss consumed a draw: the stream stands where the twin stands after drawing up to the hit.
    while (twin.Next(3) != 1) {}
    EXPECT_EQ(stream.Next(1000), twin.Next(1000));

    // With no name to hit, the pick has to give up and report failure instead of redrawing for
    // ever. A missing list ends the same way.
    const std::vector<std::string> holes{"", ""};
    EXPECT_EQ(RoomDecorationPlan::PickRoomTemplate(&holes, stream, picked, index), "");
    EXPECT_FALSE(picked);
    EXPECT_EQ(RoomDecorationPlan::PickRoomTemplate(nullptr, stream, picked, index), "");
}

TEST(RoomDecorationPlan, TheTwoCellRollFollowsItsWeightsAndDrawsNothingWithoutThem) {
    SeededRandom stream(5);
    int wins = 0;
    constexpr int Trials = 4000;
    for (int i = 0; i < Trials; ++i)
        wins += RoomDecorationPlan::RollWeightedFirstWins(stream, 3, 1);
    // Weights 3 and 1 give 3 / (3 + 1) = 0.75. Over 4000 trials the spread is about 0.007, so the
    // tolerance leaves ample room.
    EXPECT_NEAR(wins / double(Trials), 0.75, 0.03);

    SeededRandom a(9), b(9);
    EXPECT_FALSE(RoomDecorationPlan::RollWeightedFirstWins(a, 0, 0));
    EXPECT_FALSE(RoomDecorationPlan::RollWeightedFirstWins(a, -2, -1));
    EXPECT_EQ(a.Next(1000), b.Next(1000));
}

// Keeps the order of the plan, so the comparison covers the order of placement as well as the
// names.
std::vector<std::string> Names(const std::vector<FloorPropPlacement>& plan) {
    std::vector<std::string> names;
    for (const auto& prop : plan)
        names.push_back(prop.Name);
    return names;
}

TEST(RoomDecorationPlan, PropsKeepToFreeCellsAndPairsNeverStartOnTheLastCell) {
    struct Case {
        const char* what;
        int span;
        std::set<int> blocked;
        float try2x, use1x;
        std::vector<std::string> names;
    };
    // The room starts at column 5; a weight of 1 against 0 always takes a pair where one fits.
    const Case cases[] = {
        {"a pair, then the last cell alone", 3, {}, 1, 0, {"Decor2x_5", "Decor1x_7_0", "Decor1x_7_1"}},
        {"one cell never takes a pair", 1, {}, 1, 0, {"Decor1x_5_0", "Decor1x_5_1"}},
        {"a shaft splits the pair", 2, {6}, 1, 0, {"Decor1x_5_0", "Decor1x_5_1"}},
        {"a shaft in the first cell moves the pair", 3, {5}, 1, 0, {"Decor2x_6"}},
        {"no weights, no pairs", 2, {}, 0, 0, {"Decor1x_5_0", "Decor1x_5_1", "Decor1x_6_0", "Decor1x_6_1"}},
    };
    // Names carry the map's column, not the offset in the room. With span 3 from column 5 the pair
    // takes 5 and 6, and column 7 is left for two single props. With 5 blocked the pair starts at
    // 6 and fills the room.
    for (const Case& c : cases) {
        SeededRandom stream(3);
        auto plan = RoomDecorationPlan::PlanFloorProps(c.span, 5, &c.blocked, stream, &OneCell, &TwoCell, c.try2x,
                                                       c.use1x, "Decor");
        EXPECT_EQ(Names(plan), c.names) << c.what;
        for (const auto& prop : plan) {
            EXPECT_FALSE(prop.Prefab.empty()) << c.what;
            // The sofa appears only in the list for two cells, so the prefab shows which list a
            // prop was drawn from.
            EXPECT_EQ(prop.TwoCell, prop.Prefab == "Sofa") << c.what;
        }
    }
}

TEST(RoomDecorationPlan, WithoutTemplatesNothingIsPlacedOrDrawn) {
    const std::vector<std::string> none{"", ""};
    SeededRandom stream(4), twin(4);
    // Neither a set of blocked cells nor a list for two cells is required; null stands for none.
    EXPECT_TRUE(RoomDecorationPlan::PlanFloorProps(3, 0, nullptr, stream, &none, nullptr, 3, 1, "Decor").empty());
    EXPECT_EQ(stream.Next(1000), twin.Next(1000));
    // The same map seed and room give the same stream; another room another.
    EXPECT_EQ(RoomDecorationPlan::FloorDecorSeed(42, 7), RoomDecorationPlan::FloorDecorSeed(42, 7));
    EXPECT_NE(RoomDecorationPlan::FloorDecorSeed(42, 7), RoomDecorationPlan::FloorDecorSeed(42, 8));
}

} // namespace
