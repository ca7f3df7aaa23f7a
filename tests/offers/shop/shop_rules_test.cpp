// The shop's rules without its screen: how a grant is counted and delivered, how the limited packs count, keep and
// reset their buys, and how the free daily slots run through a UTC day.
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "foundation/save/saving_system.h"
#include "offers/shop/shop_free_daily_system.h"
#include "offers/shop/shop_reward_processor.h"
#include "offers/shop/view/ui_shop_reset.h"
#include "offers/shop/view/ui_shop_topup.h"
#include "platform/atomic_file.h"
#include "shop_fixture.h"
#include "support/expect_log.h"

namespace marlow::shoptest {
namespace {

using Price = DataShopItem::PriceTypeEnum;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// A free slot's name wins and loses its _ads or _free ending, so both ways of claiming count as
// one source. Next comes a chest, but only as the first reward: behind coins or behind a null it
// is ignored. Otherwise the entry's own name is used without spaces and underscores, as " Big_Coin
// Pack " becomes "BigCoinPack". A null entry gives an empty source.
TEST(ShopEarnSource, NamesTheGrantByFreeSlotThenChestThenName) {
    struct Case {
        const char* name;
        std::vector<std::optional<RewardData>> rewards;
        const char* source;
    };
    const Case cases[] = {
        {"shop_free_gold_ads", {}, "shop_free_gold"},
        {"shop_free_gem_free", {}, "shop_free_gem"},
        {"Whatever", {ChestReward("Gear_Great")}, "Gear_Great"},
        {" Big_Coin Pack ", {Coins(5), ChestReward("Gear_Great")}, "BigCoinPack"},
        {"Boxed", {std::nullopt, ChestReward("Gear_Great")}, "Boxed"},
        {"", {Coins(5)}, ""},
    };
    for (const Case& c : cases) {
        const auto entry = Entry(c.name, Price::Gem, 1, c.rewards);
        EXPECT_EQ(ShopRewardProcessor::GetShopEarnSource(entry.get()), c.source) << c.name;
    }
    EXPECT_EQ(ShopRewardProcessor::GetShopEarnSource(nullptr), "");
}

TEST(ShopCatalogueRecord, ReadsPriceTypesByNameOrNumberAndKeepsUnknownOnes) {
    ShopConfig config;
    ASSERT_TRUE(engine::json::Populate(config, R"({"listItemGem": [
        {"ItemName": "A", "PriceType": "Gem", "Price": 2},
        {"ItemName": "B", "PriceType": 1},
        {"ItemName": "C", "PriceType": 3},
        {"ItemName": "D"},
        null]})"));
    // The null keeps its place in the list, so code that walks listItemGem directly must expect
    // null pointers; PresentEntries gives the four real ones.
    ASSERT_EQ(config.listItemGem.size(), 5u);
    EXPECT_EQ(config.listItemGem[0]->PriceType, Price::Gem);
    EXPECT_EQ(config.listItemGem[1]->PriceType, Price::Gem);
    // Compared as a number: a value the enum does not name survives loading unchanged instead of
    // turning into another price type.
    EXPECT_EQ(static_cast<int>(config.listItemGem[2]->PriceType), 3);
    EXPECT_EQ(config.listItemGem[3]->PriceType, Price::Direct) << "no price type is the free, taken kind";
    EXPECT_EQ(config.listItemGem[4], nullptr);
    EXPECT_EQ(PresentEntries(config.listItemGem).size(), 4u) << "a null entry is left out";
}

class ShopGrants : public ShopScene {};

TEST_F(ShopGrants, AListGrantsInOrderExpandingPacksAndSkippingNulls) {
    const float coins = CoinsHeld();
    // The fixture's Daily_Coins holds 100 coins, so naming it twice gives 200 coins and moves its
    // counter from 0 to 2, still below its limit of 3.
    const auto entry =
        Entry("Bundle", Price::Gem, 1, {Gems(7), std::nullopt, Pack("Daily_Coins"), Pack("Daily_Coins")});
    EXPECT_TRUE(ShopRewardProcessor::Instance()->CompleteShopPurchase(entry.get()));
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 200) << "each pack reward grants the pack's contents";
    EXPECT_EQ(Resets().GetCounterBuy("Daily_Coins"), 2);
}

TEST_F(ShopGrants, AnUnknownPackIsLoggedAndTheRestIsStillGranted) {
    const float gems = GemsHeld();
    const auto entry = Entry("Bundle", Price::Gem, 1, {Pack("Daily_Missing"), Gems(3)});
    EXPECT_FALSE(ShopRewardProcessor::CanGrant(entry.get())) << "the buy buttons refuse it before charging";
    // A false result does not mean that nothing was granted: the pack fails, yet the 3 gems after
    // it arrive. Code that charges therefore has to ask CanGrant first.
    EXPECT_FALSE(ShopRewardProcessor::Instance()->CompleteShopPurchase(entry.get()));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Daily_Missing"));
    EXPECT_FLOAT_EQ(GemsHeld(), gems + 3);
}

