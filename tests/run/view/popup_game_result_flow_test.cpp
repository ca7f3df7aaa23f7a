// What applying a run's result sets going beyond the popup itself.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "offers/starterpack/starter_pack_system.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/view/popup_game_result.h"

namespace {

using namespace marlow;

class ResultFlow : public hudtest::HudFixture {
protected:
    ~ResultFlow() override {
        StarterPackSystem::ConsumePendingTriggers();
        RunEndGrantedRewards::Reset();
    }
};

// The starter pack comes up after a lost campaign run; a safe retreat is no loss.
TEST_F(ResultFlow, OnlyADefeatOffersTheStarterPack) {
    RegisterGameResultViews();
    auto* popup = dynamic_cast<PopupGameResult*>(Popups().ShowHUD("PopupGameResult", false, true, {}, {}));
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* name;
        void (PopupGameResult::*apply)(int32_t);
        bool offered;
    };
    for (const Case& c :
         {Case{"win", &PopupGameResult::SetWin, false}, Case{"retreat", &PopupGameResult::SetRetreat, false},
          Case{"defeat", &PopupGameResult::SetLose, true}}) {
        SCOPED_TRACE(c.name);
        StarterPackSystem::ConsumePendingTriggers();
        ASSERT_FALSE(StarterPackSystem::PendingLoseT3());
        (popup->*c.apply)(0);
        EXPECT_EQ(StarterPackSystem::PendingLoseT3(), c.offered);
    }
}

} // namespace
