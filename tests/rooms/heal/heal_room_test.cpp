// Heal rooms in a run: the rest-stop popup's figures, Leave keeping the room, Stay healing a share of the squad's
// health while the building clock runs on by the rest's minutes, damage taken during the rest staying taken, the
// clock's steps and their snap onto a danger milestone, and the checkpoint keeping the rooms already used.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../run/view/run_screen_fixture.h"
#include "combat/stats/stat.h"
#include "combat/units/agent.h"
#include "engine/core/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "rooms/heal/heal_room_controller.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/heal/view/popup_rest_stop.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/save/in_progress_run_save_data.h"
#include "run/view/hud_battle.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

// The constructor starts a run and takes the first neighbour of the spawn room. MakeHealRoom then
// gives that room its rest and puts the squad in it, and Arrive starts the flow that opens the
// popup. main and healRoom may stay null, and the helpers use them unchecked.
class HealRooms : public testing::RunScreenFixture {
protected:
    HealRooms() {
        RegisterRestStopViews();
        // A clock without danger times: a rest here only moves it on.
        auto clock = std::make_shared<BuildingTimeConfig>();
        // ConfigManager holds this beyond the life of the fixture, so the destructor sets it back
        // to null.
        ConfigManager::SetBuildingTimeConfig(clock);

        mapInfo = std::make_shared<MapInfo>();
        mapInfo->HealRoom.Enabled = true;
        mapInfo->GenerateRewardID = "GenRewards_Apartment";
        mapInfo->SizeBagWidth = 6;
        mapInfo->SizeBagHeight = 4;
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        main = run->MainPlayer();
        doorRoom = SpawnRoom();
        if (doorRoom)
            for (const auto& ref : doorRoom->NeightBors())
                if (ref && !healRoom) healRoom = ref.Get();
    }
    ~HealRooms() override {
        // A test may end with a rest still running or the popup still pausing the clock; both
        // would reach into the next test.
        HealRoomController::TearDown();
        ConfigManager::SetBuildingTimeConfig(nullptr);
        engine::Clock::Main().SetTimeScale(1);
    }
    void MakeHealRoom(float fraction, int minutes) {
        healRoom->SetHealRoom(true);
        // The room carries the rest's values, while the run state knows the room by its layout id.
        // Without the registration there would be no entry to mark as used.
        healRoom->SetHealRoomMechanic(fraction, minutes);
        HealRoomRunState::RegisterRoom(healRoom->LayoutRoomId);
        main->SetCurrRoom(healRoom);
    }
    Stat* Health() const { return main->Leader()->GetStat(StatType::Health); }
    PopupRestStop* Popup() const { return PopupManagerHUD::Instance()->GetHUD<PopupRestStop>(); }
    void Arrive() {
        HealRoomController::TryStartMainFlow(main, healRoom);
        // Two seconds cover the walk and the opening of the popup. For a room already used they
        // pass with nothing shown.
        Run(2.0);
    }

    std::shared_ptr<MapInfo> mapInfo;
    PlayerInstance* main = nullptr;
    RoomMap* healRoom = nullptr;
};

