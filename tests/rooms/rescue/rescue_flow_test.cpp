// A rescue room's encounter in a run: the survivor beside its guards, what a win frees (the main player's survivor
// walks out before the loot is offered, a rival's vanishes with it), the rooftop queue, the checkpoint, where the
// freed survivor stands and the rescue prompt.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <vector>

#include "../../run/view/run_screen_fixture.h"
#include "map/map_walker_npc.h"
#include "rooms/rescue/rescue_npc_agent.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "rooms/rescue/rescue_npc_dialogue.h"
#include "rooms/rescue/rescue_rooftop_layout.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "rooms/rescue/rescue_room_visual_config.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/rescue/view/popup_rescue_offer.h"
#include "run/save/in_progress_run_save_data.h"
#include "run/view/hud_battle.h"
#include "support/expect_log.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

// ---- where the freed survivor stands

TEST(RescueSurvivor, ItTakesTheLeadersSideWithRoomElseTheOtherElseTheRoomier) {
    // One row of input and expected answer. For both facing and side, 1 is right and -1 is left,
    // and leaderX is measured from the middle of the room.
    struct Case {
        float leaderX, roomWidth;
        int facing, side;
    };
    // h = 0.4 x width; the room beside the leader must reach 0.57.
    const Case cases[] = {
        {0, 4, 1, 1},       // room on both sides: the facing side
        {0, 4, -1, -1},     //
        {1.2f, 4, 1, -1},   // 0.4 to the right wall: the other side
        {-1.2f, 4, -1, 1},  //
        {0.2f, 1, 1, -1},   // tight on both sides: the left has more by over 0.05
        {0.02f, 1, -1, -1}, // alike within 0.05: the facing
        {0.02f, 1, 1, 1},   //
        {-0.2f, 1, -1, 1},  //
    };
    // Worked through for a leader at 1.2 in a room 4 wide: h is 1.6, so 0.4 is left on the right,
    // less than 0.57, and the survivor goes left. For 0.02 in a room 1 wide, 0.38 and 0.42 are
    // both too little and differ by only 0.04, so the facing decides.
    for (const Case& c : cases)
        EXPECT_EQ(RescueNpcController::PickBesideSideX(c.leaderX, c.roomWidth, c.facing), c.side)
            << "x=" << c.leaderX << " width=" << c.roomWidth << " facing=" << c.facing;
}

TEST(RescueSurvivor, SurvivorAndLeaderTurnToEachOther) {
    // The last two arguments are results. The leader's own facing, passed as 1, is overruled as
    // long as the two stand apart: with the survivor at 1 and the leader at 2 the leader turns to
    // -1.
    int survivor = 0, leader = 0;
    RescueNpcController::ResolveFacingEachOther(1.0f, 2.0f, 1, survivor, leader);
    EXPECT_EQ(survivor, 1);
    EXPECT_EQ(leader, -1);
    RescueNpcController::ResolveFacingEachOther(3.0f, 2.0f, 1, survivor, leader);
    EXPECT_EQ(survivor, -1);
    EXPECT_EQ(leader, 1);
    // On one spot the survivor faces away from the leader's facing, and the leader keeps it.
    RescueNpcController::ResolveFacingEachOther(2.01f, 2.0f, 1, survivor, leader);
    EXPECT_EQ(survivor, -1);
    EXPECT_EQ(leader, 1);
}

TEST(RescueRooftop, TheQueueIsCentredOnTheRooftopAndSpreadsOnEveryArrival) {
    const glm::vec3 centre{5, 8, 1};
    // Slots stand 0.2 above the given point and 0.6 apart, centred on it. One survivor stands at x
    // = 5; when a second comes, the first moves to 4.7 and the new one takes 5.3, so a slot's
    // place depends on the count as well as on its index.
    EXPECT_EQ(RescueRooftopLayout::GetSlotPosition(0, 1, &centre), glm::vec3(5, 8.2f, 1));
    EXPECT_FLOAT_EQ(RescueRooftopLayout::GetSlotPosition(0, 2, &centre).x, 4.7f);
    EXPECT_FLOAT_EQ(RescueRooftopLayout::GetSlotPosition(1, 2, &centre).x, 5.3f);
    EXPECT_FLOAT_EQ(RescueRooftopLayout::GetSlotPosition(2, 3, &centre).x, 5.6f);
    // Without a rooftop point the result is the origin, so a caller cannot tell from the value
    // alone that the point was lacking.
    EXPECT_EQ(RescueRooftopLayout::GetSlotPosition(0, 1, nullptr), glm::vec3(0));
    for (int i = 0; i < 20; ++i) {
        const float delay = RescueRooftopLayout::SampleRooftopSpawnDelaySeconds();
        EXPECT_GE(delay, 2);
        EXPECT_LE(delay, 5);
    }
}