TEST_F(ShopGrants, APackPastItsLimitIsStillGrantedWhenGrantedDirectly) {
    // The limit is 3 and the fourth grant still counts, leaving the counter at 4. Granting never
    // enforces the limit; only CheckCanbuy tells a buyer that it is reached.
    for (int i = 0; i < 4; ++i)
        ShopRewardProcessor::Instance()->CompleteShopPurchase(
            Entry("P", Price::Direct, 0, {Pack("Daily_Coins")}).get());
    EXPECT_EQ(Resets().GetCounterBuy("Daily_Coins"), 4);
    EXPECT_FALSE(Resets().CheckCanbuy("Daily_Coins"));
}

TEST_F(ShopGrants, OneProcessorServesEveryGrant) {
    ShopRewardProcessor* first = ShopRewardProcessor::Instance();
    // With a processor already present this must leave it in place, so calling it repeatedly does
    // no harm.
    ShopRewardProcessor::EnsureExists();
    EXPECT_EQ(ShopRewardProcessor::Instance(), first);
    engine::Node& copy = world.ActiveScene().Root().AddChild("Second");
    copy.Add<ShopRewardProcessor>();
    // The duplicate needs the scene to run before it is gone, and it takes its whole node along,
    // not just the component.
    Run(0.1);
    EXPECT_EQ(ShopRewardProcessor::Instance(), first) << "a second one removes itself";
    EXPECT_EQ(world.ActiveScene().Root().Find("Second"), nullptr);
}

class ShopResets : public ShopScene {};

TEST_F(ShopResets, EachPeriodResetsOnlyItsOwnPacks) {
    // The fixture sets the counters to 0 and makes Wednesday 4 March the reference day. The steps
    // then land on Thursday 5 March, Monday 9 March and 1 April, each crossing the boundary under
    // test.
    for (const char* id : {"Daily_Coins", "Weekly_Gems", "Monthly_Both"})
        Resets().IncreaseCounterBuyID(id);
    // Wednesday noon to Thursday: only the daily packs.
    PassTime(hours(24));
    EXPECT_EQ(Resets().GetCounterBuy("Daily_Coins"), 0);
    EXPECT_EQ(Resets().GetCounterBuy("Weekly_Gems"), 1);
    // To the next Monday: the weekly ones too; the month is still March.
    PassTime(hours(24 * 4));
    EXPECT_EQ(Resets().GetCounterBuy("Weekly_Gems"), 0);
    EXPECT_EQ(Resets().GetCounterBuy("Monthly_Both"), 1);
    // To April.
    PassTime(hours(24 * 23));
    EXPECT_EQ(Resets().GetCounterBuy("Monthly_Both"), 0);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "reset Shop Daily Monthly"));
}

TEST_F(ShopResets, ASaveKeepsDroppedPacksAndItsCountersAndAddsNewOnes) {
    engine::json::Value stored;
    ASSERT_TRUE(engine::json::Parse(R"({"shopResetData": {"Daily_Old": {"countBuy": 2},
        "Weekly_Gems": {"countBuy": -5}, "Monthly_Both": null}})",
                                    stored));
    // PopulateState takes in the saved records and RestoreState then reconciles them with the
    // configured packs, so they have to run in this order.
    ASSERT_TRUE(Resets().PopulateState(stored.Read(), "test"));
    Resets().RestoreState();
    EXPECT_EQ(Resets().shopResetData.at("Daily_Old").countBuy, 2) << "kept and saved again";
    EXPECT_EQ(Resets().GetCounterBuy("Daily_Coins"), 0) << "a newly configured pack starts at 0";
    EXPECT_EQ(Resets().GetCounterBuy("Weekly_Gems"), -5) << "a stored counter stays as it was saved";
    EXPECT_EQ(Resets().GetCounterBuy("Monthly_Both"), 0);
    // The saved record alone does not make a pack known: Daily_Old is still in shopResetData but
    // not in the reset document, so asking for its counter throws. That is why its count is read
    // from the map above.
    EXPECT_THROW(Resets().GetCounterBuy("Daily_Old"), UnknownShopPackError);
}

TEST_F(ShopResets, WithoutTheResetDocumentThereAreNoPacks) {
    ConfigManager::SetShopResetConfig(nullptr);
    SavingSystem saves;
    // A separate system is built because the scene's own one has already restored the fixture's
    // packs.
    ShopResetSystem resets(saves, nullptr);
    resets.RestoreState();
    EXPECT_TRUE(resets.shopResetData.empty());
    // Listing packs without a document gives an empty list, while asking about one particular pack
    // throws.
    EXPECT_TRUE(ShopResetSystem::GetListKeyConfig("Daily").empty());
    EXPECT_THROW(resets.CheckCanbuy("Daily_Coins"), UnknownShopPackError);
}

TEST(ShopResetTimers, ShowHoursOrDays) {
    EXPECT_EQ(UIShop_Reset::FormatHours(hours(5) + minutes(7) + seconds(9)), "05h07m09s");
    // 77 hours are 3 days and 5 hours; this form shows no seconds. A time already past is shown as
    // zero, as the next line checks.
    EXPECT_EQ(UIShop_Reset::FormatDays(hours(24 * 3 + 5)), "03d05h00m");
    EXPECT_EQ(UIShop_Reset::FormatHours(-seconds(3)), "00h00m00s");
}

