// Long seeded sequences of everything a run does to a bag (placing, dragging, merging, nudging, swapping,
// displacing, collecting, recycling, crafting, expanding, bonus cells), with the bag's invariants checked after
// every step: no two items overlap, every item lies on usable cells, none is lost or made up, and the enabled area
// starts at (0,0).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bag_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "foundation/core/seeded_random.h"
#include "items/reward_data.h"

using namespace marlow;

namespace {

// Drives one bag grid through long runs of random operations and, after each, compares it with
// totals kept beside it. The constructor resets the shared run state, installs the item
// definitions and creates the grid. Step then picks one of twelve operations, which reports what
// entered, left or was unlocked through In, Out and addedCells_, and CheckInvariants recounts the
// grid against those totals. An operation that changes the bag without reporting it therefore
// fails as a lost or made-up item. Both random generators are seeded from the test's seed, so a
// failing seed can be run again.
struct FakePlayer : engine::Component {};

std::vector<std::shared_ptr<BattleBagItemSO>> Catalogue() {
    std::vector<std::shared_ptr<BattleBagItemSO>> all;
    const auto tiers = [&](const char* base, int count, std::vector<BagCell> shape) {
        for (int tier = 1; tier <= count; ++tier)
            all.push_back(bagtest::Def(std::string(base) + "_" + std::to_string(tier), shape, 5 * tier));
    };
    tiers("Dot", 4, {{0, 0}});
    tiers("Bar", 3, {{0, 0}, {1, 0}});
    tiers("Ell", 3, {{0, 0}, {1, 0}, {0, 1}});
    tiers("Box", 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    all.push_back(bagtest::Def("Grow_1"));
    // Grow's two tiers get their shapes separately, while the families built by `tiers` keep one
    // shape, so this merge can need cells that neither item covered.
    all.push_back(bagtest::Def("Grow_2", {{0, 0}, {1, 0}, {2, 0}}));
    auto key = bagtest::Def("Key_1");
    key->isRoomKey = true;
    all.push_back(key);
    return all;
}

// How many tier-1 items an item stands for: merges keep it, so it only changes when items come or go.
int64_t Weight(const BattleBagItemData& item) { return int64_t(1) << (item.level - 1); }

class BagSequence {
public:
    explicit BagSequence(int32_t seed) : random_(seed) {
        // Code under test may draw from the engine's shared generator rather than from random_, so
        // that one is seeded too.
        engine::Random::Seed(uint64_t(seed) * 7919u + 1u);
        BattleBagItemSO::UseDefinitions(Catalogue());
        BuildingRecycleRunState::Clear();
        BattleBagCraftRunState::Clear();
        manager_ = BattleBagManager::Instance();
        // Set before the grid is created, so that the 4 by 3 size is there to be asked for.
        BattleBagManager::SetRunLink(
            {[] { return std::optional(BattleBagRunLink::MapBagSize{4, 3}); }, [] { return nullptr; }});
        owner_ = &world_.ActiveScene().CreateNode("Bot").Add<FakePlayer>();
        grid_ = manager_->GetOrCreateGrid(owner_);
        // Taken before any expansion: later checks expect this count plus addedCells_.
        baseCells_ = grid_->EnabledCellCount();
    }
    // The link is static and would otherwise stay in force for the tests that follow.
    ~BagSequence() { BattleBagManager::SetRunLink({}); }

    void Step(int step) {
        step_ = step;
        const int64_t before = BagWeight();
        op_ = random_.Next(12);
        switch (op_) {
        case 0:
            PlaceOffer();
            break;
        case 1:
            DropOfferOnto();
            break;
        case 2:
            DragMerge();
            break;
        case 3:
            Move();
            break;
        case 4:
            Nudge();
            break;
        case 5:
            Swap();
            break;
        case 6:
            Displace();
            break;
        case 7:
            Collect();
            break;
        case 8:
            Recycle();
            break;
        case 9:
            Craft();
            break;
        case 10:
            Expand();
            break;
        default:
            Bonus();
            break;
        }
        CheckInvariants(before);
    }

    int Merges() const { return merges_; }
    int Expansions() const { return expansions_; }

private:
    // Tiers stop below the catalogue's highest for the mergeable families (Dot 3 of 4, Bar and Ell
    // 2 of 3, Box and Grow 1 of 2), so two equal offers have a tier to merge into. Key has a
    // single tier and cannot go further.
    BattleBagItemRef NewOffer() {
        static const char* const bases[] = {"Dot", "Dot", "Dot", "Bar", "Bar", "Ell", "Box", "Grow", "Key"};
        const std::string base = bases[random_.Next(9)];
        const int maxTier = base == "Dot" ? 3 : base == "Bar" || base == "Ell" ? 2 : 1;
        return bagtest::Item(base, 1 + random_.Next(maxTier));
    }
    // The range reaches past the grid on all sides, so refusals at the border are exercised as
    // well.
    BagCell RandomCell() {
        const int x = random_.Next(-1, grid_->Data().gridWidth + 1);
        const int y = random_.Next(-1, grid_->Data().gridHeight + 1);
        return {x, y};
    }
    // Null when the bag is empty; callers must check before using it.
    BattleBagItemRef RandomItem() {
        const auto& items = grid_->Data().items;
        return items.empty() ? nullptr : items[size_t(random_.Next(int(items.size())))];
    }
    // Something entered the bag from outside, or left it.
    void In(const BattleBagItemData& item) { expected_ += Weight(item); }
    void Out(const BattleBagItemData& item) { expected_ -= Weight(item); }

    void PlaceOffer() {
        auto offer = NewOffer();
        offer->gridPosition = RandomCell();
        // Other steps draw rotations from 0 to 3; this one also passes negative and larger values,
        // which must not upset the occupied cells.
        offer->rotation = random_.Next(-4, 8);
        if (grid_->TryPlace(offer)) In(*offer);
    }
    void DropOfferOnto() {
        auto target = RandomItem();
        if (!target) return;
        // A copy at the target's own level is the likeliest match, yet there may be no merge:
        // Dot_4 and Key_1 have no next tier.
        auto offer = BattleBagItemData::CloneWithLevel(target, target->level);
        if (BattleBagItemRef found =
                manager_->GetMergeTarget(grid_.get(), offer.get(), target->gridPosition, target->rotation);
            found && BattleBagManager::TryMergeIntoGrid(grid_.get(), offer, found)) {
            // The merged item weighs the target plus the offer: Dot_2 onto Dot_2 goes from 2 to 4,
            // so 2 is added. The offer's level is read after the merge, so this relies on the
            // merge leaving the offer itself unchanged.
            In(*offer);
            ++merges_;
        }
    }
    // Both items were already in the bag, so neither In nor Out is called: the merge or the return
    // must keep the weight.
    void DragMerge() {
        auto lifted = RandomItem();
        if (!lifted) return;
        const BagCell from = lifted->gridPosition;
        const int rotation = lifted->rotation;
        // Lifting takes the item off the list, so the loop below cannot match it with itself.
        lifted = grid_->Lift(lifted->uid);
        for (const BattleBagItemRef& target : grid_->Data().items)
            if (BattleBagManager::CanMerge(lifted.get(), target.get())) {
                // `target` is an element of the item list that the merge rearranges: the merge must cope.
                if (BattleBagManager::TryMergeIntoGrid(grid_.get(), lifted, target)) {
                    ++merges_;
                    // Leave at once: after the merge the loop's iterator and `target` may no
                    // longer be valid.
                    return;
                }
                // One refused merge ends the search, and the item goes back to its saved place.
                break;
            }
        lifted->gridPosition = from;
        lifted->rotation = rotation;
        ASSERT_TRUE(grid_->TryPlace(lifted)) << "a lifted item goes back where it came from";
    }
    // The result is ignored because a move, done or refused, must leave the weight as it was.
    void Move() {
        if (auto item = RandomItem()) grid_->TryMove(item->uid, RandomCell(), random_.Next(4));
    }
    void Nudge() {
        auto offer = NewOffer();
        // The nudged occupant stays in the bag, so a success adds the offer's weight alone.
        if (grid_->TryNudgeUniqueOccupantThenPlace(offer, RandomCell(), random_.Next(4))) In(*offer);
    }
    void Swap() {
        auto item = RandomItem();
        if (!item) return;
        const BagCell from = item->gridPosition;
        const int rotation = item->rotation;
        auto lifted = grid_->Lift(item->uid);
        // `from` and `rotation` describe the place the lifted item has just vacated. Both items
        // stay in the bag, so the weight does not change.
        if (grid_->TrySwapLiftedWithOccupantAt(lifted, RandomCell(), from, rotation, random_.Next(4))) return;
        lifted->gridPosition = from;
        lifted->rotation = rotation;
        ASSERT_TRUE(grid_->TryPlace(lifted)) << "a failed swap leaves the lifted item's place free";
    }
    void Displace() {
        auto offer = NewOffer();
        offer->gridPosition = RandomCell();
        std::vector<BattleBagItemRef> displaced;
        if (!grid_->TryPlaceDisplacingOccupants(offer, &displaced)) return;
        In(*offer);
        for (const auto& item : displaced)
            Out(*item); // back to the pick list
        // Success must mean that something had to leave; an offer that fits on free cells has to
        // be refused by this call.
        ASSERT_FALSE(displaced.empty());
    }
    void Collect() {
        auto offer = NewOffer();
        if (manager_->TryCollectPickableOffersIntoBag(owner_, {offer}) == 1) In(*offer);
    }
    void Recycle() {
        auto item = RandomItem();
        if (!item) return;
        BuildingRecycleRunState::AddFromItem(item.get(), "sequence");
        // `item` still holds the record after the removal, so its weight can be read for Out.
        ASSERT_TRUE(manager_->RemoveItem(owner_, item->uid));
        Out(*item);
    }
    void Craft() {
        const auto config = BattleBagCraftConfig::Resolve();
        const int cost = config->GetNextCraftCost();
        // Being too poor is a normal outcome and ends the step; past this point the spending has
        // to succeed.
        if (!BuildingRecycleRunState::CanAfford(cost)) return;
        RewardData reward;
        reward.RewardType = RewardType::Pickable;
        reward.CodeReward = "Dot";
        reward.RewardValue = float(1 + random_.Next(3));
        const std::vector<RewardData> rewards{reward};
        const auto offers = BattleBagCraftOffers::ConvertPickableRewards(&rewards);
        ASSERT_TRUE(BuildingRecycleRunState::TrySpend(cost));
        BattleBagCraftRunState::RegisterSuccessfulCraft();
        // Offers are handed over singly, because a count for the whole batch would not tell whose
        // weight to add.
        for (const auto& offer : offers)
            if (manager_->TryCollectPickableOffersIntoBag(owner_, {offer}) == 1) In(*offer);
    }
    void Expand() {
        BuildingRecycleRunState::AddResource(random_.Next(25));
        std::vector<BagCell> cells;
        if (manager_->TryUpgradeBag(owner_, cells)) {
            ++expansions_;
            addedCells_ += int(cells.size());
        }
    }
    void Bonus() {
        if (random_.Next(8) != 0) return; // rarer: gear skills give a few at run start
        std::vector<BagCell> cells;
        // Counts the cells reported back, not the one or two asked for, since fewer may be
        // unlocked.
        if (manager_->TryUnlockBonusBagCells(owner_, 1 + random_.Next(2), cells)) addedCells_ += int(cells.size());
    }

    int64_t BagWeight() const {
        int64_t weight = 0;
        for (const auto& item : grid_->Data().items)
            weight += Weight(*item);
        return weight;
    }

    // The weight is compared with the running total expected_, so a loss cannot be hidden by
    // taking the bag's current content as the new baseline.
    void CheckInvariants(int64_t /*before*/) {
        const BattleBagData& data = grid_->Data();
        std::map<std::pair<int, int>, std::string> covered;
        std::set<std::string> uids;
        for (const auto& item : data.items) {
            ASSERT_NE(item, nullptr) << "step " << step_;
            ASSERT_NE(item->Config(), nullptr) << "step " << step_;
            ASSERT_TRUE(uids.insert(item->uid).second) << "a uid twice at step " << step_;
            for (BagCell cell : item->GetOccupiedCells()) {
                ASSERT_TRUE(grid_->IsUsableCell(cell)) << item->itemKeyConfig() << " off the bag at step " << step_;
                // emplace refuses a key that is already there, which is how a second item on the
                // same cell shows up.
                ASSERT_TRUE(covered.emplace(std::pair(cell.x, cell.y), item->uid).second)
                    << "two items on " << cell.x << "," << cell.y << " at step " << step_;
                ASSERT_EQ(grid_->GetOccupantUid(cell), item->uid) << "step " << step_;
            }
        }
        // The loop proves that listed items are on the grid; this proves the reverse, that no
        // occupied cell was left behind by an item that has gone.
        ASSERT_EQ(grid_->CountOccupiedCells(), int(covered.size())) << "step " << step_;
        ASSERT_EQ(BagWeight(), expected_) << "an item was lost or made up at step " << step_ << " by step kind " << op_;
        ASSERT_EQ(grid_->EnabledCellCount(), baseCells_ + addedCells_) << "step " << step_;
        // With no enabled cell at all these stay at INT32_MAX and the checks below fail.
        int minX = INT32_MAX, minY = INT32_MAX;
        for (BagCell cell : grid_->EnabledCells()) {
            ASSERT_TRUE(grid_->IsInside(cell)) << "step " << step_;
            minX = std::min(minX, cell.x);
            minY = std::min(minY, cell.y);
        }
        // The smallest x and the smallest y must be 0, though not necessarily in the same cell, so
        // growth to the left or towards lower y has to shift the bag.
        ASSERT_EQ(minX, 0) << "step " << step_;
        ASSERT_EQ(minY, 0) << "step " << step_;
        ASSERT_GE(BuildingRecycleRunState::TotalResource(), 0);
    }

    // Owns the node behind the raw owner_ pointer; declared first, so it is destroyed after the
    // other members.
    engine::World world_;
    SeededRandom random_;
    BattleBagManager* manager_ = nullptr;
    BagOwner* owner_ = nullptr;
    BattleBagGridRef grid_;
    int baseCells_ = 0;
    int addedCells_ = 0;
    int64_t expected_ = 0;
    int merges_ = 0;
    int expansions_ = 0;
    int step_ = 0;
    int op_ = 0;
};

TEST(BagRandomSequences, NoStepOverlapsTwoItemsOrLosesOne) {
    for (int32_t seed : {1, 2, 42}) {
        BagSequence sequence(seed);
        for (int step = 0; step < 4000; ++step) {
            sequence.Step(step);
            // An ASSERT in a helper leaves just that helper, so the loop has to look for the
            // failure itself or thousands of further steps would run on a broken bag.
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed;
                return;
            }
        }
        // The sequence did reach the interesting paths.
        EXPECT_GT(sequence.Merges(), 50) << "seed " << seed;
        EXPECT_GE(sequence.Expansions(), 4) << "seed " << seed;
    }
}

} // namespace
