// The map's moments that take the camera: the roaming boss's first appearance, whose room glows while the camera
// holds on it, and the lessons on a deep room and on the boss, each opened once the camera stands over its room; a
// tap on the lit room in the deep-room lesson walks the squad into it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/units/notify_ai.h"
#include "lesson_run_fixture.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_walker_loot_marker.h"
#include "run/templates/run_squad_templates.h"
#include "support/expect_log.h"
#include "tutorial/view/ui_tut_click.h"
#include "ui/effects/text_popup.h"

namespace marlow::testing {
namespace {

// A run in a building without a boss room, so that the roaming boss comes, under the run's kind of camera rig.
class MapLessons : public LessonRunFixture {
protected:
    MapLessons() {
        world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
        engine::Node& rigNode = world.ActiveScene().CreateNode("CameraRig");
        engine::Node* eye = world.ActiveScene().Root().Find("Main Camera");
        eye->SetParent(&rigNode, false);
        rig = &rigNode.Add<CameraPanZoomController>();
        rig->targetCamera = engine::Ref<engine::Camera>(*eye->Get<engine::Camera>());
        rig->cameraRigParent = engine::Ref<engine::Node>(rigNode);
        rig->useSecondaryRigZoom = true;
        rig->syncRigZoomFromFieldOfViewOnAwake = false;
        rig->minParentAngleX = 3;
        rig->maxParentAngleX = 7;
        rig->ApplySecondaryRigZoomState();
        run->bossPrefab = std::string(RunSquadTemplates::Boss);
        data->Energy = 100;
        run->HideMainMenuScreenHUDs();
        auto info = std::make_shared<MapInfo>();
        info->BossUnitId.clear();
        run->PlayInternal(Context("Chapter_Apartment", info));
        info->BossFirstAppearTurn = 1;
        info->BossSpawnMinGraphDistance = 2;
        info->BossUnitId = "Enemy_Boss";
        run->cameraPanZoomController = engine::Ref<CameraPanZoomController>(*rig);
        main = run->MainPlayer();
        Frames(2);
    }
    ~MapLessons() override {
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    BossController* SpawnBoss() {
        main->CurrentTurnCount = 1;
        if (!run->TrySpawnBossFromMainTurnIfConfigured()) return nullptr;
        return dynamic_cast<BossController*>(run->BossInstance());
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Frames(1);
        return done();
    }
    glm::vec2 RigAt() const { return glm::vec2(rig->CameraRigParent()->WorldPosition()); }

    CameraPanZoomController* rig = nullptr;
    PlayerInstance* main = nullptr;
};

TEST_F(MapLessons, TheBossRoomGlowsWhileTheCameraHoldsOnTheBossAtItsFirstAppearance) {
    ASSERT_NE(main, nullptr);
    BossController* boss = SpawnBoss();
    ASSERT_NE(boss, nullptr);
    RoomMap* room = boss->CurrRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(rig->IsExploreHighlightActive());
    EXPECT_TRUE(room->IsRoomHighlighted);
    Frames(60);
    ASSERT_TRUE(rig->IsExploreHighlightActive()) << "still holding on the boss";
    EXPECT_TRUE(room->IsRoomHighlighted);
    ASSERT_TRUE(RunUntil([&] { return !rig->IsExploreHighlightActive(); }, 6));
    EXPECT_FALSE(room->IsRoomHighlighted) << "back with the squad, the boss's room is no frontier room";
}

TEST_F(MapLessons, TheBossLessonSwingsOverTheBossRoomAndRefreshesTheBossIcon) {
    ASSERT_NE(main, nullptr);
    BossController* boss = SpawnBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !rig->IsExploreHighlightActive(); }, 6));
    ASSERT_NE(boss->notifyAI.Get(), nullptr);
    boss->SetActiveNotify(false); // an icon left out of date
    map->CheckShowTutBossAppear();
    Frames(40);
    const glm::vec3 room = boss->CurrRoom()->GetNode().WorldPosition();
    EXPECT_NEAR(RigAt().x, room.x, 1e-3f);
    EXPECT_NEAR(RigAt().y, room.y, 1e-3f);
    EXPECT_TRUE(boss->notifyAI->isShow) << "the boss's own icon, refreshed";
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_BossAppear));
}

