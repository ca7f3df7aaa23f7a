// The countdowns of the shop's daily chests: the free claim's time to UTC midnight, and the hours and minutes until
// the ad openings come back.
#include <chrono>

#include "chest_fixture.h"
#include "offers/chests/chest_system.h"

namespace marlow::chesttest {
namespace {

using namespace std::chrono;
using ChestShopLabels = ChestScene;

TEST_F(ChestShopLabels, TheCountdownsReadTheTimeLeftToUtcMidnightDownToItsLastSecond) {
    ChestConfigTable table;
    table["Gear_Epic"] = FixedChest({Coins(1)});
    table["Gear_Epic"].BuyByAdsMax = 3;
    UseChests(table);
    ChestSystem& chests = ChestSystem::Instance();
    chests.MarkFreeShopChestClaimed("Gear_Epic");
    for (int i = 0; i < 3; ++i)
        chests.CountAds("Gear_Epic");

    struct Case {
        milliseconds left;
        const char* daily;
        const char* refill;
    };
    const Case cases[] = {
        {hours(3) + minutes(12) + seconds(5), "3h 12m 5s", "3h 12m"},
        {minutes(12) + seconds(5), "12m 5s", "0h 12m"},
        {seconds(5), "5s", "0h 0m"},
        {milliseconds(400), "0s", "0h 0m"},
    };
    const auto midnight = sys_days(2024y / March / 13);
    for (const Case& c : cases) {
        world.GetClock().UseVirtualUtc(midnight - c.left);
        EXPECT_EQ(chests.GetTimeSpanDaily("Gear_Epic"), c.daily) << c.left.count() << " ms left";
        EXPECT_EQ(chests.GetAdsRefillTimeLabel("Gear_Epic"), c.refill) << c.left.count() << " ms left";
    }
}

} // namespace
} // namespace marlow::chesttest
