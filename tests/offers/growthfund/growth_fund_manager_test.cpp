// The growth fund on its own, with a save kept in memory: the older single tier read as a list, lines and tiers
// opening rewards, rows bought ahead, and saves or documents whose lists are null.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "offers/growthfund/library/growth_fund_manager.h"
#include "support/expect_log.h"

namespace GrowthFund {
namespace {

// Each test builds a fund with Make, which hands GrowthFundManager a config document and a storage
// already holding the save text, then checks the manager's answers and its Data. Lines and rows
// are addressed by zero-based index. The player level comes from PlayerLevelProvider, which a test
// sets after Make where the level matters. Taking a tier, claiming and buying rows change the
// fund's state, and a second manager made from the same storage text shows what was saved.
class MemoryStorage : public IGrowthFundStorage {
public:
    std::string Text;
    std::string Load() override { return Text; }
    void Save(const std::string& json) override { Text = json; }
    void Clear() override { Text.clear(); }
};

// Three lines of three rows at levels 2, 4, 6; each row priced 50 gems, and one price more than there are rows.
const char* ThreeLines = R"({
  "Lines": [
    {"CodeName": "free", "Rewards": [{"ItemCodeName": "Coin", "UnlockLevel": 2, "Quantity": 10},
                                     {"ItemCodeName": "Coin", "UnlockLevel": 4, "Quantity": 20},
                                     {"ItemCodeName": "Coin", "UnlockLevel": 6, "Quantity": 30}]},
    {"CodeName": "tier2", "Rewards": [{"ItemCodeName": "Gem", "UnlockLevel": 2, "Quantity": 1},
                                      {"ItemCodeName": "Gem", "UnlockLevel": 4, "Quantity": 2},
                                      {"ItemCodeName": "Gem", "UnlockLevel": 6, "Quantity": 3}]},
    {"CodeName": "tier3", "Rewards": [{"ItemCodeName": "Gem", "UnlockLevel": 2, "Quantity": 5},
                                      {"ItemCodeName": "Gem", "UnlockLevel": 4, "Quantity": 6},
                                      {"ItemCodeName": "Gem", "UnlockLevel": 6, "Quantity": 7}]}],
  "Tiers": [{"Tier": 2, "SuperValuePercent": 300}, {"Tier": 3, "SuperValuePercent": 0}],
  "RowUnlocks": [{"ItemCodeName": "Gem", "Price": 50}, {"ItemCodeName": "", "Price": 50},
                 {"ItemCodeName": "Gem", "Price": 0}, {"ItemCodeName": "Gem", "Price": 50}]
})";

// An empty saved text stands for a first start. storageOut receives the very object the manager
// was given, not a copy, so what the manager saves later can be read from its Text.
std::shared_ptr<GrowthFundManager> Make(const std::string& saved, const char* config = ThreeLines,
                                        std::shared_ptr<MemoryStorage>* storageOut = nullptr) {
    auto storage = std::make_shared<MemoryStorage>();
    // The text has to be in place before Initialize, because the tests read the loaded Data as
    // soon as Make returns.
    storage->Text = saved;
    if (storageOut) *storageOut = storage;
    return GrowthFundManager::Initialize(config, storage);
}

// An old value n turns into the tiers from 2 up to n: 3 gives 2 and 3, while 7 still gives just 2
// and 3, the two tiers that ThreeLines lists. Values below 2 add nothing.
TEST(GrowthFundLibrary, TheOlderSingleTierLoadsAsTheListOfTiersUpToIt) {
    struct Case {
        const char* Save;
        std::vector<int32_t> Tiers;
    };
    const Case cases[] = {
        {R"({"takenTier": 3})", {2, 3}},
        {R"({"takenTier": 2})", {2}},
        {R"({"takenTier": 7})", {2, 3}},
        {R"({"takenTier": 1})", {}},
        {R"({"takenTier": 0, "takenTiers": [3]})", {3}},
        {R"({"takenTier": -4})", {}},
        // Entries already there keep their place.
        {R"({"takenTier": 3, "takenTiers": [3]})", {3, 2}},
    };
    for (const Case& c : cases) {
        auto fund = Make(c.Save);
        EXPECT_EQ(fund->Data.takenTiers, c.Tiers) << c.Save;
        // The old field reads 0 once the save is loaded. The row with -4 is picked out by its
        // text, since its field keeps its value and is checked below.
        if (std::string(c.Save).find("-4") == std::string::npos) EXPECT_EQ(fund->Data.takenTier, 0) << c.Save;
    }
    EXPECT_EQ(Make(R"({"takenTier": -4})")->Data.takenTier, -4) << "a negative value is left alone";
    // The text follows the order of the list, not the order of the tier numbers.
    EXPECT_EQ(Make(R"({"takenTiers": [3, 2]})")->TakenTiersText(), "TIER_3,TIER_2");
    EXPECT_EQ(Make("")->TakenTiersText(), "NONE");
}