// Once the camera is over the boss the lesson opens even if the squad set off meanwhile; without the map camera the
// lesson does not start at all.
TEST_F(MapLessons, TheBossLessonOpensWhereverTheSquadWentAndNotWithoutTheMapCamera) {
    ASSERT_NE(main, nullptr);
    BossController* boss = SpawnBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !rig->IsExploreHighlightActive(); }, 6));
    run->cameraPanZoomController = {};
    map->CheckShowTutBossAppear();
    Frames(40);
    EXPECT_FALSE(Manager().IsInTut()) << "no camera, no lesson";
    Manager().CloseTutUncompleted(TutorialId::TUT_BossAppear);

    run->cameraPanZoomController = engine::Ref<CameraPanZoomController>(*rig);
    map->CheckShowTutBossAppear();
    main->SetGroupUnitState(StateGroupUnit::Moving);
    ASSERT_TRUE(run->ShouldBlockMapTutorialForMain());
    Frames(40);
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_BossAppear));
    main->SetGroupUnitState(StateGroupUnit::Idle);
}

// A lesson open when the boss lesson starts, or opened while the camera swings to the boss, stays open: the boss
// lesson would close it uncompleted. The camera still swings, the anchor is placed and the boss's icon is brought up
// to date; the boss lesson takes its turn once the other is done.
TEST_F(MapLessons, ALessonOpenBeforeOrDuringTheSwingIsNotClosedByTheBossLesson) {
    ASSERT_NE(main, nullptr);
    BossController* boss = SpawnBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !rig->IsExploreHighlightActive(); }, 6));
    ASSERT_NE(boss->notifyAI.Get(), nullptr);
    for (const bool openFirst : {true, false}) {
        SCOPED_TRACE(openFirst ? "open before the start" : "opened during the swing");
        boss->SetActiveNotify(false);
        rig->CameraRigParent()->SetWorldPosition(main->CurrRoom()->GetNode().WorldPosition());
        if (openFirst) ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
        map->CheckShowTutBossAppear();
        if (!openFirst) ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
        Frames(40);
        const glm::vec3 room = boss->CurrRoom()->GetNode().WorldPosition();
        EXPECT_NEAR(RigAt().x, room.x, 1e-3f);
        EXPECT_NEAR(RigAt().y, room.y, 1e-3f);
        EXPECT_NE(Manager().TryGetTutorialAnchor("TUT_HighlightRoomBoss"), nullptr);
        EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_LootBagAI));
        EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_BossAppear));
        EXPECT_TRUE(boss->notifyAI->isShow) << "the boss's icon, refreshed on arrival";
        Manager().CloseTutUncompleted(TutorialId::TUT_LootBagAI);
    }
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Manager().CompleteTut(TutorialId::TUT_LootBagAI);
    map->CheckShowTutBossAppear();
    Frames(40);
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_BossAppear)) << "its turn comes once the other is done";
}

