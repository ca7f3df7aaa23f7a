// The first-run lesson over a real run: the welcome, the goal that waits for the building overview while room taps
// are held and the boss room blinks, and the choice of a first room, which any move ends.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/tween.h"
#include "engine/render/camera_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "lesson_run_fixture.h"
#include "map/room_map.h"
#include "run/boss_room/boss_room_run_state.h"
#include "tutorial/controllers/tut_controller_enter_game.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/view/tut_screen_layout.h"

namespace marlow::testing {
namespace {

using Phase = EnterGameTutorialMapPhase;

class EnterGameTutorialTest : public LessonRunFixture {
protected:
    TutController_EnterGame& Open() {
        StartRun();
        EXPECT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_EnterGame));
        auto* lesson = Live<TutController_EnterGame>();
        EXPECT_NE(lesson, nullptr);
        Frames(1);
        return *lesson;
    }
    // The rooms the squad may walk into from its spawn room.
    std::vector<RoomMap*> Selectable() {
        std::vector<RoomMap*> rooms;
        for (const auto& ref : map->AllRoomMaps())
            if (RoomMap* room = ref.Get(); room && map->IsRoomSelectableForMainPlayer(room)) rooms.push_back(room);
        return rooms;
    }
    // The goal shows once the run, its rooms and the overview camera move are there.
    void WaitForGoal(TutController_EnterGame& lesson) {
        for (int i = 0; i < 120 && !lesson.IsStep2CameraTweenComplete(); ++i)
            Frames(1);
        ASSERT_TRUE(lesson.IsStep2CameraTweenComplete());
    }
    // Walks the lesson to its select-room step.
    void ToSelectRoom(TutController_EnterGame& lesson) {
        lesson.NextStep();
        Frames(1);
        WaitForGoal(lesson);
        lesson.NextStep();
        Frames(2);
        ASSERT_EQ(lesson.CurrentStepIndex(), TutController_EnterGame::StepSelectRoom);
    }
};

TEST_F(EnterGameTutorialTest, TheGoalHoldsRoomTapsUntilItShowsAndTheLastStepHandsThemBack) {
    TutController_EnterGame& lesson = Open();
    EXPECT_TRUE(Shown(lesson, TutController_EnterGame::StepWelcome));
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::None);

    lesson.NextStep();
    Frames(1);
    // The step has changed but waits for the overview: hidden, not to be left, and the map takes no room taps.
    EXPECT_EQ(lesson.CurrentStepIndex(), TutController_EnterGame::StepBossGoal);
    EXPECT_FALSE(Shown(lesson, TutController_EnterGame::StepBossGoal));
    EXPECT_FALSE(lesson.CanAdvanceToNextStep());
    EXPECT_TRUE(lesson.SuppressAutoNextStepOnTap());
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::BossOverview);
    EXPECT_FALSE(run->CanMainPlayerTapRoom());
    EXPECT_TRUE(Selectable().empty()) << "no room glows during the overview";
    lesson.NextStep();
    EXPECT_EQ(lesson.CurrentStepIndex(), TutController_EnterGame::StepBossGoal) << "refused until the goal shows";

    WaitForGoal(lesson);
    EXPECT_TRUE(Shown(lesson, TutController_EnterGame::StepBossGoal));
    EXPECT_TRUE(lesson.CanAdvanceToNextStep());
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::BossOverview);

    lesson.NextStep();
    Frames(2);
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::SelectNeighborRoom);
    EXPECT_TRUE(run->CanMainPlayerTapRoom());
    EXPECT_FALSE(Selectable().empty());
    EXPECT_TRUE(lesson.SuppressAutoNextStepOnTap()) << "only a move ends the last step";
}

TEST_F(EnterGameTutorialTest, TheHandBobsOverASelectableRoomAndAMoveToAnotherRoomEndsTheLesson) {
    TutController_EnterGame& lesson = Open();
    ToSelectRoom(lesson);
    RoomMap* suggested = lesson.SelectRoomHandTarget();
    ASSERT_NE(suggested, nullptr);
    const std::vector<RoomMap*> selectable = Selectable();
    EXPECT_NE(std::find(selectable.begin(), selectable.end(), suggested), selectable.end());
    EXPECT_NE(Manager().TryGetTutorialAnchor(TutController_EnterGame::AnchorSelectRoom), nullptr);
    ASSERT_TRUE(lesson.selectRoomHand);
    EXPECT_TRUE(lesson.selectRoomHand->GetNode().ActiveInHierarchy());

    // The bob stays within its amplitude around the room's screen point.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const float y = lesson.selectRoomHand->GetNode().WorldPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high - low, 2 * lesson.selectRoomHandBobAmplitude, 4.0f);
    // On a smaller screen the bob keeps its height in pixels.
    engine::ui::Screen::SetSize({540, 960});
    Frames(2);
    low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const float y = lesson.selectRoomHand->GetNode().WorldPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high - low, 2 * lesson.selectRoomHandBobAmplitude, 4.0f);
    engine::ui::Screen::SetSize({1080, 1920});
    Frames(2);

    // A tap elsewhere on the overlay does nothing; a walk into a room the hand did not suggest ends the lesson.
    Tap({540, 1700});
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_EnterGame));
    RoomMap* other = suggested;
    for (RoomMap* room : selectable)
        if (room != suggested) other = room;
    run->MovePlayerInPath(run->MainPlayer(), {run->MainPlayer()->CurrRoom(), other}, other, false);
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_EnterGame));
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::None);
    EXPECT_EQ(Manager().TryGetTutorialAnchor(TutController_EnterGame::AnchorSelectRoom), nullptr);
}