// Goes through a refusal, a full rest and a third arrival in one run, as the used flag must change
// at the rest and not before.
TEST_F(HealRooms, LeaveKeepsTheRoomAndStayHealsAQuarterOverThreeSecondsForTheRestsMinutes) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(healRoom, nullptr);
    ASSERT_TRUE(BuildingTimeRunState::IsActive());
    MakeHealRoom(0.25f, 30);
    const float max = Health()->GetMaxValue();
    // Half health leaves room for the whole heal. The share is taken of the maximum and not of the
    // current value, so the goal is 0.5 + 0.25 = 0.75 of the maximum.
    Health()->SetCurrentValue(max * 0.5f);

    Arrive();
    EXPECT_LT(glm::distance(main->Leader()->GetNode().WorldPosition(), healRoom->GetCenterFloorStandPoint()), 1e-4f)
        << "the leader walks to the room's middle";
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Popup()->IsShowing());
    EXPECT_EQ(Popup()->healPercentText->Text(), "+25% HP");
    EXPECT_EQ(Popup()->restTimeText->Text(), "-30m");
    EXPECT_FALSE(run->CanMainPlayerTapRoom()) << "no walking off while the popup asks";
    Popup()->leaveButton->OnClick.Invoke();
    Run(1.0);
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_FLOAT_EQ(Health()->CurrentValue(), max * 0.5f);
    EXPECT_FALSE(HealRoomRunState::IsUsedByMain(healRoom)) << "leaving keeps the room";

    Arrive();
    ASSERT_TRUE(Popup()->IsShowing()) << "the next arrival offers the rest again";
    // Noted after the popup opened, so the difference below holds the rest's minutes and not the
    // time of the walk.
    const float clockBefore = BuildingTimeRunState::GetRawMinutesOfDay();
    Popup()->stayButton->OnClick.Invoke();
    // One and a half seconds fall inside the three-second heal, so health must lie strictly
    // between start and goal, and the room choice must still be blocked.
    Run(1.5);
    EXPECT_TRUE(HealRoomRunState::IsBlockingMainPlayerRoomSelection());
    EXPECT_FALSE(run->CanMainPlayerTapRoom());
    const float midway = Health()->CurrentValue();
    EXPECT_GT(midway, max * 0.5f);
    EXPECT_LT(midway, max * 0.75f) << "the heal takes its time";
    // Four seconds since the tap: the popup's fade and the three seconds of healing are over.
    Run(2.5);
    EXPECT_NEAR(Health()->CurrentValue(), max * 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(BuildingTimeRunState::GetRawMinutesOfDay(), clockBefore + 30);
    EXPECT_TRUE(HealRoomRunState::IsUsedByMain(healRoom));
    EXPECT_FALSE(HealRoomRunState::IsBlockingMainPlayerRoomSelection());
    EXPECT_FALSE(HealRoomController::IsFlowRunning());

    Arrive();
    EXPECT_FALSE(Popup()->IsShowing()) << "a room rests the squad once a run";
}

TEST_F(HealRooms, TimeStandsStillUnderThePopupAndATapDuringItsFadeIsTheAnswer) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(healRoom, nullptr);
    MakeHealRoom(0.25f, 30);
    const float max = Health()->GetMaxValue();
    Health()->SetCurrentValue(max * 0.5f);
    Arrive();
    ASSERT_TRUE(Popup()->IsShowing());
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0) << "the rivals wait while the player decides";
    Popup()->leaveButton->OnClick.Invoke();
    // Time runs again from the tap, not from the end of the fade, though the popup is still on
    // screen.
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);
    // No frame has run since Leave was tapped, so the popup is still fading. A later tap replaces
    // the earlier answer, which is why the flow must not act on Leave at once.
    Popup()->stayButton->OnClick.Invoke();
    Run(4.5);
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_NEAR(Health()->CurrentValue(), max * 0.75f, 0.01f) << "the second tap, Stay, was the answer";
    EXPECT_TRUE(HealRoomRunState::IsUsedByMain(healRoom));
}

TEST_F(HealRooms, DamageTakenDuringTheRestStaysTaken) {
    ASSERT_NE(healRoom, nullptr);
    MakeHealRoom(0.25f, 30);
    const float max = Health()->GetMaxValue();
    Health()->SetCurrentValue(max * 0.5f);
    Arrive();
    Popup()->stayButton->OnClick.Invoke();
    Run(1.5);
    // A rival's hit lands in the middle of the rest.
    constexpr float Hit = 10;
    // The heal has to add its growth since the last step instead of setting health to a point on a
    // fixed line. With a maximum of 100 the squad goes from 50 towards 75, loses 10 on the way and
    // ends at 65; a fixed line would wipe out the hit.
    Health()->SetCurrentValue(Health()->CurrentValue() - Hit);
    Run(2.5);
    EXPECT_NEAR(Health()->CurrentValue(), max * 0.75f - Hit, 0.01f);
}

