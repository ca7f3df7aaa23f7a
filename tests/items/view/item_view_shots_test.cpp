// Draws the buy-energy popup and a row of item cards offscreen (to $MARLOW_SHOT_DIR when set, else the test's
// temporary folder) for a look beside the game's style sheet.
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
#include "foundation/player/player_data.h"
#include "items/energy/energy_system.h"
#include "items/view/item_views.h"
#include "items/view/popup_buy_energy.h"
#include "items/view/ui_card_item.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/popups/shared_popups.h"
#include "ui/sprites/sprite_store_config.h"

#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

// The base fixture supplies the world, the frame stepping and the pictures; this one adds only the
// registration of views. Each test builds nodes in the active scene, runs some frames and then
// calls Shot. The first test measures pixels, while the second only leaves a picture to be looked
// at.
class ItemViewShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override {
        RegisterSharedPopups();
        RegisterItemViews();
    }
};

TEST_F(ItemViewShots, TheBuyEnergyPopupDimsTheScreenAndShowsBothOffers) {
    // Taken before the popup exists, so that the later shot can be compared at the very same
    // point.
    const glm::u8vec4 bright = PixelAt(Shot("energy_none"), BehindButton);
    PlayerData profile;
    auto& energy = world.ActiveScene().CreateNode("EnergySystem").Add<EnergySystem>();
    energy.SetProfileSource([&] { return &profile; });
    energy.InitializeForSession(true);
    energy.SetEnergy(2, engine::Clock::Main().UtcNow(), true);
    PopupBuyEnergy::Show("shot");
    // The picture is taken well after the first frame, so that the popup is not caught just as it
    // opens.
    Frames(40);
    const auto shot = Shot("popup_buy_energy");
    // The check is relative to the first shot and uses the red channel alone: a red of 200 there
    // must now be under 140.
    EXPECT_LT(PixelAt(shot, BehindButton).r, bright.r * 0.7f);
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupBuyEnergy>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShowing());
}

TEST_F(ItemViewShots, ItemCardsInARow) {
    engine::Node& screen = world.ActiveScene().CreateNode("Cards");
    screen.Add<engine::ui::Canvas>();
    screen.Add<engine::ui::CanvasScaler>().MatchWidthOrHeight = 0.5f;
    engine::Node& row = kit::Row(screen, {.at = kit::Centre(0, 200), .gap = 24});
    // Sets four fields and leaves the others of RewardData at their defaults.
    auto reward = [](RewardType type, const char* code, float value, Rarity rarity) {
        RewardData data;
        data.RewardType = type;
        data.CodeReward = code;
        data.RewardValue = value;
        data.Rarity = rarity;
        return data;
    };
    BuildCardItem(row.AddChild("A"), 184).SetData(reward(RewardType::Resource, "Coin", 1500, Rarity::None));
    BuildCardItem(row.AddChild("B"), 184)
        .SetData(reward(RewardType::BlueprintRandom, "BlueprintRandom", 3, Rarity::None));
    BuildCardItem(row.AddChild("C"), 184).SetData(reward(RewardType::Resource, "Energy", 10, Rarity::Rare));
    auto& gear = BuildInventoryGearCard(row.AddChild("D"), 184);
    // No item is given, so the row also shows how a gear card looks without one.
    gear.SetData(nullptr, true);
    Frames(5);
    Shot("item_cards");
}

} // namespace
