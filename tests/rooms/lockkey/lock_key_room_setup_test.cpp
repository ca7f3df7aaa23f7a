/*
 * Checks how a key room and a lock room are paired on generated buildings. The first test asks for
 * a pair twice per seed, holds both answers against each other and then measures an accepted pair
 * with GetGraphDistance and CanReachExcludingNode. Those two helpers are themselves checked by
 * hand on a small graph in the last test, so a failure there should be settled first. The middle
 * test covers refusals, where both ids come back as -1.
 */
#include <gtest/gtest.h>

#include "../../layoutgen/roles/building_fixture.h"
#include "campaign/model/map_info.h"
#include "rooms/lockkey/lock_key_room_setup.h"

namespace {

using namespace marlow;
using testsupport::MakeBuilding;

MapInfo KeyLockOn() {
    MapInfo info;
    info.KeyLockRoom.Enabled = true;
    return info;
}

TEST(LockKeyRoomSetup, PairsHoldTheirRulesOverManySeeds) {
    const MapInfo info = KeyLockOn();
    int found = 0;
    for (int32_t seed = 1; seed <= 400; ++seed) {
        // The two sizes run through 3 to 6 and 3 to 5 on their own cycles, so the twelve
        // combinations repeat every 12 seeds; seed 5 gives 4 and 5.
        auto building = MakeBuilding(seed, 3 + seed % 4, 3 + seed % 3);
        std::vector<int32_t> rescue{building.Rooms[building.Rooms.size() / 2].Id};
        std::vector<int32_t> excluded{building.Rooms.back().Id};
        int32_t key = 0, lock = 0;
        bool ok = LockKeyRoomSetup::TryPickKeyLockRoomPair(&building.Rooms, &building.Depth, &building.Adjacency, &info,
                                                           seed, &rescue, &excluded, key, lock);
        int32_t againKey = 0, againLock = 0;
        LockKeyRoomSetup::TryPickKeyLockRoomPair(&building.Rooms, &building.Depth, &building.Adjacency, &info, seed,
                                                 &rescue, &excluded, againKey, againLock);
        // Compared before the result is looked at, so a refusal has to repeat itself for the same
        // seed as well.
        EXPECT_EQ(key, againKey);
        EXPECT_EQ(lock, againLock);
        if (!ok) {
            EXPECT_EQ(key, -1);
            EXPECT_EQ(lock, -1);
            continue;
        }
        ++found;
        // The id serves as an index here, which holds only while a room's Id equals its position
        // in Rooms.
        const auto& keyRoom = building.Rooms[static_cast<size_t>(key)];
        const auto& lockRoom = building.Rooms[static_cast<size_t>(lock)];
        EXPECT_FALSE(keyRoom.IsExit || lockRoom.IsExit);
        EXPECT_NE(key, rescue[0]);
        EXPECT_NE(key, excluded[0]);
        EXPECT_NE(lock, excluded[0]);
        EXPECT_GE(building.Depth.at(key), 3);
        EXPECT_LE(building.Depth.at(key), 5);
        EXPECT_GT(building.Depth.at(lock), building.Depth.at(key));
        int hops = LockKeyRoomSetup::GetGraphDistance(key, lock, building.Adjacency);
        EXPECT_GE(hops, 2);
        EXPECT_LE(hops, 4);
        for (const auto& room : building.Rooms)
            if (room.Id != lock)
                EXPECT_TRUE(LockKeyRoomSetup::CanReachExcludingNode(room.Id, key, lock, building.Adjacency))
                    << "seed " << seed << " room " << room.Id;
    }
    // A picker that always refused would pass the loop above, so more than 100 of the 400 seeds
    // must yield a pair.
    EXPECT_GT(found, 100);
}

TEST(LockKeyRoomSetup, NoPairWhenOffOrTooShallow) {
    auto building = MakeBuilding(5, 4, 4);
    MapInfo off;
    // Both start at 0, which could be a real room id, so reading -1 afterwards proves that the
    // refusal wrote it.
    int32_t key = 0, lock = 0;
    EXPECT_FALSE(LockKeyRoomSetup::TryPickKeyLockRoomPair(&building.Rooms, &building.Depth, &building.Adjacency, &off,
                                                          5, nullptr, nullptr, key, lock));
    EXPECT_EQ(key, -1);
    MapInfo deep = KeyLockOn();
    deep.KeyLockRoom.MinKeyRoomDepthFromSpawn = 50;
    deep.KeyLockRoom.MaxKeyRoomDepthFromSpawn = 60;
    EXPECT_FALSE(LockKeyRoomSetup::TryPickKeyLockRoomPair(&building.Rooms, &building.Depth, &building.Adjacency, &deep,
                                                          5, nullptr, nullptr, key, lock));
    EXPECT_EQ(lock, -1);
}

TEST(LockKeyRoomSetup, GraphHelpers) {
    // 0 - 1 - 2 - 3, and 1 - 4 - 3: room 2 is not a cut, room 1 is.
    LockKeyRoomSetup::Adjacency adj{{0, {1}}, {1, {0, 2, 4}}, {2, {1, 3}}, {3, {2, 4}}, {4, {1, 3}}, {5, {}}};
    EXPECT_EQ(LockKeyRoomSetup::GetGraphDistance(0, 3, adj), 3);
    EXPECT_EQ(LockKeyRoomSetup::GetGraphDistance(2, 2, adj), 0);
    // Room 5 is in the graph without neighbours and room 9 is not in it at all; both count as
    // unreachable.
    EXPECT_EQ(LockKeyRoomSetup::GetGraphDistance(0, 5, adj), -1);
    EXPECT_EQ(LockKeyRoomSetup::GetGraphDistance(9, 0, adj), -1);
    EXPECT_TRUE(LockKeyRoomSetup::CanReachExcludingNode(0, 3, 2, adj));
    EXPECT_FALSE(LockKeyRoomSetup::CanReachExcludingNode(0, 3, 1, adj));
    EXPECT_FALSE(LockKeyRoomSetup::CanReachExcludingNode(1, 3, 1, adj));

    std::vector<int32_t> list{1, 2, 3, 4, 5}, same = list;
    // Equal seeds give equal draws, so the hand-made swaps match only if Shuffle draws with the
    // bounds 5, 4, 3, 2 in that order.
    SeededRandom a(9), b(9);
    LockKeyRoomSetup::Shuffle(list, a);
    // Backward Fisher-Yates by hand.
    for (int n = 5; n >= 2; --n)
        std::swap(same[static_cast<size_t>(b.Next(n))], same[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(list, same);
}

} // namespace
