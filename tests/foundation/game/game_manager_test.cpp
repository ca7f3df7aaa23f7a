/*
 * Runs the main scene under a controlled clock and checks what the game manager drives: fixed
 * ticks, calendar resets, saving, the frame-rate reading, start-up and energy. Each test prepares
 * its clock or resources, calls Open to load the scene, then steps frames by hand. Anything that
 * start-up reads must therefore be set before Open, and set-up is complete only after the first
 * frame. Pausing, losing focus and quitting are triggered through the world, so their handlers run
 * without a real window or device.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "../config/config_test_support.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/object_manager.h"
#include "foundation/core/object_on_tick.h"
#include "foundation/core/spawn.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "foundation/startup/startup_scenes.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_system.h"
#include "offers/chests/chest_system.h"
#include "support/expect_log.h"
#include "support/first_run.h"

namespace {

using namespace std::chrono;
using marlow::GameManager;

// Kept outside the fixture because the ticking component is made by a template and has no link to
// the test; the fixture's constructor sets it back to zero.
int ticks = 0;
struct Ticker : marlow::ObjectOnTick {
    void OnTick(float) override { ++ticks; }
};
constexpr const char* TickerPath = "Test/GameManager/Ticker";

class GameManagerTest : public testing::Test {
protected:
    GameManagerTest() {
        testsupport::SaveFirstRunWon();
        marlow::RegisterStartupScenes();
        engine::World::RegisterTemplate(TickerPath, [](engine::Node& root) { root.Add<Ticker>(); });
        ticks = 0;
    }
    // A failed ASSERT in here returns from Open only, and the test body would carry on.
    void Open() {
        ASSERT_TRUE(world.LoadScene(marlow::MainSceneName));
        ASSERT_NE(GameManager::Instance(), nullptr);
    }
    int TicksIn(double seconds) {
        const int before = ticks;
        world.Frame(seconds, false);
        return ticks - before;
    }

    // Declared before the world, so it is destroyed after it and still stands while the world is
    // torn down.
    testsupport::RemoteScope remoteScope;
    engine::World world;
};

TEST_F(GameManagerTest, TheFixedTickRunsWholeThirtiethsAndCarriesTheRest) {
    Open();
    ASSERT_NE(marlow::Spawn(TickerPath, glm::vec3(0)), nullptr);
    EXPECT_EQ(TicksIn(0.01), 0);
    EXPECT_NEAR(GameManager::Instance()->TotalTime(), 0.01f, 1e-6f);
    // The carried 0.01 s plus 0.19 s makes 0.2 s, which is exactly six thirtieths, so six ticks
    // run and the remainder returns to about zero.
    EXPECT_EQ(TicksIn(0.19), 6); // 0.2 s of frame time in all
    EXPECT_NEAR(GameManager::Instance()->TotalTime(), 0.0f, 1e-5f);
    int total = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int now = TicksIn(1.0 / 60);
        // A frame of 1/60 s is half a tick, so no frame may run two. Sixty frames make one second,
        // or 30 ticks, give or take one for rounding.
        EXPECT_LE(now, 1);
        total += now;
    }
    EXPECT_NEAR(total, 30, 1);
}

TEST_F(GameManagerTest, PastMondayMidnightTheDayAndWeekResetsFireOnce) {
    world.GetClock().UseVirtualUtc(sys_days(2024y / March / 10) + hours(23) + minutes(59) + seconds(58)); // Sunday
    Open();
    int days = 0, weeks = 0, months = 0;
    auto& resets = *GameManager::Instance()->TimeResetSystem();
    resets.OnNewDay.Add([&] { ++days; });
    resets.OnNewWeek.Add([&] { ++weeks; });
    resets.OnNewMonth.Add([&] { ++months; });
    // 900 frames are 15 seconds, which takes the clock from two seconds before midnight to about
    // 00:00:13 on Monday 11 March. The many frames after midnight show that the resets do not
    // repeat, and the month stays March.
    for (int frame = 0; frame < 900; ++frame)
        world.Frame(1.0 / 60, false);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(weeks, 1);
    EXPECT_EQ(months, 0);
}

TEST_F(GameManagerTest, LeavingTheForegroundChecksTheCalendarBeforeSaving) {
    world.GetClock().UseVirtualUtc(sys_days(2024y / March / 12) + hours(23) + minutes(59));
    Open();
    int days = 0;
    GameManager::Instance()->TimeResetSystem()->OnNewDay.Add([&] { ++days; });
    // Before the first frame's set-up the handlers do nothing.
    world.GetClock().JumpUtc(hours(1));
    world.SetPaused(true);
    world.SetPaused(false);
    EXPECT_EQ(days, 0);
    world.Frame(1.0 / 60, false);
    ASSERT_TRUE(GameManager::Instance()->IsInitialized());
    // The jump from 23:59 to 00:59 is still waiting to be noticed, and this pause is what reports
    // it.
    world.SetPaused(true); // suspended long before the next sixtieth frame
    EXPECT_EQ(days, 1);
    world.SetPaused(false);
    // The jump comes after resuming and no frame runs before the focus is lost, so only the focus
    // handler can have raised the count to 2.
    world.GetClock().JumpUtc(hours(24));
    world.SetFocused(false);
    EXPECT_EQ(days, 2);
    world.SetFocused(true);
    world.GetClock().JumpUtc(hours(24));
    world.Shutdown(true);
    EXPECT_EQ(days, 3) << "the quit handler checks too";
}

// A write that fails (a full disk) still counts the playing time before it once: the next save adds only what
// came after.
TEST_F(GameManagerTest, APlayStretchBeforeAFailedSaveIsCountedOnce) {
    namespace fs = std::filesystem;
    Open();
    world.Frame(1.0 / 60, false);
    GameManager& game = *GameManager::Instance();
    ASSERT_TRUE(game.IsInitialized());
    auto playFor = [&](int seconds) {
        // Four frames of 0.25 s make a second, and 0.25 is exact in binary, so the summed playing
        // time does not drift.
        for (int frame = 0; frame < seconds * 4; ++frame)
            world.Frame(0.25, false);
    };
    const float start = game.PlayedTime();
    playFor(10);
    // The file's name is taken by a folder with something in it: the write cannot replace it.
    const fs::path file = marlow::SavingSystem::GetGameSavePath();
    // The save file has to go first, because a folder cannot be created under a path that is a
    // regular file.
    fs::remove(file);
    fs::create_directories(file / "taken");
    testsupport::AllowLoggedError("Cannot write");
    EXPECT_THROW(game.SaveGameNow(), marlow::SaveWriteError);
    EXPECT_NEAR(game.PlayedTime(), start + 10, 0.1f);
    // Frees the path again so that the second save can succeed.
    fs::remove_all(file);
    playFor(5);
    game.SaveGameNow();
    // 10 s before the failed save plus 5 s after it make 15. Counting the first stretch again
    // would give 25.
    EXPECT_NEAR(game.PlayerModel()->playerData.playedTime, start + 15, 0.1f);
    EXPECT_NEAR(game.PlayedTime(), start + 15, 0.1f);
}

// The day's resets are due before the save that goes with the app to the background: a phone that kills the game
// before its next calendar check would otherwise start it on a save that already counts the new day as seen.
TEST_F(GameManagerTest, ANewDaySeenOnlyForAMomentBeforeTheAppIsKilledStillRenewsTheFreeShopChest) {
    world.GetClock().UseVirtualUtc(sys_days(2024y / March / 12) + hours(20));
    Open();
    world.Frame(1.0 / 60, false);
    marlow::ChestSystem::Instance().MarkFreeShopChestClaimed("Gear_Great");
    ASSERT_FALSE(marlow::ChestSystem::Instance().CanClaimFreeShopChest("Gear_Great"));
    world.SetPaused(true);
    // The next morning the player looks in for a moment and goes away again; later the phone kills the game.
    world.GetClock().JumpUtc(hours(12));
    world.SetPaused(false);
    world.Frame(1.0 / 60, false);
    world.SetPaused(true);
    // The argument is false here to play the kill; the quit test above passes true and sees its
    // handler run.
    world.Shutdown(false);

    // The game starts again in a new app run.
    marlow::ChestSystem::ForgetShopDailyResetHook();
    engine::World next;
    // The new run starts on the same 13 March that the last save has already seen. It will find no
    // change of day by itself, so the chest is free only if the reset ran before that save.
    next.GetClock().UseVirtualUtc(sys_days(2024y / March / 13) + hours(9));
    ASSERT_TRUE(next.LoadScene(marlow::MainSceneName));
    // Two seconds of frames leave time for the regular calendar check, which comes every sixtieth
    // frame.
    for (int frame = 0; frame < 120; ++frame)
        next.Frame(1.0 / 60, false);
    EXPECT_TRUE(marlow::ChestSystem::Instance().CanClaimFreeShopChest("Gear_Great"));
    next.Shutdown(false);
}

TEST_F(GameManagerTest, TheFrameRateMeterSmoothsAndColoursItsReading) {
    Open();
    GameManager& game = *GameManager::Instance();
    game.showFPS = true;
    // The reading is smoothed and trails the true rate, so each speed is held for 200 frames
    // before it is checked. 60 reads green, 40 yellow and 20 red.
    for (int frame = 0; frame < 200; ++frame)
        world.Frame(1.0 / 60, false);
    EXPECT_NEAR(game.Fps(), 60, 1);
    EXPECT_EQ(game.FpsText(), "FPS: 60");
    EXPECT_EQ(game.FpsColor(), glm::vec4(0, 1, 0, 1));
    for (int frame = 0; frame < 200; ++frame)
        world.Frame(1.0 / 40, false);
    EXPECT_EQ(game.FpsColor(), glm::vec4(1, 1, 0, 1));
    for (int frame = 0; frame < 200; ++frame)
        world.Frame(1.0 / 20, false);
    EXPECT_EQ(game.FpsColor(), glm::vec4(1, 0, 0, 1));
    // The overlay shows the reading in its colour.
    auto* meter = game.GetNode().GetInChildren<engine::ui::Label>();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->Text(), game.FpsText());
    EXPECT_EQ(meter->Style.Color, game.FpsColor());
    EXPECT_EQ(meter->Style.Font, engine::text::FontStyle::Title);
    EXPECT_EQ(meter->Style.Outline, 0);
    EXPECT_EQ(meter->Style.Size, 26);
}

TEST_F(GameManagerTest, AShippedDocumentThatCannotBeReadStopsTheStart) {
    testsupport::ScopedResourceStore store;
    // CoinDefault is valid and GemDefault is text in place of a number, so the logged error has to
    // name the second field. The store must be in place before Open, as the documents are read
    // during start-up.
    store.Write("Configs/GameConfig.json", R"({"CoinDefault": 10, "GemDefault": "plenty"})");
    testsupport::AllowLoggedError("Start-up stopped");
    // The store holds nothing else: the tutorial manager finds no catalogue of its lessons either.
    testsupport::AllowLoggedError("[TutManager] Missing TutorialControllersConfigSO reference.");
    Open();
    // The scene still loads and the manager exists; the failure shows in this flag, and the frame
    // below must not complete the set-up.
    EXPECT_TRUE(GameManager::Instance()->StartupFailed());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Configs/GameConfig.json: GemDefault"));
    world.Frame(1.0 / 60, false);
    EXPECT_FALSE(GameManager::Instance()->IsInitialized());
}

TEST_F(GameManagerTest, TheGameStartsWithTheShippedEnergyAndItemsAndEnergyRefillsWithTheCalendar) {
    Open();
    marlow::EnergySystem* energy = marlow::EnergySystem::Instance();
    ASSERT_NE(energy, nullptr) << "the game manager makes the energy system";
    ASSERT_NE(marlow::ConfigManager::EnergyConfig(), nullptr);
    // Compares addresses: the energy system has to use the loaded configuration object itself, not
    // a copy of it.
    EXPECT_EQ(&energy->Config(), marlow::ConfigManager::EnergyConfig().get());
    EXPECT_NE(marlow::ItemConfigManager::GetConfig("Coin"), nullptr) << "the item registry is built at start-up";
    const int capacity = energy->GetMaxCapacity();
    ASSERT_EQ(energy->GetEnergy(), capacity);
    ASSERT_TRUE(energy->TryConsumeLevelEntry());
    const int spent = capacity - energy->GetEnergy();
    // Two refills need room below the capacity, or the cap would cut the sum expected at the end.
    // With a capacity of 30, say, 5 spent and 1 per refill, the result is 30 - 5 + 2 = 27.
    ASSERT_GE(spent, 2);
    const auto tick = seconds(std::lround(energy->Config().EnergyRegenTime));
    world.GetClock().JumpUtc(tick * 2);
    // The clock jump alone changes nothing yet; this frame lets the energy system notice that two
    // refill periods have passed.
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(energy->GetEnergy(), capacity - spent + 2 * energy->Config().EnergyRegenCount);
}

} // namespace
