// The pick list's queue: rows and entries stay paired by position whatever the player places, merges or appends.
#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "battlebag/pick_offer_queue.h"

using namespace marlow;

namespace {

std::vector<std::string> Keys(const PickOfferQueue& queue) {
    std::vector<std::string> keys;
    for (const auto& offer : queue.Items())
        keys.push_back(offer->itemKeyConfig());
    return keys;
}

class PickOfferQueueTest : public ::testing::Test {
protected:
    void SetUp() override { bagtest::UseBasicCatalogue(); }
};

// Rows [A, B, A]: placing the third row's offer takes the third entry, so later index-based recycles and merges
// still find their own offers.
TEST_F(PickOfferQueueTest, PlacingAnOfferRemovesTheEntryOfItsOwnRow) {
    auto a1 = bagtest::Item("Dot");
    auto b = bagtest::Item("Bar");
    auto a2 = bagtest::Item("Dot");
    std::vector<BattleBagItemRef> offers{a1, b, a2};
    PickOfferQueue queue;
    queue.Replace(&offers);

    ASSERT_TRUE(queue.RemovePlaced(2, a2->itemKeyConfig()));
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.At(0), a1);
    EXPECT_EQ(queue.At(1), b);
    // The row of B is now row 1; recycling it by index removes B, not the Dot.
    ASSERT_TRUE(queue.RemoveAt(1));
    EXPECT_EQ(Keys(queue), std::vector<std::string>{"Dot_1"});
}

TEST_F(PickOfferQueueTest, WithoutARowThePlacedOffersFirstEntryGoes) {
    std::vector<BattleBagItemRef> offers{bagtest::Item("Bar"), bagtest::Item("Dot"), bagtest::Item("Dot", 2)};
    PickOfferQueue queue;
    queue.Replace(&offers);
    EXPECT_TRUE(queue.RemovePlaced(-1, "Dot_1"));
    EXPECT_EQ(Keys(queue), (std::vector<std::string>{"Bar_1", "Dot_2"}));
    EXPECT_FALSE(queue.RemovePlaced(-1, "L_1"));
    EXPECT_FALSE(queue.RemovePlaced(0, ""));
    EXPECT_EQ(queue.Count(), 2);
}

TEST_F(PickOfferQueueTest, AMergeInTheListLeavesTheMergedRecordInThePeersPlace) {
    struct Case {
        int dragged, peer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 2, {"Bar_1", "Dot_2"}}, // dragged before the peer: the peer moved up one
        {2, 0, {"Dot_2", "Bar_1"}}, // dragged after the peer
    };
    for (const Case& c : cases) {
        std::vector<BattleBagItemRef> offers{bagtest::Item("Dot"), bagtest::Item("Bar"), bagtest::Item("Dot")};
        PickOfferQueue queue;
        queue.Replace(&offers);
        ASSERT_TRUE(queue.MergeEntries(c.dragged, c.peer, bagtest::Item("Dot", 2)));
        EXPECT_EQ(Keys(queue), c.expected) << c.dragged << " onto " << c.peer;
    }
    PickOfferQueue queue;
    std::vector<BattleBagItemRef> one{bagtest::Item("Dot")};
    queue.Replace(&one);
    EXPECT_FALSE(queue.MergeEntries(0, 0, bagtest::Item("Dot", 2)));
    EXPECT_EQ(queue.Count(), 1);
}

TEST_F(PickOfferQueueTest, AppendingRefusesDuplicateKeysSecondRoomKeysAndUnknownItems) {
    PickOfferQueue queue;
    EXPECT_FALSE(queue.Exists());
    EXPECT_TRUE(queue.Items().empty());
    EXPECT_TRUE(queue.CanAppend(bagtest::Item("Dot").get()));
    queue.Append(bagtest::Item("Dot"));
    EXPECT_TRUE(queue.Exists());
    EXPECT_FALSE(queue.CanAppend(bagtest::Item("Dot").get()));
    EXPECT_TRUE(queue.CanAppend(bagtest::Item("Dot", 2).get()));
    EXPECT_FALSE(queue.CanAppend(bagtest::Item("Nothing").get()));
    EXPECT_FALSE(queue.CanAppend(nullptr));
    queue.Append(bagtest::Item("RoomKey"));
    // Another key item of a different key is still a second room key.
    EXPECT_FALSE(queue.CanAppend(bagtest::Item("Key").get()));
}

TEST_F(PickOfferQueueTest, DroppingUnknownOffersAndRemovingAKeyWalkFromTheBack) {
    std::vector<BattleBagItemRef> offers{bagtest::Item("Gone"), bagtest::Item("RoomKey"), bagtest::Item("Dot"),
                                         bagtest::Item("Missing", 2), bagtest::Item("RoomKey")};
    PickOfferQueue queue;
    queue.Replace(&offers);
    EXPECT_EQ(queue.DropEntriesWithoutDefinition(), (std::vector<std::string>{"Missing_2", "Gone_1"}));
    EXPECT_EQ(queue.RemoveAllOfKey("RoomKey_1"), 2);
    EXPECT_EQ(Keys(queue), std::vector<std::string>{"Dot_1"});
    queue.Replace(nullptr);
    EXPECT_FALSE(queue.Exists());
}

} // namespace