// ---- in a run

class RescueRun : public testing::RunScreenFixture {
protected:
    // Starts a real run and turns one neighbour of the spawn room into the place for the
    // encounter. The views are registered and the map settings filled in before PlayInternal,
    // since the run is built from them. The room stays null if the spawn room has no neighbour, so
    // the tests check it before use.
    RescueRun() {
        RegisterRescueViews();
        mapInfo = std::make_shared<MapInfo>();
        mapInfo->Rescue.Enabled = true;
        mapInfo->GenerateRewardID = "GenRewards_Apartment";
        mapInfo->SizeBagWidth = 6;
        mapInfo->SizeBagHeight = 4;
        mapInfo->RequiredTurnsBeforeRescue = {2, 5};
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        main = run->MainPlayer();
        if (RoomMap* spawn = SpawnRoom())
            for (const auto& ref : spawn->NeightBors())
                if (ref && !rescueRoom) rescueRoom = ref.Get();
        if (rescueRoom) {
            // Both flags are put back so that the encounter can be spawned anew here, whatever the
            // map build did with this room.
            rescueRoom->SetRescuePreviewSpawned(false);
            rescueRoom->SetRescueEncounterResolved(false);
            // Gives the room one guard, so that there is an enemy group to stand beside and to
            // beat.
            rescueRoom->SetRunEnemies(&guards);
        }
    }
    // The rescue state is static and may still hold a loot callback that points into this fixture,
    // so it is emptied here.
    ~RescueRun() override { RescueRunState::Clear(); }
    RescueNpcController* SpawnEncounter() {
        // The spawn returns nothing that is used; the survivor is looked up by its room
        // afterwards, and the result is null when none is registered there.
        RescueRoomSetup::SpawnPreview(rescueRoom, mapInfo.get(), true);
        return RescueRunState::GetNpcForRoom(rescueRoom);
    }
    // What the run does at the end of a won fight in the room, with a loot that only counts.
    bool WinFight(GroupUnit* winner) {
        // The battle end is handled first, and its answer decides about the loot. True means a
        // survivor is walking out, so the loot is stored until it has left. False means nothing is
        // to be waited for, and no callback is stored that might never be called.
        GroupUnit* guardSquad = rescueRoom->TryGetLayoutEnemyGroup();
        const bool waits = run->TryHandleRescueNpcBattleEnd(rescueRoom, winner, guardSquad);
        if (waits) RescueRunState::SetPendingMainPlayerLootAfterEscape([this] { ++lootOffered; });
        return waits;
    }

    std::shared_ptr<MapInfo> mapInfo;
    std::vector<EnemyInfo> guards{{"Enemy_Apartment_Rat", 1}};
    PlayerInstance* main = nullptr;
    RoomMap* rescueRoom = nullptr;
    int lootOffered = 0;
};

