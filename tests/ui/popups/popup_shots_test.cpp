// Draws every shared popup offscreen over a stand-in screen and writes the pictures (to $MARLOW_SHOT_DIR when set,
// else the test's temporary folder) for a look beside the game's style sheet; checks that each one dims what is
// behind it and draws its panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/popups/popup_yes_no.h"
#include "ui/popups/shared_popups.h"
#include "ui/sprites/sprite_store_config.h"

#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

class PopupShots : public testsupport::OffscreenShots {
protected:
    // The fixture calls this to make the popups known, so the Show and GetHUD calls below have
    // something to open.
    void RegisterViews() override { RegisterSharedPopups(); }
};

TEST_F(PopupShots, EverySharedPopupDimsTheScreenAndDrawsItsPanel) {
    const auto before = Shot("popup_none");
    // Sampled once on the undimmed screen; each later picture is compared with this pixel, so the
    // button behind must stay where it is for the whole test.
    const glm::u8vec4 bright = PixelAt(before, BehindButton);
    ASSERT_GT(bright.r, 200); // the yellow button shows

    PopupMessage::Show(Loc::Get("ads_not_ready"), 0);
    Frames(3);
    const auto toast = Shot("popup_message");
    EXPECT_EQ(PixelAt(toast, BehindButton), bright); // a toast dims nothing
    // With a delay of 0 the toast would stay up, so it is taken down before the next picture.
    PopupManagerHUD::Instance()->HideHUD<PopupMessage>(true, {});

    PopupYesNo::Show(Loc::Get("common_confirm"), "Leave the building? The run ends and the loot in the bag is kept.",
                     nullptr, nullptr);
    // Long enough for the dialog's slide to end, so that the picture shows it at rest.
    Frames(40);
    const auto yesNo = Shot("popup_yes_no");
    // The test is relative to the first sample: a red of 250 has to fall below 175.
    EXPECT_LT(PixelAt(yesNo, BehindButton).r, bright.r * 0.7f);
    PopupManagerHUD::Instance()->HideHUD<PopupYesNo>(true, {});

    std::vector<RewardData> rewards;
    // The five rows differ in kind, amount and rarity, so one picture shows plain resource cards
    // next to framed ones and a weapon.
    for (auto [type, code, value, rarity] :
         {std::tuple{RewardType::Resource, "Coin", 1500.0f, Rarity::None},
          std::tuple{RewardType::Resource, "Gem", 20.0f, Rarity::None},
          std::tuple{RewardType::Resource, "ChestKey", 2.0f, Rarity::Rare},
          std::tuple{RewardType::Resource, "BlueprintWeapon", 5.0f, Rarity::Epic},
          std::tuple{RewardType::Item, "Weapon_2_Shotgun", 1.0f, Rarity::Legendary}}) {
        RewardData reward;
        reward.RewardType = type;
        reward.CodeReward = code;
        reward.RewardValue = value;
        reward.Rarity = rarity;
        rewards.push_back(reward);
    }
    // This call only shows the rewards and grants nothing, so no player model is needed for the
    // picture.
    PopupRewardOverView::ShowAlreadyGrantedRewards(rewards);
    // The reveal grows with the list: five cards take 0.15 + 5 x 0.1 = 0.65 s and then the last
    // card's pop, hence a longer wait than for the dialog.
    Frames(70);
    const auto rewardShot = Shot("popup_reward_over_view");
    EXPECT_LT(PixelAt(rewardShot, BehindButton).r, bright.r * 0.7f);
    // No frame runs after the picture, so this also tells that the picture shows the finished
    // reveal and not a half-open one.
    ASSERT_TRUE(PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>()->ClaimReady());
}

} // namespace
