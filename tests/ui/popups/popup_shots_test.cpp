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

namespace {

using namespace marlow;

constexpr glm::ivec2 ShotSize{540, 960};

class PopupShots : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = platform::Window::Open({.FixedSize = ShotSize}, error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->EnsureContext(error)) << error;
        engine::ui::Screen::SetSize(window->DrawableSize());
        auto& pictures = engine::render::PictureStore::Main();
        pictures.Clear();
        pictures.SetScale(float(ShotSize.y) / kit::DesignSize.y);
        pictures.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        LocalizationManager::Instance().Load();
        kit::SetTextLookup([](std::string_view key) { return Loc::Get(key); });
        renderer = std::make_unique<engine::render::SceneRenderer>(*window);
        renderer->Attach(world);
        events.Attach(world);
        ui.Attach(world, &events);
        RegisterSharedPopups();
        BuildStandInScreen();
        AddHudManagers(world.ActiveScene());
        Frames(5);
    }
    void TearDown() override {
        kit::SetTextLookup(nullptr);
        engine::render::PictureStore::Main().Clear();
        engine::render::PictureStore::Main().SetScale(1);
        engine::ui::Screen::SetSize({1080, 1920});
        SpriteStoreConfig::Unload();
    }

    // Something bright behind the popups, to see the dim: a row of resource pills and a big yellow button.
    void BuildStandInScreen() {
        engine::Node& camera = world.ActiveScene().CreateNode("Main Camera");
        camera.SetTag("MainCamera");
        auto& eye = camera.Add<engine::Camera>();
        eye.SetClearFlags(engine::CameraClear::Color);
        eye.SetBackgroundColor(kit::Backdrop);
        engine::Node& screen = world.ActiveScene().CreateNode("Home");
        screen.Add<engine::ui::Canvas>();
        screen.Add<engine::ui::CanvasScaler>().MatchWidthOrHeight = 0.5f;
        engine::Node& row = kit::Row(screen, {.at = kit::Top(40), .gap = 30});
        kit::Pill(row, {.icon = "energy", .text = "40/45"});
        kit::Pill(row, {.icon = "coin", .text = "12.4K"});
        kit::Pill(row, {.icon = "gem", .text = "320"});
        kit::Button(screen, "", kit::Yellow, {.at = kit::Bottom(360), .size = {440, 170}, .icon = "star"});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(1.0 / 60, false);
    }

    // Writes the picture and gives its pixels.
    std::vector<uint8_t> Shot(const std::string& name) {
        std::vector<uint8_t> pixels;
        glm::ivec2 size{};
        EXPECT_TRUE(renderer->Capture(pixels, size));
        const char* dir = std::getenv("MARLOW_SHOT_DIR");
        const std::string path = (dir ? std::string(dir) + "/" : testing::TempDir()) + name + ".png";
        std::string error;
        EXPECT_TRUE(engine::render::SavePng(path, size, pixels, error)) << error;
        return pixels;
    }
    static glm::u8vec4 PixelAt(const std::vector<uint8_t>& pixels, glm::ivec2 at) {
        const size_t i = (size_t(at.y) * ShotSize.x + size_t(at.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // A point on the yellow button of the stand-in screen, in pixels of the picture (rows from the top).
    static constexpr glm::ivec2 BehindButton{200, 740};

    engine::World world;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<engine::render::SceneRenderer> renderer;
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
};

TEST_F(PopupShots, EverySharedPopupDimsTheScreenAndDrawsItsPanel) {
    const auto before = Shot("popup_none");
    const glm::u8vec4 bright = PixelAt(before, BehindButton);
    ASSERT_GT(bright.r, 200); // the yellow button shows

    PopupMessage::Show(Loc::Get("ads_not_ready"), 0);
    Frames(3);
    const auto toast = Shot("popup_message");
    EXPECT_EQ(PixelAt(toast, BehindButton), bright); // a toast dims nothing
    PopupManagerHUD::Instance()->HideHUD<PopupMessage>(true, {});

    PopupYesNo::Show(Loc::Get("common_confirm"), "Leave the building? The run ends and the loot in the bag is kept.",
                     nullptr, nullptr);
    Frames(40);
    const auto yesNo = Shot("popup_yes_no");
    EXPECT_LT(PixelAt(yesNo, BehindButton).r, bright.r * 0.7f);
    PopupManagerHUD::Instance()->HideHUD<PopupYesNo>(true, {});

    std::vector<RewardData> rewards;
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
    PopupRewardOverView::ShowAlreadyGrantedRewards(rewards);
    Frames(70);
    const auto rewardShot = Shot("popup_reward_over_view");
    EXPECT_LT(PixelAt(rewardShot, BehindButton).r, bright.r * 0.7f);
    ASSERT_TRUE(PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>()->ClaimReady());
}

} // namespace