TEST_F(RescueRun, TheSurvivorWaitsBesideItsGuardsCallingForHelp) {
    ASSERT_NE(rescueRoom, nullptr);
    RescueNpcController* survivor = SpawnEncounter();
    ASSERT_NE(survivor, nullptr);
    EXPECT_TRUE(rescueRoom->IsRescueRoom);
    EXPECT_TRUE(rescueRoom->HasActiveRescueEncounter());
    EXPECT_TRUE(RescueRunState::IsActive());
    EXPECT_NE(rescueRoom->TryGetLayoutEnemyGroup(), nullptr);
    EXPECT_TRUE(survivor->ShouldBeVisible());
    // The call for help is not there from the start, so the encounter is given 3.5 seconds before
    // the bubble is expected.
    Run(3.5);
    EXPECT_TRUE(survivor->Dialogue()->IsHelpShowing());
    // A second spawn changes nothing.
    RescueRoomSetup::EnsureEncounterSpawned(rescueRoom, mapInfo.get());
    EXPECT_EQ(RescueRunState::RescueRooms().size(), 1u);

    // A survivor stands a little behind the point it is given, even in front of the squads' stand plane.
    const glm::vec3 at = run->UnitStandPosition(rescueRoom->GetCenterFloorStandPoint()) + glm::vec3(0, 0, 0.5f);
    RescueNpcController* another = RescueNpcController::SpawnPreview(rescueRoom, at, 1);
    ASSERT_NE(another, nullptr);
    // The shift of 0.3 is made along the room's own z axis. The point is taken into the room's
    // space, moved, and taken back, so the expectation also holds for a room that is turned or
    // scaled.
    const glm::vec3 local = rescueRoom->GetNode().InverseTransformPoint(at);
    const glm::vec3 behind = rescueRoom->GetNode().TransformPoint({local.x, local.y, local.z - 0.3f});
    EXPECT_NEAR(another->GetNode().WorldPosition().z, behind.z, 1e-4f);
    another->Teardown();
}

// The build names every rescue room it set up, whether its survivor shows before the visit or not.
TEST_F(RescueRun, TheBuildNamesEveryRescueRoomInTheLog) {
    // Counted so that a map without any rescue room fails the last check instead of passing a loop
    // that never looked at anything.
    int rescueRooms = 0;
    for (const auto& ref : map->AllRoomMaps()) {
        if (!ref || !ref->IsRescueRoom) continue;
        ++rescueRooms;
        EXPECT_TRUE(engine::Log::Contains(
            engine::LogLevel::Info,
            fmt::format("[RescueRoomSetup] Rescue preview spawned in room id={} (graph depth={}).", ref->LayoutRoomId,
                        ref->Depth())))
            << ref->LayoutRoomId << (ref->RescuePreviewSpawned ? " shown" : " hidden");
    }
    EXPECT_GT(rescueRooms, 0);
}

TEST_F(RescueRun, TheMainPlayersLootAndTapsWaitUntilItsSurvivorHasWalkedOut) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(rescueRoom, nullptr);
    RescueNpcController* survivor = SpawnEncounter();
    ASSERT_NE(survivor, nullptr);
    main->SetCurrRoom(rescueRoom);
    ASSERT_TRUE(WinFight(main));
    // These effects are there at once, before any time has run. The encounter is settled, taps are
    // blocked and the survivor is already counted as rescued, though it reaches the rooftop only
    // later.
    EXPECT_TRUE(rescueRoom->RescueEncounterResolved);
    EXPECT_TRUE(RescueRunState::IsBlockingMainPlayerRoomSelection());
    EXPECT_TRUE(run->IsMainPlayerBagAndRoguelikeFlowBusy());
    EXPECT_FALSE(run->CanMainPlayerTapRoom());
    EXPECT_EQ(RescueRunState::MainPlayerRescuedCount(), 1);
    EXPECT_TRUE(survivor->IsEscapeInProgress());
    // At 2.5 seconds the survivor is still giving thanks, so the loot must not have been offered
    // yet. Ten seconds later it has left, the loot has come exactly once and the block on taps is
    // gone.
    Run(2.5);
    EXPECT_TRUE(survivor->Dialogue()->IsThankShowing());
    EXPECT_EQ(lootOffered, 0);
    Run(10);
    EXPECT_EQ(lootOffered, 1) << "offered once the survivor is out";
    EXPECT_FALSE(RescueRunState::IsBlockingMainPlayerRoomSelection());
    // The delay before a survivor appears on the rooftop is at most 5 seconds, so 5.5 seconds
    // cover the longest draw.
    Run(5.5);
    EXPECT_TRUE(survivor->IsOnRooftop);
    EXPECT_EQ(RescueRunState::MainPlayerRooftopNpcCount(), 1);
    // On the roof, behind the building's front face, not hanging before it.
    EXPECT_GT(survivor->Unit()->GetNode().WorldPosition().z, rescueRoom->GetOpenFaceFloorStandPoint().z);
    EXPECT_TRUE(survivor->ShouldBeVisible());
    // The count rose at the win, and the arrival on the rooftop must not add to it a second time.
    EXPECT_EQ(RescueRunState::MainPlayerRescuedCount(), 1);
}