// The hand points where a tap reaches the suggested room: a panel over the room's own point moves it aside, so that
// a finger put on the hand at any height of its bob still lands on the room.
TEST_F(EnterGameTutorialTest, WithAPanelOverTheRoomsPointTheHandStaysWhereATapReachesTheRoom) {
    TutController_EnterGame& lesson = Open();
    ToSelectRoom(lesson);
    RoomMap* suggested = lesson.SelectRoomHandTarget();
    ASSERT_NE(suggested, nullptr);
    ASSERT_TRUE(lesson.selectRoomHand);
    const tutlayout::ScreenRect rect = tutlayout::RoomRect(*suggested);
    ASSERT_FALSE(rect.Empty());
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 point{camera->WorldToScreenPoint(suggested->GetNode().WorldPosition())};

    // A panel of the run's screen over the room's point: a third of the room's height, half its width.
    engine::Node& screen = world.ActiveScene().CreateNode("CoveringScreen");
    screen.Add<engine::ui::Canvas>().SetSortOrder(5);
    engine::Node& panel = screen.AddChild("Panel");
    engine::ui::RectTransform::Of(panel).Place({0, 0}, point, rect.Size() * glm::vec2(0.5f, 0.34f));
    panel.Add<engine::ui::Image>();
    Frames(30);
    ASSERT_FALSE(tutlayout::TapReachesRoom(point, *suggested)) << "the panel takes a tap on the room's own point";

    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const glm::vec2 at{lesson.selectRoomHand->GetNode().WorldPosition()};
        ASSERT_TRUE(tutlayout::TapReachesRoom(at, *suggested)) << "frame " << i << " at " << at.x << "," << at.y;
    }
}

TEST_F(EnterGameTutorialTest, TheBossRoomBlinksOnceAndLeavingTheOverviewRestoresItsSprite) {
    StartRun();
    RoomMap* boss = BossRoomRunState::BossRoom();
    if (!boss) {
        boss = map->AllRoomMaps().back().Get();
        BossRoomRunState::Init(boss, true);
    }
    ASSERT_TRUE(boss->selectSpriteRenderer);
    auto* sprite = boss->selectSpriteRenderer->Get<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const glm::vec4 before = sprite->Color();

    EnterGameTutorialMapService::SetPhase(Phase::BossOverview);
    EXPECT_EQ(EnterGameTutorialMapService::BossBlinkRoom(), boss);
    EXPECT_TRUE(boss->selectSpriteRenderer->ActiveSelf());
    Frames(10);
    const glm::vec4 blinking = sprite->Color();
    EXPECT_LT(blinking.g, 1.0f) << "on its way to red";
    // The same phase again changes nothing: the blink goes on from where it is.
    EnterGameTutorialMapService::SetPhase(Phase::BossOverview);
    EXPECT_EQ(sprite->Color(), blinking);
    // A highlight refresh keeps only the blinking room lit.
    map->RefreshNeighborSelectHighlight(run->MainPlayer()->CurrRoom());
    EXPECT_TRUE(boss->selectSpriteRenderer->ActiveSelf());

    EnterGameTutorialMapService::SetPhase(Phase::SelectNeighborRoom);
    EXPECT_EQ(sprite->Color(), before);
    EXPECT_EQ(EnterGameTutorialMapService::BossBlinkRoom(), nullptr);
    Frames(10);
    EXPECT_EQ(sprite->Color(), before) << "the blink's tween is gone";
    // Hidden again, unless the squad could walk in (then it glows as a room to enter).
    if (!map->IsRoomSelectableForMainPlayer(boss))
        EXPECT_FALSE(boss->selectSpriteRenderer->ActiveSelf() && sprite->Enabled());
}

TEST_F(EnterGameTutorialTest, TheSuggestedRoomIsALootRoomWhenOneIsSelectableElseAFight) {
    StartRun();
    const std::vector<RoomMap*> rooms = Selectable();
    ASSERT_GE(rooms.size(), 2u) << "the spawn room has two ways on";
    for (RoomMap* room : rooms) {
        room->SetRunRewards(nullptr);
        room->SetRunEnemies(nullptr);
        room->SetLayoutEnemyConfigRoom(false);
        room->SetBattleDifficulty(RoomBattleDifficulty::None, 0);
        room->VisualCategory = RoomVisualCategory::Threat;
    }
    RoomMap* loot = rooms.front();
    loot->VisualCategory = RoomVisualCategory::Reward;
    std::set<RoomMap*> picked;
    for (int i = 0; i < 20; ++i) {
        RoomMap* room = nullptr;
        ASSERT_TRUE(EnterGameTutorialMapService::TryPickRandomSelectableNeighborRoom(room));
        picked.insert(room);
    }
    EXPECT_EQ(picked, std::set<RoomMap*>{loot});

    // No loot room: any fight; no room may be entered at all: none.
    loot->VisualCategory = RoomVisualCategory::Threat;
    picked.clear();
    for (int i = 0; i < 40; ++i) {
        RoomMap* room = nullptr;
        ASSERT_TRUE(EnterGameTutorialMapService::TryPickRandomSelectableNeighborRoom(room));
        picked.insert(room);
    }
    EXPECT_EQ(picked.size(), rooms.size()) << "each fight room can be the one";
    EnterGameTutorialMapService::SetPhase(Phase::BossOverview);
    RoomMap* none = nullptr;
    EXPECT_FALSE(EnterGameTutorialMapService::TryPickRandomSelectableNeighborRoom(none));
}

} // namespace
} // namespace marlow::testing
