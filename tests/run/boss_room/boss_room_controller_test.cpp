// The boss room of a run: the one room that counts for the win, marked on the map while the squad is elsewhere.
#include <gtest/gtest.h>

#include "../run_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "rooms/eventrooms/notify_room_marker.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/boss_room/boss_room_visual_config.h"
#include "support/temp_resources.h"

namespace marlow {
namespace {

// Starts a run on a built map and picks two different rooms: the one the squad spawns in and
// another to serve as the boss room.
class BossRoom : public testing::RunFixture {
protected:
    BossRoom() {
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        doorRoom = SpawnRoom();
        // Takes the first room that is neither null nor the spawn room. `far` stays null if the
        // map has no such room, which is why the tests that need it assert on it first.
        for (const auto& ref : map->AllRoomMaps())
            if (RoomMap* room = ref.Get(); room && room != doorRoom && !far) far = room;
    }
    // The controller and the visual settings keep static state that outlives the fixture, so both
    // are reset here, even when an assertion ended the test early.
    ~BossRoom() override {
        BossRoomController::TearDown();
        BossRoomVisualConfig::ResetCache();
    }
    RoomMap* far = nullptr;
};

TEST_F(BossRoom, TheMarkerHidesWhileTheSquadStandsInTheBossRoomAndShowsWhenItLeaves) {
    ASSERT_NE(doorRoom, nullptr);
    ASSERT_NE(far, nullptr);
    // Setup follows the building of the map, because it is handed one of the map's rooms. The
    // squad is still elsewhere at this point, so the marker starts out visible.
    BossRoomController::SetupAfterMapBuilt(far);
    ASSERT_TRUE(BossRoomRunState::IsActive());
    EXPECT_TRUE(BossRoomRunState::IsLayoutBossRoom(far));
    EXPECT_FALSE(BossRoomRunState::IsLayoutBossRoom(doorRoom));
    NotifyRoomMarker* marker = BossRoomController::Marker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsShow());
    EXPECT_EQ(marker->FollowedRoom(), far);
    EXPECT_TRUE(marker->visualNotify->ActiveSelf());
    EXPECT_TRUE(marker->icon->Sprite()) << "the boss icon comes from the room's visual settings";

    PlayerInstance* main = run->MainPlayer();
    // The player's room is changed before the controller is told, so the controller finds the new
    // room whether it reads the player or the arguments.
    main->SetCurrRoom(far);
    BossRoomController::OnMainPlayerRoomChanged(doorRoom, far);
    EXPECT_FALSE(marker->IsShow());
    EXPECT_FALSE(marker->visualNotify->ActiveSelf());
    main->SetCurrRoom(doorRoom);
    BossRoomController::OnMainPlayerRoomChanged(far, doorRoom);
    EXPECT_TRUE(marker->IsShow());

    // The fight there pays no experience: the run ends with it.
    EXPECT_EQ(run->ResolveMainPlayerBattleExpForRoom(far, 40), 0);
    EXPECT_EQ(run->ResolveMainPlayerBattleExpForRoom(doorRoom, 40), 40);

    // The destructor calls this again after the test, so a second TearDown with nothing set up
    // must do no harm.
    BossRoomController::TearDown();
    EXPECT_FALSE(BossRoomRunState::IsActive());
    EXPECT_FALSE(BossRoomRunState::IsLayoutBossRoom(far));
    EXPECT_EQ(BossRoomController::Marker(), nullptr);
}

// The map may pick the boss room of a generated building itself: the rolled layout's own room records do not know
// it, and the run's end still reports the room as the boss room.
TEST_F(BossRoom, AWinInTheBossRoomTheMapPickedIsReportedAsABossRoomEnd) {
    ASSERT_NE(far, nullptr);
    BossRoomController::SetupAfterMapBuilt(far);
    PlayerInstance* main = run->MainPlayer();
    // The room is recorded both as visited and as current, as it would be for a squad that walked
    // in, before the run's end is reported.
    main->AssignVisitedRoomMap(far);
    main->SetCurrRoom(far);
    using platform::vendors::GameAnalytics;
    // Drops the events recorded while the run was starting, so the search below sees only what
    // this call emits.
    GameAnalytics::ClearRecent();
    run->EmitRunEndAnalytics(true, 0, std::string(GamePlayManager::RunEndResultWin));
    // The starting value tells a missing event or parameter apart from one with the wrong room
    // type when the comparison fails.
    std::string type = "<absent>";
    for (const auto& event : GameAnalytics::Recent())
        if (event.Name == "run_end")
            for (const auto& [key, value] : event.Parameters)
                if (key == "last_room_type") type = value;
    EXPECT_EQ(type, "boss");
    EXPECT_NE(run->GetRunEndRoomTypeForAnalytics(doorRoom), "boss");
}

TEST_F(BossRoom, WithoutItsVisualSettingsTheRoomStillCountsButHasNoMarker) {
    ASSERT_NE(far, nullptr);
    testsupport::TempResources resources;
    // The cached settings are dropped after the temporary resources are in place, so that the next
    // load cannot fall back on an earlier copy.
    BossRoomVisualConfig::ResetCache();
    BossRoomController::SetupAfterMapBuilt(far);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "[BossRoom] BossRoomVisualConfig or notifyRoomMarkerPrefab is missing."));
    // The room's role is kept apart from its marker: losing the visuals costs the marker and a
    // warning, but not the rule that this room counts.
    EXPECT_TRUE(BossRoomRunState::IsLayoutBossRoom(far));
    EXPECT_EQ(BossRoomController::Marker(), nullptr);
}

TEST_F(BossRoom, ALayoutWithoutABossRoomLeavesNoRoomTheBossRoom) {
    // A null room is a valid argument and means the layout has no boss room.
    BossRoomController::SetupAfterMapBuilt(nullptr);
    EXPECT_FALSE(BossRoomRunState::IsActive());
    EXPECT_FALSE(BossRoomRunState::CanShowRoomIcon());
    // A reference in this list may yield null, as the constructor allows for. A null room must not
    // count as the boss room either, even while no boss room is set.
    for (const auto& ref : map->AllRoomMaps())
        EXPECT_FALSE(BossRoomRunState::IsLayoutBossRoom(ref.Get()));
}

} // namespace
} // namespace marlow