TEST_F(RescueRun, ASurvivorThatCannotWalkOutNeverHoldsTheLootBack) {
    ASSERT_NE(rescueRoom, nullptr);
    RescueNpcController* survivor = SpawnEncounter();
    ASSERT_NE(survivor, nullptr);
    // The figure went back to its pool: nothing can walk out.
    survivor->Teardown();
    // The win comes after the figure is gone. If the handler answered that the loot should wait,
    // no escape would ever end that wait, and the main player could neither loot nor choose a
    // room.
    main->SetCurrRoom(rescueRoom);
    EXPECT_FALSE(WinFight(main)) << "the loot runs at once";
    EXPECT_FALSE(RescueRunState::IsBlockingMainPlayerRoomSelection());
    EXPECT_FALSE(RescueRunState::HasPendingMainPlayerLoot());
}

TEST_F(RescueRun, ARivalCarriesItsSurvivorOffUnseenUntilTheMainPlayerBeatsIt) {
    ASSERT_NE(rescueRoom, nullptr);
    RescueNpcController* survivor = SpawnEncounter();
    ASSERT_NE(survivor, nullptr);
    // A plain squad that is not the run's main player is enough to count as a rival here; it needs
    // no AI of its own.
    auto& rival = world.ActiveScene().CreateNode("Rival").Add<PlayerInstance>();
    EXPECT_FALSE(WinFight(&rival));
    EXPECT_TRUE(rescueRoom->RescueEncounterResolved);
    EXPECT_FALSE(survivor->ShouldBeVisible());
    // A rival's survivors are kept as a number under that rival. Peeking reads the number without
    // taking it, so the transfer below still finds the 1.
    EXPECT_EQ(RescueRunState::PeekHiddenSurvivors(&rival), 1);
    EXPECT_EQ(RescueRunState::MainPlayerRescuedCount(), 0);
    EXPECT_FALSE(RescueRunState::IsBlockingMainPlayerRoomSelection());

    // The transfer needs no walk and no delay: without any time running, the rival's number falls
    // to 0 and both of the main player's counts rise to 1.
    run->TryTransferSurvivorsFromDefeatedAi(&rival);
    EXPECT_EQ(RescueRunState::PeekHiddenSurvivors(&rival), 0);
    EXPECT_EQ(RescueRunState::MainPlayerRescuedCount(), 1);
    EXPECT_EQ(RescueRunState::MainPlayerRooftopNpcCount(), 1);
}

