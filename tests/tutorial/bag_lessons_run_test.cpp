// The loot pick's lessons inside a real run, where a room key offered in the list flies to the battle screen by
// itself: once it has gone, the list is empty and the close lesson lights the close button.
#include <gtest/gtest.h>

#include <memory>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lesson_run_fixture.h"

namespace marlow::testing {
namespace {

class BagLessonsInRun : public LessonRunFixture {};

TEST_F(BagLessonsInRun, ARoomKeyThatCollectsItselfLeavesTheCloseButtonLitForItsLesson) {
    StartRun();
    data->TutData[TutorialId::TUT_DragItem] = true;
    auto key = std::make_shared<BattleBagItemData>("RoomKey", BagCell{0, 0}, 0, 1);
    ASSERT_TRUE(key->Config() && key->Config()->IsRoomKey());
    ASSERT_TRUE(BattleBagManager::Instance()->ShowPickPopup({key}, run->MainPlayer()));
    PopupBattleBagPick* pick = PopupBattleBagPick::Loaded();
    ASSERT_NE(pick, nullptr);
    Frames(2);
    ASSERT_EQ(pick->PendingOffers().size(), 1u);
    EXPECT_FALSE(pick->buttonClose->GetNode().ActiveSelf()) << "hidden until the close lesson";
    EXPECT_FALSE(Manager().IsInTut());

    for (int frame = 0; frame < 6 * 60 && !pick->PendingOffers().empty(); ++frame)
        Frames(1);
    ASSERT_TRUE(pick->PendingOffers().empty()) << "the key took itself";
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_CloseBag));
    EXPECT_TRUE(pick->buttonClose->GetNode().ActiveSelf());
}

} // namespace
} // namespace marlow::testing
