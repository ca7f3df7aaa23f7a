/*
 * Checks two calculations that need no scene: how a path of rooms is cut into walk segments, and
 * how long a squad's glide into battle takes and how far along it is at a given time.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "run/squad_battle_approach.h"
#include "run/squad_walk_segment.h"

namespace {

using marlow::SquadWalkSegment;

TEST(SquadWalkSegments, AStraightRunOfAlignedShaftsIsOneRideAndATurnOrAMisalignedShaftEndsIt) {
    struct Case {
        const char* what;
        std::vector<int> rows;
        // Holds positions in the path, not floors: 2 in a path over rows 3, 2, 1, 0 is the room on
        // row 1.
        std::set<int> misaligned;
        std::vector<SquadWalkSegment> expected;
    };
    // Expected segments read as start, end and floor steps. Rows 0, 2, 3 give {0, 3}-style
    // counting by height: two path steps, but three floors.
    const Case cases[] = {
        {"doorways on one floor, one at a time", {2, 2, 2}, {}, {{0, 1, 1}, {1, 2, 1}}},
        {"four floors up through aligned shafts", {0, 1, 2, 3}, {}, {{0, 3, 3}}},
        {"a shaft that skips a floor counts both", {0, 2, 3}, {}, {{0, 2, 3}}},
        {"up, then down again: the turn ends the ride", {0, 1, 2, 1}, {}, {{0, 2, 2}, {2, 3, 1}}},
        {"a misaligned middle room ends the ride there", {3, 2, 1, 0}, {2}, {{0, 2, 2}, {2, 3, 1}}},
        {"a ride, then a doorway", {0, 1, 1}, {}, {{0, 1, 1}, {1, 2, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<SquadWalkSegment> got;
        for (int s = 0; s + 1 < static_cast<int>(c.rows.size());) {
            auto segment = SquadWalkSegment::From(c.rows, s, [&](int middle) { return !c.misaligned.count(middle); });
            got.push_back(segment);
            // The next segment starts in the room where this one ended, so each must end beyond
            // its start or the loop would never finish.
            s = segment.End;
        }
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Start, c.expected[i].Start) << c.what;
            EXPECT_EQ(got[i].End, c.expected[i].End) << c.what;
            EXPECT_EQ(got[i].FloorSteps, c.expected[i].FloorSteps) << c.what;
        }
    }
}

} // namespace

namespace {

using marlow::SquadBattleApproach;

TEST(SquadBattleApproachTiming, TheGlideTakesAtLeastItsShortestTimeAndNeverOutrunsItsSpeedEasingInAndOut) {
    // One unit at 4.5 per second takes about 0.22 s, so the shortest time of 0.42 wins; below, 9
    // units take 2 s. With everything at zero, MinSeconds still remains.
    EXPECT_FLOAT_EQ(SquadBattleApproach::Duration(0.42f, 4.5f, 1, 0.5f), 0.42f);
    EXPECT_FLOAT_EQ(SquadBattleApproach::Duration(0.42f, 4.5f, 9, 3), 2.0f) << "the farther squad sets the time";
    EXPECT_FLOAT_EQ(SquadBattleApproach::Duration(0, 0, 0, 0), SquadBattleApproach::MinSeconds);
    EXPECT_FLOAT_EQ(SquadBattleApproach::Progress(1, 2), 0.5f);
    // Even progress would give exactly 0.1 here and 0.9 at 1.8 s, so the strict bounds show the
    // easing.
    EXPECT_LT(SquadBattleApproach::Progress(0.2f, 2), 0.1f) << "slow start";
    EXPECT_GT(SquadBattleApproach::Progress(1.8f, 2), 0.9f) << "slow end";
    EXPECT_FLOAT_EQ(SquadBattleApproach::Progress(5, 2), 1);
}

} // namespace