TEST_F(HealRooms, ARestOfNoMinutesHealsAtOnceAndRoomsWithoutValuesTakeTheLevels) {
    ASSERT_NE(healRoom, nullptr);
    // The level's values are changed after the run has started and still count, because the run
    // shares this map info and reads it when the rest is resolved.
    mapInfo->HealRoom.HealPercentOfMaxHp = 0.5f;
    mapInfo->HealRoom.RestDurationMinutes = 90;
    // Zeros mean that the room has no values of its own, so the level's half and 90 minutes stand
    // in.
    MakeHealRoom(0, 0);
    float fraction = 0;
    int minutes = 0;
    HealRoomController::ResolveRestValues(healRoom, fraction, minutes);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    EXPECT_EQ(minutes, 90);

    // Now the room has a share of its own, and its zero minutes are taken as they are: the level's
    // 90 do not come in, and the clock below stays put.
    healRoom->SetHealRoomMechanic(0.25f, 0);
    const float max = Health()->GetMaxValue();
    Health()->SetCurrentValue(max * 0.5f);
    const float clockBefore = BuildingTimeRunState::GetRawMinutesOfDay();
    Arrive();
    Popup()->stayButton->OnClick.Invoke();
    // Half a second is far less than the usual three, so a heal spread over time would not have
    // reached its goal here.
    Run(0.5);
    EXPECT_NEAR(Health()->CurrentValue(), max * 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(BuildingTimeRunState::GetRawMinutesOfDay(), clockBefore);
}

TEST_F(HealRooms, TheRestHealsNoFurtherThanFullHealth) {
    ASSERT_NE(main, nullptr);
    auto* agent = dynamic_cast<Agent*>(main->Leader());
    ASSERT_NE(agent, nullptr);
    Stat* health = agent->GetStat(StatType::Health);
    const float max = health->GetMaxValue();
    health->SetCurrentValue(max * 0.9f);
    // 0.9 + 0.25 would be 1.15 of the maximum, so the snapshot's target is cut to the maximum when
    // it is taken.
    std::vector<HealSnapshot> snapshots = HealRoomController::CaptureHealSnapshots({agent}, 0.25f);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_FLOAT_EQ(snapshots[0].TargetHp, max);
    // The second argument is how far the rest has come. The heal is 0.1 of the maximum, so halfway
    // gives 0.9 + 0.05 = 0.95.
    HealRoomController::ApplyHealSnapshots(snapshots, 0.5f);
    EXPECT_FLOAT_EQ(health->CurrentValue(), max * 0.95f);
    HealRoomController::ApplyHealSnapshots(snapshots, 0.25f);
    EXPECT_FLOAT_EQ(health->CurrentValue(), max * 0.95f) << "a step back adds nothing";
    // Progress beyond 1 counts as 1, so an overlong last step cannot heal past the target.
    HealRoomController::ApplyHealSnapshots(snapshots, 7);
    EXPECT_FLOAT_EQ(health->CurrentValue(), max);
}

TEST_F(HealRooms, TheCheckpointKeepsOnlyTheRoomsUsed) {
    // Drops the rooms of the fixture's own run, so the captures below hold what this test
    // registers.
    HealRoomRunState::Clear();
    BuildingLayoutRoomGameplayConfig layout;
    // A negative id stands for no layout room and is skipped, while the entries on both sides of
    // it are registered.
    layout.HealRooms = {{.RoomId = 7}, {.RoomId = -1}, {.RoomId = 3}};
    HealRoomSetup::RegisterLayoutRooms(&layout);
    EXPECT_TRUE(HealRoomRunState::IsHealLayoutRoom(7));
    EXPECT_TRUE(HealRoomRunState::IsHealLayoutRoom(3));
    EXPECT_FALSE(HealRoomRunState::IsHealLayoutRoom(-1));
    HealRoomRunState::RestoreUsedByMain(7, true);
    HealRoomRunState::RestoreUsedByMain(-2, true);
    // The list starts with a foreign entry to show that a capture empties it before writing.
    std::vector<HealRoomRunSaveEntry> saved{{.LayoutRoomId = 99, .UsedByMain = true}};
    HealRoomRunState::CaptureForSave(&saved);
    // Room 3 is registered but unused, and the mark for -2 was ignored, so 7 alone is written.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].LayoutRoomId, 7);
    EXPECT_TRUE(saved[0].UsedByMain);

    // A new map registers its rooms again; the checkpoint then marks the used ones.
    HealRoomSetup::RegisterLayoutRooms(&layout);
    // An unused entry and a negative id are added: neither may turn up as a used room after the
    // restore.
    saved.push_back({.LayoutRoomId = 3, .UsedByMain = false});
    saved.push_back({.LayoutRoomId = -4, .UsedByMain = true});
    HealRoomRunState::RestoreFromSave(&saved);
    std::vector<HealRoomRunSaveEntry> again;
    HealRoomRunState::CaptureForSave(&again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].LayoutRoomId, 7);
    // Restoring from no list also drops the marks already set, as the empty capture after it
    // shows.
    HealRoomRunState::RestoreFromSave(nullptr);
    HealRoomRunState::CaptureForSave(&again);
    EXPECT_TRUE(again.empty());
}