TEST(GrowthFundLibrary, LinesOpenWithTheirTierAndEachRewardIsClaimedOnce) {
    std::shared_ptr<MemoryStorage> storage;
    auto fund = Make("", ThreeLines, &storage);
    EXPECT_EQ(fund->PlayerLevel(), 1) << "a fresh save without a level source";
    // Level 4 reaches rows 0 and 1 (levels 2 and 4) but not row 2, which needs level 6.
    fund->PlayerLevelProvider = [] { return 4; };
    EXPECT_EQ(fund->Data.lines.size(), 3u);
    EXPECT_TRUE(fund->HasClaimable());
    EXPECT_FALSE(fund->Claim(1, 0)) << "tier 2 not taken";
    fund->UnlockTier(GrowthFundTier::TIER_2);
    EXPECT_TRUE(fund->Claim(1, 0));
    EXPECT_FALSE(fund->Claim(1, 0)) << "only once";
    EXPECT_FALSE(fund->Claim(1, 2)) << "level 6 not reached";
    EXPECT_FALSE(fund->Claim(2, 0)) << "tier 3 not taken";

    // A second manager reads the text the first one left, with no save call made by the test
    // itself.
    auto reloaded = Make(storage->Text);
    EXPECT_TRUE(reloaded->IsTierTaken(GrowthFundTier::TIER_2));
    EXPECT_TRUE(reloaded->IsClaimed(1, 0)) << "the claim was written through the storage";
}

TEST(GrowthFundLibrary, BuyingARowReachesItsLevelUntilEveryRowIsReached) {
    auto fund = Make("");
    // With the player at level 0, a row can be reached only by buying it.
    fund->PlayerLevelProvider = [] { return 0; };
    EXPECT_EQ(fund->NextLockedRow(), 0);
    ASSERT_TRUE(fund->UnlockNextRow());
    // The save keeps the level of the bought row, here 2, rather than a count of rows.
    EXPECT_EQ(fund->Data.boughtLevel, 2);
    EXPECT_TRUE(fund->IsLevelReached(0, 0));
    EXPECT_EQ(fund->NextLockedRow(), 1);
    // Rows 1 and 2 open here although GetRowUnlock gives null for both: UnlockNextRow does not
    // depend on a usable price.
    EXPECT_TRUE(fund->UnlockNextRow());
    EXPECT_TRUE(fund->UnlockNextRow());
    // An index equal to RowCount, here 3, means that no row is locked.
    EXPECT_EQ(fund->NextLockedRow(), fund->RowCount());
    EXPECT_FALSE(fund->UnlockNextRow()) << "nothing left to open";

    ASSERT_NE(fund->GetRowUnlock(0), nullptr);
    EXPECT_EQ(fund->GetRowUnlock(1), nullptr) << "no currency";
    EXPECT_EQ(fund->GetRowUnlock(2), nullptr) << "price 0";
    EXPECT_EQ(fund->GetRowUnlock(9), nullptr) << "past the table";
}

TEST(GrowthFundLibrary, NullListsInASaveOrDocumentCountAsEmpty) {
    auto fund = Make(R"({"takenTiers": null, "lines": [null, {"claimedLevels": null}]})",
                     R"({"Lines": [null, {"CodeName": "tier2", "Rewards": null},
                                   {"CodeName": "tier3", "Rewards": [null, {"ItemCodeName": "Gem", "UnlockLevel": 0}]}],
                         "Tiers": null, "RowUnlocks": [null]})");
    fund->PlayerLevelProvider = [] { return 5; };
    EXPECT_TRUE(fund->Data.takenTiers.empty());
    EXPECT_EQ(fund->RowCount(), 0) << "a null first line has no rows";
    EXPECT_EQ(fund->GetReward(2, 0), nullptr);
    EXPECT_EQ(fund->GetRowUnlock(0), nullptr);
    EXPECT_EQ(fund->GetTierConfig(GrowthFundTier::TIER_2), nullptr);
    EXPECT_FALSE(fund->HasClaimable());
    fund->UnlockTier(GrowthFundTier::TIER_3);
    EXPECT_TRUE(fund->HasClaimable()) << "the one reward of line 2";
    // The claim works although RowCount is 0, because that count comes from the first line alone.
    EXPECT_TRUE(fund->Claim(2, 1));
    EXPECT_FALSE(fund->UnlockNextRow());

    auto unreadable = Make("not json at all");
    EXPECT_TRUE(unreadable->Data.takenTiers.empty()) << "an unreadable save starts over";
    // The lines are made from the config, one for each of its three.
    EXPECT_EQ(unreadable->Data.lines.size(), 3u);
}

// One member of the wrong type loses only itself: the rows bought, the tiers taken and the claims stay.
TEST(GrowthFundLibrary, AMemberOfTheWrongTypeKeepsTheRestOfTheSave) {
    auto fund = Make(R"({"playerLevel": "x", "boughtLevel": 4, "takenTiers": [2], "lines": [{"claimedLevels": [2]}]})");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[GrowthFund] Save: "));
    EXPECT_EQ(fund->Data.playerLevel, 1);
    EXPECT_EQ(fund->Data.boughtLevel, 4);
    EXPECT_EQ(fund->Data.takenTiers, (std::vector<int32_t>{2}));
    // The save holds one line and the config three, so the list is filled up to three and the
    // saved line stays first.
    ASSERT_EQ(fund->Data.lines.size(), 3u);
    EXPECT_EQ(fund->Data.lines[0]->claimedLevels, (std::vector<int32_t>{2}));
    // claimedLevels holds unlock levels, not row indexes: the 2 marks row 0, whose reward unlocks
    // at level 2.
    EXPECT_TRUE(fund->IsClaimed(0, 0));
}

} // namespace
} // namespace GrowthFund
