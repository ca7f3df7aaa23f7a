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

namespace {

using namespace marlow;

constexpr glm::ivec2 ShotSize{540, 960};

class ItemViewShots : public testing::Test {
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
        RegisterItemViews();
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

TEST_F(ItemViewShots, TheBuyEnergyPopupDimsTheScreenAndShowsBothOffers) {
    const glm::u8vec4 bright = PixelAt(Shot("energy_none"), BehindButton);
    PlayerData profile;
    auto& energy = world.ActiveScene().CreateNode("EnergySystem").Add<EnergySystem>();
    energy.SetProfileSource([&] { return &profile; });
    energy.InitializeForSession(true);
    energy.SetEnergy(2, engine::Clock::Main().UtcNow(), true);
    PopupBuyEnergy::Show("shot");
    Frames(40);
    const auto shot = Shot("popup_buy_energy");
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
    gear.SetData(nullptr, true);
    Frames(5);
    Shot("item_cards");
}

} // namespace