TEST(RestStopPopup, FiguresReadAsPercentsMinutesAndHours) {
    // No fixture starts a run here, so the localized texts have to be loaded by the test itself.
    LocalizationManager::Instance().Load();
    // Half percents go down here, 12.5 to 12, and a share above 1 is shown as 100 percent.
    const std::pair<float, const char*> heals[] = {{0.25f, "+25% HP"}, {0.125f, "+12% HP"}, {2, "+100% HP"}};
    for (auto [fraction, text] : heals)
        EXPECT_EQ(PopupRestStop::FormatHealPercentText(fraction), text) << fraction;
    // Below an hour the figure is in minutes, and negative rests count as zero. From there it is
    // in hours with at most two decimals and no trailing zeros: 90 / 60 = 1.5, 120 / 60 = 2, and
    // 100 / 60 = 1.666 is shown as 1.67.
    const std::pair<int, const char*> rests[] = {{30, "-30m"},  {0, "-0m"},   {-5, "-0m"},
                                                 {90, "-1.5h"}, {120, "-2h"}, {100, "-1.67h"}};
    for (auto [minutes, text] : rests)
        EXPECT_EQ(PopupRestStop::FormatNegativeRestHours(minutes), text) << minutes;
}

TEST(RestClock, StepsEveryHalfSecondAndSnapsOntoAMilestoneAStepEarly) {
    // Part steps count as whole ones: 1.2 / 0.5 = 2.4 becomes 3, and even 0.01 seconds gets one
    // step, so the count can serve as a divisor.
    EXPECT_EQ(HealRoomController::SegmentTickCount(1.2f), 3);
    EXPECT_EQ(HealRoomController::SegmentTickCount(1.0f), 2);
    EXPECT_EQ(HealRoomController::SegmentTickCount(0.01f), 1);
    // A 30-minute rest with a milestone 10 minutes in: its first segment runs to a third, in two steps.
    constexpr float Start = 400;
    // The milestone's share of the rest: 10 of 30 minutes. Split into two steps, each moves the
    // clock on by 5 minutes.
    constexpr float Range = 1.0f / 3;
    EXPECT_TRUE(HealRoomController::TickSnapsToMilestone(Start, 30, Range / 2, Start + 10, Range, 2))
        << "five minutes in is one step short of the milestone";
    // A quarter of the segment is 2.5 minutes in, which leaves 7.5 to the milestone, more than one
    // step of 5, so the clock is not moved onto it yet.
    EXPECT_FALSE(HealRoomController::TickSnapsToMilestone(Start, 30, Range / 4, Start + 10, Range, 2));
    // Standing on the milestone itself also counts, so the segment's last step lands exactly on
    // it.
    EXPECT_TRUE(HealRoomController::TickSnapsToMilestone(Start, 30, Range, Start + 10, Range, 2));
    EXPECT_FALSE(HealRoomController::TickSnapsToMilestone(Start, 0, 1, Start, Range, 2)) << "no minutes, no clock";
}

} // namespace
} // namespace marlow