TEST_F(RescueRun, TheCheckpointKeepsCountsAndTransfersAndRestoresTheRooftopOnce) {
    ASSERT_NE(rescueRoom, nullptr);
    auto& rival = world.ActiveScene().CreateNode("Rival").Add<PlayerInstance>();
    RescueRunState::AddHiddenSurvivor(&rival);
    RescueRunState::AddHiddenSurvivor(&rival);
    RescueRunState::AddPendingSurvivorTransfer(rescueRoom, 2);
    // A transfer of nobody leaves no entry, so the capture below finds one transfer and not two.
    RescueRunState::AddPendingSurvivorTransfer(rescueRoom, 0);
    // Spawning on the rooftop raises the rescued count too, from 0 to 3. The restore further down
    // has to take this into account.
    RescueRooftopLayout::SpawnBatchOnRooftop(3);
    EXPECT_EQ(RescueRunState::MainPlayerRescuedCount(), 3);

    // Starts with an unrelated entry to show that the capture replaces the list instead of adding
    // to it.
    std::vector<RescuePendingTransferSaveData> transfers{{99, 9}};
    RescueRunState::CapturePendingTransfers(&transfers);
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].RoomId, rescueRoom->LayoutRoomId);
    EXPECT_EQ(transfers[0].Count, 2);

    // A resume: the map's store starts empty and the saved run lays itself over it.
    RescueRunState::Clear();
    InProgressRunSaveData save;
    save.Rescue.emplace();
    save.Rescue->MainPlayerRescuedCount = 3;
    // Only the first entry can be restored. The second names a room this map is not expected to
    // have and the third has a count of 0; neither may disturb the 2 waiting in the rescue room.
    save.Rescue->PendingTransfers = {{rescueRoom->LayoutRoomId, 2}, {12345, 4}, {rescueRoom->LayoutRoomId, 0}};
    run->RestoreRescueFromSave(save);
    // The saved count is 3 and putting three survivors back on the rooftop would count 3 more, so
    // the restore must not let both add up.
    EXPECT_EQ(RescueRunState::MainPlayerRescuedCount(), 3) << "three on the rooftop, not six";
    EXPECT_EQ(RescueRunState::MainPlayerRooftopNpcCount(), 3);
    // Taking the survivors empties the room's entry, so a second visit gets 0.
    EXPECT_EQ(RescueRunState::TakePendingSurvivorsForRoom(rescueRoom), 2);
    EXPECT_EQ(RescueRunState::TakePendingSurvivorsForRoom(rescueRoom), 0);
}

TEST_F(RescueRun, AnEncounterSavedAsSpawnedWithoutItsSurvivorGetsItBackOnResume) {
    ASSERT_NE(rescueRoom, nullptr);
    // Spawned on a squad's arrival, so the rebuilt map did not spawn it again.
    rescueRoom->SetRescueRoom(true);
    // The flag claims a spawned encounter while no survivor is registered for the room. Trusting
    // the flag alone would leave the room without one.
    rescueRoom->SetRescuePreviewSpawned(true);
    ASSERT_EQ(RescueRunState::GetNpcForRoom(rescueRoom), nullptr);
    // The save carries no rescue record, and the lost survivor must be put back even so.
    run->RestoreRescueFromSave(InProgressRunSaveData{});
    EXPECT_NE(RescueRunState::GetNpcForRoom(rescueRoom), nullptr);
    EXPECT_TRUE(rescueRoom->HasActiveRescueEncounter());
}

TEST_F(RescueRun, TheRescuePromptSpeaksOnlyOnceItsMilestoneIsReachedAndBackMeansNo) {
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(PopupRescueOffer::BuildMessage(0), "") << "turn 0 of 2";
    // Turn 3 is past the first milestone, 2, and short of the second, 5. The prompt therefore
    // names 5 - 3 = 2 turns to the next one.
    main->RestoreRunProgress(3, 0);
    const std::string message = PopupRescueOffer::BuildMessage(0);
    EXPECT_NE(message.find(Loc::Get("rescue_offer_message_main")), std::string::npos);
    EXPECT_NE(message.find(Loc::F("rescue_offer_message_next", 2)), std::string::npos);

    int yes = 0, no = 0;
    // The order matters: the first callback answers yes and the second no. The leading 0 selects
    // the milestone, the same one BuildMessage(0) was asked for.
    HudArgs args{0, HudCallback([&] { ++yes; }), HudCallback([&] { ++no; })};
    PopupManagerHUD::Instance()->ShowHUD(PopupRescueOffer::HudName, false, true, {}, args);
    Run(0.6);
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupRescueOffer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PendingMessage(), message);
    // Going back has to report the refusal exactly once and close the popup; a silent close would
    // leave the caller without an answer.
    popup->OnButtonBack();
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(popup->IsShowing());
}

TEST(RescueNpcAgent, ASurvivorInASquadNeverActsAndShowsNoBar) {
    // No run is needed: the agent has these values as soon as it is added to a node in a bare
    // world.
    engine::World world;
    auto& agent = world.ActiveScene().CreateNode("Survivor").Add<RescueNpcAgent>();
    EXPECT_EQ(agent.UnitType, UnitType::RescueNpc);
    EXPECT_FALSE(agent.isShowHPBar);
    EXPECT_EQ(agent.skinName, "H_02");
}

} // namespace
} // namespace marlow
