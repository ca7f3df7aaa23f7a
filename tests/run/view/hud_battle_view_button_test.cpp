// The run screen's eye button: the building as the player's own squad has seen it, whatever another view left on it;
// and the bag's peek view, which a run lets go of when it ends.
#include <gtest/gtest.h>

#include <memory>

#include "battlebag/view/popup_battle_bag_view.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "map/room_map.h"
#include "run/view/hud_battle.h"
#include "run_screen_fixture.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

class RunViewButton : public testing::RunScreenFixture {
protected:
    RunViewButton() {
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->GenerateRewardID = "GenRewards_Apartment";
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        Frames(90);
        // The home screen is gone once a run is under way (the search that leads into the run hides it).
        if (engine::Node* home = ScreenManagerHUD::Instance()->GetNode().FindDeep("HUDMainGame"))
            home->SetActive(false);
    }
    ~RunViewButton() override {
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    static bool Covered(const RoomMap& room) { return room.hidenSpriteRenderer->ActiveSelf(); }
    void Tap(const engine::Node& node) {
        auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        Frames(1);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        Frames(2);
    }
};

TEST_F(RunViewButton, ATapShowsEveryRoomAsTheMainSquadHasSeenIt) {
    HUDBattle* hud = HUDBattle::Instance();
    ASSERT_NE(hud, nullptr);
    engine::Node* button = hud->GetNode().FindDeep("BtnViewMainPlayer");
    ASSERT_NE(button, nullptr);
    RoomMap* spawn = SpawnRoom();
    ASSERT_NE(spawn, nullptr);
    RoomMap* unvisited = nullptr;
    for (const auto& ref : spawn->NeightBors())
        if (ref && !run->MainPlayer()->IsVisitedNodeMap(ref.Get())) unvisited = ref.Get();
    ASSERT_NE(unvisited, nullptr);
    ASSERT_FALSE(Covered(*spawn));
    // Another squad's view: the spawn room covered, a room the squad never entered open.
    spawn->GetVisualByStatus(false);
    unvisited->GetVisualByStatus(true);
    ASSERT_TRUE(Covered(*spawn));
    Tap(*button);
    EXPECT_FALSE(Covered(*spawn)) << "visited by the squad: open";
    EXPECT_TRUE(Covered(*unvisited)) << "never entered: covered";
}

TEST_F(RunViewButton, LeavingTheRunLetsThePeekViewForgetWhoseBagItShowed) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    auto* peek = dynamic_cast<PopupBattleBagView*>(
        PopupManagerHUD::Instance()->ShowHUD(PopupBattleBagView::HudName, false, true, {}, {main}));
    ASSERT_NE(peek, nullptr);
    Frames(2);
    ASSERT_EQ(peek->ViewOwner(), main);
    run->ReturnToMainMenu();
    EXPECT_EQ(peek->ViewOwner(), nullptr) << "the last run's squad, back in its pool, is nobody's bag now";
}

} // namespace
} // namespace marlow