// The scene installs a default ShopFreeDailyConfig, so the amounts and ad counts expected below
// are that type's defaults and change with them.
class FreeDailySlots : public ShopScene {
protected:
    ShopFreeDailySlot& Gem() { return ShopFreeDailySystem::Get(ShopFreeDailySlotId::Gem); }
    ShopFreeDailySlot& Gold() { return ShopFreeDailySystem::Get(ShopFreeDailySlotId::Gold); }
};

TEST_F(FreeDailySlots, TheDefaultGemSlotGivesOneFreeThenTwoAdsThenWaitsForTheNextUtcDay) {
    const float gems = GemsHeld();
    EXPECT_TRUE(Gem().ClaimFree());
    EXPECT_FALSE(Gem().ClaimFree()) << "a second tap on the same state";
    EXPECT_EQ(Gem().AdsLeft(), 2);
    EXPECT_TRUE(Gem().ClaimAd());
    EXPECT_TRUE(Gem().ClaimAd());
    EXPECT_FALSE(Gem().ClaimAd());
    EXPECT_TRUE(Gem().IsExhausted());
    // The 30 gems are the sum of the free claim and both ad claims; the refused calls in between
    // add nothing.
    EXPECT_FLOAT_EQ(GemsHeld(), gems + 30);
    // Each claim reaches the save file with what it paid, as the next start after a kill reads it.
    engine::json::Value file;
    // Nothing here asks for a save first, so the claims themselves must have written the file.
    ASSERT_TRUE(engine::json::Parse(platform::ReadFile(SavingSystem::GetGameSavePath()).value_or("{}"), file));
    const engine::json::View saved = file.Read().Find("PlayerData").Find("Obj");
    EXPECT_FLOAT_EQ(saved.Find("Gem").Find("Value").Number(), gems + 30);
    EXPECT_TRUE(saved.Find("ShopFreeDaily").Find("Gem").Find("FreeClaimed").Bool());
    EXPECT_EQ(saved.Find("ShopFreeDaily").Find("Gem").Find("AdsWatched").Number(), 2);
    EXPECT_FALSE(Gold().IsExhausted()) << "the slots do not share their day";
    // Twelve hours from Wednesday noon reach midnight UTC, where the next day begins.
    PassTime(hours(12));
    EXPECT_TRUE(Gem().HasFree());
    EXPECT_EQ(Gem().AdsLeft(), 2);
}

TEST_F(FreeDailySlots, AnyChangeOfTheDayNumberStartsAFreshDay) {
    Gold().ClaimFree();
    Gold().ClaimAd();
    ASSERT_TRUE(Gold().IsExhausted());
    // Only the clock moves, with no time-reset check, so the slot has to notice the other day when
    // it is read. The day number is now one lower: any difference starts a fresh day, not just a
    // later date.
    engine::Clock::Main().SetUtcNow(engine::Clock::Main().UtcNow() - hours(24));
    EXPECT_TRUE(Gold().HasFree()) << "the device clock set back a day";
}

TEST_F(FreeDailySlots, BrokenSavedStateAndNegativeTuningAreMended) {
    // Marks the saved state as today's. With another day number the slot would start afresh and
    // the negative count would never be looked at.
    Data().ShopFreeDaily.Day = ShopFreeDailySystem::CurrentDayNumber();
    Data().ShopFreeDaily.Gem.AdsWatched = -4;
    // The count of -4 is taken as 0, leaving 2 ads; plain subtraction would have left 6.
    EXPECT_EQ(Gem().AdsLeft(), 2) << "a negative count gives no extra claims";
    ShopFreeDailyConfig config;
    ASSERT_TRUE(engine::json::Populate(config, R"({"Gem": null, "Gold": {"FreeAmount": -3, "AdsPerDay": -1}})"));
    // Populate only reads the values as written; this step raises the negative ones to 0 and has
    // to follow it.
    config.NormalizeAfterLoad();
    EXPECT_TRUE(config.Gem.FreeEnabled);
    EXPECT_EQ(config.Gem.FreeAmount, 0) << "a slot set to null grants nothing";
    EXPECT_EQ(config.Gold.FreeAmount, 0);
    EXPECT_EQ(config.Gold.AdsPerDay, 0);
    EXPECT_EQ(config.Gold.AdAmount, 500) << "a member left out keeps its default";
}

TEST(FreeDailyTimes, CountInWholeHours) {
    // Hours run on past 24 instead of turning into days, so 25 hours stay 25. A negative time
    // shows as zero.
    EXPECT_EQ(ShopFreeDailyView::FormatTime(hours(25) + minutes(3) + seconds(4)), "25:03:04");
    EXPECT_EQ(ShopFreeDailyView::FormatTime(seconds(4)), "00:00:04");
    EXPECT_EQ(ShopFreeDailyView::FormatTime(-seconds(4)), "00:00:00");
}

} // namespace
} // namespace marlow::shoptest
