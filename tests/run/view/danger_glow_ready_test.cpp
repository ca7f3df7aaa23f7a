// The danger notice's red glow over a run at the design's size, with pictures made on workers and frames gathered as
// the game's are: let go while no frame shows it, laid out again while the squad walks the step that reaches a
// milestone, so that the notice's first frame finds it ready, and let go again when no notice comes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "foundation/config/config_manager.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run_screen_fixture.h"
#include "support/no_surface.h"

namespace marlow::testing {
namespace {

class DangerGlow : public RunScreenFixture {
protected:
    static constexpr const char* Glow = "ui/danger_glow.svg";
    static constexpr glm::ivec2 Screen{1080, 1920};

    // A run whose clock reaches a milestone after this many room segments.
    void StartRunWithMilestoneAfter(int steps) {
        auto milestone = std::make_shared<BuildingTimeMilestoneEntry>();
        const int minutes =
            BuildingTimeConfig().GetEntryMinutesOfDay() + steps * BuildingTimeConfig().MinutesPerTimeUnit;
        milestone->Hour = minutes / 60;
        milestone->Minute = minutes % 60;
        milestone->EnemyStatMultiplier = 1.5f;
        milestone->RoomRespawnChance = 0;
        auto clock = std::make_shared<BuildingTimeConfig>();
        clock->Milestones = {milestone};
        ConfigManager::SetBuildingTimeConfig(clock);
        store.SetWorkers(2);
        data->Energy = 100;
        // The home screens go as the player starts a run.
        run->HideMainMenuScreenHUDs();
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        hud = HUDBattle::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(run->MainPlayer(), nullptr);
    }
    ~DangerGlow() override {
        store.SetWorkers(0);
        ConfigManager::SetBuildingTimeConfig(nullptr);
        BuildingTimeMilestoneRunState::Clear();
        world.GetClock().SetTimeScale(1);
    }
    // Frames of this many real seconds each, gathered and their pictures finished as the renderer does.
    void DrawnFor(double seconds, double step) {
        for (double passed = 0; passed < seconds; passed += step) {
            world.Frame(step, false);
            Draw();
        }
    }
    // One frame's gathering and pictures: the wall milliseconds that finishing them took.
    double Draw() {
        const auto start = std::chrono::steady_clock::now();
        renderer.Collect(Screen);
        renderer.FinishPictures();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::optional<engine::render::PictureStore::HeldPicture> HeldGlow() const {
        for (const auto& picture : store.Held().Pictures)
            if (picture.Path == Glow && picture.Width == Screen.x && picture.Height == Screen.y) return picture;
        return std::nullopt;
    }
    // The glow sits unshown long enough for its pixels to go: no frame has shown it since the screen was built.
    void LetTheGlowGo() {
        // Its pixels made first: the frames here take no wall time to speak of, and the workers' drawing does.
        store.Finish();
        DrawnFor(engine::render::PictureStore::ForgetAfterSeconds + 1, 0.25);
        const auto glow = HeldGlow();
        ASSERT_TRUE(glow);
        ASSERT_TRUE(glow->LetGo);
        ASSERT_GT(glow->PackedBytes, 0u) << "kept as runs, to be laid out from";
        // What other screens drew ahead is done, and waits as it is.
        store.Finish();
        warmedBefore = store.Held().WarmedBytes;
    }
    // The bytes of pictures drawn ahead beyond those that waited already (other screens' warmed pictures).
    long long WarmedSince() const {
        return static_cast<long long>(store.Held().WarmedBytes) - static_cast<long long>(warmedBefore);
    }
    // Sends the main squad from its room into a room beside it, as a tap on that room does.
    void WalkToANeighbour() {
        PlayerInstance* main = run->MainPlayer();
        RoomMap* from = main->CurrRoom();
        RoomMap* to = nullptr;
        for (const auto& room : map->AllRoomMaps())
            if (room && room.Get() != from && map->IsRoomSelectableForMainPlayer(room.Get())) to = room.Get();
        ASSERT_NE(to, nullptr);
        run->MovePlayerInPath(main, {from, to}, to, false);
    }
    static long long GlowBytes() { return 4LL * Screen.x * Screen.y; }

    engine::render::PictureStore& store = engine::render::PictureStore::Main();
    testsupport::NoSurface surface;
    engine::render::SceneRenderer renderer{surface};
    HUDBattle* hud = nullptr;
    size_t warmedBefore = 0;
};

TEST_F(DangerGlow, TheNoticesFirstFrameFindsItsGlowLaidOutWhileTheSquadWalkedTheStepThatReachesTheMilestone) {
    ASSERT_NO_FATAL_FAILURE(StartRunWithMilestoneAfter(1));
    ASSERT_NO_FATAL_FAILURE(LetTheGlowGo());
    ASSERT_NO_FATAL_FAILURE(WalkToANeighbour());
    double firstShown = -1;
    for (int frame = 0; frame < 10 * 60 && firstShown < 0; ++frame) {
        world.Frame(1.0 / 60, false);
        if (!hud->IsDangerousTimeMilestoneNotiShowing()) {
            Draw();
            continue;
        }
        // Before the frame that first shows the notice gathers it: the glow waits laid out, whole.
        EXPECT_GE(WarmedSince(), GlowBytes()) << "laid out while the squad walked";
        firstShown = Draw();
    }
    ASSERT_GE(firstShown, 0) << "the arrival shows the notice";
    fmt::print("the notice's first frame finished its pictures in {:.2f} ms\n", firstShown);
    const auto glow = HeldGlow();
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->LetGo) << "shown";
    EXPECT_EQ(WarmedSince(), 0) << "the laid-out pixels went into its texture";
}

// No notice comes: a step that reaches no milestone asks for nothing, and a glow readied for a notice that does not
// follow is let go again, rather than held for the rest of the battle.
TEST_F(DangerGlow, WithoutANoticeTheGlowStaysLetGo) {
    ASSERT_NO_FATAL_FAILURE(StartRunWithMilestoneAfter(3));
    ASSERT_NO_FATAL_FAILURE(LetTheGlowGo());
    ASSERT_NO_FATAL_FAILURE(WalkToANeighbour());
    DrawnFor(3, 1.0 / 60);
    ASSERT_FALSE(hud->IsDangerousTimeMilestoneNotiShowing());
    EXPECT_EQ(WarmedSince(), 0) << "the milestone is two steps further";
    EXPECT_TRUE(HeldGlow()->LetGo);

    hud->ReadyDangerousTimeMilestoneNoti();
    DrawnFor(1, 1.0 / 60);
    EXPECT_GE(WarmedSince(), GlowBytes());
    DrawnFor(engine::render::PictureStore::ForgetAfterSeconds + 1, 0.25);
    EXPECT_EQ(WarmedSince(), 0) << "no frame came for it";
    EXPECT_TRUE(HeldGlow()->LetGo);
}

} // namespace
} // namespace marlow::testing