TEST_F(MapLessons, TheDeepRoomLessonSwingsOverTheRoomAndATapInItsHoleSendsTheSquadThere) {
    ASSERT_NE(main, nullptr);
    // A room next to a room of depth 5 or more that the squad can walk into.
    RoomMap* from = nullptr;
    RoomMap* deep = nullptr;
    for (const auto& ref : map->AllRoomMaps()) {
        if (!ref) continue;
        for (const auto& next : ref->NeightBors())
            if (!deep && next && next->Depth() >= 5 && map->IsNeighborRoomCanMove(main, ref.Get(), next.Get())) {
                from = ref.Get();
                deep = next.Get();
            }
    }
    ASSERT_NE(deep, nullptr);
    main->SetCurrRoom(from);
    main->AssignVisitedRoomMap(from);
    map->RefreshNeighborSelectHighlight(from);
    map->CheckShowTutHighlightRoom();
    Frames(40);
    const glm::vec3 room = deep->GetNode().WorldPosition();
    EXPECT_NEAR(RigAt().x, room.x, 1e-3f);
    EXPECT_NEAR(RigAt().y, room.y, 1e-3f);
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_HighlightRoom));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "OpenTut: TUT_HighlightRoom"));

    // "Tap the lit room!": the lesson points at the room's selection sprite, and a finger on it in the hole ends the
    // lesson and sends the squad into the room.
    auto* click = Manager().CurrentTutController()->TryGetUITut<UI_TutClick>();
    ASSERT_TRUE(click && click->MaskArea);
    EXPECT_EQ(Manager().CurrentTutController()->FocusTarget(), deep->selectSpriteRenderer.Get());
    const auto corners = engine::ui::RectTransform::Of(click->MaskArea->GetNode()).WorldCorners();
    Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    Frames(1);
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_HighlightRoom));
    EXPECT_TRUE(run->IsPlayerInMapMovement(main)) << "the lit room took the tap";
    EXPECT_TRUE(RunUntil([&] { return main->CurrRoom() == deep && !run->IsPlayerInMapMovement(main); }, 15));
}

// A run whose rival stands in the building from the start.
class RivalLootLesson : public LessonRunFixture {
protected:
    RivalLootLesson() {
        world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
        run->aiPrefab = std::string(RunSquadTemplates::Rival);
        // The squad's hits and heals float their numbers.
        RegisterTextPopupTemplates();
        PrefabManager::Instance().Init();
        data->Energy = 100;
        run->HideMainMenuScreenHUDs();
        auto info = std::make_shared<MapInfo>();
        info->IsOtherPlayerMechanicEnabled = true;
        info->MinTurnSpawnOtherPlayer = -1;
        info->MaxTurnSpawnOtherPlayer = 0;
        run->PlayInternal(Context("Chapter_Apartment", info));
        Frames(2);
    }
    ~RivalLootLesson() override {
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    // The main squad beats the rival in its own room, and the win's loot and experience play out.
    void BeatTheRival() {
        PlayerInstance* main = run->MainPlayer();
        GroupUnit* rival = run->AIInstance();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(rival, nullptr);
        rival->SetCurrRoom(main->CurrRoom());
        BattleInstance battle;
        battle.GroupUnitA = engine::Ref<GroupUnit>(*main);
        battle.GroupUnitB = engine::Ref<GroupUnit>(*rival);
        battle.Participants.emplace_back(*main->Leader());
        run->OnBattleEnd(battle);
        for (int i = 0; i < 600 && (run->IsMainPlayerBattleExpGrantActive() || UI_NotifyLoot::IsRunning()); ++i)
            Frames(1);
        ASSERT_FALSE(run->IsMainPlayerBattleExpGrantActive());
    }
};

// The loot-bag lesson waits for a moment when no other lesson shows: opening it would close that one uncompleted.
TEST_F(RivalLootLesson, BeatingTheRivalOpensTheLootBagLessonOnlyWhenNoOtherLessonShows) {
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_RoomTypeIntroduce));
    BeatTheRival();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_RoomTypeIntroduce)) << "the open lesson stays";
    EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_RoomTypeIntroduce));
    EXPECT_FALSE(Manager().IsShowingTut(TutorialId::TUT_LootBagAI));

    Manager().CompleteTut(TutorialId::TUT_RoomTypeIntroduce);
    ASSERT_FALSE(Manager().IsInTut());
    BeatTheRival();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_LootBagAI));
}

} // namespace
} // namespace marlow::testing
